#pragma once

#include <span>

namespace veltrane::model {

// Replaces every value x by e^x, to within 2 units in the last place. Where the processor has
// AVX2 this takes glibc's vector exponential (libmvec), four values at a time and several times
// faster than std::exp one by one; a table of a million electrostatic rows spends most of its
// time here otherwise. Each value comes out the same wherever it stands in the span and however
// long the span is, so one row computed alone equals that row of a whole table.
void exp_in_place(std::span<double> values);

}  // namespace veltrane::model
