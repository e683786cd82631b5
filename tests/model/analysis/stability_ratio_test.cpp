// The stability ratio's quadrature: against closed forms on curves made for it, and against a
// 50-digit quadrature of the model's own formulas for barriers from a few kT to 1e5 kT.

#include "stability_ratio.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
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
// found, at R, between them and far beyond; x = c + R (e^y - 1) maps the infinite tail onto (0, 40). With
// Honig's drag the integrand carries (6 u^2 + 13 u + 2) / (6 u^2 + 4 u), u = x / a, with a the
// radii's harmonic mean 2 r1 r2 / (r1 + r2), all in 50 digits.
double reference_log_W(const ParameterSet& p, double barrier_at)
{
    const ExactModel exact(p);
    const Exact r1 = real_value(p, fields::radius1);
    const Exact r2 = real_value(p, fields::radius2);
    const Exact R = r1 + r2;
    const Exact a = 2 * r1 * r2 / (r1 + r2);
    const bool honig = p.hydrodynamics == HydrodynamicDrag::honig;
    const auto u = [&](const Exact& x) {
        const Exact total = exact.total(x);
        return unit(p) == Unit::kT ? total : total / exact.kT();
    };
    const Exact top = u(Exact(barrier_at));
    const auto integrand = [&](const Exact& x) {
        const Exact r = x + R;
        const Exact v = x / a;
        const Exact drag = honig ? (6 * v * v + 13 * v + 2) / (6 * v * v + 4 * v) : Exact(1);
        return drag * exp(u(x) - top) / (r * r);
    };
    // Pieces that each reach at most 16 times as far out as they begin, so that every scale
    // between radii of 1e-150 nm and a barrier at 1.5 nm has nodes of its own.
    std::vector<Exact> cuts{0};
    const Exact first = std::min(Exact(barrier_at), R);
    const Exact last = std::max(Exact(barrier_at), R);
    for (Exact cut = first; cut < last; cut *= 16) {
        cuts.push_back(cut);
    }
    cuts.push_back(last);
    // Beyond the last cut by a width of its own scale, which 50 digits can tell from it.
    const Exact far = 5 * last;
    cuts.push_back(far);
    Exact integral = 0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        integral += tanh_sinh_50(integrand, cuts[k], cuts[k + 1]);
    }
    integral += tanh_sinh_50(
        [&](const Exact& y) {
            const Exact grow = exp(y);
            return integrand(far + R * (grow - 1)) * R * grow;
        },
        0, 40);
    return static_cast<double>(top + log(R * integral));
}

// With and without Honig's drag.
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
    for (const HydrodynamicDrag drag : {HydrodynamicDrag::none, HydrodynamicDrag::honig}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(caption(drag));
            ParameterSet p;
            set_unit(p, Unit::kT);
            p.hydrodynamics = drag;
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
            EXPECT_EQ(found.hydrodynamics, drag) << c.name;
        }
    }
}

// Radii at the small end of what is accepted: the barrier (of some 1e-100 kT) is far wider than
// the spheres, or stands a hundred decades beyond them, and W is still the quadrature's.
TEST(StabilityRatio, agrees_with_a_50_digit_quadrature_for_the_tiniest_radii)
{
    const struct {
        const char* name;
        double radius1, radius2;
    } cases[] = {
        {"1e-100 beside 50", 1e-100, 50},
        {"1e-30 beside 50", 1e-30, 50},
        {"two of 1e-100", 1e-100, 1e-100},
        {"two of the smallest radius", min_radius, min_radius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterSet p;
        set_unit(p, Unit::kT);
        store(p, fields::radius1, c.radius1);
        store(p, fields::radius2, c.radius2);
        const Characteristics found = characterise(p);
        ASSERT_TRUE(found.barrier) << c.name;
        ASSERT_TRUE(found.stability_ratio) << c.name;
        const double log_W = reference_log_W(p, found.barrier->separation);
        EXPECT_NEAR(std::log(*found.stability_ratio), log_W, 1e-10) << c.name;
    }
}

// --- Honig, Roebersen and Wiersema's drag ------------------------------------------------

TEST(HonigDrag, the_factor_grows_as_one_over_2u_at_contact_and_falls_to_one_far_apart)
{
    EXPECT_DOUBLE_EQ(honig_drag_factor(1.0), 21.0 / 10);
    EXPECT_DOUBLE_EQ(honig_drag_factor(0.5), (1.5 + 6.5 + 2) / (1.5 + 2));
    EXPECT_NEAR(2 * 1e-7 * honig_drag_factor(1e-7), 1.0, 1e-5);
    EXPECT_NEAR((honig_drag_factor(1e6) - 1) * 1e6, 1.5, 1e-5);  // 1 + 3 / (2u) far apart
    double previous = honig_drag_factor(1e-6);
    for (double u = 2e-6; u < 1e7; u *= 2) {
        const double beta = honig_drag_factor(u);
        EXPECT_GT(beta, 1.0) << u;
        EXPECT_LT(beta, previous) << u;
        previous = beta;
    }
    // The radius of u = h / a: the radius of equal spheres, the harmonic mean of unequal ones.
    EXPECT_DOUBLE_EQ(honig_radius(10, 10), 10.0);
    EXPECT_DOUBLE_EQ(honig_radius(5, 50), 500.0 / 55);
}

// A Gaussian barrier whose curve divides out the drag:
//   u(x) = U + 2 ln((x + R) / R) - ln beta(x / a) - (x - x0)^2 / (2 s^2)
// gives Honig's W the closed form of Fuchs' W of the barrier above.
TEST(HonigDrag, gaussian_barriers_divided_by_the_drag_to_one_part_in_ten_billion)
{
    struct Case {
        double U, x0, w, a;
    };
    const double R = 20;
    for (const Case c : {Case{1, 1.5, 1, 10}, Case{82, 1.4, 1.5, 10}, Case{816, 1.2, 1.5, 0.5},
                         Case{1e5, 0.15, 0.1, 10}, Case{30, 50, 8, 10}, Case{500, 0.12, 0.2, 1000}}) {
        const double s = c.w / std::sqrt(c.U);
        FunctionCurve u([&](double x) {
            const double from_top = (x - c.x0) / s;
            return c.U + 2 * std::log1p(x / R) - std::log(honig_drag_factor(x / c.a)) -
                   from_top * from_top / 2;
        });
        const double exact = c.U + std::log(s * std::sqrt(std::numbers::pi / 2) *
                                            (1 + std::erf(c.x0 / (s * std::numbers::sqrt2))) / R);
        EXPECT_NEAR(log_stability_ratio(u, R, std::nullopt, c.a), exact, 1e-10)
            << "U " << c.U << " at " << c.x0 << ", a " << c.a;
    }
}

// The drag slows every approach, so Honig's W lies above Fuchs'; for a barrier at x0 narrow
// beside x0 their ratio is the drag there, beta(x0 / a), which falls to 1 as the barrier
// stands further out: far apart the correction vanishes and the two W meet.
TEST(HonigDrag, above_fuchs_w_by_the_drag_at_the_barrier_and_meeting_it_far_apart)
{
    const double R = 20;
    const double a = 10;
    const double U = 200;
    double previous_excess = std::numeric_limits<double>::infinity();
    for (const double x0 : {0.5, 2.0, 10.0, 100.0, 1e3, 1e4, 1e5}) {
        const double s = 0.02 * x0;
        FunctionCurve u([&](double x) {
            const double from_top = (x - x0) / s;
            return U + 2 * std::log1p(x / R) - from_top * from_top / 2;
        });
        const double fuchs = log_stability_ratio(u, R, std::nullopt);
        const double honig = log_stability_ratio(u, R, std::nullopt, a);
        const double ratio = std::exp(honig - fuchs);
        EXPECT_GT(ratio, 1.0) << x0;
        // Within the drag's own change over the barrier's width, (s / x0)^2 of it at most.
        EXPECT_NEAR(ratio / honig_drag_factor(x0 / a), 1.0, 1e-3) << x0;
        EXPECT_LT(ratio - 1, previous_excess) << x0;
        previous_excess = ratio - 1;
    }
    EXPECT_LT(previous_excess, 2e-4);  // 3 a / (2 x0)
}

// For the model's own pairs: Honig's W above Fuchs' for every barrier, low or high.
TEST(HonigDrag, the_models_w_with_the_drag_lies_above_fuchs_w_for_every_barrier)
{
    for (const double radius : {1.0, 10.0, 100.0, 1e3}) {
        for (const double ion_conc : {0.001, 0.01, 0.03}) {
            ParameterSet p;
            store(p, fields::radius1, radius);
            store(p, fields::radius2, 2 * radius);
            store(p, fields::ion_conc, ion_conc);
            const Characteristics fuchs = characterise(p);
            p.hydrodynamics = HydrodynamicDrag::honig;
            const Characteristics honig = characterise(p);
            ASSERT_TRUE(fuchs.log10_stability_ratio && honig.log10_stability_ratio);
            EXPECT_GT(*honig.log10_stability_ratio, *fuchs.log10_stability_ratio)
                << radius << " nm, " << ion_conc << " M";
            // The rest of the characteristics do not depend on the drag.
            EXPECT_EQ(honig.barrier, fuchs.barrier);
        }
    }
}

}  // namespace
}  // namespace veltrane::model
