#pragma once

#include <cstdint>

#include "derived_quantities.h"
#include "energy_table.h"
#include "parameter_set.h"
#include "turns.h"

// The energy columns of a table from its separations: one term per shape and repulsion.
namespace veltrane::model {

// The largest magnitude of an energy the model hands on, in erg or kT. Physical cases lie
// hundreds of orders of magnitude below it; it keeps every total finite (the sum of two such
// terms cannot overflow) and within the range a plot axis can show.
inline constexpr double max_energy_magnitude = 1e250;

// The columns of the energy table of a case: 5 with both repulsions, 4 otherwise.
inline int energy_columns_of(Interaction repulsion)
{
    return repulsion == Interaction::both ? 5 : 4;
}

// Fills the energy columns of `data` (as many as energy_columns_of the case) from its
// separation column (and, in a pass with a steric term, the work table `v_d`), finding the
// turns of the total on the way where `turns` is given. The total with both repulsions is
// (van der Waals + electrostatic) + steric, added in that order. Returns whether every energy
// lies within max_energy_magnitude.
bool fill_energy_columns(const ParameterSet& p, const DerivedQuantities& q, EnergyTable& data,
                         WorkTable* v_d, Turns* turns = nullptr);

// The rows of the set's grid; needs a set that passes check_domain.
std::int64_t rows_of(const ParameterSet& p);

}  // namespace veltrane::model
