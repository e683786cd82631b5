// Accuracy of every force fill: each row against -dV/dd of the term's textbook energy, taken
// by a central difference of eighth order in 100-digit arithmetic from the very doubles the
// program holds. The step is 1e-6 of the smallest length over which the energy changes at that
// separation (the separation itself, the distance to the layers' cut-off, the decay length),
// so the difference's truncation, h^8 |V'''''''''| / 630, is below 1e-40 of the force; the
// textbook energies cancel at most some 40 digits (Hamaker's bracket far away, a thin lens),
// which leaves more than 50 in each value and more than 40 in the difference of values 2e-6
// apart. The reference is thus good to far more than the 1e-13 asked of a row. Also the
// Derjaguin identity of the close-approach forms: a sphere's force over its effective radius
// is 2 pi times the energy per unit area of two flat surfaces at the same separation.
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants.h"
#include "derived_quantities.h"
#include "energy_terms.h"
#include "exact_model.h"
#include "force_columns.h"
#include "acid_base.h"
#include "steric.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

using Wide = boost::multiprecision::cpp_bin_float_100;

constexpr double tolerance = 1e-13;

// An energy in erg at a separation in nm, and the length over which it changes there.
using Energy = std::function<Wide(const Wide&)>;
using Scale = std::function<double(double)>;
using Fill = void (*)(const TermInput&, std::span<double>);

// -dV/dd by the central difference of eighth order with step h.
Wide minus_derivative(const Energy& energy, const Wide& d, const Wide& h)
{
    static const int weights[] = {672, -168, 32, -3};  // over 840
    Wide sum = 0;
    for (int k = 1; k <= 4; ++k) {
        sum += weights[k - 1] * (energy(d + k * h) - energy(d - k * h));
    }
    return -sum / (840 * h);
}

Wide real(const ParameterSet& p, const FieldSpec& field) { return Wide(real_value(p, field)); }

// The largest relative error seen per form, for the summary line of a test.
class WorstErrors {
public:
    void note(const std::string& form, double error)
    {
        double& worst = worst_[form];
        worst = std::max(worst, error);
    }

    ~WorstErrors()
    {
        std::string line = "worst relative errors:";
        for (const auto& [name, error] : worst_) {
            char text[96];
            std::snprintf(text, sizeof text, " %s %.1e;", name.c_str(), error);
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }

private:
    std::map<std::string, double> worst_;
};

// Every row of `fill` at the separations `d`, in erg and in kT, against the exact force.
void check_force(const std::string& form, const ParameterSet& p, Fill fill,
                 const std::vector<double>& d, const Energy& energy, const Scale& scale,
                 WorstErrors& worst)
{
    const DerivedQuantities q = derive_quantities(p);
    const double S = shape(p) == Shape::plate ? plate_face_area(as_real(p.radius1)) : 0.0;
    for (const double divisor : {1.0, q.kT}) {
        std::vector<double> out(d.size());
        fill(TermInput{p, q, S, d, divisor, nullptr}, out);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const Wide h = Wide(scale(d[i])) * Wide(1e-6);
            const Wide exact = minus_derivative(energy, Wide(d[i]), h) / Wide(divisor);
            char where[160];
            std::snprintf(where, sizeof where, "%s, d = %.17g, divisor %.17g: computed %.17g",
                          form.c_str(), d[i], divisor, out[i]);
            if (exact == 0) {
                EXPECT_EQ(out[i], 0.0) << where;
                continue;
            }
            const double error = static_cast<double>(abs((Wide(out[i]) - exact) / exact));
            EXPECT_LE(error, tolerance)
                << where << ", exact " << exact.str(17, std::ios_base::scientific);
            worst.note(form, error);
        }
    }
}

void sizes(ParameterSet& p, Shape shape, double radius1, double radius2, double length)
{
    set_shape(p, shape);
    store(p, fields::radius1, radius1);
    store(p, fields::radius2, radius2);
    store(p, fields::length, length);
}

// Separations from near contact to far: 0.001 nm to 10 micrometres.
const std::vector<double> near_to_far{0.001, 0.0137, 0.1, 0.73, 1, 5.5, 10, 42, 100, 700, 1e4};

const Scale by_separation = [](double d) { return d; };

// The textbook van der Waals energies, erg, from the parameter set's doubles.
struct ExactAttraction {
    explicit ExactAttraction(const ParameterSet& p)
        : H(ExactModel(p).hamaker()),
          r1(real(p, fields::radius1)),
          r2(real(p, fields::radius2)),
          L(real(p, fields::length)),
          wavelength(real(p, fields::wavelength))
    {
    }

    Wide sphere(const Wide& d) const { return -H * r1 * r2 / (6 * d * (r1 + r2)); }
    Wide sphere_plate(const Wide& d) const { return -H * r1 / (6 * d); }
    Wide cylinder(const Wide& d) const
    {
        return -L * (H / (24 * pow(d, Wide(1.5)))) * sqrt(2 * r1 * r2 / (r1 + r2));
    }
    Wide plate(const Wide& d) const
    {
        const Wide pi(constants::pi);
        const Wide S = pi * (r1 * r1);
        return -S * (H / (12 * pi)) *
               (1 / (d * d) + 1 / ((d + 2 * L) * (d + 2 * L)) - 2 / ((d + L) * (d + L)));
    }
    Wide sphere_hamaker(const Wide& d) const
    {
        const Wide R = r1 + r2 + d;
        const Wide outer = R * R - (r1 + r2) * (r1 + r2);
        const Wide inner = R * R - (r1 - r2) * (r1 - r2);
        return -(H / 6) * (2 * r1 * r2 / outer + 2 * r1 * r2 / inner + log(outer / inner));
    }
    Wide sphere_plate_hamaker(const Wide& d) const
    {
        return -(H / 6) * (r1 / d + r1 / (d + 2 * r1) + log(d / (d + 2 * r1)));
    }
    Wide retarded(const Wide& derjaguin, const Wide& d) const
    {
        return derjaguin / (1 + 14 * d / wavelength);
    }

    Wide H, r1, r2, L, wavelength;
};

ParameterSet attraction_case(Shape shape, VanDerWaals form, double radius1, double radius2,
                             double length, double wavelength = 100)
{
    ParameterSet p;
    sizes(p, shape, radius1, radius2, length);
    p.vdw = form;
    store(p, fields::wavelength, wavelength);
    return p;
}

TEST(ForceAccuracy, close_approach_attraction_of_every_shape)
{
    WorstErrors worst;
    const double radii[][2] = {{10, 10}, {5000, 0.5}, {0.5, 0.5}, {123.4, 4567}};
    for (const auto& r : radii) {
        for (const Shape shape : {Shape::sphere, Shape::sphere_plate, Shape::cylinder}) {
            const ParameterSet p =
                attraction_case(shape, VanDerWaals::derjaguin, r[0], r[1], 250);
            const ExactAttraction exact(p);
            const Energy energy = [&](const Wide& d) {
                return shape == Shape::sphere         ? exact.sphere(d)
                       : shape == Shape::sphere_plate ? exact.sphere_plate(d)
                                                      : exact.cylinder(d);
            };
            const char* const names[] = {"", "sphere", "cylinder", "plate", "sphere-plate"};
            check_force(names[static_cast<int>(shape)], p, fill_van_der_waals_force,
                        near_to_far, energy, by_separation, worst);
        }
    }
    // Plates thin and thick against their distance: the slab bracket cancels ten digits and
    // more for thin plates far apart.
    for (const double length : {0.001, 0.1, 1.0, 37.0, 5000.0}) {
        for (const double radius : {0.5, 10.0, 5000.0}) {
            const ParameterSet p =
                attraction_case(Shape::plate, VanDerWaals::derjaguin, radius, radius, length);
            const ExactAttraction exact(p);
            check_force("plate", p, fill_van_der_waals_force, near_to_far,
                        [&](const Wide& d) { return exact.plate(d); }, by_separation, worst);
        }
    }
}

// Hamaker's full forms far beyond the radii (d / r up to 2e4, where the textbook bracket
// cancels some 20 digits) and near contact, and Gregory's retarded form around its wavelength.
TEST(ForceAccuracy, hamaker_and_retarded_attraction)
{
    WorstErrors worst;
    const double radii[][2] = {{10, 10}, {5000, 0.5}, {0.5, 0.5}, {123.4, 4567}};
    for (const auto& r : radii) {
        for (const Shape shape : {Shape::sphere, Shape::sphere_plate}) {
            const bool sphere = shape == Shape::sphere;
            const ParameterSet hamaker =
                attraction_case(shape, VanDerWaals::hamaker, r[0], r[1], 100);
            const ExactAttraction exact(hamaker);
            check_force(sphere ? "sphere Hamaker" : "sphere-plate Hamaker", hamaker,
                        fill_van_der_waals_force, near_to_far,
                        [&](const Wide& d) {
                            return sphere ? exact.sphere_hamaker(d)
                                          : exact.sphere_plate_hamaker(d);
                        },
                        by_separation, worst);
            for (const double wavelength : {1.0, 100.0, 1e4}) {
                const ParameterSet retarded =
                    attraction_case(shape, VanDerWaals::retarded, r[0], r[1], 100, wavelength);
                const ExactAttraction exact(retarded);
                check_force(sphere ? "sphere retarded" : "sphere-plate retarded", retarded,
                            fill_van_der_waals_force, near_to_far,
                            [&](const Wide& d) {
                                return exact.retarded(
                                    sphere ? exact.sphere(d) : exact.sphere_plate(d), d);
                            },
                            [&](double d) { return std::min(d, wavelength / 14); }, worst);
            }
        }
    }
}

// The textbook steric energies, erg: the overlap volume times N0 kT M (exact_model.h).
struct ExactSteric {
    explicit ExactSteric(const ParameterSet& p)
        : density(ExactModel(p).steric_density()),
          shape(p.shape),
          r1(real(p, fields::radius1)),
          r2(real(p, fields::radius2)),
          L(real(p, fields::length)),
          A(real(p, fields::adl_thickness)),
          R1(r1 + A),
          R2(r2 + A),
          pi(constants::pi)
    {
    }

    Wide operator()(const Wide& d) const { return Wide(1e-21) * volume(d) * density; }

    Wide volume(const Wide& d) const
    {
        if (d >= 2 * A) {
            return 0;
        }
        if (shape == Shape::plate) {
            return pi * (r1 * r1) * (2 * A - d);
        }
        if (shape == Shape::sphere_plate) {
            const Wide s = 2 * A - d;
            return (pi / 3) * s * s * (3 * R1 - s);
        }
        const Wide D = r1 + r2 + d;
        const Wide h1 = D / 2 + R1 * R1 / (2 * D) - R2 * R2 / (2 * D);
        const Wide h2 = D - h1;
        if (shape == Shape::sphere) {
            return (pi / 3) * (2 * pow(R1, 3) - 3 * h1 * (R1 * R1) + pow(h1, 3) + 2 * pow(R2, 3) -
                               3 * h2 * (R2 * R2) + pow(h2, 3));
        }
        return L * (R1 * R1 * acos(h1 / R1) - h1 * sqrt(R1 * R1 - h1 * h1) +
                    R2 * R2 * acos(h2 / R2) - h2 * sqrt(R2 * R2 - h2 * h2));
    }

    Wide density;
    Shape shape;
    Wide r1, r2, L, A, R1, R2, pi;
};

// Separations as fractions of the cut-off 2 adl_thickness: deep in the layers, within 1e-11
// of the cut-off, and beyond it, where the force is 0.
std::vector<double> steric_separations(double adl_thickness)
{
    std::vector<double> d;
    for (const double f : {0.0005, 0.01, 0.3, 0.5, 0.9, 0.999, 1 - 1e-6, 1 - 1e-11, 1.5, 20.0}) {
        d.push_back(2 * adl_thickness * f);
    }
    return d;
}

TEST(ForceAccuracy, steric_caps_lens_and_slabs)
{
    WorstErrors worst;
    const double radii[][2] = {{10, 10}, {5000, 0.5}, {0.5, 5000}, {123.4, 4567}};
    const char* const names[] = {"", "sphere", "cylinder", "plate", "sphere-plate"};
    for (const Repulsion repulsion : {Repulsion::steric, Repulsion::both}) {
        for (const Shape shape :
             {Shape::sphere, Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
            for (const auto& r : radii) {
                for (const double adl_thickness : {0.3, 5.0, 30.0}) {
                    for (const double chi : {0.2, -0.8}) {
                        ParameterSet p;
                        sizes(p, shape, r[0], shape == Shape::plate ? r[0] : r[1],
                              shape == Shape::plate ? 0.001 : 100);
                        set_repulsion(p, repulsion);
                        store(p, fields::adl_thickness, adl_thickness);
                        store(p, fields::interaction, chi);
                        const ExactSteric exact(p);
                        const double cut_off = 2 * adl_thickness;
                        check_force(std::string(names[static_cast<int>(shape)]) + " steric", p,
                                    fill_steric_force, steric_separations(adl_thickness), exact,
                                    [&](double d) { return std::min(d, std::fabs(cut_off - d)); },
                                    worst);
                    }
                }
            }
        }
    }
}

// At the cut-off the layers just touch: no overlap and no force, in every shape (the slabs'
// force jumps there, and the side taken is that of no overlap).
TEST(ForceAccuracy, steric_force_is_zero_where_the_layers_just_touch)
{
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
        ParameterSet p;
        sizes(p, shape, 10, 10, 100);
        set_repulsion(p, Repulsion::steric);
        store(p, fields::adl_thickness, 2.5);
        const DerivedQuantities q = derive_quantities(p);
        const std::vector<double> d{5.0, 5.0 * (1 - 1e-15)};
        std::vector<double> out(d.size());
        fill_steric_force(TermInput{p, q, plate_face_area(10), d, 1.0, nullptr}, out);
        EXPECT_EQ(out[0], 0.0) << static_cast<int>(shape);
        EXPECT_GT(out[1], 0.0) << static_cast<int>(shape);
    }
}

// The acid-base energies, erg: the flat form carried by Derjaguin's approximation.
struct ExactAcidBase {
    explicit ExactAcidBase(const ParameterSet& p)
        : shape(p.shape),
          energy(real(p, fields::acid_base_energy) * Wide(1e-14)),
          lambda(real(p, fields::acid_base_length)),
          r1(real(p, fields::radius1)),
          r2(real(p, fields::radius2)),
          L(real(p, fields::length)),
          pi(constants::pi)
    {
    }

    Wide operator()(const Wide& d) const
    {
        const Wide decay = exp((Wide(acid_base_contact) - d) / lambda);
        const Wide R = r1 * r2 / (r1 + r2);
        switch (shape) {
        case Shape::sphere:
            return 2 * pi * R * lambda * energy * decay;
        case Shape::sphere_plate:
            return 2 * pi * r1 * lambda * energy * decay;
        case Shape::cylinder:
            return L * sqrt(2 * R) * sqrt(pi * lambda) * energy * decay;
        case Shape::plate:
            return pi * (r1 * r1) * energy * decay;
        }
        return 0;
    }

    Shape shape;
    Wide energy, lambda, r1, r2, L, pi;
};

ParameterSet acid_base_case(Shape shape, double radius1, double radius2, double energy,
                            double lambda)
{
    ParameterSet p;
    sizes(p, shape, radius1, shape == Shape::plate ? radius1 : radius2, 100);
    p.acid_base = AcidBase::van_oss;
    store(p, fields::acid_base_energy, energy);
    store(p, fields::acid_base_length, lambda);
    return p;
}

TEST(ForceAccuracy, acid_base_of_every_shape)
{
    WorstErrors worst;
    // Out to 100 nm, where a decay length of 0.2 nm leaves e^-500 of the value at contact.
    const std::vector<double> d{0.001, 0.158, 0.5, 1, 5.5, 10, 42, 100};
    const char* const names[] = {"", "sphere", "cylinder", "plate", "sphere-plate"};
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
        for (const double energy : {-30.0, 4.5}) {
            for (const double lambda : {0.2, 0.6, 13.0}) {
                const ParameterSet p = acid_base_case(shape, 250, 0.5, energy, lambda);
                check_force(std::string(names[static_cast<int>(shape)]) + " acid-base", p,
                            fill_acid_base_force, d, ExactAcidBase(p),
                            [&](double di) { return std::min(di, lambda); }, worst);
            }
        }
    }
}

// Effective radius of Derjaguin's approximation.
double effective_radius(const ParameterSet& p)
{
    const double r1 = as_real(p.radius1), r2 = as_real(p.radius2);
    return shape(p) == Shape::sphere_plate ? r1 : r1 * r2 / (r1 + r2);
}

// F / R_eff of the sphere's (or sphere-plate's) force fill at each separation, against 2 pi
// times the energy fill of two plates per unit face area. The plates are thick (1e12 nm) so
// that their energy is that of two half-spaces to 1e-20 at the separations used.
void check_derjaguin_identity(ParameterSet sphere, Fill force, Fill plate_energy)
{
    const std::vector<double> d{0.001, 0.2, 1, 3.3, 10, 64, 100};
    const DerivedQuantities q = derive_quantities(sphere);
    std::vector<double> f(d.size()), e(d.size());
    force(TermInput{sphere, q, 0.0, d, 1.0, nullptr}, f);
    ParameterSet plates = sphere;
    sizes(plates, Shape::plate, 7.0, 7.0, 1e12);
    const double S = plate_face_area(7.0);
    plate_energy(TermInput{plates, derive_quantities(plates), S, d, 1.0, nullptr}, e);
    const double radius = effective_radius(sphere);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const double per_radius = f[i] / radius;
        const double flat = 2 * constants::pi * (e[i] / S);
        EXPECT_NEAR(per_radius / flat, 1.0, 1e-14)
            << "d = " << d[i] << ": F/R " << per_radius << ", 2 pi E/S " << flat;
    }
}

TEST(ForceAccuracy, derjaguin_forces_are_two_pi_times_the_flat_energy_per_area)
{
    for (const double r1 : {0.5, 10.0, 5000.0}) {
        for (const double r2 : {0.5, 80.0}) {
            check_derjaguin_identity(
                attraction_case(Shape::sphere, VanDerWaals::derjaguin, r1, r2, 100),
                fill_van_der_waals_force, fill_van_der_waals_term);
        }
        check_derjaguin_identity(
            attraction_case(Shape::sphere_plate, VanDerWaals::derjaguin, r1, r1, 100),
            fill_van_der_waals_force, fill_van_der_waals_term);
        for (const Shape shape : {Shape::sphere, Shape::sphere_plate}) {
            check_derjaguin_identity(acid_base_case(shape, r1, 80, -30, 0.6),
                                     fill_acid_base_force, fill_acid_base_term);
        }
    }
}

}  // namespace
}  // namespace veltrane::model
