// The acid-base term of every shape against its formula in 50-digit arithmetic at the same
// double inputs, and the sphere and cylinder forms against a quadrature of Derjaguin's integral
// of the flat form.
#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "acid_base.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

using Exact = boost::multiprecision::cpp_bin_float_50;

struct Case {
    double energy, lambda, radius1, radius2, length, d;
};

std::string describe(const Case& c)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "dG %.17g mJ/m^2, lambda %.17g nm, radii %.17g and %.17g, length %.17g, d %.17g",
                  c.energy, c.lambda, c.radius1, c.radius2, c.length, c.d);
    return text;
}

// The formulas as written, in 50 digits from the doubles (pi and h0 as the program holds them).
struct ExactForms {
    Exact decay, area;
    Exact R_eff, lambda, energy;

    explicit ExactForms(const Case& c)
        : decay(exp((Exact(acid_base_contact) - Exact(c.d)) / Exact(c.lambda))),
          area(Exact(constants::cm2_per_nm2)),
          R_eff(Exact(c.radius1) * Exact(c.radius2) / (Exact(c.radius1) + Exact(c.radius2))),
          lambda(c.lambda),
          energy(c.energy)
    {
    }
    Exact spheres() const { return 2 * Exact(constants::pi) * R_eff * lambda * energy * area * decay; }
    Exact sphere_plate(double r) const
    {
        return 2 * Exact(constants::pi) * Exact(r) * lambda * energy * area * decay;
    }
    Exact cylinders(double L) const
    {
        return Exact(L) * sqrt(2 * R_eff) * sqrt(Exact(constants::pi) * lambda) * energy * area *
               decay;
    }
    Exact plates(double S) const { return Exact(S) * energy * area * decay; }
};

::testing::AssertionResult within(double computed, const Exact& exact, double tolerance)
{
    const Exact error = abs((Exact(computed) - exact) / exact);
    if (error <= Exact(tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "computed " << computed << ", exact " << exact.str(20) << ", relative error "
           << error.str(3);
}

// A rounding or two in each factor: a few times 1e-16. Evaluated as exp((h0 - d) / lambda)
// with the exponent rounded, the value would be off by |exponent| roundings, several 1e-14
// at the separations far out that the cases reach.
constexpr double tolerance = 4e-15;

TEST(AcidBase, every_shape_is_its_formula_in_50_digits)
{
    std::mt19937_64 random(30);
    const auto log_uniform = [&](double low, double high) {
        return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
    };
    std::vector<Case> cases = {
        {-20, 0.6, 10, 10, 100, 0.158},   // at contact: the decay is exactly 1
        {-20, 0.6, 10, 10, 100, 0.1},     // inside contact, growing
        {-20, 0.6, 10, 10, 100, 20},      // the default grid's far end
        {45, 1.0, 5, 500, 30, 300},       // hydration repulsion, far out: exponent -300
        {-1, 0.2, 1e-3, 1e6, 1e4, 100},   // radii nine decades apart, exponent -500
    };
    for (int i = 0; i < 2000; ++i) {
        const double sign = i % 2 == 0 ? -1 : 1;
        const double lambda = log_uniform(0.1, 5);
        cases.push_back({sign * log_uniform(0.01, 200), lambda, log_uniform(0.5, 5000),
                         log_uniform(0.5, 5000), log_uniform(1, 1e4),
                         log_uniform(1e-3, 600 * lambda)});
    }
    for (const Case& c : cases) {
        const ExactForms exact(c);
        const double S = plate_face_area(c.radius1);
        EXPECT_TRUE(within(sphere_acid_base(c.energy, c.lambda, c.radius1, c.radius2, c.d),
                           exact.spheres(), tolerance))
            << "spheres, " << describe(c);
        EXPECT_TRUE(within(sphere_plate_acid_base(c.energy, c.lambda, c.radius1, c.d),
                           exact.sphere_plate(c.radius1), tolerance))
            << "sphere and plate, " << describe(c);
        EXPECT_TRUE(within(cylinder_acid_base(c.energy, c.lambda, c.radius1, c.radius2,
                                              c.length, c.d),
                           exact.cylinders(c.length), tolerance))
            << "cylinders, " << describe(c);
        EXPECT_TRUE(within(plate_acid_base(c.energy, c.lambda, S, c.d), exact.plates(S),
                           tolerance))
            << "plates, " << describe(c);
    }
}

// Worked value: two 10 nm spheres at contact with the starting dG = -20 mJ/m^2 and
// lambda = 0.6 nm: pi R lambda dG = pi 10 0.6 (-20) nm^2 erg/cm^2 = -3.7699e-12 erg.
TEST(AcidBase, equal_spheres_at_contact_take_pi_r_lambda_dG)
{
    EXPECT_DOUBLE_EQ(sphere_acid_base(-20, 0.6, 10, 10, acid_base_contact),
                     constants::pi * 10 * 0.6 * -20 * 1e-14);
    EXPECT_NEAR(sphere_acid_base(-20, 0.6, 10, 10, acid_base_contact), -3.7699e-12, 1e-16);
    // One decay length further out, e times less.
    EXPECT_NEAR(sphere_acid_base(-20, 0.6, 10, 10, acid_base_contact + 0.6) /
                    sphere_acid_base(-20, 0.6, 10, 10, acid_base_contact),
                std::exp(-1.0), 1e-15);
}

TEST(AcidBase, sphere_and_plate_is_the_limit_of_two_spheres)
{
    for (const double d : {0.05, 0.158, 1.0, 7.5}) {
        EXPECT_NEAR(sphere_acid_base(-20, 0.6, 25, 1e12, d) / sphere_plate_acid_base(-20, 0.6, 25, d),
                    1.0, 1e-10)
            << d;
    }
}

// Derjaguin's integration of the flat energy per unit area E(h) by quadrature: spheres
// 2 pi R_eff integral_h^inf E, a sphere against a plate 2 pi r integral_h^inf E, cylinders
// L sqrt(2 R_eff) integral_h^inf E / sqrt(h' - h), that is with h' = h + u^2,
// 2 L sqrt(2 R_eff) integral_0^inf E(h + u^2) du. The closed forms follow from the integrals
// of the exponential; the quadrature checks them, the cylinders' sqrt(pi lambda) above all.
TEST(AcidBase, sphere_and_cylinder_forms_are_derjaguins_integrals_of_the_flat_form)
{
    const double r1 = 7, r2 = 40, L = 250;
    const double R_eff = r1 * r2 / (r1 + r2);
    boost::math::quadrature::exp_sinh<double> integrator;
    for (const double energy : {-20.0, 3.5}) {
        for (const double lambda : {0.2, 0.6, 2.0}) {
            const auto E = [&](double h) { return plate_acid_base(energy, lambda, 1.0, h); };
            for (const double h : {0.1, 0.158, 1.0, 4.0}) {
                const double flat = integrator.integrate([&](double t) { return E(h + t); });
                const double slit = integrator.integrate([&](double u) { return E(h + u * u); });
                EXPECT_NEAR(sphere_acid_base(energy, lambda, r1, r2, h) /
                                (2 * constants::pi * R_eff * flat),
                            1.0, 1e-9)
                    << lambda << " " << h;
                EXPECT_NEAR(sphere_plate_acid_base(energy, lambda, r1, h) /
                                (2 * constants::pi * r1 * flat),
                            1.0, 1e-9)
                    << lambda << " " << h;
                EXPECT_NEAR(cylinder_acid_base(energy, lambda, r1, r2, L, h) /
                                (2 * L * std::sqrt(2 * R_eff) * slit),
                            1.0, 1e-9)
                    << lambda << " " << h;
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model
