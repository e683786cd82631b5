// Two plates from the nonlinear Poisson-Boltzmann equation against a 50-digit solution by
// another route (exact_nonlinear_plates.h), and in their limits: the linearised forms at low
// potential, weak overlap far out, the pressure as the energy's slope, the symmetries, and
// constant charge near contact.
#include "nonlinear_plates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "exact_nonlinear_plates.h"
#include "linear_double_layer.h"

namespace veltrane::model {
namespace {

std::string digits17(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

std::string case_name(double y1, double y2, double regulation, double X)
{
    return "y1 = " + digits17(y1) + ", y2 = " + digits17(y2) + ", regulation " +
           digits17(regulation) + ", X = " + digits17(X);
}

// The 50-digit solution takes a tenth of a second to a second a case, and the model under the
// sanitizers runs several times slower than built for use: there every third case of each
// table is checked.
#if defined(VELTRANE_SANITIZED)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

bool skipped_under_sanitizers(std::size_t index) { return sanitized && index % 3 != 0; }

// Scaled potentials of 0.1, 50, 100 and 300 mV for z = 1 at 25 C (z e / kT = 38.92 / V), and
// 200 mV for z = 2, 300 mV for z = 3.
constexpr double mV_0_1 = 0.003892, mV_50 = 1.946, mV_100 = 3.892, mV_300 = 11.677;
constexpr double z2_200 = 15.57, z3_300 = 35.03;

// The corners: each regulation with equal, unequal, opposite and zero potentials, from
// 0.1 mV to 300 mV (z = 3), at contact (X = 1e-4), in between and far out (X = 100).
const struct {
    double y1, y2, regulation, X;
} reference_cases[] = {
    // constant potential, equal
    {mV_0_1, mV_0_1, 0, 1e-4},
    {mV_50, mV_50, 0, 1e-4},
    {mV_50, mV_50, 0, 0.5},
    {mV_300, mV_300, 0, 2},
    {z3_300, z3_300, 0, 1e-3},
    {mV_100, mV_100, 0, 100},
    // constant charge, equal
    {mV_0_1, mV_0_1, 1, 1e-4},
    {mV_0_1, mV_0_1, 1, 3},
    {mV_100, mV_100, 1, 1e-4},
    {mV_300, mV_300, 1, 0.05},
    {z3_300, z3_300, 1, 1e-4},
    {mV_50, mV_50, 1, 100},
    // constant potential, unequal and opposite
    {mV_300, mV_0_1, 0, 1e-4},
    {mV_100, mV_50, 0, 0.3},
    {mV_100, mV_50, 0, 3},
    {z2_200, mV_100, 0, 30},
    {mV_100, -mV_50, 0, 1e-4},
    {mV_300, -mV_300, 0, 1},
    {mV_0_1, -mV_50, 0, 5},
    // constant charge, unequal and opposite
    {mV_100, mV_50, 1, 1e-4},
    {mV_100, -mV_50, 1, 1e-4},
    {mV_100, -mV_50, 1, 1},
    {mV_300, -mV_100, 1, 10},
    {mV_50, -mV_50, 1, 1e-4},
    // one surface at zero potential
    {0, mV_100, 0, 0.5},
    {0, mV_100, 1, 0.5},
    {0, mV_100, 0.5, 1e-4},
    {mV_300, 0, 1, 20},
    // charge regulation
    {mV_0_1, mV_0_1, 0.5, 1e-4},
    {mV_50, mV_50, 0.5, 1e-4},
    {mV_100, mV_100, 0.3, 1},
    {mV_300, mV_300, 0.9, 0.01},
    {mV_100, -mV_50, 0.5, 1},
    {mV_100, -mV_50, 0.5, 1e-4},
    {mV_300, mV_0_1, 0.3, 0.1},
    {z3_300, -z2_200, 0.8, 1e-3},
    {mV_50, -0.5, 0.1, 100},
    // nearly constant charge near contact: the surfaces' potentials far up their lines
    {-0.288, -0.3813, 0.97, 1.2e-3},
    {1.041, -2.008, 0.9987, 2.3e-4},
};

// Energy and pressure to 1e-10 relative; the energy relative to the larger of |e| and the size
// of the terms it is summed from (`magnitude`), which it is the difference of where it
// changes sign.
TEST(NonlinearPlates, matches_the_50_digit_solution)
{
    double worst_energy = 0, worst_pressure = 0, worst_relative = 0;
    std::string where_energy, where_pressure;
    for (std::size_t i = 0; i < std::size(reference_cases); ++i) {
        if (skipped_under_sanitizers(i)) {
            continue;
        }
        const auto& c = reference_cases[i];
        const std::string name = case_name(c.y1, c.y2, c.regulation, c.X);
        SCOPED_TRACE(name);
        const exact::ExactPlateEnergy exact =
            exact::exact_nonlinear_plates(c.y1, c.y2, c.regulation, c.X);
        const PlateSolution s = nonlinear_plates_solution({c.y1, c.y2, c.regulation}, c.X);
        const double scale = std::max(std::abs(s.energy), s.magnitude);
        const double energy_error =
            static_cast<double>(abs(exact::Exact(s.energy) - exact.energy)) / scale;
        const double pressure_error = static_cast<double>(
            abs((exact::Exact(s.pressure) - exact.pressure) / exact.pressure));
        EXPECT_LE(energy_error, 1e-10) << "energy " << digits17(s.energy) << ", exact "
                                       << exact.energy.str(20);
        EXPECT_LE(pressure_error, 1e-10) << "pressure " << digits17(s.pressure) << ", exact "
                                         << exact.pressure.str(20);
        // The shares add up to the energy.
        EXPECT_DOUBLE_EQ(s.energy, s.surface1 + s.surface2);
        worst_relative = std::max(
            worst_relative,
            static_cast<double>(abs((exact::Exact(s.energy) - exact.energy) / exact.energy)));
        if (energy_error > worst_energy) {
            worst_energy = energy_error;
            where_energy = name;
        }
        if (pressure_error > worst_pressure) {
            worst_pressure = pressure_error;
            where_pressure = name;
        }
    }
    std::printf("worst energy error %.3g at %s\nworst pressure error %.3g at %s\n"
                "worst energy error relative to |e| alone %.3g\n",
                worst_energy, where_energy.c_str(), worst_pressure, where_pressure.c_str(),
                worst_relative);
}

// A surface of zero (or nearly zero) potential at regulation 1/2 answers the other's field not at
// all to first order (its linear response, f = -u, is the bulk's own), so the energy is of
// higher order than its terms: each of these to 1e-10 of |e| itself, out to X = 30 where e is
// some e^-4X.
TEST(NonlinearPlates, a_zero_potential_surface_at_half_regulation_keeps_the_energy_digits)
{
    const struct {
        double y1, y2, regulation, X;
    } cases[] = {
        {mV_0_1, 0, 0.5, 0.01}, {mV_0_1, 0, 0.5, 3},       {mV_100, 0, 0.5, 10},
        {0, z3_300, 0.5, 1},    {mV_0_1, 1e-7, 0.5, 30},   {mV_100, -1e-4, 0.499, 0.3},
        {z3_300, 1e-3, 0.5001, 3},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (skipped_under_sanitizers(i)) {
            continue;
        }
        const auto& c = cases[i];
        SCOPED_TRACE(case_name(c.y1, c.y2, c.regulation, c.X));
        const exact::ExactPlateEnergy exact =
            exact::exact_nonlinear_plates(c.y1, c.y2, c.regulation, c.X);
        const PlateEnergy e = nonlinear_plates_at({c.y1, c.y2, c.regulation}, c.X);
        EXPECT_LE(static_cast<double>(abs((exact::Exact(e.energy) - exact.energy) / exact.energy)),
                  1e-10)
            << "energy " << digits17(e.energy) << ", exact " << exact.energy.str(20);
        EXPECT_LE(
            static_cast<double>(abs((exact::Exact(e.pressure) - exact.pressure) / exact.pressure)),
            1e-10)
            << "pressure " << digits17(e.pressure) << ", exact " << exact.pressure.str(20);
    }
}

// Near contact, down to X = 1e-30 (two spheres' stability ratio integrates the plates from
// contact on, and a table may start at any positive separation): the equal potentials whose
// fields vanish as the gap closes, the equal and opposite charges whose potentials do,
// unequal constant potentials whose energy grows as -(y1 - y2)^2 / 2X, constant charge whose
// energy grows as -(s1 + s2) ln X, and regulated surfaces that settle on a common potential.
// Each energy to 1e-10 of |e| itself, each pressure to 1e-10.
TEST(NonlinearPlates, matches_the_50_digit_solution_near_contact)
{
    const struct {
        double y1, y2, regulation, X;
    } cases[] = {
        {mV_100, mV_100, 0, 1e-14},      {mV_300, mV_300, 0, 1e-30},
        {mV_0_1, mV_0_1, 0, 1e-8},       {mV_100, mV_50, 0, 1e-5},
        {mV_100, -mV_50, 0, 1e-12},      {0, mV_100, 0, 1e-9},
        {mV_100, mV_100, 1, 1e-20},      {mV_100, -mV_50, 1, 1e-30},
        {mV_50, -mV_50, 1, 1e-8},        {mV_0_1, -mV_0_1, 1, 1e-16},
        {0, mV_100, 1, 1e-12},           {mV_100, -mV_50, 0.5, 1e-10},
        {0, mV_100, 0.5, 1e-20},         {z3_300, -z2_200, 0.8, 1e-10},
        {mV_300, mV_0_1, 0.3, 1e-6},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (skipped_under_sanitizers(i)) {
            continue;
        }
        const auto& c = cases[i];
        SCOPED_TRACE(case_name(c.y1, c.y2, c.regulation, c.X));
        const exact::ExactPlateEnergy exact =
            exact::exact_nonlinear_plates(c.y1, c.y2, c.regulation, c.X);
        const PlateEnergy e = nonlinear_plates_at({c.y1, c.y2, c.regulation}, c.X);
        EXPECT_LE(static_cast<double>(abs((exact::Exact(e.energy) - exact.energy) / exact.energy)),
                  1e-10)
            << "energy " << digits17(e.energy) << ", exact " << exact.energy.str(20);
        EXPECT_LE(
            static_cast<double>(abs((exact::Exact(e.pressure) - exact.pressure) / exact.pressure)),
            1e-10)
            << "pressure " << digits17(e.pressure) << ", exact " << exact.pressure.str(20);
    }
}

// Below X = 1e-30 each form has reached its limit as the gap closes: equal potentials and
// regulated surfaces a finite energy and pressure, constant charge e + (s1 + s2) ln X and p X
// constant; unequal constant potentials X e and X^2 p constant until p leaves the range of
// double (X ~ 1e-154 at these potentials), where the answer is not a number.
TEST(NonlinearPlates, reaches_the_contact_limits_below_the_50_digit_solution)
{
    const double s100 = 2 * std::sinh(0.5 * mV_100), s50 = 2 * std::sinh(0.5 * mV_50);
    const struct {
        double y1, y2, regulation;
        double ln_weight;  // e + ln_weight ln X tends to a constant
        int power;         // X^power e and X^(power+1) p tend to constants (0 with ln_weight)
    } cases[] = {
        {mV_100, mV_100, 0, 0, 0},        {mV_50, -mV_50, 1, 0, 0},
        {0, mV_100, 0.5, 0, 0},           {z3_300, -z2_200, 0.8, 0, 0},
        {mV_100, mV_100, 1, 2 * s100, 0}, {mV_100, -mV_50, 1, s100 - s50, 0},
        {mV_100, mV_50, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(case_name(c.y1, c.y2, c.regulation, 1e-30));
        const auto limit = [&](double X) {
            const PlateEnergy e = nonlinear_plates_at({c.y1, c.y2, c.regulation}, X);
            const double scale = std::pow(X, c.power);
            return std::pair{scale * (e.energy + c.ln_weight * std::log(X)),
                             (c.ln_weight != 0 ? X : scale * X) * e.pressure};
        };
        const auto [e30, p30] = limit(1e-30);
        const auto [e100, p100] = limit(1e-100);
        EXPECT_NEAR(e100, e30, 1e-12 * std::abs(e30)) << digits17(e100) << " " << digits17(e30);
        if (c.ln_weight != 0 || c.power != 0) {
            EXPECT_NEAR(p100, p30, 1e-12 * std::abs(p30));
        } else {
            EXPECT_NEAR(p100 / 1e-100, p30 / 1e-30, 1e-12 * std::abs(p30 / 1e-30));
        }
    }
    EXPECT_TRUE(std::isfinite(nonlinear_plates_at({mV_100, mV_100, 1}, 1e-300).energy));
    EXPECT_TRUE(std::isfinite(nonlinear_plates_at({mV_100, mV_100, 0}, 5e-324).energy));
    EXPECT_TRUE(std::isnan(nonlinear_plates_at({mV_100, mV_50, 0}, 1e-200).pressure));
}

// The pressure against the 50-digit energy's slope, a five-point difference (its error
// h^4 e^(5) / 30 at h = X / 1000 is some 1e-13 of it).
TEST(NonlinearPlates, pressure_is_the_50_digit_energy_slope)
{
    const struct {
        double y1, y2, regulation, X;
    } cases[] = {
        {mV_100, mV_50, 0, 0.3},
        {mV_100, -mV_50, 0.5, 1},
        {mV_300, mV_300, 1, 0.05},
    };
    for (const auto& c : cases) {
        if (sanitized && &c != cases) {
            break;
        }
        SCOPED_TRACE(case_name(c.y1, c.y2, c.regulation, c.X));
        const double h = c.X / 1000;
        const auto e = [&](int j) {
            return exact::exact_nonlinear_plates(c.y1, c.y2, c.regulation, c.X + j * h).energy;
        };
        // The steps are doubles too, X + j h exactly as the reference receives them.
        const exact::Exact slope = (e(-2) - 8 * e(-1) + 8 * e(1) - e(2)) / (12 * exact::Exact(h));
        const double p = nonlinear_plates_at({c.y1, c.y2, c.regulation}, c.X).pressure;
        EXPECT_LE(static_cast<double>(abs((exact::Exact(p) + slope) / slope)), 1e-10)
            << "pressure " << digits17(p) << ", -de/dX " << slope.str(20);
    }
}

// Over a grid of cases, a central difference of the energy itself: the free-energy expression
// and the first integral's pressure agree (the difference's own error is h^2 e''' / 6).
TEST(NonlinearPlates, pressure_is_the_energy_slope_everywhere)
{
    for (const double regulation : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        for (const double y1 : {mV_0_1, mV_50, mV_300}) {
            for (const double y2 : {mV_50, -mV_100, 0.0, z3_300}) {
                for (const double X : {0.01, 0.2, 1.0, 4.0, 15.0}) {
                    SCOPED_TRACE(case_name(y1, y2, regulation, X));
                    const NonlinearPlates plates{y1, y2, regulation};
                    const double h = 2e-5 * X;
                    const double slope = (nonlinear_plates_at(plates, X + h).energy -
                                          nonlinear_plates_at(plates, X - h).energy) /
                                         (2 * h);
                    const PlateSolution s = nonlinear_plates_solution(plates, X);
                    const double scale = std::max(std::abs(s.energy), s.magnitude);
                    EXPECT_NEAR(-slope, s.pressure, 1e-6 * std::abs(s.pressure) + 1e-13 * scale / h);
                }
            }
        }
    }
}

// At low potential the linearised surfaces: Hogg, Healy and Fuerstenau at constant
// potential, Wiese and Healy at constant charge. The difference is of order y^2 relative
// (the next term of sinh y), so it shrinks a hundredfold from y to y / 10.
TEST(NonlinearPlates, low_potentials_give_the_linear_forms)
{
    const struct {
        double ratio;  // y2 / y1
        double regulation;
        double X;
    } cases[] = {{1, 0, 0.05}, {1, 0, 1}, {0.5, 0, 0.3}, {-0.5, 0, 2}, {-1, 0, 0.5}, {0, 0, 1},
                 {1, 1, 1},    {0.5, 1, 3}, {-0.5, 1, 1}, {-1, 1, 0.5}, {0, 1, 2}};
    for (const auto& c : cases) {
        const auto relative_difference = [&](double y) {
            const double y2 = c.ratio * y;
            const SurfaceCondition condition = c.regulation == 0
                                                   ? SurfaceCondition::constant_potential
                                                   : SurfaceCondition::constant_charge;
            const LinearPair pair = linear_pair(condition, y, y2);
            const double linear = pair.sign * plate_linear_bracket(pair, c.X, std::exp(-c.X));
            const double e = nonlinear_plates_at({y, y2, c.regulation}, c.X).energy;
            return std::abs(e / linear - 1);
        };
        SCOPED_TRACE(case_name(0.01, 0.01 * c.ratio, c.regulation, c.X));
        const double at_0_1 = relative_difference(0.1), at_0_01 = relative_difference(0.01);
        EXPECT_LT(at_0_01, 1e-3);
        EXPECT_GT(at_0_1 / at_0_01, 80);
        EXPECT_LT(at_0_1 / at_0_01, 120);
    }
}

// Far out every regulation gives the weak-overlap energy 32 tanh(y1/4) tanh(y2/4) e^-X and the
// same pressure; the next term is of order e^-X relative (times y1 / y2 where they differ).
TEST(NonlinearPlates, far_out_every_regulation_gives_weak_overlap)
{
    for (const double regulation : {0.0, 0.3, 1.0}) {
        for (const double y1 : {mV_0_1, mV_50, mV_300, z3_300}) {
            for (const double y2 : {mV_50, -mV_300, z3_300}) {
                for (const double X : {40.0, 100.0}) {
                    SCOPED_TRACE(case_name(y1, y2, regulation, X));
                    const double far = 32 * std::tanh(0.25 * y1) * std::tanh(0.25 * y2) * std::exp(-X);
                    const PlateEnergy e = nonlinear_plates_at({y1, y2, regulation}, X);
                    EXPECT_NEAR(e.energy / far, 1.0, 1e-12);
                    EXPECT_NEAR(e.pressure / far, 1.0, 1e-12);
                }
            }
        }
    }
}

// Swapping the surfaces, or reversing both potentials, changes neither energy nor pressure;
// the shares and potentials go with their surfaces.
TEST(NonlinearPlates, swapping_the_surfaces_changes_nothing)
{
    for (const double regulation : {0.0, 0.6, 1.0}) {
        for (const auto& [y1, y2] : {std::pair{mV_300, mV_50}, std::pair{mV_100, -mV_100},
                                     std::pair{mV_0_1, -z3_300}, std::pair{0.0, mV_50}}) {
            for (const double X : {1e-4, 0.7, 12.0}) {
                SCOPED_TRACE(case_name(y1, y2, regulation, X));
                const PlateSolution a = nonlinear_plates_solution({y1, y2, regulation}, X);
                const PlateSolution b = nonlinear_plates_solution({y2, y1, regulation}, X);
                const PlateSolution c = nonlinear_plates_solution({-y1, -y2, regulation}, X);
                const double scale = std::max(std::abs(a.energy), a.magnitude);
                EXPECT_NEAR(b.energy, a.energy, 1e-14 * scale);
                EXPECT_NEAR(b.pressure, a.pressure, 1e-13 * std::abs(a.pressure));
                EXPECT_NEAR(c.energy, a.energy, 1e-14 * scale);
                EXPECT_NEAR(c.pressure, a.pressure, 1e-13 * std::abs(a.pressure));
                // Each surface's share and potential go with it. Where the surfaces take the
                // equal and opposite potentials of constant charge near contact, the gap's
                // potentials (near zero) follow from P as sqrt(sinh^2(y0/2) + P/2), with the
                // digits of P's 1e-16 relative to sinh^2(y0/2) only.
                const double potentials = 1e-10 * std::max(std::abs(y1), std::abs(y2));
                EXPECT_NEAR(b.surface1, a.surface2, 1e-10 * scale);
                EXPECT_NEAR(b.potential1, a.potential2, potentials);
                EXPECT_NEAR(c.potential1, -a.potential1, potentials);
            }
        }
    }
}

// Constant charge near contact: the counter-ions of the two surfaces, 2 s0 per unit area
// (s0 = 2 sinh(y0/2)), fill the closing gap as an ideal gas, so p X -> 2 s0 and the energy
// grows as -2 s0 ln X, finite at every X > 0.
TEST(NonlinearPlates, constant_charge_near_contact_grows_as_the_logarithm)
{
    for (const double y0 : {mV_0_1, mV_50, mV_300}) {
        SCOPED_TRACE(digits17(y0));
        const double s0 = 2 * std::sinh(0.5 * y0);
        const NonlinearPlates plates{y0, y0, 1};
        const PlateEnergy at_6 = nonlinear_plates_at(plates, 1e-6), at_9 = nonlinear_plates_at(plates, 1e-9);
        ASSERT_TRUE(std::isfinite(at_9.energy) && std::isfinite(at_9.pressure));
        EXPECT_NEAR(at_9.pressure * 1e-9 / (2 * s0), 1.0, 1e-5);
        EXPECT_NEAR((at_9.energy - at_6.energy) / (2 * s0 * std::log(1000.0)), 1.0, 1e-3);
    }
}

TEST(NonlinearPlates, outside_the_domain_is_not_a_number)
{
    EXPECT_TRUE(std::isnan(nonlinear_plates_at({1, 1, 0}, 0).energy));
    EXPECT_TRUE(std::isnan(nonlinear_plates_at({1, 1, 0}, -1).pressure));
    EXPECT_TRUE(std::isnan(nonlinear_plates_at({1, 1, 1.5}, 1).energy));
    EXPECT_TRUE(std::isnan(nonlinear_plates_at({NAN, 1, 0}, 1).energy));
    const PlateEnergy none = nonlinear_plates_at({0, 0, 0.5}, 1);
    EXPECT_EQ(none.energy, 0);
    EXPECT_EQ(none.pressure, 0);
}

}  // namespace
}  // namespace veltrane::model

