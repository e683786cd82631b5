// The van der Waals choices beside the close-approach forms: Hamaker's full form for two spheres
// and for a sphere against a half-space, and Gregory's retarded form, each against its textbook
// formula evaluated in 50-digit arithmetic from the same doubles, over wide random ranges and
// at the points where the formulas cancel; the limits that tie them to the close-approach
// forms; and their columns in the energy table.
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "derived_quantities.h"
#include "exact_model.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

// Relative error against 50 digits of every form here; the forms keep about 2e-15.
constexpr double tolerance = 1e-14;

// The textbook forms, left to right as written, R = r1 + r2 + d and every sum in 50 digits.
// Hamaker's bracket falls as (r / d)^6 while its terms fall as (r / d)^2: at the farthest
// points here (d / r up to 1e6, radii a ratio 1e7 apart) it cancels up to 37 digits, so it is
// evaluated in 100 digits and rounded to 50.
using Wide = boost::multiprecision::cpp_bin_float_100;

Exact exact_sphere_hamaker(const Exact& H, const Exact& radius1, const Exact& radius2,
                           const Exact& d)
{
    const Wide r1(radius1), r2(radius2);
    const Wide R = r1 + r2 + Wide(d);
    const Wide outer = R * R - (r1 + r2) * (r1 + r2);
    const Wide inner = R * R - (r1 - r2) * (r1 - r2);
    return Exact(-(Wide(H) / 6) *
                 (2 * r1 * r2 / outer + 2 * r1 * r2 / inner + log(outer / inner)));
}

Exact exact_sphere_plate_hamaker(const Exact& H, const Exact& radius, const Exact& separation)
{
    const Wide r(radius), d(separation);
    return Exact(-(Wide(H) / 6) * (r / d + r / (d + 2 * r) + log(d / (d + 2 * r))));
}

Exact exact_sphere_derjaguin(const Exact& H, const Exact& r1, const Exact& r2, const Exact& d)
{
    return -H * r1 * r2 / (6 * d * (r1 + r2));
}

Exact exact_retarded(const Exact& derjaguin, const Exact& d, const Exact& wavelength)
{
    return derjaguin / (1 + 14 * d / wavelength);
}

double relative_error(double computed, const Exact& exact)
{
    return static_cast<double>(abs((Exact(computed) - exact) / exact));
}

std::string where(double r1, double r2, double d, double wavelength = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, "r1 %.17g, r2 %.17g, d %.17g, wavelength %.17g", r1, r2, d,
                  wavelength);
    return text;
}

double log_uniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

// One evaluation of every form at one point, each against 50 digits.
struct WorstErrors {
    double hamaker = 0, sphere_plate_hamaker = 0, sphere_plate = 0, retarded = 0,
           sphere_plate_retarded = 0;

    void check(double H, double r1, double r2, double d, double wavelength)
    {
        const double strength = hamaker_strength(H);
        const double rate = retardation_rate(wavelength);
        const Exact derjaguin = exact_sphere_derjaguin(H, r1, r2, d);
        const Exact plate_derjaguin = -Exact(H) * r1 / (6 * Exact(d));
        const struct {
            double& worst;
            double computed;
            Exact exact;
        } forms[] = {
            {hamaker, sphere_hamaker_attraction(d, strength, r1, r2),
             exact_sphere_hamaker(H, r1, r2, d)},
            {sphere_plate_hamaker, sphere_plate_hamaker_attraction(d, strength, r1),
             exact_sphere_plate_hamaker(H, r1, d)},
            {sphere_plate, sphere_plate_attraction(d, sphere_plate_attraction_strength(H, r1)),
             plate_derjaguin},
            {retarded, retarded_attraction(d, sphere_attraction_strength(H, r1, r2), rate),
             exact_retarded(derjaguin, d, wavelength)},
            {sphere_plate_retarded,
             retarded_attraction(d, sphere_plate_attraction_strength(H, r1), rate),
             exact_retarded(plate_derjaguin, d, wavelength)},
        };
        for (const auto& form : forms) {
            const double error = relative_error(form.computed, form.exact);
            EXPECT_LE(error, tolerance)
                << where(r1, r2, d, wavelength) << ": computed " << form.computed << ", exact "
                << form.exact.str(17, std::ios_base::scientific);
            form.worst = std::max(form.worst, error);
        }
    }

    void print() const
    {
        std::printf("worst relative errors: hamaker %.1e, sphere-plate hamaker %.1e, sphere-plate "
                    "%.1e, retarded %.1e, sphere-plate retarded %.1e\n",
                    hamaker, sphere_plate_hamaker, sphere_plate, retarded, sphere_plate_retarded);
    }
};

TEST(VanDerWaalsChoices, every_form_keeps_its_digits_over_wide_random_ranges)
{
    std::mt19937_64 random(20261216);
    WorstErrors worst;
    for (int n = 0; n < 20000; ++n) {
        const double r1 = log_uniform(random, 1e-2, 1e5);
        // Equal radii a tenth of the time, where r1 - r2 vanishes.
        const double r2 = n % 10 == 0 ? r1 : log_uniform(random, 1e-2, 1e5);
        worst.check(log_uniform(random, 1e-14, 1e-10), r1, r2, log_uniform(random, 1e-6, 1e4),
                    log_uniform(random, 1, 1e4));
    }
    worst.print();
}

// Where t = -ln p falls near the switch between the series and the closed form, at q = 1/2
// where t switches from log1p(-q) to ln p, near contact and far away, for radii of every ratio.
TEST(VanDerWaalsChoices, every_form_keeps_its_digits_at_the_awkward_points)
{
    WorstErrors worst;
    const double H = 5e-13;
    // p = exp(-t) for two spheres of radii r1 and r2: the d that gives it, by bisection on d.
    const auto separation_for = [](double t, double r1, double r2) {
        double low = 1e-300, high = 1e300;
        for (int i = 0; i < 4000 && low < high; ++i) {
            const double middle = std::sqrt(low) * std::sqrt(high);
            if (middle == low || middle == high) {
                break;
            }
            const double p = middle * (middle + 2 * (r1 + r2)) /
                             ((middle + 2 * r1) * (middle + 2 * r2));
            (p < std::exp(-t) ? low : high) = middle;
        }
        return low;
    };
    for (const double r1 : {1e-2, 1.0, 10.0, 1e5}) {
        for (const double ratio : {1.0, 1e-7, 3.0, 1e7}) {
            const double r2 = r1 * ratio;
            // Around t = 2 (the series' end) and t = ln 2 (q = 1/2), in steps of a few ulp too.
            for (const double t : {2.0, std::log(2.0), 1.0, 0.1, 5.0, 30.0}) {
                double d = separation_for(t, r1, r2);
                for (int step = 0; step < 8; ++step) {
                    worst.check(H, r1, r2, d, 100);
                    d = std::nextafter(d, 1e300);
                }
            }
            // Near contact and far away.
            for (const double d : {1e-6, 1e-3, 1e4, 1e6 * std::max(r1, r2)}) {
                worst.check(H, r1, r2, d, 100);
            }
        }
    }
    worst.print();
}

// The relative difference from the close-approach form shrinks like h / R_e (R_e = r1 r2 /
// (r1 + r2), for a sphere against a half-space its radius), times a logarithm: from the
// expansion of sinh(t) - t near contact,
//   1 - V_hamaker / V_derjaguin
//     = (h / R_e) (ln(2 R_e / h) - 1/2 + R_e / (2 (r1 + r2))) (1 + O(h / R_e)),
// checked here over h / R_e from 1e-1 to 1e-8 to within h / (2 R_e) of that leading term.
TEST(VanDerWaalsChoices, hamaker_tends_to_the_close_approach_form_as_the_separation_vanishes)
{
    const double H = 5e-13;
    const struct {
        double r1, r2;
    } pairs[] = {{10, 10}, {5, 50}, {1e-2, 1e5}, {1e5, 1e5}, {3, 1e12}};
    const auto check = [](double difference, double leading, double ratio, const char* what) {
        EXPECT_NEAR(difference / leading, 1.0, ratio / 2 + 1e-7)
            << what << ", h / R_e = " << ratio << ": " << difference << " against " << leading;
    };
    for (const auto& pair : pairs) {
        const double R_e = pair.r1 * pair.r2 / (pair.r1 + pair.r2);
        const std::string what = where(pair.r1, pair.r2, 0);
        for (double ratio = 1e-1; ratio >= 1e-8; ratio /= 10) {
            const double d = ratio * R_e;
            const double full = sphere_hamaker_attraction(d, hamaker_strength(H), pair.r1, pair.r2);
            const double derjaguin =
                sphere_attraction(d, sphere_attraction_strength(H, pair.r1, pair.r2));
            check(1 - full / derjaguin,
                  ratio * (std::log(2 / ratio) - 0.5 + R_e / (2 * (pair.r1 + pair.r2))), ratio,
                  what.c_str());
        }
    }
    for (const double r : {1e-2, 10.0, 1e5}) {
        for (double ratio = 1e-1; ratio >= 1e-8; ratio /= 10) {
            const double d = ratio * r;
            const double full = sphere_plate_hamaker_attraction(d, hamaker_strength(H), r);
            const double derjaguin =
                sphere_plate_attraction(d, sphere_plate_attraction_strength(H, r));
            check(1 - full / derjaguin, ratio * (std::log(2 / ratio) - 0.5), ratio,
                  "sphere against a half-space");
        }
    }
}

// A sphere against a half-space is the sphere pair with the second radius grown without bound:
// the two differ by about d / r2 of their value.
TEST(VanDerWaalsChoices, sphere_against_a_half_space_is_the_limit_of_a_growing_sphere)
{
    const double strength = hamaker_strength(5e-13);
    for (const double r : {0.01, 10.0, 1e5}) {
        for (const double d : {1e-6, 0.1, 10.0, 1e4}) {
            const double plate = sphere_plate_hamaker_attraction(d, strength, r);
            for (const double r2 : {1e8, 1e12, 1e16}) {
                const double pair = sphere_hamaker_attraction(d, strength, r, r2);
                EXPECT_LE(std::fabs(pair / plate - 1), 4 * (d + r) / r2 + 1e-15)
                    << "r " << r << ", d " << d << ", r2 " << r2;
            }
        }
    }
}

// Gregory's factor is the close-approach form divided by 1 + 14 d / lambda, to the rounding of
// the factor; at a wavelength so long that 14 d / lambda vanishes beside 1 it is that form to
// the bit, and the relative difference is 14 d / lambda / (1 + 14 d / lambda) in between.
TEST(VanDerWaalsChoices, retarded_is_the_close_approach_form_divided_by_gregorys_factor)
{
    const double H = 5e-13;
    for (const double wavelength : {1.0, 100.0, 1e4}) {
        const double rate = retardation_rate(wavelength);
        for (const double d : {1e-6, 0.1, 1.0, 10.0, 100.0, 1e4}) {
            for (const double strength :
                 {sphere_attraction_strength(H, 10, 10), sphere_attraction_strength(H, 5, 50),
                  sphere_plate_attraction_strength(H, 10)}) {
                const double retarded = retarded_attraction(d, strength, rate);
                const double derjaguin = sphere_attraction(d, strength);
                const double factor = 1 + 14 * d / wavelength;
                EXPECT_NEAR(retarded / (derjaguin / factor), 1.0, 4e-16 * 4)
                    << wavelength << " " << d;
                EXPECT_NEAR(1 - retarded / derjaguin, (factor - 1) / factor, 4e-15)
                    << wavelength << " " << d;
            }
        }
    }
    const double strength = sphere_attraction_strength(H, 10, 10);
    for (const double d : {1e-6, 0.1, 20.0, 1e4}) {
        EXPECT_EQ(retarded_attraction(d, strength, retardation_rate(1e300)),
                  sphere_attraction(d, strength));
    }
}

ParameterSet spheres_with(VanDerWaals form, double radius1, double radius2)
{
    ParameterSet p;
    p.vdw = form;
    store(p, fields::radius1, radius1);
    store(p, fields::radius2, radius2);
    return p;
}

// The table's column for each choice, every row against 50 digits, in erg and in kT; the grid
// reaches from near contact to far beyond the radii.
TEST(VanDerWaalsChoices, table_columns_of_each_choice_match_the_exact_values)
{
    const struct {
        const char* name;
        VanDerWaals form;
        double radius1, radius2, wavelength, min_d, max_d, step;
    } cases[] = {
        {"hamaker, default spheres", VanDerWaals::hamaker, 10, 10, 100, 0.1, 20, 0.1},
        {"hamaker, 0.5 and 5000, far", VanDerWaals::hamaker, 0.5, 5000, 100, 1, 10000, 7},
        {"hamaker, 5000 and 5000, near contact", VanDerWaals::hamaker, 5000, 5000, 100, 1e-6,
         1e-3, 1e-5},
        {"retarded, default spheres", VanDerWaals::retarded, 10, 10, 100, 0.1, 20, 0.1},
        {"retarded, wavelength 3.7", VanDerWaals::retarded, 5, 50, 3.7, 0.001, 100, 0.37},
    };
    for (const auto& c : cases) {
        for (const Unit unit : {Unit::erg, Unit::kT}) {
            ParameterSet p = spheres_with(c.form, c.radius1, c.radius2);
            set_unit(p, unit);
            store(p, fields::wavelength, c.wavelength);
            store(p, fields::min_d, c.min_d);
            store(p, fields::max_d, c.max_d);
            store(p, fields::step, c.step);
            const EnergyTable data = compute_energy_table(p);
            const Exact H = derive_quantities(p).H;
            const Exact divisor = unit == Unit::kT ? ExactModel(p).kT() : Exact(1);
            ASSERT_GT(data.rows(), 100u);
            for (std::size_t i = 0; i < data.rows(); ++i) {
                const double d = data.at(i, separation);
                const Exact exact =
                    (c.form == VanDerWaals::hamaker
                         ? exact_sphere_hamaker(H, c.radius1, c.radius2, d)
                         : exact_retarded(exact_sphere_derjaguin(H, c.radius1, c.radius2, d), d,
                                          c.wavelength)) /
                    divisor;
                ASSERT_LE(relative_error(data.at(i, van_der_waals), exact), tolerance)
                    << c.name << ", row " << i << ", " << where(c.radius1, c.radius2, d);
                ASSERT_EQ(data.at(i, total), data.at(i, van_der_waals) + data.at(i, first_repulsion));
            }
        }
    }
}

// Plates: their form is already Hamaker's for two slabs, so vdw=hamaker gives the same column
// to the bit; the repulsion never depends on the attraction's form; and the wavelength moves
// only the retarded column.
TEST(VanDerWaalsChoices, plates_take_hamaker_as_their_own_form_and_the_wavelength_only_retards)
{
    ParameterSet plates;
    set_shape(plates, Shape::plate);
    ParameterSet plates_hamaker = plates;
    plates_hamaker.vdw = VanDerWaals::hamaker;
    const EnergyTable a = compute_energy_table(plates);
    const EnergyTable b = compute_energy_table(plates_hamaker);
    for (std::size_t i = 0; i < a.rows(); ++i) {
        for (int column = 0; column < a.columns(); ++column) {
            ASSERT_EQ(a.at(i, column), b.at(i, column)) << i << " " << column;
        }
    }

    const ParameterSet derjaguin = spheres_with(VanDerWaals::derjaguin, 10, 10);
    ParameterSet derjaguin_other_wavelength = derjaguin;
    store(derjaguin_other_wavelength, fields::wavelength, 3.0);
    const EnergyTable start = compute_energy_table(derjaguin);
    const EnergyTable other = compute_energy_table(derjaguin_other_wavelength);
    ParameterSet short_wavelength = spheres_with(VanDerWaals::retarded, 10, 10);
    store(short_wavelength, fields::wavelength, 3.0);
    const EnergyTable retarded = compute_energy_table(spheres_with(VanDerWaals::retarded, 10, 10));
    const EnergyTable more_retarded = compute_energy_table(short_wavelength);
    const EnergyTable hamaker = compute_energy_table(spheres_with(VanDerWaals::hamaker, 10, 10));
    for (std::size_t i = 0; i < start.rows(); ++i) {
        ASSERT_EQ(start.at(i, van_der_waals), other.at(i, van_der_waals));
        for (const EnergyTable* t : {&retarded, &more_retarded, &hamaker}) {
            ASSERT_EQ(t->at(i, first_repulsion), start.at(i, first_repulsion));
            // Both choices attract less than the close-approach form, at every separation.
            ASSERT_GT(t->at(i, van_der_waals), start.at(i, van_der_waals));
            ASSERT_LT(t->at(i, van_der_waals), 0.0);
        }
        ASSERT_GT(more_retarded.at(i, van_der_waals), retarded.at(i, van_der_waals));
    }
}

}  // namespace
}  // namespace veltrane::model
