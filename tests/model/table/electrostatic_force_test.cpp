// The force of the electrostatic term against the derivative of its energy in 50 digits, and
// Derjaguin's identity F / R_eff = 2 pi E between a sphere's force and the energy per unit area
// of two plates.
//
// The reference derivative is a central difference of eighth order, in 50-digit arithmetic, of
// the 50-digit energies (exact_model.h, exact_double_layer.h) at the row's separation d, with
// step h = 1e-6 l, l = min(d, 1 / kappa). Each energy is analytic in a disc of radius about l
// around d (the poles at contact, the decay's scale 1 / kappa), so the truncation,
// h^8 |V^(9)| / 630, is below 9! / 630 (h / l)^8 = 6e-46 of |V| / l, and the 50 digits of the
// energies lose 2e-50 |V| / h = 2e-44 of |V| / l in the difference; where the cylinders'
// reference changes its way of summing (x = 0.1, the two agree to 1e-40) the difference moves
// by 1e-34 of |V| / l. The reference is thus good to 30 digits, far below the tolerance.
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants.h"
#include "derived_quantities.h"
#include "energy_terms.h"
#include "exact_double_layer.h"
#include "exact_model.h"
#include "bell_double_layer.h"
#include "electrostatic.h"
#include "force_columns.h"
#include "half_order_sums.h"
#include "linear_double_layer.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

constexpr double tolerance = 1e-12;

std::string digits17(const Exact& x) { return x.str(17, std::ios_base::scientific); }

// The plate face area, as the table forms it.
double face_area(const ParameterSet& p)
{
    return shape(p) == Shape::plate ? plate_face_area(as_real(p.radius1)) : 0.0;
}

// The fill of `fill` at the separations `d`, in the set's unit.
std::vector<double> fill_at(void (*fill)(const TermInput&, std::span<double>),
                            const ParameterSet& p, const std::vector<double>& d)
{
    const DerivedQuantities q = derive_quantities(p);
    const double divisor = unit(p) == Unit::kT ? q.kT : 1.0;
    std::vector<double> out(d.size());
    fill(TermInput{p, q, face_area(p), d, divisor, nullptr}, out);
    return out;
}

// The electrostatic energy of a case in erg at d, in 50 digits, for every form and shape. The
// sphere against a plate is the spheres' Derjaguin form with R_eff = a1 a2 / (a1 + a2) made
// a1, exactly: times (a1 + a2) / a2.
class ExactEnergy {
public:
    explicit ExactEnergy(const ParameterSet& p)
        : p_(p), q_(derive_quantities(p)), model_(in_erg(p)), r1_(as_real(p.radius1)),
          r2_(as_real(p.radius2)), across_(second_potential(p))
    {
    }

    Exact operator()(const Exact& d) const
    {
        const Exact to_plate = shape(p_) == Shape::sphere_plate ? Exact((r1_ + r2_) / r2_) : 1;
        const bool charge = double_layer(p_) == DoubleLayer::constant_charge;
        switch (double_layer(p_)) {
        case DoubleLayer::superposition:
            return model_.repulsion(d) * to_plate * across_;
        case DoubleLayer::bell:
            // Bell, Levine and McCartney: Derjaguin's spheres times (a1 + a2) / (a1 + a2 + d);
            // against a plate the ratio is 1.
            return model_.repulsion(d) * across_ *
                   (shape(p_) == Shape::sphere ? Exact((r1_ + r2_) / (r1_ + r2_ + d)) : to_plate);
        case DoubleLayer::constant_potential:
        case DoubleLayer::constant_charge:
            switch (shape(p_)) {
            case Shape::sphere:
            case Shape::sphere_plate:
                return exact::sphere_linear(charge, q_.psi1, q_.psi2, q_.epsilon, q_.kappa, r1_,
                                            r2_, d) *
                       to_plate;
            case Shape::cylinder:
                return exact::cylinder_linear(charge, q_.psi1, q_.psi2, q_.epsilon, q_.kappa, r1_,
                                              r2_, as_real(p_.length), d);
            case Shape::plate:
                return exact::plate_linear(charge, q_.psi1, q_.psi2, q_.epsilon, q_.kappa,
                                           face_area(p_), d);
            }
        }
        return 0;
    }

    Exact kT() const { return model_.kT(); }

private:
    // The model in erg, and a sphere against a plate as two spheres.
    static ParameterSet in_erg(ParameterSet p)
    {
        p.unit = Unit::erg;
        if (shape(p) == Shape::sphere_plate) {
            p.shape = Shape::sphere;
        }
        return p;
    }

    // The exact model takes one potential for ions; with two, each valence's reduced
    // potential of one surface meets the other valence's of the other, and the two pairings
    // are averaged: 64 n kT (gamma+(zeta) gamma-(zeta2) + gamma-(zeta) gamma+(zeta2)) / 2 in
    // place of its 64 n kT gamma+(zeta) gamma-(zeta). The factor that makes the one the other.
    static Exact second_potential(const ParameterSet& p)
    {
        const Exact zeta = as_real(p.zeta), zeta2 = as_real(second_zeta(p));
        const Exact cation = as_real(p.cation_valence), anion = as_real(p.anion_valence);
        if ((p.electrolyte == Electrolyte::salt && cation != anion) || zeta == zeta2) {
            return 1;
        }
        const PhysicalConstants& set = p.constant_set == ConstantSet::codata2018
                                           ? constants::codata2018
                                           : constants::classic;
        const Exact kT_J = Exact(set.k) * (Exact(as_real(p.temperature_c)) + Exact(273.15));
        const auto gamma = [&](const Exact& valence, const Exact& mV) {
            return tanh(valence * Exact(set.e) * (mV / 1000) / (4 * kT_J));
        };
        return (gamma(cation, zeta) * gamma(anion, zeta2) +
                gamma(anion, zeta) * gamma(cation, zeta2)) /
               (2 * gamma(cation, zeta) * gamma(anion, zeta));
    }

    ParameterSet p_;
    DerivedQuantities q_;
    ExactModel model_;
    Exact r1_, r2_, across_;
};

// -dV/dd and its own slope -d2V/dd2, in 50 digits, by central differences (the head comment).
struct ExactForce {
    Exact force, slope;
};

template <typename Energy>
ExactForce exact_force(const Energy& energy, const Exact& d, double kappa)
{
    const Exact h = Exact(1e-6) * std::min(d, Exact(1 / kappa));
    const auto odd = [&](int k) { return energy(d + k * h) - energy(d - k * h); };
    const Exact slope =
        (672 * odd(1) - 168 * odd(2) + 32 * odd(3) - 3 * odd(4)) / (840 * h);
    const Exact curvature = (energy(d + h) - 2 * energy(d) + energy(d - h)) / (h * h);
    return {-slope, -curvature};
}

struct Rows {
    std::vector<double> d;
    ParameterSet p;
};

// Separations from near contact to far, at kappa d = 1e-6 to 650 (e^-650 times an energy
// stays a normal double), with both sides of the switch at e^-x = 1/2 of the linear forms.
std::vector<double> near_to_far(double kappa)
{
    const double ln2 = std::log(2.0);
    std::vector<double> d;
    for (const double x : {1e-6, 1e-3, 0.05, 0.0999, 0.1001, 0.3, std::nextafter(ln2, 0.0), ln2,
                           std::nextafter(ln2, 1.0), 1.0, 2.5, 7.0, 20.0, 60.0, 200.0, 650.0}) {
        d.push_back(x / kappa);
    }
    return d;
}

// The error of `computed` against `scale`. Values below the smallest normal double (kappa d
// near 700, or e^-2x of a surface without charge) keep only the digits that subnormal numbers
// have: one unit of their spacing is allowed beyond.
double beyond_subnormal(double computed, const Exact& exact, const Exact& scale)
{
    const Exact beyond = abs(Exact(computed) - exact) - std::numeric_limits<double>::denorm_min();
    return beyond <= 0 ? 0.0 : static_cast<double>(beyond / scale);
}

// Checks the force of every row of `p` in both units against the 50-digit derivative of the
// energy, and the energy against its 50-digit value. `with_slope`: measure the error against
// |F| + max(1, x) |dF/dx|, as for the energies of the linear forms, whose rounded e^-x moves x
// by a rounding and which change sign (a row next to a zero of the force keeps only the
// digits that rounding leaves); else against |F|.
double check_rows(const std::string& name, ParameterSet p, bool with_slope)
{
    double worst = 0;
    const DerivedQuantities q = derive_quantities(p);
    const std::vector<double> d = near_to_far(q.kappa);
    const ExactEnergy exact_energy(p);
    std::vector<ExactForce> exact(d.size());
    std::vector<Exact> energy_exact(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        exact[i] = exact_force(exact_energy, d[i], q.kappa);
        energy_exact[i] = exact_energy(d[i]);
    }
    for (const Unit u : {Unit::erg, Unit::kT}) {
        p.unit = u;
        const std::vector<double> force = fill_at(&fill_electrostatic_force, p, d);
        const std::vector<double> energy = fill_at(&fill_electrostatic_term, p, d);
        const Exact divisor = u == Unit::kT ? exact_energy.kT() : Exact(1);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const Exact F = exact[i].force / divisor, V = energy_exact[i] / divisor;
            const Exact x = Exact(d[i]) * q.kappa;
            const Exact reach = std::max(x, Exact(1)) / q.kappa;
            const Exact scale =
                with_slope ? abs(F) + reach * abs(exact[i].slope / divisor) : abs(F);
            const Exact energy_scale = with_slope ? abs(V) + reach * abs(F) : abs(V);
            const double error = beyond_subnormal(force[i], F, scale);
            const double energy_error = beyond_subnormal(energy[i], V, energy_scale);
            worst = std::max(worst, error);
            char where[128];
            std::snprintf(where, sizeof where, "%s, %s, d = %.17g (kappa d = %.6g)",
                          name.c_str(), u == Unit::kT ? "kT" : "erg", d[i],
                          d[i] * q.kappa);
            EXPECT_LE(error, tolerance) << where << ": force " << digits17(Exact(force[i]))
                                        << ", exact " << digits17(F);
            EXPECT_LE(energy_error, tolerance)
                << where << ": energy " << digits17(Exact(energy[i])) << ", exact "
                << digits17(V);
        }
    }
    return worst;
}

const char* shape_name(Shape s)
{
    switch (s) {
    case Shape::sphere:
        return "spheres";
    case Shape::cylinder:
        return "cylinders";
    case Shape::plate:
        return "plates";
    case Shape::sphere_plate:
        return "sphere-plate";
    }
    return "";
}

constexpr Shape every_shape[] = {Shape::sphere, Shape::cylinder, Shape::plate,
                                 Shape::sphere_plate};

// A case of the electrostatic term: the form, the shape, the potentials and the electrolyte.
struct Electrolytes {
    const char* name;
    int cation, anion;
    Electrolyte electrolyte;
    int zeta, zeta2;  // mV; zeta2 = zeta keeps one potential
};

ParameterSet case_of(DoubleLayer form, Shape s, const Electrolytes& e)
{
    ParameterSet p;
    p.double_layer = form;
    set_shape(p, s);
    store(p, fields::radius1, 12.0);
    store(p, fields::radius2, s == Shape::plate ? 12.0 : 70.0);
    store(p, fields::length, 150.0);
    store(p, fields::ion_conc, 0.004);
    store(p, fields::cation_valence, Whole{e.cation});
    store(p, fields::anion_valence, Whole{e.anion});
    p.electrolyte = e.electrolyte;
    store(p, fields::zeta, Whole{e.zeta});
    if (e.zeta2 != e.zeta) {
        store(p, fields::zeta2, Whole{e.zeta2});
        p.zeta2_follows = false;
    }
    return p;
}

std::string case_name(DoubleLayer form, Shape s, const Electrolytes& e)
{
    static const char* const forms[] = {"superposition", "Bell", "constant potential",
                                        "constant charge"};
    return std::string(forms[static_cast<int>(form) - 1]) + ", " + shape_name(s) + ", " + e.name;
}

// Ions and salts, one and two potentials, small and large.
const Electrolytes superposition_electrolytes[] = {
    {"1:1 ions, 40 mV", 1, 1, Electrolyte::ions, 40, 40},
    {"2:1 ions, -75 and 20 mV", 2, 1, Electrolyte::ions, -75, 20},
    {"2:1 salt, 60 mV", 2, 1, Electrolyte::salt, 60, 60},
    {"1:2 salt, -300 and 45 mV", 1, 2, Electrolyte::salt, -300, 45},
    {"3:1 salt, 25 and 80 mV", 3, 1, Electrolyte::salt, 25, 80},
    {"2:2 salt, 1 mV", 2, 2, Electrolyte::salt, 1, 1},
};

TEST(ElectrostaticForce, superposition_is_the_derivative_of_its_energy)
{
    double worst = 0;
    for (const Shape s : every_shape) {
        for (const Electrolytes& e : superposition_electrolytes) {
            worst = std::max(worst, check_rows(case_name(DoubleLayer::superposition, s, e),
                                               case_of(DoubleLayer::superposition, s, e), false));
        }
    }
    std::printf("worst relative error: %.1e\n", worst);
}

TEST(ElectrostaticForce, bell_is_the_derivative_of_its_energy)
{
    double worst = 0;
    for (const Shape s : {Shape::sphere, Shape::sphere_plate}) {
        for (const Electrolytes& e : superposition_electrolytes) {
            worst = std::max(worst, check_rows(case_name(DoubleLayer::bell, s, e),
                                               case_of(DoubleLayer::bell, s, e), false));
        }
    }
    std::printf("worst relative error: %.1e\n", worst);
}

// Equal, opposite, uncharged, unequal and nearly equal potentials, and the Debye length of
// salts (the linear forms take the potentials themselves, not the far-field ones).
const Electrolytes linear_electrolytes[] = {
    {"1:1 ions, 40 mV", 1, 1, Electrolyte::ions, 40, 40},
    {"1:1 ions, 35 and -35 mV", 1, 1, Electrolyte::ions, 35, -35},
    {"1:1 ions, 30 and 0 mV", 1, 1, Electrolyte::ions, 30, 0},
    {"2:1 ions, 50 and -12 mV", 2, 1, Electrolyte::ions, 50, -12},
    {"1:1 ions, -50 and -49 mV", 1, 1, Electrolyte::ions, -50, -49},
    {"2:1 salt, -60 and 25 mV", 2, 1, Electrolyte::salt, -60, 25},
    {"1:3 salt, 20 and 45 mV", 1, 3, Electrolyte::salt, 20, 45},
};

// Measured against |F| + max(1, x) |dF/dx| (check_rows), as the energies are: forces that
// change sign keep, next to their zero, the digits the rounding of x leaves.
TEST(ElectrostaticForce, constant_potential_and_constant_charge_are_the_derivatives_of_their_energies)
{
    double worst = 0;
    for (const DoubleLayer form : {DoubleLayer::constant_potential, DoubleLayer::constant_charge}) {
        for (const Shape s : every_shape) {
            for (const Electrolytes& e : linear_electrolytes) {
                worst = std::max(worst, check_rows(case_name(form, s, e), case_of(form, s, e), true));
            }
        }
    }
    std::printf("worst error: %.1e\n", worst);
}

// Derjaguin: F / R_eff of a sphere (R_eff = a1 a2 / (a1 + a2), a against a plate) is 2 pi
// times the energy per unit area of two plates at the same separation, for every form that
// Derjaguin's approximation gives; the plates' fill with a face area of 1 nm^2 gives that
// energy per unit area. Measured against 2 pi |E| + max(1, x) |dE/dx|, which is |E| where
// the energy keeps one sign.
TEST(ElectrostaticForce, sphere_force_over_its_radius_is_2_pi_times_the_plate_energy_per_area)
{
    const Electrolytes electrolytes[] = {
        {"1:1 ions, 40 mV", 1, 1, Electrolyte::ions, 40, 40},
        {"1:1 ions, 50 and -20 mV", 1, 1, Electrolyte::ions, 50, -20},
        {"2:1 salt, -70 and -10 mV", 2, 1, Electrolyte::salt, -70, -10},
    };
    for (const DoubleLayer form : {DoubleLayer::superposition, DoubleLayer::bell,
                                   DoubleLayer::constant_potential,
                                   DoubleLayer::constant_charge}) {
        for (const Shape s : {Shape::sphere, Shape::sphere_plate}) {
            // Bell's two spheres are not Derjaguin's.
            if (form == DoubleLayer::bell && s == Shape::sphere) {
                continue;
            }
            for (const Electrolytes& e : electrolytes) {
                const ParameterSet sphere = case_of(form, s, e);
                ParameterSet plates = sphere;
                set_shape(plates, Shape::plate);
                // Bell's plates are the superposition's.
                if (form == DoubleLayer::bell) {
                    plates.double_layer = DoubleLayer::superposition;
                }
                const DerivedQuantities q = derive_quantities(sphere);
                const std::vector<double> d = near_to_far(q.kappa);
                const double r1 = as_real(sphere.radius1), r2 = as_real(sphere.radius2);
                const double R_eff = s == Shape::sphere ? r1 * r2 / (r1 + r2) : r1;
                std::vector<double> force(d.size()), energy(d.size()), slope(d.size());
                fill_electrostatic_force(TermInput{sphere, q, 0.0, d, 1.0, nullptr}, force);
                fill_electrostatic_term(TermInput{plates, q, 1.0, d, 1.0, nullptr}, energy);
                fill_electrostatic_force(TermInput{plates, q, 1.0, d, 1.0, nullptr}, slope);
                for (std::size_t i = 0; i < d.size(); ++i) {
                    const double x = d[i] * q.kappa;
                    const double scale = 2 * constants::pi *
                                         (std::fabs(energy[i]) +
                                          std::max(x, 1.0) * std::fabs(slope[i]) / q.kappa);
                    EXPECT_NEAR(force[i] / R_eff, 2 * constants::pi * energy[i],
                                tolerance * scale)
                        << case_name(form, s, e) << ", d = " << d[i] << " (kappa d = " << x
                        << ")";
                }
            }
        }
    }
}

TEST(HalfOrderSlopes, rows_at_once_equal_one_row_to_the_bit_and_stay_finite_at_contact)
{
    const double ln2 = std::log(2.0);
    const std::vector<double> x = {1e-12, 1e-3, 0.3, std::nextafter(ln2, 0.0), ln2,
                                   std::nextafter(ln2, 1.0), 2, 40, 700};
    std::vector<double> y(x.size()), odd(x.size()), even(x.size()), alternating(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = std::exp(-x[i]);
    }
    half_order_slopes(x.data(), y.data(), x.size(), odd.data(), even.data(), alternating.data());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const HalfOrderSums one = half_order_slopes(x[i], y[i]);
        EXPECT_EQ(one.odd, odd[i]) << x[i];
        EXPECT_EQ(one.even, even[i]) << x[i];
        EXPECT_EQ(one.alternating, alternating[i]) << x[i];
    }
    // -Li_-1/2(-e^-x) = eta(-1/2) + c1 x + O(x^2), eta(-1/2) = (1 - 2^(3/2)) zeta(-1/2) =
    // 0.38010481260968402, c1 = -(1 - 2^(5/2)) zeta(-3/2) = -0.11868087071984021: at
    // x = 1e-12 0.38010481260956534 to 17 digits.
    EXPECT_NEAR(alternating[0], 0.38010481260956534, 2e-16);
}

// The one-row functions of the physics headers against the table's rows, whose decays come
// from the vector math: within a few roundings. The cases keep one sign of the force, so that
// the roundings of e^-x stay a few of the force.
TEST(ElectrostaticForce, one_row_functions_give_the_table_rows)
{
    const Electrolytes electrolytes[] = {
        {"1:1 ions, 40 mV", 1, 1, Electrolyte::ions, 40, 40},
        {"2:1 ions, 25 and -10 mV", 2, 1, Electrolyte::ions, 25, -10},
    };
    for (const Electrolytes& e : electrolytes) {
        for (const Shape s : every_shape) {
            for (const DoubleLayer form :
                 {DoubleLayer::bell, DoubleLayer::constant_potential, DoubleLayer::constant_charge}) {
                if (form == DoubleLayer::bell && (s == Shape::cylinder || s == Shape::plate)) {
                    continue;
                }
                // Constant charge with opposite potentials changes sign.
                if (form == DoubleLayer::constant_charge && e.zeta != e.zeta2) {
                    continue;
                }
                const ParameterSet p = case_of(form, s, e);
                const DerivedQuantities q = derive_quantities(p);
                const std::vector<double> d = near_to_far(q.kappa);
                const std::vector<double> rows = fill_at(&fill_electrostatic_force, p, d);
                const double r1 = as_real(p.radius1), r2 = as_real(p.radius2);
                const double L = as_real(p.length), S = face_area(p);
                const SurfaceCondition condition = form == DoubleLayer::constant_charge
                                                       ? SurfaceCondition::constant_charge
                                                       : SurfaceCondition::constant_potential;
                for (std::size_t i = 0; i < d.size(); ++i) {
                    double one = 0;
                    if (form == DoubleLayer::bell) {
                        one = s == Shape::sphere
                                  ? sphere_bell_force(
                                        sphere_contact_repulsion(sphere_factor1(q.prefactor, q.kappa),
                                                                 sphere_factor2(r1, r2)),
                                        q.kappa, r1, r2, d[i])
                                  : sphere_plate_bell_force(q.prefactor, q.kappa, r1, d[i]);
                    } else {
                        switch (s) {
                        case Shape::sphere:
                            one = sphere_linear_force(condition, q.psi1, q.psi2, q.epsilon,
                                                      q.kappa, r1, r2, d[i]);
                            break;
                        case Shape::sphere_plate:
                            one = sphere_plate_linear_force(condition, q.psi1, q.psi2, q.epsilon,
                                                            q.kappa, r1, d[i]);
                            break;
                        case Shape::cylinder:
                            one = cylinder_linear_force(condition, q.psi1, q.psi2, q.epsilon,
                                                        q.kappa, r1, r2, L, d[i]);
                            break;
                        case Shape::plate:
                            one = plate_linear_force(condition, q.psi1, q.psi2, q.epsilon,
                                                     q.kappa, S, d[i]);
                            break;
                        }
                    }
                    const double x = d[i] * q.kappa;
                    EXPECT_NEAR(rows[i], one, 1e-14 * std::max(1.0, x) * std::fabs(one))
                        << case_name(form, s, e) << ", kappa d = " << x;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model
