#pragma once

#include <vector>

#include "domain_check.h"
#include "energy_table.h"
#include "parameter_set.h"

namespace veltrane::model {

// The largest magnitude of an energy the model hands on, in erg or kT. Physical cases lie
// hundreds of orders of magnitude below it; it keeps every total finite (the sum of two such
// terms cannot overflow) and within the range a plot axis can show.
inline constexpr double max_energy_magnitude = 1e250;

// The energy table of a pass with the work table that a steric pass fills. An electrostatic
// pass leaves `v_d` empty (no rows): it would be all zeros, so it is never allocated.
struct EnergyComputation {
    EnergyTable data;
    WorkTable v_d;
};

// Everything that keeps the set from being computed: the problems check_domain finds and,
// where there are none, energies that would lie beyond max_energy_magnitude. Each energy term
// is largest in magnitude at one end of the grid, so the two ends tell without the table.
std::vector<DomainProblem> check_computable(const ParameterSet& parameters);

// The interaction model: the parameter set in, the energy table out. A set that fails
// check_domain throws DomainError naming the fields. Every cell of a returned table is
// finite, every energy at most max_energy_magnitude; a result beyond it throws DomainError too.
EnergyTable compute_energy_table(const ParameterSet& parameters);
EnergyComputation compute_energy(const ParameterSet& parameters);

}  // namespace veltrane::model
