#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "number.h"

namespace veltrane::model {

// Text of an entry field that does not read as a number. The message names the text and the
// reason, for example: cannot read "10 nm" as a real number: unexpected " nm" after "10".
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Real reading: white space at both ends is dropped; the rest must be an optional sign, digits
// with at most one decimal point and at least one digit, and an optional exponent ("e" or "E",
// optional sign, digits). Gives the nearest double. No words for infinity or not-a-number, no
// hexadecimal, ASCII digits only, independent of the locale. A value beyond the largest double
// fails; one below the smallest subnormal reads as a zero of its sign.
double read_real(std::string_view text);

// Whole reading: white space at both ends is dropped; the rest must be an optional sign and one
// or more ASCII digits. A value beyond the 64-bit range fails.
Whole read_whole(std::string_view text);

}  // namespace veltrane::model
