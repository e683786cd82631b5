#include "field_rules.h"

#include <array>
#include <charconv>

namespace veltrane::model {

namespace {

// Bounds are written in their shortest round-trip digits: "0.1", "-273", "100".
std::string number(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

bool accepts(const Range& range, double value)
{
    if (range.lower && !(range.lower->included ? value >= range.lower->value
                                               : value > range.lower->value)) {
        return false;
    }
    if (range.upper && !(range.upper->included ? value <= range.upper->value
                                               : value < range.upper->value)) {
        return false;
    }
    return value == value;  // a NaN fails even an open range
}

std::string requirement(const Range& range)
{
    const auto& [lower, upper] = range;
    if (lower && upper) {
        if (lower->included && upper->included) {
            return "must be from " + number(lower->value) + " to " + number(upper->value);
        }
        return std::string("must be ") + (lower->included ? "at least " : "above ") +
               number(lower->value) + (upper->included ? " and at most " : " and below ") +
               number(upper->value);
    }
    if (lower) {
        return lower->included ? "must be " + number(lower->value) + " or above"
                               : "must be greater than " + number(lower->value);
    }
    if (upper) {
        return upper->included ? "must be " + number(upper->value) + " or below"
                               : "must be less than " + number(upper->value);
    }
    return {};
}

}  // namespace veltrane::model
