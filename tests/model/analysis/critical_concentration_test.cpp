// The critical coagulation concentration against its closed form for two spheres and against
// the Schulze-Hardy limits; the data range never moves it.

#include "critical_concentration.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "characteristics.h"
#include "constants.h"
#include "derived_quantities.h"
#include "salt.h"

namespace veltrane::model {
namespace {

struct Case {
    double Hamaker;  // 1e-13 erg
    Whole zeta;      // mV
    Whole valence = 1;
    Whole anion_valence = 0;  // 0: the cation's
    Electrolyte electrolyte = Electrolyte::ions;
    ConstantSet constants = ConstantSet::classic;
};

ParameterSet spheres(const Case& c)
{
    ParameterSet p;
    store(p, fields::Hamaker, c.Hamaker);
    store(p, fields::zeta, c.zeta);
    store(p, fields::cation_valence, c.valence);
    store(p, fields::anion_valence, c.anion_valence == 0 ? c.valence : c.anion_valence);
    p.electrolyte = c.electrolyte;
    p.constant_set = c.constants;
    return p;
}

// Two spheres of radius R in this model: V(h) = -A R / (12 h) + B R exp(-kappa h), with
// B = 64 pi gamma1 gamma2 n kT / kappa^2 (n the ions per cm^3 of either kind; the repulsion's
// geometric factor 2 pi R R / (2 R) = pi R), all in CGS. The barrier vanishes where
// V = 0 and dV/dh = 0 at once:
//   A R / (12 h) = B R e^(-kappa h)   and   A R / (12 h^2) = kappa B R e^(-kappa h),
// whose quotient gives kappa h = 1, for every R. Then A kappa / 12 = B e^-1, that is
//   kappa^3 = 12 * 64 pi gamma1 gamma2 n kT / (A e)
// with n = c N0 / 1000 and kappa^2 = K c (kappa in 1/cm): c^(1/2) K^(3/2) = 768 pi gamma1 gamma2
// N0 kT / (1000 A e), solved here for c with the program's constants.
double closed_form(const Case& c)
{
    using namespace constants;
    const double kT = k * 298.15 * 1e7;  // erg at 25 degrees
    const double A = c.Hamaker * 1e-13;
    const double gamma = std::tanh(c.valence * e * (c.zeta / 1000.0) / (4 * kT / 1e7));
    // kappa^2 = K c in 1/cm^2, c in mol/L; 80 the starting dielectric constant.
    const double K = N0 * 1000 * e * e * 2 * c.valence * c.valence / (80 * dielectric0 * kT / 1e7) *
                     1e-4;
    const double root_c =
        768 * std::numbers::pi * gamma * gamma * N0 * kT / (1000 * A * std::numbers::e) /
        std::pow(K, 1.5);
    return root_c * root_c;
}

TEST(CriticalConcentration, spheres_follow_the_closed_form_whatever_the_data_range)
{
    for (const Case& c : {Case{1, 80}, Case{0.5, 50}, Case{5, 100}, Case{5, 50}}) {
        SCOPED_TRACE("Hamaker " + std::to_string(c.Hamaker) + " zeta " + std::to_string(c.zeta));
        const double expected = closed_form(c);
        ParameterSet p = spheres(c);
        const CriticalConcentration found = critical_coagulation_concentration(p);
        EXPECT_NEAR(found.ion_conc / expected, 1.0, 1e-9) << found.ion_conc << " " << expected;
        // The barrier of the critical concentration stands at kappa h = 1.
        ASSERT_TRUE(found.barrier_separation);
        const double kappa_at_ccc =  // 1/nm
            std::sqrt(constants::N0 * 1000 * constants::e * constants::e * 2 * c.valence *
                      c.valence / (80 * constants::dielectric0 * constants::k * 298.15) *
                      found.ion_conc) *
            1e-9;
        EXPECT_NEAR(*found.barrier_separation * kappa_at_ccc, 1.0, 1e-6);
        // Neither the range nor its step moves it, nor the radius nor the unit.
        store(p, fields::min_d, 1.0);
        store(p, fields::max_d, 5.0);
        store(p, fields::step, 0.5);
        store(p, fields::radius1, 300.0);
        set_unit(p, Unit::kT);
        EXPECT_NEAR(critical_coagulation_concentration(p).ion_conc / found.ion_conc, 1.0, 1e-12);
    }
}

TEST(CriticalConcentration, beyond_the_search_is_said_so)
{
    // The closed form gives about 77 mol/L.
    ASSERT_GT(closed_form(Case{0.1, 40}), ccc_search_to);
    try {
        critical_coagulation_concentration(spheres(Case{0.1, 40}));
        FAIL() << "a concentration was found";
    } catch (const NoCriticalConcentration& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the barrier stays above 0 up to the highest concentration searched, 10 mol/L");
    }
}

// Schulze-Hardy: at high potential gamma tends to 1 and the critical concentration of a z:z
// electrolyte falls as z^-6; at low potential gamma ~ z e zeta / (4 kT) and it goes as
// zeta^4 / z^2.
TEST(CriticalConcentration, schulze_hardy_limits)
{
    const double c1 = critical_coagulation_concentration(spheres({5, 1000, 1})).ion_conc;
    const double c2 = critical_coagulation_concentration(spheres({5, 1000, 2})).ion_conc;
    const double c3 = critical_coagulation_concentration(spheres({5, 1000, 3})).ion_conc;
    EXPECT_NEAR(c2 / c1 * 64, 1.0, 1e-6);
    EXPECT_NEAR(c3 / c1 * 729, 1.0, 1e-6);

    // tanh x = x (1 - x^2 / 3 + ...) with x below 0.04 here: within half a percent.
    const double low = critical_coagulation_concentration(spheres({0.1, 1, 1})).ion_conc;
    const double twice_zeta = critical_coagulation_concentration(spheres({0.1, 2, 1})).ion_conc;
    const double twice_z = critical_coagulation_concentration(spheres({0.1, 1, 2})).ion_conc;
    EXPECT_NEAR(twice_zeta / low / 16, 1.0, 5e-3);
    EXPECT_NEAR(twice_z / low * 4, 1.0, 5e-3);
}

double ccc(const Case& c) { return critical_coagulation_concentration(spheres(c)).ion_conc; }

// A salt of unequal valences in the same closed form: the sphere's repulsion at contact is
// pi R 2 eps eps0 (kT / e)^2 Y^2 / kappa (the superposition of the far fields, Y the far-field
// potential), so kappa = 12 B / (A e) with B = 2 pi eps eps0 (kT / e)^2 Y^2, and the
// concentration follows from kappa^2 = e^2 (c N0 1000) sum nu z^2 / (eps eps0 kT).
double salt_closed_form(const Case& c)
{
    using namespace constants;
    const double kT = k * 298.15;  // J
    const double A = c.Hamaker * 1e-20;  // J
    const SaltIons salt = salt_ions(static_cast<double>(c.valence),
                                    static_cast<double>(c.anion_valence));
    const double Y = far_field_potential(e * (static_cast<double>(c.zeta) / 1000) / kT, salt);
    const double B = 2 * std::numbers::pi * 80 * dielectric0 * (kT / e) * (kT / e) * Y * Y;  // J/m
    const double kappa = 12 * B / (A * std::numbers::e);  // 1/m
    return kappa * kappa * 80 * dielectric0 * kT / (e * e * 1000 * N0 * salt.squared_valences);
}

TEST(CriticalConcentration, salts_follow_the_closed_form)
{
    using enum Electrolyte;
    for (const Case& c : {Case{5, -50, 2, 1, salt}, Case{5, 50, 2, 1, salt},
                          Case{1, -80, 1, 2, salt}, Case{5, -40, 3, 1, salt},
                          Case{5, 60, 3, 2, salt}}) {
        SCOPED_TRACE(std::to_string(c.valence) + ":" + std::to_string(c.anion_valence) +
                     " zeta " + std::to_string(c.zeta));
        EXPECT_NEAR(ccc(c) / salt_closed_form(c), 1.0, 1e-9);
    }
}

// Schulze-Hardy with salts: at high potential the far-field potential tends to a limit that
// the counter-ion's valence decides, and with it the critical concentration, which goes as
// Y_limit^4 / sum nu z^2. For a z:1 salt against a negative surface (z-valent counter-ions)
// that is about z^-6 of the 1:1 salt's (exactly (6 (2 - sqrt 3))^4 / 6 / 128 = 2^-6.84 for
// 2:1, and 3^-6.70 for 3:1); the co-ion's valence moves it far less (1:2 against a negative
// surface: 6^4 / 6 / 128 = 1.6875 times the 1:1 salt's).
TEST(CriticalConcentration, salts_follow_schulze_hardy_for_the_counter_ion)
{
    using enum Electrolyte;
    const double sodium_chloride = ccc({5, -1000, 1, 1, salt});
    const double calcium_chloride = ccc({5, -1000, 2, 1, salt});
    const double sodium_sulfate = ccc({5, -1000, 1, 2, salt});
    const double lanthanum_chloride = ccc({5, -1000, 3, 1, salt});
    const double limit_2_1 = 6 * (2 - std::sqrt(3.0));
    EXPECT_NEAR(calcium_chloride / sodium_chloride / (std::pow(limit_2_1, 4) / 6 / 128), 1.0,
                1e-6);
    EXPECT_NEAR(sodium_sulfate / sodium_chloride, 1.6875, 1e-6);
    const double limit_3_1 = -far_field_potential(-1e4, salt_ions(3, 1));
    EXPECT_NEAR(lanthanum_chloride / sodium_chloride / (std::pow(limit_3_1, 4) / 12 / 128), 1.0,
                1e-6);
    for (const auto& [valence, ratio] : {std::pair{2.0, calcium_chloride / sodium_chloride},
                                         std::pair{3.0, lanthanum_chloride / sodium_chloride}}) {
        const double power = -std::log(ratio) / std::log(valence);
        EXPECT_GT(power, 6.0) << valence;
        EXPECT_LT(power, 7.0) << valence;
    }
    // The counter-ion decides: the mirror salt against the mirror surface has the same
    // concentration, and as ions at ion_conc CaCl2 and Na2SO4 could not be told apart.
    EXPECT_NEAR(ccc({5, 1000, 1, 2, salt}) / calcium_chloride, 1.0, 1e-12);
    EXPECT_NEAR(ccc({5, 1000, 2, 1, salt}) / sodium_sulfate, 1.0, 1e-12);
    EXPECT_GT(sodium_sulfate / calcium_chloride, 150);
    EXPECT_EQ(ccc({5, -1000, 2, 1, ions}), ccc({5, -1000, 1, 2, ions}));
}

// CODATA 2018 against the classic constants: the critical concentration goes as
// (eps0)^3 kT^5 Y^4 / (N0 e^6) at high potential, where Y no longer depends on them, and as
// (eps0)^3 kT / (N0 e^2) at low potential, where Y is proportional to e / kT; between them
// CODATA's is 0.33 to 0.97 % lower.
TEST(CriticalConcentration, codata_constants_move_it_by_their_rounding)
{
    const PhysicalConstants& classic = constants::classic;
    const PhysicalConstants& codata = constants::codata2018;
    const double eps0 = codata.dielectric0 / classic.dielectric0;
    const double k = codata.k / classic.k;
    const double N0 = codata.N0 / classic.N0;
    const double e = codata.e / classic.e;
    const double high = eps0 * eps0 * eps0 * std::pow(k, 5) / (N0 * std::pow(e, 6));
    const double low = eps0 * eps0 * eps0 * k / (N0 * e * e);
    const auto with_codata = [](Case c) {
        c.constants = ConstantSet::codata2018;
        return ccc(c);
    };
    EXPECT_NEAR(with_codata({5, 1000}) / ccc({5, 1000}) / high, 1.0, 1e-6);
    EXPECT_NEAR(with_codata({0.1, 1}) / ccc({0.1, 1}) / low, 1.0, 1e-4);
    const double window = with_codata({5, 50}) / ccc({5, 50});
    EXPECT_LT(window, low);
    EXPECT_GT(window, high);
    EXPECT_NEAR(1 - high, 0.0097, 0.0001);
    EXPECT_NEAR(1 - low, 0.0033, 0.0001);
}

}  // namespace
}  // namespace veltrane::model

namespace veltrane::model {
namespace {

// With both repulsions the search takes the steric term in: a layer that repels where the
// barrier stands raises the concentration, one that attracts (chi above about 0.62) lowers it,
// and one too thin to reach the barrier leaves it as the electrostatic repulsion alone has it.
// At the concentration found, the case of both repulsions has a barrier of 0.
TEST(CriticalConcentration, both_repulsions_search_with_the_steric_term)
{
    const double electrostatic = critical_coagulation_concentration(ParameterSet{}).ion_conc;
    const auto both = [](double chi, double thickness) {
        ParameterSet p;
        set_repulsion(p, Repulsion::both);
        store(p, fields::interaction, chi);
        store(p, fields::adl_thickness, thickness);
        return p;
    };
    const double repelling = critical_coagulation_concentration(both(0.62, 2.5)).ion_conc;
    const double attracting = critical_coagulation_concentration(both(0.7, 2.5)).ion_conc;
    EXPECT_GT(repelling, 1.05 * electrostatic);
    EXPECT_LT(attracting, 0.5 * electrostatic);
    EXPECT_EQ(critical_coagulation_concentration(both(0.7, 0.3)).ion_conc, electrostatic);
    for (const auto& [chi, found] : {std::pair{0.62, repelling}, std::pair{0.7, attracting}}) {
        ParameterSet p = both(chi, 2.5);
        set_unit(p, Unit::kT);
        store(p, fields::ion_conc, found);
        store(p, fields::max_d, 30.0);
        const Characteristics at = characterise(p);
        ASSERT_TRUE(at.barrier) << chi;
        EXPECT_NEAR(at.barrier->energy, 0.0, 1e-6) << chi;
    }
    // The default layer keeps its barrier at every concentration searched.
    EXPECT_THROW(critical_coagulation_concentration(both(0.4, 2.5)), NoCriticalConcentration);
}

}  // namespace
}  // namespace veltrane::model
