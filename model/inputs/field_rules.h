#pragma once

#include <optional>
#include <string>

// The ranges that values must lie in, and their wording, in one place: the model's own check,
// the input form's stricter bounds and the other front ends all build their messages here.
namespace veltrane::model {

// One end of a range of accepted values.
struct Bound {
    double value;
    bool included;  // whether the bound itself is accepted
};

// The values a field accepts; an absent end is open. Nothing accepts a NaN.
struct Range {
    std::optional<Bound> lower;
    std::optional<Bound> upper;
};

inline constexpr Bound above(double value) { return {value, false}; }
inline constexpr Bound at_least(double value) { return {value, true}; }
inline constexpr Bound below(double value) { return {value, false}; }
inline constexpr Bound at_most(double value) { return {value, true}; }

bool accepts(const Range& range, double value);

// What the range asks, to follow a caption: "must be greater than 0", "must be -273 or above",
// "must be above 0 and below 50", "must be from 0.1 to 100", each bound in its shortest
// round-trip digits. Empty for an open range.
std::string requirement(const Range& range);

}  // namespace veltrane::model
