#pragma once

#include <string>
#include <vector>

#include "characteristics.h"

namespace veltrane::model {

// The characteristics as short phrases of UTF-8 text, three significant figures each, energies
// in the pass's unit and, for erg, in kT as well: "Barrier 7.55 kT at 1.47 nm", "Secondary
// minimum -0.505 kT at 16.3 nm", "Debye length 3.08 nm", "W = 100", "Rate 1.23e-19 m³/s",
// "t½ = 16.2 s". Numbers are written the same in every locale.
std::vector<std::string> summary_parts(const Characteristics& characteristics);

// Between two phrases of a line: a middle dot with two spaces on each side.
inline constexpr const char* summary_separator = "  \u00B7  ";

// The phrases in one line.
std::string summary_line(const Characteristics& characteristics);

}  // namespace veltrane::model
