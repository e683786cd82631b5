/*
 * Checks the two steps that make a grid of separations: grid_divisions turns the range and the
 * step into a number of intervals, and fill_separation_grid writes the points into a buffer that
 * the caller has sized. Results are compared exactly, so a change in the order of the arithmetic
 * shows.
 */
#include "separation_grid.h"

#include <vector>

#include <gtest/gtest.h>

namespace veltrane::model {
namespace {

TEST(SeparationGrid, rounds_the_quotient_as_computed_half_to_even)
{
    // Here q is (max_d - min_d) / step. Ties go to the even neighbour, 2.5 to 2 but 3.5 to 4, so
    // the last point can miss max_d by half a step either way.
    const struct {
        double min_d, max_d, step;
        std::int64_t divisions;
        double last;
    } cases[] = {
        {0.1, 20, 0.1, 199, 20.000000000000004},  // q = 198.99999999999997
        {0.5, 3, 1, 2, 2.5},                     // q = 2.5: falls short of max_d
        {0.5, 4, 1, 4, 4.5},                     // q = 3.5: lies beyond max_d
        {0.1, 1, 0.2, 4, 0.9},                   // q = 4.5
        {0.1, 20, 19.9, 1, 20.0},                // step equal to the range: two rows
    };
    for (const auto& c : cases) {
        const std::int64_t divisions = grid_divisions(c.min_d, c.max_d, c.step);
        EXPECT_EQ(divisions, c.divisions) << c.min_d << " " << c.max_d << " " << c.step;
        // One more point than intervals, since both ends are stored.
        std::vector<double> d(divisions + 1);
        fill_separation_grid(c.min_d, c.step, d);
        EXPECT_EQ(d.front(), c.min_d);
        EXPECT_EQ(d.back(), c.last);
    }
    EXPECT_EQ(grid_divisions_exact(0.1, 20, 0.1), 198.99999999999997);
}

TEST(SeparationGrid, each_point_is_computed_from_its_own_index)
{
    std::vector<double> d(200);
    fill_separation_grid(0.1, 0.1, d);
    EXPECT_EQ(d[49], 5.0);
    EXPECT_EQ(d[99], 10.0);
    EXPECT_EQ(d[199], 20.000000000000004);  // a running sum would end at 20.000000000000014
    // Adding the step 199 times rounds at each addition, and the errors pile up.
    double running = 0.1;
    for (int i = 1; i < 200; ++i) {
        running += 0.1;
    }
    EXPECT_NE(d[199], running);
}

}  // namespace
}  // namespace veltrane::model
