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

// The writers of numbers as text, every one the same in every locale.

// The longest text write_shortest and write_five_figures give: "-2.2250738585072014e-308".
inline constexpr int max_number_chars = 24;

// Writes the shortest text that reads back as exactly `value`, as std::to_chars writes it:
// "0.1", "0.19999999999999998", "1e-06", "-4.166666666666666e-12". Needs max_number_chars of
// room; returns the end.
char* write_shortest(char* out, double value);

// Writes `value` as C's "%.4e" prints it: one digit, ".", four digits rounded to nearest,
// "e", the exponent's sign and at least two exponent digits ("1.0000e-100" in full,
// "-0.0000e+00" for a negative zero). Needs max_number_chars of room; returns the end.
char* write_five_figures(char* out, double value);

// The same text by the standard library's std::to_chars, several times slower: what
// write_five_figures falls back on where it cannot decide the rounding, and its reference.
char* write_five_figures_exactly(char* out, double value);

// As write_shortest, as a string. For messages that must show a value as the computer holds
// it, and for full-digit output. A whole number is its digits.
std::string shortest_text(double value);
std::string shortest_text(const Number& value);

// `count` significant figures, trailing zeros kept so that the numbers of a line read alike:
// plain where the exponent after rounding lies from -5 to count - 1, as "%g" chooses ("2.11",
// "16.3", "11.0", "5.00", "100"), else in exponent form ("1.00e-12", "8.72e+04").
std::string figures_text(double value, int count);

}  // namespace veltrane::model
