#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/parameter_set.h"

// The range tests of the input window's stages, on stored values. Each gives the reasons, in
// words for the range error box, why the values fail it; no reasons means they pass.
namespace veltrane::form {

using Reasons = std::vector<std::string>;

// Fails each field that is 0 or less: "Radius-1 must be greater than 0". A joint test passes
// all its fields at once and shows one box.
Reasons test_above_zero(const ParameterSet& parameters,
                        std::initializer_list<const FieldSpec*> tested);

// The radius of a plate pair, as its field is captioned: "Radius must be greater than 0".
Reasons test_plate_radius(const ParameterSet& parameters);

// Above 0 and below 50 %: from 50 % on the dispersant fraction of the layer reaches the
// solvent fraction and the steric mixing term has no value.
Reasons test_adl_conc(const ParameterSet& parameters);

// From 0.1 to 100 (units of 1e-13 erg), both ends included.
Reasons test_Hamaker(const ParameterSet& parameters);

// -273 degrees Celsius or above.
Reasons test_temperature(const ParameterSet& parameters);

// The separation grid: 0 < min_d < max_d <= 100, 0 < step <= max_d - min_d (the difference
// as the computation takes it, in double precision), and no more than max_grid_rows points.
Reasons test_data_range(const ParameterSet& parameters);

// The model's own check of the whole set, run last so that a set the form lets through is one
// the model computes: it catches sizes stored by a failed geometry-stage "OK ?" while an
// earlier parameter stage stayed shown.
Reasons test_domain(const ParameterSet& parameters);

}  // namespace veltrane::form
