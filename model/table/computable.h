#pragma once

#include <vector>

#include "domain_check.h"
#include "parameter_set.h"

// Whether a set can be computed: its fields, and the magnitude of its energies.
namespace veltrane::model {

// Everything that keeps the set from being computed: the problems check_domain finds and,
// where there are none, energies that would lie beyond max_energy_magnitude. Each energy term
// is largest in magnitude at one end of the grid, so the two ends tell without the table.
// Energies beyond it name the field that drives them there where one does ("Data Range
// (from) of 1e-270 drives the energies beyond 1e250, ..."): a field whose starting value, with
// every other value kept, would bring them back within it.
std::vector<DomainProblem> check_computable(const ParameterSet& parameters);

// What is said of a set whose fields pass but whose energies leave the range the model hands
// on: the fields that drive them there, or, where no one field does, where to look.
std::vector<DomainProblem> beyond_magnitude(const ParameterSet& p);

}  // namespace veltrane::model
