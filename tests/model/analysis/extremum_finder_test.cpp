// The extremum finder on curves whose extrema are known exactly.

#include "extremum_finder.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "function_curve.h"

namespace veltrane::model {
namespace {


// x^3 - 6 x^2 + 9 x: slope 3 (x - 1)(x - 3), a maximum of 4 at 1 and a minimum of 0 at 3.
FunctionCurve cubic() { return FunctionCurve([](double x) { return x * x * x - 6 * x * x + 9 * x; }); }

TEST(ExtremumFinder, locates_the_turns_of_a_cubic_to_the_last_bits)
{
    FunctionCurve f = cubic();
    const auto maximum = locate_extremum(f, 0.5, 2.0, Look::for_maximum, std::nullopt, 1.0);
    ASSERT_TRUE(maximum);
    EXPECT_NEAR(maximum->separation, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(maximum->energy, 4.0);
    const auto minimum = locate_extremum(f, 2.0, 3.7, Look::for_minimum, std::nullopt, 3.0);
    ASSERT_TRUE(minimum);
    EXPECT_NEAR(minimum->separation, 3.0, 1e-12);
    // Where the slope keeps its sign there is nothing to find, and the ends never count.
    EXPECT_FALSE(locate_extremum(f, 1.5, 2.5, Look::for_maximum, std::nullopt, 2.0));
    EXPECT_FALSE(locate_extremum(f, 1.0 + 1e-3, 2.5, Look::for_maximum, std::nullopt, 2.0));
}

TEST(ExtremumFinder, finds_a_minimum_on_a_kink_and_never_steps_across_it)
{
    // A valley with a corner at 2 and a smooth maximum at 2.5 just beyond it.
    FunctionCurve f([](double x) { return x < 2 ? 2 - x : -(x - 2.5) * (x - 2.5) + 0.25; });
    const auto minimum = locate_extremum(f, 1.0, 3.0, Look::for_minimum, 2.0, 2.0);
    ASSERT_TRUE(minimum);
    EXPECT_EQ(minimum->separation, 2.0);
    const auto maximum = locate_extremum(f, 1.0, 3.0, Look::for_maximum, 2.0, 2.0);
    ASSERT_TRUE(maximum);
    EXPECT_NEAR(maximum->separation, 2.5, 1e-12);
}

TEST(ExtremumFinder, refining_keeps_the_sample_where_nothing_better_lies_between)
{
    FunctionCurve f = cubic();
    const Extremum refined = refine_extremum(f, 0.9, 1.05, 1.2, Look::for_maximum, std::nullopt);
    EXPECT_NEAR(refined.separation, 1.0, 1e-12);
    // A linear stretch: the sample is the best there is.
    FunctionCurve line([](double x) { return -x; });
    EXPECT_EQ(refine_extremum(line, 0.9, 1.0, 1.2, Look::for_maximum, std::nullopt),
              (Extremum{-1.0, 1.0}));
}

TEST(ExtremumFinder, slope_sign_at_either_end_of_an_interval)
{
    FunctionCurve f = cubic();
    EXPECT_EQ(slope_sign_at_end(f, 0.5, 2.0, std::nullopt), 1);  // rising from the left end
    EXPECT_EQ(slope_sign_at_end(f, 2.0, 0.5, std::nullopt), -1); // falling into the right end
    EXPECT_EQ(slope_sign_at_end(f, 4.0, 3.5, std::nullopt), 1);
    // Just beside the top, where the difference must stay on its side.
    EXPECT_EQ(slope_sign_at_end(f, 1.0 - 1e-6, 2.0, std::nullopt), 1);
    EXPECT_EQ(slope_sign_at_end(f, 1.0 + 1e-6, 0.5, std::nullopt), -1);
    // The stencil stops short of a kink: |x - 2| falls into 2 from the left.
    FunctionCurve corner([](double x) { return std::fabs(x - 2); });
    EXPECT_EQ(slope_sign_at_end(corner, 1.99999, 3.0, 2.0), -1);
}

TEST(ExtremumFinder, highest_maximum_of_a_sampled_curve)
{
    // sin(x) + 0.1 x has its maxima where cos(x) = -0.1 and sin(x) > 0, at acos(-0.1) + 2 k pi,
    // each higher than the one before; on 0.3..15 the highest is the third.
    FunctionCurve f([](double x) { return std::sin(x) + 0.1 * x; });
    std::vector<double> grid;
    std::vector<double> values;
    for (int k = 0; k <= 21; ++k) {
        grid.push_back(0.3 + 0.7 * k);
        values.push_back(std::sin(grid.back()) + 0.1 * grid.back());
    }
    const auto top = highest_maximum_on(f, grid, values, std::nullopt);
    ASSERT_TRUE(top);
    // To the stencil's own offset, about 1e-11 of the abscissa.
    EXPECT_NEAR(top->separation, std::acos(-0.1) + 4 * M_PI, 2e-10);
    // A monotone curve has none.
    FunctionCurve line([](double x) { return x; });
    EXPECT_FALSE(highest_maximum_on(line, grid, grid, std::nullopt));
}

}  // namespace
}  // namespace veltrane::model
