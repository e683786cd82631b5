// The spheres' and cylinders' integrals of the nonlinear plates (nonlinear_double_layer.h), as
// a case's table takes them, against 50-digit integrals of the 50-digit plate solution
// (exact_nonlinear_shapes.h), at the corners: low and high constant potential, constant charge
// near contact, unequal potentials, regulation, a z = 2 electrolyte; X from 1e-3 to 30, and
// from 1e-12 to 1e-5 below the near pieces.
#include "nonlinear_double_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact_nonlinear_shapes.h"

namespace veltrane::model {
namespace {

constexpr double tolerance = 1e-10;

// Each reference takes several hundred widths of the 50-digit plates, and the model under the
// sanitizers runs several times slower than built for use: there each case is checked at
// contact only, and the reference's convergence at its hardest point.
#if defined(VELTRANE_SANITIZED)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

std::string digits17(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Scaled potentials for z = 1 at 25 C (z e / kT = 38.92 / V), and 100 mV for z = 2.
constexpr double mV_25 = 0.973, mV_50 = 1.946, mV_80 = 3.1136, mV_100 = 3.892, z2_100 = 7.784;

struct Case {
    const char* name;
    double y1, y2, regulation;
    std::vector<double> X;
};

const Case cases[] = {
    {"25 mV constant potential", mV_25, mV_25, 0, {1e-3, 0.5, 3, 30}},
    {"100 mV constant potential", mV_100, mV_100, 0, {1e-3, 1, 10}},
    {"50 mV constant charge", mV_50, mV_50, 1, {1e-3, 0.01, 0.2, 2}},
    // e changes sign near X = 0.2, I between 1e-3 and 0.1, I(X) - I(3) near 3e-3.
    {"100 and 50 mV constant potential", mV_100, mV_50, 0, {1e-3, 0.1, 1, 30}},
    {"100 and -50 mV regulated 0.5", mV_100, -mV_50, 0.5, {1e-3, 0.3, 3}},
    {"100 mV z = 2 constant potential", z2_100, z2_100, 0, {1e-3, 0.1, 2, 30}},
};

struct Worst {
    Worst(const char* what) : what(what) {}
    const char* what;
    double miss = 0, relative = 0;  // to the scale, and to the value alone
    std::string where;
};

// got against want, relative to the larger of |want| and the size of the terms it is summed
// from, which only exceeds |want| where the pressure changes sign between X and infinity.
void check(Worst& worst, double got, const exact::Exact& want, const exact::Exact& terms,
           const std::string& where)
{
    const exact::Exact scale = std::max(abs(want), terms);
    const double miss = static_cast<double>(abs(exact::Exact(got) - want) / scale);
    const double relative = static_cast<double>(abs((exact::Exact(got) - want) / want));
    EXPECT_LE(miss, tolerance) << worst.what << " " << digits17(got) << ", exact "
                               << want.str(20) << ", terms " << terms.str(6) << ", miss "
                               << miss;
    if (miss > worst.miss) {
        worst.miss = miss;
        worst.where = where;
    }
    worst.relative = std::max(worst.relative, relative);
}

template <std::size_t N>
void print(const Worst (&worst)[N])
{
    for (const Worst& w : worst) {
        std::printf("worst %s miss %.3g at %s (relative to the value alone %.3g)\n", w.what,
                    w.miss, w.where.c_str(), w.relative);
    }
}

// What the far pieces hold to 1e-10 today: the energy out to X = 3, and the spheres' integral
// from X up to 3, both from the near pieces and the far ones up to y = e^-3. The integrals from
// X to infinity also take the far pieces next to y = 0, which miss (below).
TEST(NonlinearShapes, energy_and_spheres_integral_within_X_3_match_the_50_digit_values)
{
    constexpr double seam = 3;
    Worst worst[] = {{"e"}, {"I(X) - I(3)"}};
    for (const Case& c : cases) {
        const NonlinearDoubleLayer layer({c.y1, c.y2, c.regulation});
        const PlateIntegrals& integrals = layer.integrals();
        const exact::ExactShapes at_seam =
            exact::exact_nonlinear_shapes(c.y1, c.y2, c.regulation, seam);
        for (const double X : c.X) {
            if (X > seam || (sanitized && X != c.X.front())) {
                continue;
            }
            const std::string where = std::string(c.name) + ", X = " + digits17(X);
            SCOPED_TRACE(where);
            const exact::ExactShapes exact =
                X == seam ? at_seam : exact::exact_nonlinear_shapes(c.y1, c.y2, c.regulation, X);
            check(worst[0], integrals.energy(X), exact.energy, exact.energy_terms, where);
            if (X < seam) {
                // Relative to the part itself, which is well away from 0 at every X here.
                const exact::Exact part = exact.sphere - at_seam.sphere;
                check(worst[1], integrals.sphere_integral(X) - integrals.sphere_integral(seam),
                      part, abs(part), where);
            }
        }
    }
    print(worst);
}

// Out to infinity: the far pieces beside y = e^-X = 0 carry the term X e^-2X that the
// nonlinear plates have beyond the far field A e^-X (and the linearised ones have not), and every
// integral from X outwards sums them.
TEST(NonlinearShapes, integrals_to_infinity_match_the_50_digit_values)
{
    Worst worst[] = {{"e"}, {"I"}, {"J"}, {"K"}};
    for (const Case& c : cases) {
        const NonlinearDoubleLayer layer({c.y1, c.y2, c.regulation});
        const PlateIntegrals& integrals = layer.integrals();
        for (const double X : c.X) {
            const std::string where = std::string(c.name) + ", X = " + digits17(X);
            SCOPED_TRACE(where);
            const exact::ExactShapes exact =
                exact::exact_nonlinear_shapes(c.y1, c.y2, c.regulation, X);
            check(worst[0], integrals.energy(X), exact.energy, exact.energy_terms, where);
            check(worst[1], integrals.sphere_integral(X), exact.sphere, exact.sphere_terms,
                  where);
            check(worst[2], integrals.cylinder_integral(X), exact.cylinder,
                  exact.cylinder_terms, where);
            check(worst[3], integrals.cylinder_force_integral(X), exact.cylinder_force,
                  exact.cylinder_force_terms, where);
        }
        // Every piece met the plate solution when it was built, within the solution's own
        // rounding (a part in 1e12 of the piece's largest value, halved four times at most).
        EXPECT_LE(integrals.worst_miss(), 1e-11) << c.name << ": " << integrals.samples()
                                                 << " samples";
    }
    print(worst);
}

// Below X = 1e-4, where a sphere's W takes the energy on its way to contact: the deep pieces,
// of e or of X e and of I, against the 50-digit values, and each piece certified when built.
TEST(NonlinearShapes, energy_and_spheres_integral_below_X_1e_4_match_the_50_digit_values)
{
    const Case deep_cases[] = {
        {"50 mV constant charge", mV_50, mV_50, 1, {1e-5, 1e-9}},
        {"100 and 50 mV constant potential", mV_100, mV_50, 0, {1e-6, 1e-12}},
        {"100 and -50 mV regulated 0.5", mV_100, -mV_50, 0.5, {1e-8}},
        {"80 mV constant potential", mV_80, mV_80, 0, {1e-9}},
        {"25 mV constant potential", mV_25, mV_25, 0, {1e-7}},
    };
    Worst worst[] = {{"e"}, {"I"}};
    for (const Case& c : deep_cases) {
        const NonlinearDoubleLayer layer({c.y1, c.y2, c.regulation});
        const PlateIntegrals& integrals = layer.integrals();
        for (const double X : c.X) {
            if (sanitized && X != c.X.front()) {
                continue;
            }
            const std::string where = std::string(c.name) + ", X = " + digits17(X);
            SCOPED_TRACE(where);
            const exact::ExactShapes exact =
                exact::exact_nonlinear_shapes(c.y1, c.y2, c.regulation, X);
            check(worst[0], integrals.energy(X), exact.energy, exact.energy_terms, where);
            check(worst[1], integrals.sphere_integral(X), exact.sphere, exact.sphere_terms,
                  where);
        }
        EXPECT_LE(integrals.worst_miss(), 1e-11) << c.name << ": " << integrals.samples()
                                                 << " samples";
    }
    print(worst);
}

// The reference's quadrature against the same on panels half as wide, and its
// energy against the plates' own reference (the pressure's integral over X' rather than over
// the weights), where the panels matter most: near contact at unequal potentials and at
// z = 2, and where the pressure changes sign on the way out. Fifteen digits, five beyond the
// tolerance.
TEST(NonlinearShapes, reference_integrals_converge)
{
    const struct {
        double y1, y2, regulation, X;
    } points[] = {{mV_100, mV_50, 0, 1e-3}, {z2_100, z2_100, 0, 1e-3}, {mV_100, -mV_50, 0.5, 3}};
    for (const auto& p : points) {
        if (sanitized && &p != points) {
            break;
        }
        SCOPED_TRACE("X = " + digits17(p.X));
        const exact::ExactShapes a =
            exact::exact_nonlinear_shapes(p.y1, p.y2, p.regulation, p.X);
        const exact::ExactShapes b =
            exact::exact_nonlinear_shapes(p.y1, p.y2, p.regulation, p.X, 1);
        const exact::ExactPlateEnergy plates =
            exact::exact_nonlinear_plates(p.y1, p.y2, p.regulation, p.X);
        const auto near = [](const exact::Exact& x, const exact::Exact& y) {
            return static_cast<double>(abs((x - y) / y));
        };
        // The plates' reference reaches the energy by another route, the pressure's integral
        // over X', on panels of its own.
        EXPECT_LE(near(a.energy, plates.energy), 1e-11);
        EXPECT_LE(near(a.pressure, plates.pressure), 1e-40);
        const double moved = std::max({near(a.energy, b.energy), near(a.sphere, b.sphere),
                                       near(a.cylinder, b.cylinder),
                                       near(a.cylinder_force, b.cylinder_force)});
        EXPECT_LE(moved, 1e-15);
        std::printf("X = %g: the reference moves by %.3g, the plates' energy by %.3g\n", p.X,
                    moved, near(plates.energy, b.energy));
    }
}

}  // namespace
}  // namespace veltrane::model
