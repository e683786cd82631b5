// The double-layer forms beside superposition: constant potential and constant charge for the
// three shapes, Bell's two spheres and the sphere against a plate. Each is checked against its
// textbook formula in 50-digit arithmetic at double-valued inputs, against Derjaguin's
// integration of the plate energy done by quadrature, and at the limits that tie the forms
// together.
#include <boost/math/quadrature/exp_sinh.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bell_double_layer.h"
#include "compute_energy_table.h"
#include "derived_quantities.h"
#include "electrostatic.h"
#include "exact_double_layer.h"
#include "half_order_sums.h"
#include "linear_double_layer.h"

namespace veltrane::model {
namespace {

constexpr double tolerance = 1e-12;

struct LinearCase {
    int shape;  // 1 spheres, 2 cylinders, 3 plates
    SurfaceCondition condition;
    double psi1, psi2, epsilon, kappa, radius1, radius2, length, d;
};

const char* shape_name(int shape)
{
    return shape == 1 ? "spheres" : shape == 2 ? "cylinders" : "plates";
}

std::string describe(const LinearCase& c)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s %s, psi %.17g and %.17g V, eps %.17g, kappa %.17g, radii %.17g and "
                  "%.17g, length %.17g, d %.17g (kappa d %.6g)",
                  shape_name(c.shape),
                  c.condition == SurfaceCondition::constant_potential ? "constant potential"
                                                                      : "constant charge",
                  c.psi1, c.psi2, c.epsilon, c.kappa, c.radius1, c.radius2, c.length, c.d,
                  c.d * c.kappa);
    return text;
}

double computed(const LinearCase& c)
{
    switch (c.shape) {
    case 1:
        return sphere_linear_repulsion(c.condition, c.psi1, c.psi2, c.epsilon, c.kappa,
                                       c.radius1, c.radius2, c.d);
    case 2:
        return cylinder_linear_repulsion(c.condition, c.psi1, c.psi2, c.epsilon, c.kappa,
                                         c.radius1, c.radius2, c.length, c.d);
    default:
        return plate_linear_repulsion(c.condition, c.psi1, c.psi2, c.epsilon, c.kappa,
                                      constants::pi * (c.radius1 * c.radius1), c.d);
    }
}

struct Reference {
    Exact value, scale;
};

// The form in 50 digits at separation d.
Exact exact_form(const LinearCase& c, const Exact& d)
{
    const bool charge = c.condition == SurfaceCondition::constant_charge;
    switch (c.shape) {
    case 1:
        return exact::sphere_linear(charge, c.psi1, c.psi2, c.epsilon, c.kappa, c.radius1,
                                    c.radius2, d);
    case 2:
        return exact::cylinder_linear(charge, c.psi1, c.psi2, c.epsilon, c.kappa, c.radius1,
                                      c.radius2, c.length, d);
    default:
        // The plate area as the program forms it, pi r^2 in double.
        return exact::plate_linear(charge, c.psi1, c.psi2, c.epsilon, c.kappa,
                                   constants::pi * (c.radius1 * c.radius1), d);
    }
}

// The value and the scale its error is measured against: |V| + max(1, x) |dV/dx|. A double
// algorithm must round e^-x, which moves x by a rounding (and kappa d is rounded, which moves
// it by x roundings); where the energy changes sign that alone outweighs the value, and
// nowhere else does the scale differ much from |V|.
Reference reference(const LinearCase& c)
{
    const Exact d = c.d, x = Exact(c.kappa) * d, step = Exact(1e-15);
    const Exact value = exact_form(c, d);
    const Exact slope = (exact_form(c, d * (1 + step)) - exact_form(c, d * (1 - step))) / (2 * step * x);
    return {value, abs(value) + (x > 1 ? x : Exact(1)) * abs(slope)};
}

// The error against that scale. Energies below the smallest normal double (kappa d near 700)
// keep only the digits that subnormal numbers have: one unit of their spacing is allowed
// beyond.
double check_linear(const LinearCase& c)
{
    const double value = computed(c);
    const Reference exact = reference(c);
    const Exact beyond = abs(Exact(value) - exact.value) - std::numeric_limits<double>::denorm_min();
    const double error = beyond <= 0 ? 0.0 : static_cast<double>(beyond / exact.scale);
    EXPECT_LE(error, tolerance) << describe(c) << ": computed " << value << ", exact "
                                << exact.value.str(17, std::ios_base::scientific);
    return error;
}

double log_uniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

TEST(LinearDoubleLayer, random_cases_match_the_textbook_forms_in_50_digits)
{
    std::mt19937_64 random(20261216);
    const auto either = [&] { return std::bernoulli_distribution()(random); };
    double worst = 0;
    for (int n = 0; n < 300; ++n) {
        for (const int shape : {1, 2, 3}) {
            for (const SurfaceCondition condition :
                 {SurfaceCondition::constant_potential, SurfaceCondition::constant_charge}) {
                LinearCase c{};
                c.shape = shape;
                c.condition = condition;
                c.psi1 = log_uniform(random, 1e-4, 0.15) * (either() ? 1 : -1);
                // Equal, opposite, zero or unrelated second potentials.
                switch (n % 5) {
                case 0:
                    c.psi2 = c.psi1;
                    break;
                case 1:
                    c.psi2 = -c.psi1;
                    break;
                case 2:
                    c.psi2 = 0;
                    break;
                default:
                    c.psi2 = log_uniform(random, 1e-4, 0.15) * (either() ? 1 : -1);
                    break;
                }
                c.epsilon = std::floor(log_uniform(random, 2, 90)) * constants::dielectric0;
                c.kappa = log_uniform(random, 1e-3, 10);
                c.radius1 = log_uniform(random, 0.5, 5000);
                c.radius2 = shape == 3 ? c.radius1 : log_uniform(random, 0.5, 5000);
                c.length = log_uniform(random, 0.001, 5000);
                c.d = log_uniform(random, 1e-6, 700) / c.kappa;
                worst = std::max(worst, check_linear(c));
            }
        }
    }
    std::printf("worst error: %.1e\n", worst);
}

TEST(LinearDoubleLayer, awkward_points_match_the_textbook_forms_in_50_digits)
{
    // Near contact, on both sides of the switch between the two ways of evaluating (e^-x =
    // 1/2), far out, and next to a sign change of the energy.
    const double ln2 = std::log(2.0);
    const double xs[] = {1e-6, 1e-3, 0.3, std::nextafter(ln2, 0.0), ln2,
                         std::nextafter(ln2, 1.0), 1, 30, 700};
    const double pairs[][2] = {{0.05, 0.05}, {0.05, -0.05}, {0.05, 0}, {0.05, 0.0499},
                               {-0.1, 0.02}, {1e-4, 0.15}};
    for (const int shape : {1, 2, 3}) {
        for (const SurfaceCondition condition :
             {SurfaceCondition::constant_potential, SurfaceCondition::constant_charge}) {
            for (const double x : xs) {
                for (const auto& pair : pairs) {
                    const double kappa = 0.32509;
                    check_linear({shape, condition, pair[0], pair[1], 80 * constants::dielectric0,
                                  kappa, 10, 30, 100, x / kappa});
                }
            }
        }
    }
}

TEST(LinearDoubleLayer, equal_potentials_at_constant_potential_and_opposite_at_constant_charge_stay_finite_at_contact)
{
    // The poles of the two terms cancel; the limits at contact are, per unit of the scale,
    // plates psi^2, spheres 4 ln 2 psi^2, cylinders 2 eta(1/2) psi^2.
    const double psi = 0.03, eps = 80 * constants::dielectric0, kappa = 0.5, d = 1e-9;
    const double S = constants::pi * 100;
    const struct {
        double energy, scale, per_scale;
    } cases[] = {
        {plate_linear_repulsion(SurfaceCondition::constant_potential, psi, psi, eps, kappa, S, d),
         plate_linear_scale(eps, kappa, S), psi * psi},
        {sphere_linear_repulsion(SurfaceCondition::constant_potential, psi, psi, eps, kappa, 10, 20, d),
         sphere_linear_scale(eps, 10, 20), 2 * std::log(2.0) * 2 * psi * psi},
        {cylinder_linear_repulsion(SurfaceCondition::constant_potential, psi, psi, eps, kappa, 10, 20, 100, d),
         cylinder_linear_scale(eps, kappa, 10, 20, 100), 0.6048986434216303 * 2 * psi * psi},
        {-plate_linear_repulsion(SurfaceCondition::constant_charge, psi, -psi, eps, kappa, S, d),
         plate_linear_scale(eps, kappa, S), psi * psi},
        {-sphere_linear_repulsion(SurfaceCondition::constant_charge, psi, -psi, eps, kappa, 10, 20, d),
         sphere_linear_scale(eps, 10, 20), 2 * std::log(2.0) * 2 * psi * psi},
        {-cylinder_linear_repulsion(SurfaceCondition::constant_charge, psi, -psi, eps, kappa, 10, 20, 100, d),
         cylinder_linear_scale(eps, kappa, 10, 20, 100), 0.6048986434216303 * 2 * psi * psi},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.energy / c.scale / c.per_scale, 1.0, 1e-8);
    }
}

TEST(HalfOrderSums, match_their_sums_in_50_digits_on_both_sides_of_the_switch)
{
    // The 50-digit reference itself: its two ways agree where both hold.
    for (const double x : {0.02, 0.05, 0.0999}) {
        const exact::Sums direct = exact::direct_sums(x);
        const exact::Sums series = exact::series_sums(x);
        EXPECT_LT(abs(direct.odd - series.odd) / direct.odd, Exact(1e-40)) << x;
        EXPECT_LT(abs(direct.even - series.even) / direct.even, Exact(1e-40)) << x;
    }
    for (const double x : {1e-8, 1e-3, 0.2, 0.6931471805599452, 0.6931471805599454, 2.0, 40.0}) {
        const HalfOrderSums sums = half_order_sums(x, std::exp(-x));
        const exact::Sums reference = exact::half_order(x);
        // y = e^-x is rounded once, which moves the sums by at most x times a rounding.
        const double allowed = 4e-16 * std::max(1.0, x);
        EXPECT_LT(abs(Exact(sums.odd) - reference.odd) / reference.odd, Exact(allowed)) << x;
        EXPECT_LT(abs(Exact(sums.even) - reference.even) / reference.even, Exact(allowed)) << x;
        const Exact alternating = reference.odd - reference.even;
        EXPECT_LT(abs(Exact(sums.alternating) - alternating) / alternating, Exact(allowed)) << x;
    }
}

// Derjaguin's integration of the plate energy per unit area E(h), by quadrature:
// spheres 2 pi R_eff integral_h^inf E, cylinders L sqrt(2 R_eff) integral_h^inf E / sqrt(h' - h),
// the latter with h' = h + u^2 as 2 L sqrt(2 R_eff) integral_0^inf E(h + u^2) du.
TEST(LinearDoubleLayer, sphere_and_cylinder_forms_are_derjaguins_integrals_of_the_plate_form)
{
    const double eps = 78 * constants::dielectric0, kappa = 0.4, r1 = 7, r2 = 40, L = 250;
    const double R_eff = r1 * r2 / (r1 + r2);
    boost::math::quadrature::exp_sinh<double> integrator;
    for (const SurfaceCondition condition :
         {SurfaceCondition::constant_potential, SurfaceCondition::constant_charge}) {
        for (const auto& [psi1, psi2] : {std::pair{0.04, 0.04}, std::pair{0.04, -0.01},
                                        std::pair{0.02, 0.0}}) {
            const auto E = [&](double h) {  // erg per nm^2
                return plate_linear_repulsion(condition, psi1, psi2, eps, kappa, 1.0, h);
            };
            for (const double h : {0.3, 2.0, 9.0}) {
                const double sphere = 2 * constants::pi * R_eff *
                                      integrator.integrate([&](double t) { return E(h + t); });
                const double cylinder = 2 * L * std::sqrt(2 * R_eff) *
                                        integrator.integrate([&](double u) { return E(h + u * u); });
                EXPECT_NEAR(sphere_linear_repulsion(condition, psi1, psi2, eps, kappa, r1, r2, h) / sphere,
                            1.0, 1e-9) << h;
                EXPECT_NEAR(cylinder_linear_repulsion(condition, psi1, psi2, eps, kappa, r1, r2, L, h) /
                                cylinder, 1.0, 1e-9) << h;
            }
        }
    }
}

// The default case with a double-layer form, the shape and the potentials given.
ParameterSet with_form(DoubleLayer form, Shape shape, int zeta, int zeta2)
{
    ParameterSet p;
    p.double_layer = form;
    set_shape(p, shape);
    store(p, fields::radius1, 10.0);
    store(p, fields::radius2, shape == Shape::plate ? 10.0 : 30.0);
    store(p, fields::length, 100.0);
    store(p, fields::zeta, Whole{zeta});
    store(p, fields::zeta2, Whole{zeta2});
    p.zeta2_follows = false;
    return p;
}

void separations(ParameterSet& p, double min_d, double max_d, double step)
{
    store(p, fields::min_d, min_d);
    store(p, fields::max_d, max_d);
    store(p, fields::step, step);
}

TEST(LinearDoubleLayer, both_conditions_meet_as_the_layers_part)
{
    // With equal potentials constant charge exceeds constant potential by a fraction of about
    // 2 e^-x for plates, sqrt(2) e^-x for cylinders and e^-x for spheres at large x = kappa h.
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        ParameterSet cp = with_form(DoubleLayer::constant_potential, shape, 40, 40);
        separations(cp, 10, 90, 4);
        ParameterSet cc = cp;
        cc.double_layer = DoubleLayer::constant_charge;
        const EnergyTable a = compute_energy_table(cp);
        const EnergyTable b = compute_energy_table(cc);
        const double kappa = derive_quantities(cp).kappa;
        for (std::size_t i = 0; i < a.rows(); ++i) {
            const double x = a.at(i, separation) * kappa;
            const double excess = b.at(i, first_repulsion) / a.at(i, first_repulsion) - 1;
            EXPECT_GT(excess, 0.9 * std::exp(-x)) << shape_name(static_cast<int>(shape)) << " x " << x;
            EXPECT_LT(excess, 2.2 * std::exp(-x)) << shape_name(static_cast<int>(shape)) << " x " << x;
        }
    }
}

TEST(LinearDoubleLayer, both_conditions_tend_to_superposition_at_low_potential_far_apart)
{
    // Superposition takes the tanh-reduced potentials, which at 2 mV differ from the linear
    // ones by about 1e-4; at 50 mV by several per cent, which the second check shows.
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        for (const DoubleLayer form : {DoubleLayer::constant_potential, DoubleLayer::constant_charge}) {
            for (const int zeta : {1, -2}) {
                ParameterSet linear = with_form(form, shape, zeta, 2);
                separations(linear, 40, 60, 10);  // kappa d from 13 to 20
                ParameterSet superposed = linear;
                superposed.double_layer = DoubleLayer::superposition;
                const EnergyTable a = compute_energy_table(linear);
                const EnergyTable b = compute_energy_table(superposed);
                for (std::size_t i = 0; i < a.rows(); ++i) {
                    EXPECT_NEAR(a.at(i, first_repulsion) / b.at(i, first_repulsion), 1.0, 5e-4)
                        << shape_name(static_cast<int>(shape)) << " " << zeta << " row " << i;
                }
            }
            ParameterSet high = with_form(form, shape, 50, 50);
            separations(high, 40, 60, 10);
            ParameterSet superposed = high;
            superposed.double_layer = DoubleLayer::superposition;
            EXPECT_GT(compute_energy_table(high).at(0, first_repulsion) /
                          compute_energy_table(superposed).at(0, first_repulsion),
                      1.05);
        }
    }
}

TEST(LinearDoubleLayer, table_rows_equal_the_forms_and_follow_zeta2_and_the_unit)
{
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        for (const DoubleLayer form : {DoubleLayer::constant_potential, DoubleLayer::constant_charge}) {
            ParameterSet p = with_form(form, shape, 35, -12);
            separations(p, 0.0001, 100, 0.37);
            const DerivedQuantities q = derive_quantities(p);
            EXPECT_EQ(q.psi1, 0.035);
            EXPECT_EQ(q.psi2, -0.012);
            EXPECT_EQ(q.epsilon, 80 * constants::dielectric0);
            const SurfaceCondition condition = form == DoubleLayer::constant_potential
                                                   ? SurfaceCondition::constant_potential
                                                   : SurfaceCondition::constant_charge;
            for (const Unit unit : {Unit::erg, Unit::kT}) {
                set_unit(p, unit);
                const EnergyTable data = compute_energy_table(p);
                const double divisor = unit == Unit::kT ? q.kT : 1.0;
                for (std::size_t i = 0; i < data.rows(); i += 7) {
                    const LinearCase c{static_cast<int>(shape), condition, q.psi1, q.psi2,
                                       q.epsilon, q.kappa, 10, shape == Shape::plate ? 10.0 : 30.0,
                                       100, data.at(i, separation)};
                    const Reference exact = reference(c);
                    EXPECT_LE(static_cast<double>(abs(Exact(data.at(i, first_repulsion) * divisor) - exact.value) /
                                                  exact.scale),
                              tolerance)
                        << describe(c);
                }
            }
        }
    }
}

TEST(Bell, two_spheres_match_the_textbook_form_in_50_digits)
{
    // 4 pi eps eps0 (kT / e)^2 Y1 Y2 a1 a2 / (a1 + a2 + h) e^-kappa h with Y = 4 tanh(z e zeta
    // / 4 kT) / z, for a symmetric electrolyte, from the parameters' doubles.
    for (const int valence : {1, 2}) {
        for (const auto& [zeta, zeta2] : {std::pair{50, 50}, std::pair{-30, 70}}) {
            ParameterSet p = with_form(DoubleLayer::bell, Shape::sphere, zeta, zeta2);
            store(p, fields::cation_valence, Whole{valence});
            store(p, fields::anion_valence, Whole{valence});
            store(p, fields::radius1, 3.0);
            store(p, fields::radius2, 250.0);
            separations(p, 0.001, 100, 0.999);
            const EnergyTable data = compute_energy_table(p);

            const Exact kT = Exact(constants::k) * (Exact(25) + Exact(273.15)) * Exact(10000000.0);
            const Exact kT_J = kT / Exact(10000000.0), e = constants::e, z = valence;
            const Exact eps = Exact(80) * Exact(constants::dielectric0);
            const Exact kappa = sqrt(Exact(0.01) * Exact(constants::N0) * 1000 * e * e * 2 * z * z /
                                     (eps * kT_J)) * Exact(1e-09);
            const auto Y = [&](int mV) { return 4 * tanh(z * e * (Exact(mV) / 1000) / (4 * kT_J)) / z; };
            for (std::size_t i = 0; i < data.rows(); ++i) {
                const Exact h = data.at(i, separation);
                const Exact joule = 4 * Exact(constants::pi) * eps * (kT_J / e) * (kT_J / e) * Y(zeta) *
                                    Y(zeta2) * (Exact(3) * 250 / (Exact(253) + h)) * Exact(1e-09) *
                                    exp(-kappa * h);
                const Exact erg = joule * Exact(10000000.0);
                EXPECT_LE(static_cast<double>(abs(Exact(data.at(i, first_repulsion)) - erg) / abs(erg)), tolerance)
                    << "valence " << valence << ", zeta " << zeta << " and " << zeta2 << ", row " << i;
            }
        }
    }
}

TEST(Bell, tends_to_derjaguin_near_contact_and_falls_below_it_farther_out)
{
    ParameterSet bell = with_form(DoubleLayer::bell, Shape::sphere, 50, 50);
    separations(bell, 1e-6, 80, 0.5);
    ParameterSet derjaguin = bell;
    derjaguin.double_layer = DoubleLayer::superposition;
    const EnergyTable a = compute_energy_table(bell);
    const EnergyTable b = compute_energy_table(derjaguin);
    EXPECT_NEAR(a.at(0, first_repulsion) / b.at(0, first_repulsion), 1.0, 1e-7);
    for (std::size_t i = 1; i < a.rows(); ++i) {
        const double d = a.at(i, separation);
        EXPECT_NEAR(a.at(i, first_repulsion) / b.at(i, first_repulsion), 40 / (40 + d), 1e-14) << d;
    }
}

TEST(Bell, sphere_against_a_plate_is_the_limit_of_a_growing_second_sphere)
{
    ParameterSet p = with_form(DoubleLayer::bell, Shape::sphere, 50, 50);
    const DerivedQuantities q = derive_quantities(p);
    for (const double d : {0.01, 1.0, 20.0}) {
        const double plate = sphere_plate_bell_repulsion(q.prefactor, q.kappa, 10, d);
        const double wide = sphere_bell_repulsion(
            sphere_contact_repulsion(sphere_factor1(q.prefactor, q.kappa), sphere_factor2(10, 1e10)),
            q.kappa, 10, 1e10, d);
        EXPECT_NEAR(wide / plate, 1.0, 1e-8) << d;
        // 2 pi a (64 n kT gamma^2 / kappa^2) e^-kappa h, a in cm and kappa in 1/cm.
        const double kappa_cm = q.kappa * 1e7;
        EXPECT_NEAR(plate / (2 * constants::pi * 10e-7 * q.prefactor / (kappa_cm * kappa_cm) *
                             std::exp(-q.kappa * d)),
                    1.0, 1e-14);
    }
}

TEST(DoubleLayer, superposition_with_two_potentials_uses_both_reduced_potentials)
{
    // 1:1 electrolyte: the prefactor is 64 n kT gamma(zeta) gamma(zeta2), so the repulsion
    // scales with gamma(zeta2) and turns attractive for opposite potentials.
    ParameterSet same = with_form(DoubleLayer::superposition, Shape::sphere, 50, 50);
    ParameterSet other = with_form(DoubleLayer::superposition, Shape::sphere, 50, -20);
    const DerivedQuantities q = derive_quantities(same);
    const double ratio = reduced_surface_potential(1, -20, q.kT) / reduced_surface_potential(1, 50, q.kT);
    const EnergyTable a = compute_energy_table(same);
    const EnergyTable b = compute_energy_table(other);
    for (std::size_t i = 0; i < a.rows(); ++i) {
        EXPECT_NEAR(b.at(i, first_repulsion) / a.at(i, first_repulsion), ratio, 1e-14);
    }
}

}  // namespace
}  // namespace veltrane::model
