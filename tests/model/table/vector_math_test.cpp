#include "vector_math.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "csv_format.h"
#include "energy_function.h"

namespace veltrane::model {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Each test runs on the path this machine takes and on the fallback of a processor without
// AVX2 (the same where this machine has no AVX2).
class VectorMath : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { force_fallback_path(GetParam()); }
    void TearDown() override { force_fallback_path(false); }
};

INSTANTIATE_TEST_SUITE_P(Paths, VectorMath, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "fallback" : "native"; });

struct Function {
    const char* name;
    void (*in_place)(std::span<double>);
    long double (*exact)(long double);  // 64-bit long double: 11 bits beyond a double
    std::vector<double> x;
};

std::vector<double> steps(double from, double to, double step)
{
    std::vector<double> x;
    for (double v = from; v <= to; v += step) {
        x.push_back(v);
    }
    return x;
}

std::vector<Function> functions()
{
    std::vector<double> exp_x = steps(-745, 709, 0.37);
    exp_x.insert(exp_x.end(), {0.0, -0.0, 1e-300, -1e-17, 0.5, -0.34657359027997264, 708.39,
                               -708.39, -744.4});
    std::vector<double> expm1_x = steps(-40, 700, 0.173);
    expm1_x.insert(expm1_x.end(), {1e-300, -1e-300, 1e-17, -1e-9, 3e-5, -0.25, 0.6931});
    std::vector<double> log_x;
    for (double v = 1e-300; v < 1e300; v *= 1.37) {
        log_x.push_back(v);
    }
    log_x.insert(log_x.end(), {1.0, 1 - 1e-16, 1 + 2e-16, 0.5, 2.0, 0.9999, 4.9e-324, 1.7e308});
    std::vector<double> log1p_x = steps(-0.999, 30, 0.0137);
    log1p_x.insert(log1p_x.end(), {0.0, 1e-300, -1e-17, 1e-9, -0.25, 1e15, 1e300, -1 + 1e-16});
    return {
        {"exp", exp_in_place, [](long double v) { return std::exp(v); }, exp_x},
        {"expm1", expm1_in_place, [](long double v) { return std::expm1(v); }, expm1_x},
        {"log", log_in_place, [](long double v) { return std::log(v); }, log_x},
        {"log1p", log1p_in_place, [](long double v) { return std::log1p(v); }, log1p_x},
    };
}

// The spacing of doubles at |v|, fixed below the smallest normal double.
double unit_in_last_place(double v)
{
    const double a = std::fabs(v);
    return a < std::numeric_limits<double>::min() ? std::numeric_limits<double>::denorm_min()
                                                  : std::nextafter(a, inf) - a;
}

TEST_P(VectorMath, every_function_within_one_unit_in_the_last_place)
{
    for (const Function& f : functions()) {
        std::vector<double> y = f.x;
        f.in_place(y);
        for (std::size_t i = 0; i < f.x.size(); ++i) {
            const long double exact = f.exact(f.x[i]);
            const double allowed = unit_in_last_place(static_cast<double>(exact));
            const double error = static_cast<double>(std::fabs(y[i] - exact));
            char text[128];
            std::snprintf(text, sizeof text, "%s(%.17g) = %.17g against %.20Lg", f.name, f.x[i],
                          y[i], exact);
            ASSERT_LE(error, allowed) << text;
        }
    }
}

TEST_P(VectorMath, limits_and_not_a_number)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        void (*in_place)(std::span<double>);
        double x;
        double expected;
    };
    const Case cases[] = {
        {exp_in_place, -inf, 0.0},    {exp_in_place, -1000.0, 0.0}, {exp_in_place, 1000.0, inf},
        {exp_in_place, inf, inf},     {expm1_in_place, -inf, -1.0}, {expm1_in_place, 1000.0, inf},
        {log_in_place, 0.0, -inf},    {log_in_place, inf, inf},     {log_in_place, -1.0, nan},
        {log1p_in_place, -1.0, -inf}, {log1p_in_place, inf, inf},   {log1p_in_place, -2.0, nan},
        {exp_in_place, nan, nan},     {log_in_place, nan, nan},     {log1p_in_place, nan, nan},
    };
    for (const Case& c : cases) {
        double y = c.x;
        c.in_place({&y, 1});
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(y)) << c.x << " gives " << y;
        } else {
            EXPECT_EQ(y, c.expected) << c.x;
        }
    }
}

// Each value is computed the same wherever it stands: alone, in the last few of a span, or
// among the many.
TEST_P(VectorMath, a_value_does_not_depend_on_where_it_stands)
{
    for (const Function& f : functions()) {
        std::vector<double> many(f.x.begin(), f.x.begin() + 23);
        std::vector<double> all = many;
        f.in_place(all);
        for (std::size_t i = 0; i < many.size(); ++i) {
            double alone = many[i];
            f.in_place({&alone, 1});
            ASSERT_EQ(alone, all[i]) << f.name << " " << i;
        }
    }
}

// The curve between the grid points goes through the rows of the table.
TEST_P(VectorMath, one_separation_alone_gives_the_row_of_the_table)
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

// The window's export of the default case, five figures a number, byte for byte.
TEST_P(VectorMath, the_default_table_is_the_golden_file)
{
    std::ifstream file(VELTRANE_GOLDEN_DIR "/Sphere-Electrostatic(erg).csv", std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(golden.size(), 9159U);
    const ParameterSet p;
    std::string text;
    csv::write_table(compute_energy_table(p), repulsion(p), unit(p), csv::Digits::five,
                     [&](std::string_view chunk) { text += chunk; });
    EXPECT_EQ(text, golden);
}

TEST(VectorMathPath, the_fallback_is_forced_and_released)
{
    const VectorPath native = vector_path();
    force_fallback_path(true);
    EXPECT_NE(vector_path(), VectorPath::avx2);
    force_fallback_path(false);
    EXPECT_EQ(vector_path(), native);
}

}  // namespace
}  // namespace veltrane::model
