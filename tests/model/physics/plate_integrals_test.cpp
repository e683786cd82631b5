// The interpolants of the plates' energy and their Derjaguin integrals (nonlinear_double_layer.h)
// fed the linearised plates, whose integrals have closed forms: Hogg, Healy and Fuerstenau's
// spheres and the cylinders' half-order sums (linear_double_layer.h). Whatever the nonlinear
// plate solution computes, the machinery must give these to 1e-10 from contact to X = 100.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linear_double_layer.h"
#include "nonlinear_double_layer.h"

namespace veltrane::model {
namespace {

constexpr double tolerance = 1e-10;
constexpr double sqrt_pi = 1.7724538509055160273;

// The linearised plates in scaled potentials: e = sign b(X), p = sign (-b'(X)).
PlateEnergy linear_plates(const LinearPair& v, double X)
{
    const double y = std::exp(-X);
    return {v.sign * plate_linear_bracket(v, X, y), v.sign * plate_linear_slope(v, X, y)};
}

struct Pair {
    const char* name;
    SurfaceCondition condition;
    double y1, y2;
};

// Equal potentials, unequal ones, and constant charge, which diverges at contact like 1/X.
const Pair pairs[] = {
    {"equal potentials", SurfaceCondition::constant_potential, 2.0, 2.0},
    {"unequal charges", SurfaceCondition::constant_charge, 1.5, 0.5},
    {"equal charges", SurfaceCondition::constant_charge, 1.0, 1.0},
    {"small potentials", SurfaceCondition::constant_potential, 0.04, 0.04},
};

std::vector<double> separations()
{
    std::vector<double> X;
    for (double x = 1e-4; x <= 100.0 * (1 + 1e-12); x *= 1.17) {
        X.push_back(x);
    }
    // The seams of the variables, and beyond the pieces at contact.
    for (double x : {1.0, std::nextafter(1.0, 0.0), 0.5, 2.0, 37.0, 1e-6, 1e-9, 1e-10, 3e-11,
                     1e-13}) {
        X.push_back(x);
    }
    return X;
}

void expect_near(double got, double want, double X, const char* what, const char* pair)
{
    EXPECT_LE(std::fabs(got - want), tolerance * std::fabs(want))
        << what << " of " << pair << " at X = " << X << ": got " << std::to_string(got)
        << " want " << want << " (" << (got - want) / want << " relative)";
}

TEST(PlateIntegrals, linear_plates_give_the_closed_forms_of_every_shape)
{
    for (const Pair& pair : pairs) {
        const LinearPair v = linear_pair(pair.condition, pair.y1, pair.y2);
        const PlateIntegrals integrals([v](double X) { return linear_plates(v, X); });
        EXPECT_LE(integrals.worst_miss(), 1e-12) << pair.name;
        // A few hundred calls of the plate function, not thousands.
        EXPECT_LE(integrals.samples(), 1000) << pair.name;
        for (double X : separations()) {
            const double y = std::exp(-X);
            const PlateEnergy plates = linear_plates(v, X);
            expect_near(integrals.energy(X), plates.energy, X, "e", pair.name);
            expect_near(integrals.pressure(X), plates.pressure, X, "p", pair.name);
            // Spheres: 2 I is the bracket; their force 2 e is the bracket's slope.
            expect_near(2 * integrals.sphere_integral(X),
                        v.sign * sphere_linear_bracket(v, X, y), X, "2 I", pair.name);
            expect_near(2 * integrals.energy(X), v.sign * sphere_linear_slope(v, X, y), X,
                        "2 e", pair.name);
            // Cylinders: J / sqrt(pi) is the bracket, K / sqrt(pi) its slope.
            expect_near(integrals.cylinder_integral(X) / sqrt_pi,
                        v.sign * cylinder_linear_bracket(v, X, y), X, "J", pair.name);
            expect_near(integrals.cylinder_force_integral(X) / sqrt_pi,
                        v.sign * cylinder_linear_slope(v, X, y), X, "K", pair.name);
        }
        EXPECT_LE(integrals.worst_miss(), 1e-12) << pair.name << " with J and K";
    }
}

// Unequal potentials at constant potential: the energy changes sign near contact, where only
// the scale of the values around it can be kept.
TEST(PlateIntegrals, keep_the_scale_where_the_energy_changes_sign)
{
    const LinearPair v = linear_pair(SurfaceCondition::constant_potential, 1.0, 0.25);
    const PlateIntegrals integrals([v](double X) { return linear_plates(v, X); });
    for (double X : separations()) {
        const double y = std::exp(-X);
        const double scale = v.squares * (y + 1 / X);  // the size of the bracket's two parts
        const double e = v.sign * plate_linear_bracket(v, X, y);
        EXPECT_LE(std::fabs(integrals.energy(X) - e), tolerance * scale) << X;
        const double I = 0.5 * sphere_linear_bracket(v, X, y);
        EXPECT_LE(std::fabs(integrals.sphere_integral(X) - I),
                  tolerance * v.squares * (y + std::fabs(std::log(X))))
            << X;
    }
}

// A plate function that is not smooth cannot be certified: the miss is told, not hidden.
TEST(PlateIntegrals, tell_a_miss_they_cannot_certify)
{
    const PlateIntegrals integrals([](double X) {
        // A step inside a piece (the far pieces are cut at whole X up to 8).
        return PlateEnergy{std::exp(-X) * (X < 3.3 ? 1.0 : 1.5), std::exp(-X)};
    });
    EXPECT_GT(integrals.worst_miss(), 1e-6);
}

}  // namespace
}  // namespace veltrane::model
