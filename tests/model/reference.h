#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace veltrane::testing {

// Reference values are given to 5 significant figures; a computed value matches when it prints
// the same in that precision.
inline std::string five_figures(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4e", value);
    return text;
}

inline ::testing::AssertionResult matches_reference(double actual, double expected)
{
    if (five_figures(actual) == five_figures(expected)) {
        return ::testing::AssertionSuccess();
    }
    char text[96];
    std::snprintf(text, sizeof text, "computed %.15g, reference %.15g", actual, expected);
    return ::testing::AssertionFailure() << text;
}

}  // namespace veltrane::testing
