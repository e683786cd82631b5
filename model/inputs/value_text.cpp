#include "value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace veltrane::model {

namespace {

// The shortest string of significant digits that reads back as the value (the nearest one
// where several of that length do), and the power of ten of its first digit.
struct ShortestDigits {
    std::string digits;
    int exponent;
};

ShortestDigits shortest_digits(double magnitude)
{
    // Scientific form without a precision is the shortest round trip: "1.2345e+02".
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), result.ptr - buffer.data());
    const std::size_t e = text.find('e');
    ShortestDigits shortest;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            shortest.digits += c;
        }
    }
    const std::string_view exponent = text.substr(e + 1);
    std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0),
                    exponent.data() + exponent.size(), shortest.exponent);
    return shortest;
}

std::string plain_form(const ShortestDigits& s)
{
    if (s.exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
    }
    const std::size_t before = static_cast<std::size_t>(s.exponent) + 1;
    if (s.digits.size() <= before) {
        return s.digits + std::string(before - s.digits.size(), '0') + ".0";
    }
    return s.digits.substr(0, before) + "." + s.digits.substr(before);
}

std::string exponent_form(const ShortestDigits& s, int minimum_exponent_digits)
{
    std::string text = s.digits.substr(0, 1);
    if (s.digits.size() > 1) {
        text += '.';
        text.append(s.digits, 1);
    }
    std::string exponent_digits = std::to_string(std::abs(s.exponent));
    if (static_cast<int>(exponent_digits.size()) < minimum_exponent_digits) {
        exponent_digits.insert(0, minimum_exponent_digits - exponent_digits.size(), '0');
    }
    return text + "e" + (s.exponent < 0 ? "-" : "+") + exponent_digits;
}

std::string real_text(double value, Place place)
{
    // Only a value handed over as such (by the Python module) can be one of these.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const ShortestDigits shortest = shortest_digits(std::fabs(value));
    const int largest_plain_exponent = place == Place::entry_field ? 16 : 15;
    const int minimum_exponent_digits = place == Place::entry_field ? 1 : 2;
    const bool plain = shortest.exponent >= -4 && shortest.exponent <= largest_plain_exponent;
    const std::string text =
        plain ? plain_form(shortest) : exponent_form(shortest, minimum_exponent_digits);
    return std::signbit(value) ? std::string(1, '-').append(text) : text;
}

}  // namespace

std::string value_text(const Number& value, Place place)
{
    if (const Whole* whole = std::get_if<Whole>(&value)) {
        return std::to_string(*whole);
    }
    return real_text(std::get<double>(value), place);
}

char* write_shortest(char* out, double value)
{
    // Without a format, to_chars gives the shortest text that reads back as the same double.
    return std::to_chars(out, out + max_number_chars, value).ptr;
}

char* write_five_figures(char* out, double value)
{
    // The standard's scientific form with a precision is exactly printf's "%.4e" in the "C"
    // locale, and never depends on the locale itself.
    return std::to_chars(out, out + max_number_chars, value, std::chars_format::scientific, 4)
        .ptr;
}

std::string shortest_text(double value)
{
    std::array<char, max_number_chars> buffer{};
    return std::string(buffer.data(), write_shortest(buffer.data(), value));
}

std::string shortest_text(const Number& value)
{
    if (const Whole* whole = std::get_if<Whole>(&value)) {
        return std::to_string(*whole);
    }
    return shortest_text(std::get<double>(value));
}

std::string figures_text(double value, int count)
{
    std::array<char, 40> buffer{};
    char* const first = buffer.data();
    char* const last = buffer.data() + buffer.size();
    const auto scientific = std::to_chars(first, last, value, std::chars_format::scientific,
                                          count - 1);
    const std::string exponent_form(first, scientific.ptr);
    int exponent = 0;
    const std::size_t e_at = exponent_form.find('e');
    if (e_at == std::string::npos) {
        return exponent_form;  // inf or nan, which the model never hands on
    }
    std::from_chars(exponent_form.data() + e_at + (exponent_form[e_at + 1] == '+' ? 2 : 1),
                    exponent_form.data() + exponent_form.size(), exponent);
    if (exponent < -4 || exponent >= count) {
        return exponent_form;
    }
    const auto plain = std::to_chars(first, last, value, std::chars_format::fixed,
                                     std::max(0, count - 1 - exponent));
    return std::string(first, plain.ptr);
}

std::string value_text(const Twin& value, Place place)
{
    return value ? value_text(*value, place) : std::string();
}

}  // namespace veltrane::model
