// The stability ratio's quadrature: against closed forms on curves made for it, and against a
// 50-digit quadrature of the model's own formulas for barriers from a few kT to 1e5 kT.

#include "stability_ratio.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "function_curve.h"

#include "exact_model.h"
#include "characteristics.h"

namespace veltrane::model {
namespace {


TEST(StabilityRatio, a_level_curve_gives_its_own_exponential)
{
    // W = R integral_0^inf exp(c) / (x + R)^2 dx = exp(c).
    for (const double c : {0.0, -3.0, 2.5}) {
        for (const double R : {0.02, 20.0, 2e4}) {
            FunctionCurve level([c](double) { return c; });
            EXPECT_NEAR(log_stability_ratio(level, R, std::nullopt), c, 1e-14) << c << " " << R;
        }
    }
}

// A barrier of height U and width s at x0, shaped so that the integrand is a Gaussian:
//   u(x) = U + 2 ln((x + R) / R) - (x - x0)^2 / (2 s^2)
// gives W = (R / R^2) e^U integral_0^inf exp(-(x - x0)^2 / (2 s^2)) dx
//         = e^U s sqrt(pi / 2) (1 + erf(x0 / (s sqrt 2))) / R.
// The width follows the height as a barrier's does, s = w / sqrt(U), so that the taller the
// barrier the narrower the peak the quadrature must resolve.
TEST(StabilityRatio, gaussian_barriers_of_every_height_to_one_part_in_ten_billion)
{
    struct Case {
        double U;
        double x0;
        double w;
    };
    const double R = 20;
    for (const Case c : {Case{1, 1.5, 1}, Case{8, 1.5, 1.5}, Case{82, 1.4, 1.5},
                         Case{816, 1.2, 1.5}, Case{2.06e4, 1.0, 1.5}, Case{1e5, 1.0, 1.5},
                         Case{1e5, 0.15, 0.1}, Case{500, 0.12, 0.2}, Case{30, 50, 8}}) {
        const double s = c.w / std::sqrt(c.U);
        FunctionCurve u([&](double x) {
            const double from_top = (x - c.x0) / s;
            return c.U + 2 * std::log1p(x / R) - from_top * from_top / 2;
        });
        const double exact = c.U + std::log(s * std::sqrt(std::numbers::pi / 2) *
                                            (1 + std::erf(c.x0 / (s * std::numbers::sqrt2))) / R);
        EXPECT_NEAR(log_stability_ratio(u, R, std::nullopt), exact, 1e-10)
            << "U " << c.U << " at " << c.x0;
    }
}

// --- against the model's formulas in 50 digits -------------------------------------------

// Tanh-sinh quadrature in 50 digits of f over (a, b), halving the step until two estimates
// agree to 1e-32 of the sum.
Exact tanh_sinh_50(const std::function<Exact(const Exact&)>& f, const Exact& a, const Exact& b)
{
    const Exact half_pi = boost::math::constants::half_pi<Exact>();
    const Exact middle = (a + b) / 2;
    const Exact radius = (b - a) / 2;
    const auto term = [&](const Exact& t) {
        const Exact s = half_pi * sinh(t);
        const Exact c = cosh(s);
        const Exact weight = half_pi * cosh(t) / (c * c);
        // 1 - tanh|s| = 2 / (1 + e^(2|s|)) keeps the nodes next to the ends apart from them.
        const Exact from_end = 2 / (1 + exp(2 * abs(s)));
        const Exact x = t < 0 ? a + radius * from_end : b - radius * from_end;
        return weight * f(x);
    };
    Exact h = 0.5;
    Exact sum = term(0);
    for (Exact t = h; t <= 5; t += h) {
        sum += term(t) + term(-t);
    }
    Exact estimate = sum * h * radius;
    for (int level = 0; level < 12; ++level) {
        h /= 2;
        for (Exact t = h; t <= 5; t += 2 * h) {
            sum += term(t) + term(-t);
        }
        const Exact next = sum * h * radius;
        if (abs(next - estimate) < Exact(1e-32) * abs(next)) {
            return next;
        }
        estimate = next;
    }
    ADD_FAILURE() << "the 50-digit quadrature did not settle";
    return estimate;
}

// ln W from the exact total of two spheres, in units of kT: split at the barrier the program
// found, at R and far beyond; x = c + R (e^y - 1) maps the infinite tail onto (0, 40).
double reference_log_W(const ParameterSet& p, double barrier_at)
{
    const ExactModel exact(p);
    const Exact R = Exact(real_value(p, fields::radius1)) + real_value(p, fields::radius2);
    const auto u = [&](const Exact& x) {
        const Exact total = exact.total(x);
        return unit(p) == Unit::kT ? total : total / exact.kT();
    };
    const Exact top = u(Exact(barrier_at));
    const auto integrand = [&](const Exact& x) {
        const Exact r = x + R;
        return exp(u(x) - top) / (r * r);
    };
    const Exact far = Exact(barrier_at) + 4 * R;
    Exact integral = tanh_sinh_50(integrand, 0, barrier_at) +
                     tanh_sinh_50(integrand, barrier_at, far);
    integral += tanh_sinh_50(
        [&](const Exact& y) {
            const Exact grow = exp(y);
            return integrand(far + R * (grow - 1)) * R * grow;
        },
        0, 40);
    return static_cast<double>(top + log(R * integral));
}

TEST(StabilityRatio, agrees_with_a_50_digit_quadrature_for_barriers_up_to_1e5_kT)
{
    struct Case {
        const char* name;
        double radius1, radius2, zeta, ion_conc, Hamaker;
    };
    const Case cases[] = {
        {"the starting pair, 7.6 kT", 10, 10, 50, 0.01, 5},
        {"about 80 kT", 100, 100, 50, 0.01, 5},
        {"about 800 kT", 1000, 1000, 50, 0.01, 5},
        {"unequal radii", 30, 3000, 60, 0.005, 5},
        {"about 2e4 kT", 1e4, 1e4, 80, 0.01, 5},
        {"about 1e5 kT", 3e4, 3e4, 100, 0.01, 5},
        {"a barrier at 0.14 nm", 10, 10, 40, 0.0488, 0.1},
        {"a tall barrier near contact", 3000, 3000, 40, 0.0488, 0.1},
    };
    for (const Case& c : cases) {
        ParameterSet p;
        set_unit(p, Unit::kT);
        store(p, fields::radius1, c.radius1);
        store(p, fields::radius2, c.radius2);
        store(p, fields::zeta, Whole{static_cast<Whole>(c.zeta)});
        store(p, fields::ion_conc, c.ion_conc);
        store(p, fields::Hamaker, c.Hamaker);
        const Characteristics found = characterise(p);
        ASSERT_TRUE(found.barrier) << c.name;
        ASSERT_TRUE(found.log10_stability_ratio) << c.name;
        const double log_W = reference_log_W(p, found.barrier->separation);
        const double log10_W = log_W / std::numbers::ln10;
        // W itself to 1e-10 of its value, whether it is given or only its logarithm is: ln W
        // to 1e-10, which at 1e5 kT is a few units in the last place of the barrier itself.
        EXPECT_NEAR(*found.log10_stability_ratio * std::numbers::ln10, log_W, 1e-10)
            << c.name << ": barrier " << found.barrier->energy << " kT";
        EXPECT_NEAR(*found.log10_stability_ratio / log10_W, 1.0, 1e-10) << c.name;
        if (log10_W < 300) {
            ASSERT_TRUE(found.stability_ratio) << c.name;
            EXPECT_NEAR(*found.stability_ratio / std::exp(log_W), 1.0, 1e-10) << c.name;
        }
    }
}

}  // namespace
}  // namespace veltrane::model
