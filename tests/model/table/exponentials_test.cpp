#include "exponentials.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "compute_energy_table.h"

namespace veltrane::model {
namespace {

TEST(Exponentials, agree_with_std_exp_to_two_units_in_the_last_place)
{
    std::vector<double> x;
    for (double v = -745; v <= 709; v += 0.37) {
        x.push_back(v);
    }
    for (const double v : {0.0, -0.0, 1e-300, -1e-17, 0.5, -0.34657359027997264, 708.39, -708.39,
                           -744.4}) {
        x.push_back(v);
    }
    std::vector<double> y = x;
    exp_in_place(y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double expected = std::exp(x[i]);
        // Below the smallest normal double the spacing of doubles is fixed, not relative.
        const double allowed = std::max(2 * std::numeric_limits<double>::epsilon() * expected,
                                        2 * std::numeric_limits<double>::denorm_min());
        char text[96];
        std::snprintf(text, sizeof text, "x = %.17g: %.17g against %.17g", x[i], y[i], expected);
        ASSERT_LE(std::fabs(y[i] - expected), allowed) << text;
    }
}

TEST(Exponentials, limits_and_not_a_number)
{
    std::vector<double> x = {-std::numeric_limits<double>::infinity(), -1000.0, 1000.0,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    exp_in_place(x);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[2], std::numeric_limits<double>::infinity());
    EXPECT_EQ(x[3], std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(x[4]));
}

// Each value is computed the same wherever it stands: alone, in the last few of a span, or
// among the many.
TEST(Exponentials, a_value_does_not_depend_on_where_it_stands)
{
    std::vector<double> many;
    for (int i = 0; i < 23; ++i) {
        many.push_back(-0.325 * (0.1 + 0.37 * i));
    }
    std::vector<double> all = many;
    exp_in_place(all);
    for (std::size_t i = 0; i < many.size(); ++i) {
        double alone = many[i];
        exp_in_place({&alone, 1});
        ASSERT_EQ(alone, all[i]) << i;
    }
}

// The curve between the grid points goes through the rows of the table.
TEST(Exponentials, one_separation_alone_gives_the_row_of_the_table)
{
    for (const int particle_No : {1, 2, 3}) {
        ParameterSet p;
        set_shape(p, particle_No);
        const EnergyTable data = compute_energy_table(p);
        EnergyFunction energies(p);
        for (std::size_t i = 0; i < data.rows(); ++i) {
            ASSERT_EQ(energies(data.at(i, separation)).repulsion, data.at(i, first_repulsion))
                << particle_No << " row " << i;
        }
    }
}

}  // namespace
}  // namespace veltrane::model
