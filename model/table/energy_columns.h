#pragma once

#include <cstdint>

#include "derived_quantities.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"
#include "turns.h"

// The energy columns of a table from its separations: one column per term of the case.
namespace veltrane::model {

// The largest magnitude of an energy the model hands on, in erg or kT. Physical cases lie
// hundreds of orders of magnitude below it; it keeps every total finite (the sum of two such
// terms cannot overflow) and within the range a plot axis can show.
inline constexpr double max_energy_magnitude = 1e250;

// Fills the energy columns of `data`, laid out as table_layout gives them for the case, from
// its separation column (and, in a case whose terms need it, the work table `v_d`), finding
// the turns of the total on the way where `turns` is given. The total adds the terms in column
// order: (van der Waals + electrostatic) + steric. Returns whether every energy lies within
// max_energy_magnitude.
bool fill_energy_columns(const ParameterSet& p, const DerivedQuantities& q, EnergyTable& data,
                         EnergyTable* v_d, Turns* turns = nullptr);
// The same with the case's layout already at hand.
bool fill_energy_columns(const TableLayout& layout, const ParameterSet& p,
                         const DerivedQuantities& q, EnergyTable& data, EnergyTable* v_d,
                         Turns* turns = nullptr);

// The rows of the set's grid; needs a set that passes check_domain.
std::int64_t rows_of(const ParameterSet& p);

}  // namespace veltrane::model
