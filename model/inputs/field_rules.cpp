#include "field_rules.h"

#include "value_text.h"

namespace veltrane::model {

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
            return "must be from " + shortest_text(lower->value) + " to " + shortest_text(upper->value);
        }
        return std::string("must be ") + (lower->included ? "at least " : "above ") +
               shortest_text(lower->value) + (upper->included ? " and at most " : " and below ") +
               shortest_text(upper->value);
    }
    if (lower) {
        return lower->included ? "must be " + shortest_text(lower->value) + " or above"
                               : "must be greater than " + shortest_text(lower->value);
    }
    if (upper) {
        return upper->included ? "must be " + shortest_text(upper->value) + " or below"
                               : "must be less than " + shortest_text(upper->value);
    }
    return {};
}

}  // namespace veltrane::model
