#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "domain_check.h"
#include "parameter_set.h"

// The range tests of the input window's stages, on stored values. Each gives the problems,
// each with the field to blame and the reason in words for the range error box, why the values
// fail it; none means they pass. The rules and their wording come from the model
// (model/request/entry_rules.h holds the bounds of entered values that go beyond the model's own), so
// that every front end tests alike.
namespace veltrane::input_form {

using Reasons = std::vector<std::string>;
using Problems = std::vector<model::DomainProblem>;

// Each field by the model's rule for it: "Radius-1 must be greater than 0" ("Radius" for a
// plate pair). A joint test passes all its fields at once and shows one box.
Problems test_fields(const model::ParameterSet& parameters,
                     std::initializer_list<const model::FieldSpec*> tested);
Problems test_fields(const model::ParameterSet& parameters,
                     std::span<const model::FieldSpec* const> tested);

// From 0.1 to 100 (units of 1e-13 erg), both ends included: a bound of entered values, since
// the model computes with any Hamaker constant.
Problems test_Hamaker(const model::ParameterSet& parameters);

// The separation grid as the model needs it (0 < min_d < max_d, 0 < step, no more than
// 1,000,001 rows), and the bounds of entered values: max_d at most 100 and step at most
// max_d - min_d, the difference as the computation takes it, in double precision.
Problems test_data_range(const model::ParameterSet& parameters);

// The model's own check of the whole set, energies included, run last so that a set the form
// lets through is one the model computes: it catches sizes stored by a failed geometry-stage
// "OK ?" while an earlier parameter stage stayed shown.
Problems test_computable(const model::ParameterSet& parameters);

}  // namespace veltrane::input_form
