#pragma once

#include <string>

#include "number.h"

namespace veltrane::model {

// Where a stored value is shown; the two places write very small and very large reals
// differently.
enum class Place {
    entry_field,    // plain form for exponents -4..16, "1e-5", "1e+17"
    summary_label,  // plain form for exponents -4..15, "1e-05", "1e+16"
};

// The text that shows a value: whole numbers as their digits ("80"), reals from their
// shortest round-trip digits in plain ("10.0", "0.01") or exponent form ("2.5e-5"), the empty
// twin as the empty text.
std::string value_text(const Number& value, Place place);
std::string value_text(const Twin& value, Place place);

// The shortest text that reads back as exactly `value`, as std::to_chars writes it: "0.1",
// "0.19999999999999998", "1e-06", "-4.166666666666666e-12". For messages that must show a
// value as the computer holds it, and for full-digit output.
std::string shortest_text(double value);

}  // namespace veltrane::model
