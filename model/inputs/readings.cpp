#include "readings.h"

#include "shown_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace veltrane::model {

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// `predicate` says what is wrong with the text, which stands before it as "it" in what() and
// as itself in the reason; an empty field is "the field".
[[noreturn]] void fail(std::string_view text, std::string_view kind, std::string_view predicate)
{
    // Shown escaped and cut short: a NUL would end the message where it stands, and a line of
    // megabytes would be echoed whole.
    const std::string_view trimmed_text = trimmed(text);
    const std::string subject =
        trimmed_text.empty() ? "the field" : base::escaped_at_most(trimmed_text);
    throw ReadError("cannot read \"" + base::escaped_at_most(text) + "\" as a " + std::string(kind) + ": " +
                        (trimmed_text.empty() ? subject : "it") + " " + std::string(predicate),
                    subject + " " + std::string(predicate));
}

// The parts of a decimal number that passed the grammar, as positions in the trimmed text.
struct DecimalShape {
    std::size_t mantissa_begin;  // first character after the sign
    bool has_nonzero_digit = false;
    long long decimal_exponent = 0;  // power of ten of the first nonzero digit, saturated
};

// Checks the grammar of the real reading; returns an empty string when it holds, else what is
// wrong with the text.
std::string_view check_real_grammar(std::string_view s, DecimalShape& shape)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    shape.mantissa_begin = i;
    std::size_t digits = 0;
    bool point = false;
    long long integer_digits = 0;      // digits before the point, after leading zeros
    long long leading_fraction_zeros = 0;
    bool seen_nonzero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            ++digits;
            if (c != '0' && !seen_nonzero) {
                seen_nonzero = true;
            }
            if (!point && seen_nonzero) {
                ++integer_digits;
            } else if (point && !seen_nonzero) {
                ++leading_fraction_zeros;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return "is not a number";
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !is_digit(s[i])) {
            return "has no digits in its exponent";
        }
        for (; i < s.size() && is_digit(s[i]); ++i) {
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    if (i != s.size()) {
        return "is not a decimal number";
    }
    shape.has_nonzero_digit = seen_nonzero;
    shape.decimal_exponent =
        exponent + (integer_digits > 0 ? integer_digits - 1 : -leading_fraction_zeros - 1);
    return {};
}

}  // namespace

double read_real(std::string_view text)
{
    constexpr std::string_view kind = "real number";
    const std::string_view s = trimmed(text);
    if (s.empty()) {
        fail(text, kind, "is empty");
    }
    DecimalShape shape{};
    if (const std::string_view reason = check_real_grammar(s, shape); !reason.empty()) {
        fail(text, kind, reason);
    }
    const bool negative = s.front() == '-';
    // std::from_chars takes no "+" and reads the magnitude here; the sign is applied after.
    const std::string_view magnitude = s.substr(shape.mantissa_begin);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (shape.decimal_exponent >= 0) {
            fail(text, kind, "is beyond the largest real number");
        }
        value = 0.0;  // below the smallest subnormal: the nearest real is a zero
    } else if (error != std::errc{} || end != magnitude.data() + magnitude.size()) {
        fail(text, kind, "is not a decimal number");
    }
    if (std::isinf(value)) {
        fail(text, kind, "is beyond the largest real number");
    }
    return negative ? -value : value;
}

Whole read_whole(std::string_view text)
{
    constexpr std::string_view kind = "whole number";
    std::string_view s = trimmed(text);
    if (s.empty()) {
        fail(text, kind, "is empty");
    }
    // std::from_chars takes a "-" but no "+".
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || !is_digit(s.front())) {
            fail(text, kind, "is not a number");
        }
    } else if (s.front() == '-' && (s.size() == 1 || !is_digit(s[1]))) {
        fail(text, kind, "is not a number");
    } else if (s.front() != '-' && !is_digit(s.front())) {
        fail(text, kind, "is not a number");
    }
    Whole value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error == std::errc::result_out_of_range) {
        fail(text, kind, "is beyond the range of whole numbers");
    }
    if (error != std::errc{} || end != s.data() + s.size()) {
        fail(text, kind, "is not a whole number");
    }
    return value;
}

}  // namespace veltrane::model
