#pragma once

#include "computable.h"
#include "domain_check.h"
#include "energy_columns.h"
#include "energy_function.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"
#include "turns.h"

namespace veltrane::model {

// The energy table of a pass, laid out by table_layout, with the work table that a pass with a
// steric term fills, and the turns of its total. A pass without one leaves `v_d` empty (no
// rows): it would be all zeros, so it is never allocated.
struct EnergyComputation {
    EnergyTable data;
    EnergyTable v_d;
    Turns turns;
};

// The interaction model: the parameter set in, the energy table out. A set that fails
// check_domain throws DomainError naming the fields. Every cell of a returned table is
// finite, every energy at most max_energy_magnitude; a result beyond it throws DomainError too.
EnergyTable compute_energy_table(const ParameterSet& parameters);
EnergyComputation compute_energy(const ParameterSet& parameters);

// The energies of a pass at the separations given (nm, in any order), by the same arithmetic as
// the rows of its table, so that at the grid's separations they are the table's to the last
// bit: a table whose separation column holds them. Throws DomainError for a set that fails
// check_domain, for a separation that is no finite number above 0 (naming the first), and for
// energies beyond max_energy_magnitude.
EnergyTable compute_energies_at(const ParameterSet& parameters,
                                std::span<const double> separations);

}  // namespace veltrane::model
