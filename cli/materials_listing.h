#pragma once

#include <string>

namespace veltrane::cli {

// What --materials prints: the table of materials the Hamaker constant is worked out from, a
// line each with its name, static dielectric constant, refractive index, absorption frequency
// (Hz) and the source of its values, the columns aligned.
std::string materials_text();

}  // namespace veltrane::cli
