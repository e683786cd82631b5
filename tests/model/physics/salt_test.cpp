// A dissolved salt: its ions and ionic strength, the far-field potential of a surface in it
// against Ohshima's closed forms and a 50-digit integration of the Poisson-Boltzmann first
// integral, and the double layer it gives against the case of ions.
#include "salt.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "derived_quantities.h"
#include "electrostatic.h"
#include "exact_salt.h"

namespace veltrane::model {
namespace {

std::string digits17(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

::testing::AssertionResult relatively_close(double computed, const Exact& exact, double tolerance)
{
    const Exact error = exact == 0 ? abs(Exact(computed)) : abs((Exact(computed) - exact) / exact);
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "computed " << digits17(computed) << ", exact " << exact.str(17)
           << ", relative error " << static_cast<double>(error);
}

TEST(SaltIons, follow_from_electroneutrality)
{
    const struct {
        double cation_valence, anion_valence, cations, anions, squared_valences;
    } cases[] = {
        {1, 1, 1, 1, 2},   // NaCl
        {2, 1, 1, 2, 6},   // CaCl2
        {1, 2, 2, 1, 6},   // Na2SO4
        {2, 2, 1, 1, 8},   // MgSO4
        {3, 1, 1, 3, 12},  // LaCl3
        {3, 2, 2, 3, 30},  // Al2(SO4)3
        {4, 2, 1, 2, 24},  // reduced by the common divisor, as 2:1
        {6, 4, 2, 3, 120},
    };
    for (const auto& c : cases) {
        const SaltIons salt = salt_ions(c.cation_valence, c.anion_valence);
        EXPECT_EQ(salt.cations, c.cations) << c.cation_valence << ":" << c.anion_valence;
        EXPECT_EQ(salt.anions, c.anions) << c.cation_valence << ":" << c.anion_valence;
        EXPECT_EQ(salt.squared_valences, c.squared_valences)
            << c.cation_valence << ":" << c.anion_valence;
        EXPECT_EQ(salt.cations * c.cation_valence, salt.anions * c.anion_valence);
    }
}

// The reduced potentials met by the tests below: tiny, small, around 1 (where the 2:1 form
// changes its way of evaluation), the 50 mV of the window (about 1.95), high and far beyond
// the range of exp.
const double awkward_potentials[] = {1e-12, 1e-6, 1e-3, 0.1,  0.5,  0.999999, 1.0,
                                     1.000001, 1.9466, 3,  7.5,  20,   38.9,     100,
                                     709,  711,  1e4};

TEST(FarFieldPotential, ohshima_2_1_is_the_poisson_boltzmann_integral)
{
    // The closed form against its own 50-digit evaluation, and (up to |y0| = 40, where the
    // textbook integrand can be integrated at all) that against the 50-digit integration of
    // the first integral: the closed form is the integral.
    const SaltIons calcium_chloride = salt_ions(2, 1);
    for (const double magnitude : awkward_potentials) {
        for (const double y0 : {magnitude, -magnitude}) {
            const Exact closed = exact_far_field_2_1(Exact(y0));
            EXPECT_TRUE(relatively_close(far_field_potential_2_1(y0), closed, 4e-16)) << y0;
            EXPECT_TRUE(relatively_close(far_field_potential_by_quadrature(y0, calcium_chloride),
                                         closed, 2e-15))
                << y0;
            if (magnitude <= 40) {
                const Exact integrated = exact_far_field_by_integration(Exact(y0), {2, 1});
                const Exact agreement = magnitude >= 1e-3 ? Exact(1e-35) : Exact(1e-16);
                EXPECT_LT(abs(integrated - closed), agreement * abs(closed))
                    << y0 << ": integrated " << integrated.str(40) << ", closed form "
                    << closed.str(40);
            }
        }
    }
    // The limits: 6 against a positive surface (monovalent counter-ions), -6 (2 - sqrt 3)
    // against a negative one (divalent counter-ions); Y = y0 + O(y0^2) near 0.
    EXPECT_DOUBLE_EQ(far_field_potential_2_1(1e4), 6.0);
    EXPECT_DOUBLE_EQ(far_field_potential_2_1(-1e4), -6 * (2 - std::sqrt(3.0)));
    EXPECT_NEAR(far_field_potential_2_1(1e-9) / 1e-9, 1.0, 1e-9);
}

TEST(FarFieldPotential, each_salt_against_the_50_digit_integration)
{
    const struct {
        int cation_valence, anion_valence;
    } salts[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {3, 2}, {2, 3}, {4, 1}, {1, 5}, {2, 1}, {1, 2},
                 {4, 2}, {7, 1}, {1, 20}};
    for (const auto& s : salts) {
        const SaltIons salt = salt_ions(s.cation_valence, s.anion_valence);
        const ExactSalt exact_salt{s.cation_valence, s.anion_valence};
        for (const double magnitude : awkward_potentials) {
            for (const double y0 : {magnitude, -magnitude}) {
                SCOPED_TRACE(std::to_string(s.cation_valence) + ":" +
                             std::to_string(s.anion_valence) + " at y0 = " + digits17(y0));
                if (magnitude > 40) {
                    // Beyond 40 the limit of high potential, which 1e4 reaches.
                    const double far = far_field_potential_by_quadrature(y0, salt);
                    const double limit =
                        far_field_potential_by_quadrature(y0 > 0 ? 1e4 : -1e4, salt);
                    EXPECT_NEAR(far / limit, 1.0, 1e-12);
                    continue;
                }
                // Y = y0 exp(I) carries the rounding of the sum I, some ulps of |I| (3.5 for
                // 3:2 at y0 = 20).
                const Exact exact = exact_far_field_by_integration(Exact(y0), exact_salt);
                EXPECT_TRUE(relatively_close(far_field_potential_by_quadrature(y0, salt), exact,
                                             5e-15));
                EXPECT_TRUE(relatively_close(far_field_potential(y0, salt), exact, 5e-15));
            }
        }
    }
}

// Valences have no upper bound. With very unequal ones the co-ions are driven out already at
// |y| of 1 / max z, the potential decays far more slowly than the Debye length of the salt
// says until it is that small, and the far-field amplitude grows beyond any double: it is
// then infinite (the table refuses it as an energy beyond its range), never NaN, and comes
// at once.
TEST(FarFieldPotential, very_unequal_valences)
{
    for (const double z : {1e3, 1e9, 1e15}) {
        for (const double y0 : {1e-6, 2.0, 40.0, 1e4}) {
            for (const double sign : {1.0, -1.0}) {
                const double Y = far_field_potential(sign * y0, salt_ions(z, 1));
                EXPECT_FALSE(std::isnan(Y)) << z << " at " << sign * y0;
                EXPECT_GT(Y * sign, 0) << z << " at " << sign * y0;
                if (z == 1e3) {
                    EXPECT_TRUE(std::isfinite(Y)) << z << " at " << sign * y0;
                }
            }
        }
    }
}

TEST(FarFieldPotential, symmetric_salt_is_gouy_chapman_and_mirrors_swap_the_sign)
{
    std::mt19937_64 random(20261216);
    for (int n = 0; n < 200; ++n) {
        const double y0 = std::exp(std::uniform_real_distribution<double>(-20, 4.5)(random)) *
                          (n % 2 == 0 ? 1 : -1);
        for (const int z : {1, 2, 3}) {
            const double gouy_chapman = 4.0 / z * std::tanh(z * y0 / 4);
            EXPECT_NEAR(far_field_potential_by_quadrature(y0, salt_ions(z, z)) / gouy_chapman,
                        1.0, 2e-15)
                << z << ":" << z << " at " << digits17(y0);
        }
        // Swapping the valences of the salt is swapping the sign of the surface.
        const std::pair<double, double> unequal[] = {{2, 1}, {3, 1}, {3, 2}};
        for (const auto& [zp, zm] : unequal) {
            const double mirrored = -far_field_potential(-y0, salt_ions(zp, zm));
            EXPECT_NEAR(far_field_potential(y0, salt_ions(zm, zp)) / mirrored, 1.0, 2e-15)
                << zp << ":" << zm << " at " << digits17(y0);
        }
        // Ohshima's 1:2 form is the 2:1 one mirrored, to the bit.
        EXPECT_EQ(far_field_potential(y0, salt_ions(1, 2)), -far_field_potential_2_1(-y0));
    }
}

ParameterSet salt_case(int cation_valence, int anion_valence, Whole zeta)
{
    ParameterSet p;
    store(p, fields::radius1, 10.0);
    store(p, fields::radius2, 10.0);
    store(p, fields::cation_valence, Whole{cation_valence});
    store(p, fields::anion_valence, Whole{anion_valence});
    store(p, fields::zeta, zeta);
    p.electrolyte = Electrolyte::salt;
    return p;
}

TEST(Salt, ionic_strength_of_calcium_chloride_sets_the_debye_length)
{
    // 0.01 M CaCl2: 0.01 M Ca2+ and 0.02 M Cl-, sum n z^2 = 6 c where the ions count 5 c.
    ParameterSet salt = salt_case(2, 1, 50);
    ParameterSet ions = salt;
    ions.electrolyte = Electrolyte::ions;
    const double kappa_salt = derive_quantities(salt).kappa;
    const double kappa_ions = derive_quantities(ions).kappa;
    EXPECT_NEAR(kappa_salt / kappa_ions, std::sqrt(6.0 / 5.0), 1e-15);
    // Against CODATA as well, the Debye length of the ions is 9.7 % too long.
    salt.constant_set = ConstantSet::codata2018;
    const double too_long = derive_quantities(salt).kappa / kappa_ions - 1;
    EXPECT_EQ(std::lround(too_long * 1000), 97) << too_long;

    // The Debye parameter of the salt in 50 digits from its textbook form.
    for (const ConstantSet set : {ConstantSet::classic, ConstantSet::codata2018}) {
        salt.constant_set = set;
        const PhysicalConstants& c =
            set == ConstantSet::classic ? constants::classic : constants::codata2018;
        const Exact kT = Exact(c.k) * (Exact(25) + Exact(273.15));  // J
        const Exact e = c.e;
        const Exact kappa = sqrt(Exact(0.01) * 1000 * Exact(c.N0) * (e * e) * 6 /
                                 (80 * Exact(c.dielectric0) * kT)) *
                            Exact(1e-9);
        EXPECT_TRUE(relatively_close(derive_quantities(salt).kappa, kappa, 1e-15));
    }
}

TEST(Salt, symmetric_salt_is_the_case_of_ions_to_the_bit)
{
    for (const int z : {1, 2, 3}) {
        for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
            for (const Whole zeta2 : {Whole{50}, Whole{-20}}) {
                ParameterSet salt = salt_case(z, z, -70);
                set_shape(salt, shape);
                store(salt, fields::length, 100.0);
                store(salt, fields::zeta2, zeta2);
                store(salt, fields::ion_conc, 0.003);
                ParameterSet ions = salt;
                ions.electrolyte = Electrolyte::ions;
                const DerivedQuantities qs = derive_quantities(salt);
                const DerivedQuantities qi = derive_quantities(ions);
                EXPECT_EQ(qs.kappa, qi.kappa);
                EXPECT_EQ(qs.prefactor, qi.prefactor);
                const EnergyTable a = compute_energy_table(salt);
                const EnergyTable b = compute_energy_table(ions);
                for (std::size_t i = 0; i < a.rows(); ++i) {
                    ASSERT_EQ(a.at(i, first_repulsion), b.at(i, first_repulsion)) << z << " row " << i;
                    ASSERT_EQ(a.at(i, total), b.at(i, total)) << z << " row " << i;
                }
                // And the salt's own form, 2 kT sum n z^2 Y1 Y2 with Y = (4 / z) gamma from
                // the quadrature, gives the same prefactor 64 n kT gamma1 gamma2.
                const SaltIons ions_of = salt_ions(z, z);
                const double Y1 = far_field_potential_by_quadrature(
                    reduced_zeta(-70, qs.kT, constants::e), ions_of);
                const double Y2 = far_field_potential_by_quadrature(
                    reduced_zeta(static_cast<double>(zeta2), qs.kT, constants::e), ions_of);
                EXPECT_NEAR(salt_double_layer_prefactor(Y1, Y2, 0.003, ions_of.squared_valences,
                                                        qs.kT) /
                                qs.prefactor,
                            1.0, 1e-14);
            }
        }
    }
}

TEST(Salt, counter_ion_decides_so_calcium_chloride_and_sodium_sulfate_differ)
{
    const auto contact = [](int cation_valence, int anion_valence, Whole zeta, Electrolyte e) {
        ParameterSet p = salt_case(cation_valence, anion_valence, zeta);
        p.electrolyte = e;
        return compute_energy_table(p).at(0, first_repulsion);
    };
    for (const Whole zeta : {Whole{50}, Whole{-50}}) {
        // As ions at ion_conc, 2:1 and 1:2 coincide whatever the sign of zeta.
        EXPECT_EQ(contact(2, 1, zeta, Electrolyte::ions), contact(1, 2, zeta, Electrolyte::ions));
    }
    using enum Electrolyte;
    // As salts: against a negative surface Ca2+ are the counter-ions and screen more than
    // Na+, against a positive one the sulfate does; the two swap with the sign of zeta.
    EXPECT_LT(contact(2, 1, -50, salt), 0.8 * contact(1, 2, -50, salt));
    EXPECT_LT(contact(1, 2, 50, salt), 0.8 * contact(2, 1, 50, salt));
    EXPECT_EQ(contact(2, 1, -50, salt), contact(1, 2, 50, salt));
    EXPECT_EQ(contact(1, 2, -50, salt), contact(2, 1, 50, salt));
}

// The superposition of the far fields of flat surfaces, 2 eps eps0 kappa (kT / e)^2 Y1 Y2 per
// unit area at contact: divided by kappa once more it is the sphere's factor1, whatever kappa
// is, in J/m, which times 1e7 erg/J / 100 cm/m is erg/cm.
TEST(Salt, double_layer_is_the_superposition_of_the_far_fields)
{
    const std::pair<int, int> salts[] = {{2, 1}, {1, 2}, {3, 2}, {1, 4}};
    for (const auto& [zp, zm] : salts) {
        for (const Whole zeta2 : {Whole{-50}, Whole{30}}) {
            ParameterSet p = salt_case(zp, zm, -50);
            store(p, fields::zeta2, zeta2);
            store(p, fields::ion_conc, 0.02);
            const DerivedQuantities q = derive_quantities(p);
            const SaltIons salt = salt_ions(zp, zm);
            const double Y1 = far_field_potential(reduced_zeta(-50, q.kT, constants::e), salt);
            const double Y2 = far_field_potential(
                reduced_zeta(static_cast<double>(zeta2), q.kT, constants::e), salt);
            const double kT_over_e = q.kT / 1e7 / constants::e;  // V
            const double expected =
                2 * 80 * constants::dielectric0 * kT_over_e * kT_over_e * Y1 * Y2 * 1e5;
            EXPECT_NEAR(sphere_factor1(q.prefactor, q.kappa) / expected, 1.0, 1e-14)
                << zp << ":" << zm << ", zeta2 " << zeta2;
        }
    }
}

}  // namespace
}  // namespace veltrane::model
