#pragma once

#include <vector>

#include "domain_check.h"
#include "energy_table.h"
#include "parameter_set.h"

// Internal to the model: the steps that compute_energy_table and check_domain share.
namespace veltrane {

// Fills columns 1 to 3 of `data` from its separation column (and, in a steric pass, the work
// table). Returns whether every energy lies within max_energy_magnitude.
bool fill_energy_columns(const ParameterSet& parameters, EnergyTable& data, WorkTable* v_d);

// The problem to report when a case passes the field rules but its energies leave the range
// of doubles (sizes or constants of extreme magnitude).
std::vector<DomainProblem> overflow_problems(const ParameterSet& parameters);

}  // namespace veltrane
