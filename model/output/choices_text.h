#pragma once

#include <string>

#include "parameter_set.h"

namespace veltrane::model {

// The model's choices of a set that differ from the start, in words, for a summary: "Model:
// Hamaker van der Waals · constant-potential double layer · ζ₂ = -30 mV · CODATA 2018
// constants", and a further term that is on with its fields' values: "van Oss acid-base (-20.0
// mJ/m², 0.6 nm)". Choices the case does not read (the double layer of a steric pass) are left
// out; empty where the set computes with the starting forms alone.
std::string choices_text(const ParameterSet& parameters);

}  // namespace veltrane::model
