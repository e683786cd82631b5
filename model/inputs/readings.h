#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "model_error.h"
#include "number.h"

namespace veltrane::model {

// Text of an entry field that does not read as a number. what() is the line for the standard
// error stream, naming the text, the reading and the reason:
//   cannot read "1e999" as a real number: it is beyond the largest real number
// reason() is the same reason in words for the user, with the text itself as its subject:
//   1e999 is beyond the largest real number
class ReadError : public Error {
public:
    ReadError(const std::string& what, std::string reason) : Error(what, std::move(reason)) {}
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
