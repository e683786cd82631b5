// The characteristics of a pass against answers known independently: the zero of the
// analytic derivative of the curve, a dense grid, direct numerical integration of the
// stability ratio and its closed form for uncharged spheres.

#include "characteristics.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "compute_energy_table.h"

namespace veltrane::model {
namespace {

using Real = long double;

// The default electrostatic case worked in long double straight from the formulas: the
// Debye parameter and the prefactors of the two sphere and cylinder terms, radii 10 and 10 nm,
// length 100 nm, Hamaker 5e-13 erg, 25 degrees, 0.01 M, valences 1, dielectric 80, 50 mV.
struct DefaultTerms {
    Real kT = 1.381e-23L * (25 + 273.15L) * 1e7L;
    Real gamma = std::tanh(1.6e-19L * (50 / 1000.0L) / (2 * kT / 1e7L) / 2);
    Real kappa =
        std::sqrt(0.01L * 6.02e23L * 1000 * 1.6e-19L * 1.6e-19L * 2 / (80 * 8.854e-12L * kT / 1e7L)) *
        1e-9L;
    Real prefactor = 64 * gamma * gamma * (0.01L / 1000) * 6.02e23L * kT;
    Real H = 5e-13L;
    Real r = 10;  // both radii
    Real L = 100;

    // Slope of the total, erg/nm: the attraction rises, the repulsion falls.
    Real sphere_slope(Real d) const
    {
        const Real attraction = H * r * r / (6 * (r + r));  // times 1 / d
        const Real repulsion = prefactor / std::pow(kappa * 1e7L, 2) * 2 *
                               std::numbers::pi_v<Real> * r * r / (1e7L * (r + r));
        return attraction / (d * d) - kappa * repulsion * std::exp(-kappa * d);
    }
    Real cylinder_slope(Real d) const
    {
        const Real attraction = L * H / 24 * std::sqrt(2 * r * r / (r + r));  // times d^-1.5
        const Real repulsion = L * 1e-7L * prefactor / std::pow(kappa * 1e7L, 1.5L) *
                               std::sqrt(2 * std::numbers::pi_v<Real> * r * r / (1e7L * (r + r)));
        return 1.5L * attraction / std::pow(d, 2.5L) - kappa * repulsion * std::exp(-kappa * d);
    }
};

// Where a slope changes sign between a and b, by bisection to the last bit of a long double.
Real zero_of(const std::function<Real(Real)>& slope, Real a, Real b)
{
    const bool rising_at_a = slope(a) > 0;
    for (int i = 0; i < 200; ++i) {
        const Real middle = (a + b) / 2;
        ((slope(middle) > 0) == rising_at_a ? a : b) = middle;
    }
    return (a + b) / 2;
}

ParameterSet spheres_to(double max_d)
{
    ParameterSet p;
    store(p, fields::max_d, max_d);
    return p;
}

TEST(Characteristics, default_barrier_lies_between_grid_points_at_the_zero_of_the_slope)
{
    const ParameterSet p = spheres_to(20);
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.barrier);
    const DefaultTerms terms;
    const Real exact = zero_of([&](Real d) { return terms.sphere_slope(d); }, 1, 4);
    EXPECT_NEAR(c.barrier->separation, static_cast<double>(exact), 1e-9);
    // Not a grid point: the grid is 0.1 apart.
    EXPECT_GT(std::fabs(c.barrier->separation * 10 - std::round(c.barrier->separation * 10)),
              1e-3);

    // No separation of a dense grid around it reaches higher.
    ParameterSet dense = p;
    store(dense, fields::min_d, c.barrier->separation - 0.05);
    store(dense, fields::max_d, c.barrier->separation + 0.05);
    store(dense, fields::step, 1e-6);
    const EnergyTable data = compute_energy_table(dense);
    for (const double energy : data.column(total)) {
        ASSERT_LE(energy, c.barrier->energy);
    }
    EXPECT_EQ(c.unit, Unit::erg);
    EXPECT_FALSE(c.attracts_throughout);
    EXPECT_NEAR(*c.debye_length, 3.0761, 5e-5);
    EXPECT_FALSE(c.overlap_onset);
}

// The default total falls beyond its barrier to a shallow minimum near 16.3 nm and then rises
// towards zero: a range to 20 nm holds that minimum, one to 15 nm does not.
TEST(Characteristics, secondary_minimum_where_the_range_holds_it_and_the_same_in_kT)
{
    ParameterSet p = spheres_to(20);
    const Characteristics erg = characterise(p);
    ASSERT_TRUE(erg.barrier);
    ASSERT_TRUE(erg.secondary_minimum);
    const DefaultTerms terms;
    const Real exact = zero_of([&](Real d) { return terms.sphere_slope(d); }, 10, 20);
    EXPECT_NEAR(erg.secondary_minimum->separation, static_cast<double>(exact), 1e-9);
    EXPECT_LT(erg.secondary_minimum->energy, 0.0);
    EXPECT_FALSE(characterise(spheres_to(15)).secondary_minimum);

    set_unit(p, Unit::kT);
    const Characteristics kT = characterise(p);
    ASSERT_TRUE(kT.barrier);
    EXPECT_NEAR(kT.barrier->separation, erg.barrier->separation, 1e-9);
    EXPECT_NEAR(kT.barrier->energy, erg.barrier->energy / erg.kT, 1e-12 * kT.barrier->energy);
    EXPECT_EQ(kT.kT, erg.kT);
}

TEST(Characteristics, cylinder_barrier_at_the_zero_of_its_slope)
{
    ParameterSet p;
    set_shape(p, Shape::cylinder);
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.barrier);
    const DefaultTerms terms;
    const Real exact = zero_of([&](Real d) { return terms.cylinder_slope(d); }, 0.5, 10);
    EXPECT_NEAR(c.barrier->separation, static_cast<double>(exact), 1e-9);
    EXPECT_FALSE(c.stability_ratio);  // spheres only
    EXPECT_FALSE(c.log10_stability_ratio);
}

// Without a surface potential the total is the attraction alone: it rises at every separation.
TEST(Characteristics, uncharged_spheres_have_no_barrier_and_their_own_stability_ratio)
{
    ParameterSet p;
    store(p, fields::zeta, Whole{0});
    const Characteristics c = characterise(p);
    EXPECT_FALSE(c.barrier);
    EXPECT_FALSE(c.secondary_minimum);
    EXPECT_TRUE(c.attracts_throughout);
    // Beyond the range too: no end at which it still turns.
    EXPECT_FALSE(c.still_rises_at);
    EXPECT_FALSE(c.still_falls_at);

    // W = 1 - b e^b E1(b), with the attraction -b R kT / separation and R = r1 + r2.
    const double kT = c.kT;
    const double R = 20;
    const double b = 5e-13 * 10 * 10 / (6 * 20) / kT / R;
    const double expected = 1 - b * std::exp(b) * boost::math::expint(1, b);
    ASSERT_TRUE(c.stability_ratio);
    EXPECT_NEAR(*c.stability_ratio, expected, 1e-9 * expected);
    EXPECT_NEAR(*c.log10_stability_ratio, std::log10(expected), 1e-9);
}

// A steric plate pair: the slab repulsion falls linearly to its cut-off at 5 nm, after which
// only the attraction is left and the total rises again: the minimum sits on the kink.
TEST(Characteristics, steric_plates_have_their_secondary_minimum_on_the_kink)
{
    ParameterSet p;
    set_shape(p, Shape::plate);
    set_repulsion(p, Repulsion::steric);
    store(p, fields::step, 0.3);  // 5.0 is no grid point: 0.1, 0.4, ... 4.9, 5.2
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.barrier);
    EXPECT_LT(c.barrier->separation, 5.0);
    ASSERT_TRUE(c.secondary_minimum);
    EXPECT_EQ(c.secondary_minimum->separation, 5.0);
    EXPECT_NEAR(c.secondary_minimum->energy, -1.6601e-13, 1e-17);
    EXPECT_EQ(*c.overlap_onset, 5.0);
    EXPECT_FALSE(c.debye_length);
}

// The cylinders' layer overlap grows as the 3/2 power of its depth, so its repulsion starts
// with zero slope at the cut-off: the minimum lies just inside it, 5 thousandths of a nm
// away, between the last grid point and the kink.
TEST(Characteristics, steric_cylinders_have_their_secondary_minimum_just_inside_the_cut_off)
{
    ParameterSet p;
    set_shape(p, Shape::cylinder);
    set_repulsion(p, Repulsion::steric);
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.secondary_minimum);
    EXPECT_GT(c.secondary_minimum->separation, 4.99);
    EXPECT_LT(c.secondary_minimum->separation, 5.0);

    ParameterSet dense = p;
    store(dense, fields::min_d, 4.99);
    store(dense, fields::max_d, 5.0);
    store(dense, fields::step, 1e-8);
    const EnergyTable data = compute_energy_table(dense);
    std::size_t lowest = 0;
    const double depth = c.secondary_minimum->energy;
    for (std::size_t i = 0; i < data.rows(); ++i) {
        ASSERT_GE(data.at(i, total), depth - 1e-12 * std::fabs(depth));
        lowest = data.at(i, total) < data.at(lowest, total) ? i : lowest;
    }
    EXPECT_NEAR(data.at(lowest, separation), c.secondary_minimum->separation, 1e-6);
}

// W straight from its definition: with x = d / (d + R) the integral over the half-line is
// W = integral from 0 to 1 of exp(V(d) / kT) dx, summed here by Simpson's rule on a fine grid.
double direct_stability_ratio(const ParameterSet& p)
{
    EnergyFunction energies(p);
    const double R = as_real(p.radius1) + as_real(p.radius2);
    const double per_kT = unit(p) == Unit::kT ? 1.0 : 1.0 / energies.kT();
    const auto integrand = [&](double x) {
        if (x <= 0 || x >= 1) {
            return 0.0;  // contact, where the attraction is infinite, and infinity, where V is 0
        }
        return std::exp(energies(R * x / (1 - x)).total * per_kT);
    };
    constexpr int intervals = 1'000'000;
    const double h = 1.0 / intervals;
    double sum = integrand(0) + 1.0;  // the integrand tends to exp(0) = 1 at x = 1
    for (int i = 1; i < intervals; ++i) {
        sum += (i % 2 == 1 ? 4 : 2) * integrand(i * h);
    }
    return sum * h / 3;
}

TEST(Characteristics, stability_ratio_agrees_with_direct_integration)
{
    ParameterSet electrostatic;
    ParameterSet steric;
    set_repulsion(steric, Repulsion::steric);
    store(steric, fields::radius1, 5.0);
    store(steric, fields::radius2, 50.0);
    for (const ParameterSet* p : {&electrostatic, &steric}) {
        const Characteristics c = characterise(*p);
        ASSERT_TRUE(c.stability_ratio);
        const double direct = direct_stability_ratio(*p);
        EXPECT_NEAR(*c.stability_ratio, direct, 1e-6 * direct) << veltrane::model::caption(p->repulsion);
    }
}

// Large spheres with a high potential in dilute electrolyte: a barrier of thousands of kT,
// far beyond the range of doubles for W itself. By Laplace's method, W is then
// R exp(u) (2 pi / |u''|)^0.5 / (d + R)^2 at the peak to within a fraction 1 / u of itself.
TEST(Characteristics, a_barrier_of_thousands_of_kT_gives_the_logarithm_of_W)
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    store(p, fields::radius1, 1000.0);
    store(p, fields::radius2, 1000.0);
    store(p, fields::zeta, Whole{150});
    store(p, fields::ion_conc, 0.001);
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.barrier);
    ASSERT_GT(c.barrier->energy, 1000.0);
    EXPECT_FALSE(c.stability_ratio);
    ASSERT_TRUE(c.log10_stability_ratio);

    EnergyFunction energies(p);
    const double d = c.barrier->separation;
    const double h = 1e-3;
    const double curvature =
        (energies(d + h).total - 2 * energies(d).total + energies(d - h).total) / (h * h);
    const double R = 2000;
    const double laplace = c.barrier->energy +
                           std::log(R * std::sqrt(2 * std::numbers::pi / -curvature) /
                                    ((d + R) * (d + R)));
    EXPECT_NEAR(*c.log10_stability_ratio * std::numbers::ln10, laplace,
                2.0 / c.barrier->energy * laplace);
}

}  // namespace
}  // namespace veltrane::model

namespace veltrane::model {
namespace {

// Extreme sets the model still computes: whatever is present is a finite number.
TEST(Characteristics, every_number_given_is_finite_for_extreme_sets)
{
    const struct {
        const char* name;
        void (*setup)(ParameterSet&);
    } cases[] = {
        {"-273 degrees", [](ParameterSet& p) { store(p, fields::temperature_c, -273.0); }},
        {"a huge potential", [](ParameterSet& p) { store(p, fields::zeta, Whole{36600}); }},
        {"a huge Hamaker constant", [](ParameterSet& p) { store(p, fields::Hamaker, 1e200); }},
        {"a tiny first separation", [](ParameterSet& p) { store(p, fields::min_d, 1e-200); }},
        {"huge spheres", [](ParameterSet& p) {
             store(p, fields::radius1, 1e100);
             store(p, fields::radius2, 1e100);
         }},
        {"steric at -273 degrees", [](ParameterSet& p) {
             set_repulsion(p, Repulsion::steric);
             store(p, fields::temperature_c, -273.0);
         }},
    };
    for (const auto& c : cases) {
        for (const Unit u : {Unit::erg, Unit::kT}) {
            ParameterSet p;
            set_unit(p, u);
            c.setup(p);
            SCOPED_TRACE(c.name);
            // Each set is one the model still computes, so that its characteristics are asked.
            ASSERT_TRUE(check_computable(p).empty());
            const Characteristics ch = characterise(p);
            for (const std::optional<Extremum>& e : {ch.barrier, ch.secondary_minimum}) {
                if (e) {
                    EXPECT_TRUE(std::isfinite(e->energy) && std::isfinite(e->separation));
                }
            }
            for (const std::optional<double>& v :
                 {ch.debye_length, ch.overlap_onset, ch.stability_ratio,
                  ch.log10_stability_ratio}) {
                if (v) {
                    EXPECT_TRUE(std::isfinite(*v));
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model

namespace veltrane::model {
namespace {

struct Grid {
    double min_d;
    double max_d;
    double step;
};

ParameterSet on_grid(ParameterSet p, const Grid& grid)
{
    store(p, fields::min_d, grid.min_d);
    store(p, fields::max_d, grid.max_d);
    store(p, fields::step, grid.step);
    return p;
}

void expect_same_extremum(const std::optional<Extremum>& found, const std::optional<Extremum>& dense,
                          const char* what)
{
    ASSERT_TRUE(found) << what;
    ASSERT_TRUE(dense) << what;
    EXPECT_NEAR(found->separation, dense->separation, 1e-9) << what;
    EXPECT_NEAR(found->energy / dense->energy, 1.0, 1e-9) << what;
}

// A barrier of 12.7 kT at 0.141 nm, inside the first interval of the starting grid.
ParameterSet barrier_near_contact()
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    store(p, fields::Hamaker, 0.1);
    store(p, fields::zeta, Whole{40});
    store(p, fields::ion_conc, 0.0488);
    return p;
}

// Plates of radius 500 nm and thickness 20 nm at 1e-5 M: the total reaches +4484 kT at
// 19.963 nm, inside the last interval of the starting grid.
ParameterSet barrier_near_the_far_end()
{
    ParameterSet p;
    set_shape(p, Shape::plate);
    set_unit(p, Unit::kT);
    store(p, fields::radius1, 500.0);
    store(p, fields::length, 20.0);
    store(p, fields::ion_conc, 0.00001);
    store(p, fields::zeta, Whole{50});
    return p;
}

TEST(Characteristics, extrema_in_the_first_or_last_interval_are_found_whatever_the_step)
{
    const Characteristics dense = characterise(on_grid(barrier_near_contact(), {0.1, 20, 0.001}));
    ASSERT_TRUE(dense.barrier);
    EXPECT_NEAR(dense.barrier->separation, 0.141, 1e-3);
    for (const Grid grid : {Grid{0.1, 20, 0.1}, Grid{0.1, 20, 0.05}, Grid{0.12, 20, 0.1},
                            Grid{0.1, 20, 0.3}, Grid{0.1, 20, 1}, Grid{0.1, 20, 5},
                            Grid{0.1, 20, 19.9}}) {
        SCOPED_TRACE(grid.step);
        SCOPED_TRACE(grid.min_d);
        const Characteristics c = characterise(on_grid(barrier_near_contact(), grid));
        expect_same_extremum(c.barrier, dense.barrier, "barrier");
        expect_same_extremum(c.secondary_minimum, dense.secondary_minimum, "secondary minimum");
    }

    const Characteristics far = characterise(on_grid(barrier_near_the_far_end(), {0.1, 30, 0.1}));
    ASSERT_TRUE(far.barrier);
    EXPECT_NEAR(far.barrier->energy, 4484, 1);
    for (const Grid grid : {Grid{0.1, 20, 0.1}, Grid{0.1, 19.97, 0.1}, Grid{0.1, 20, 0.7}}) {
        SCOPED_TRACE(grid.max_d);
        SCOPED_TRACE(grid.step);
        const Characteristics c = characterise(on_grid(barrier_near_the_far_end(), grid));
        expect_same_extremum(c.barrier, far.barrier, "barrier");
    }

    // The starting pair's secondary minimum at 16.26 nm, in the last interval of a range that
    // ends at 16.27 nm, where the rows only fall.
    const Characteristics whole = characterise(ParameterSet{});
    const Characteristics cut = characterise(on_grid(ParameterSet{}, {0.1, 16.27, 0.1}));
    expect_same_extremum(cut.secondary_minimum, whole.secondary_minimum, "secondary minimum");
}

// A maximum and the minimum beside it that differ by no more than the rounding of three figures
// are a wiggle of the curve: at zeta -37 mV in 0.05 M the total turns at -1.8360 and -1.8363 kT,
// 0.0003 kT apart. A little less salt makes them a barrier and a secondary minimum again.
TEST(Characteristics, a_wiggle_within_the_rounding_is_no_barrier_and_no_minimum)
{
    const struct {
        double ion_conc;
        bool extrema;
    } cases[] = {{0.05, false}, {0.03, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ion_conc);
        ParameterSet p;
        set_unit(p, Unit::kT);
        store(p, fields::zeta, Whole{-37});
        store(p, fields::ion_conc, c.ion_conc);
        const Characteristics found = characterise(p);
        EXPECT_EQ(found.barrier.has_value(), c.extrema);
        EXPECT_EQ(found.secondary_minimum.has_value(), c.extrema);
        EXPECT_FALSE(found.attracts_throughout);
        if (c.extrema) {
            EXPECT_GT(found.barrier->energy - found.secondary_minimum->energy, 0.5);
        }
    }
}

TEST(Characteristics, no_verdict_on_every_separation_while_the_total_still_turns_beyond_the_range)
{
    // The barrier at 19.96 nm lies beyond a range that ends at 19 nm.
    const Characteristics short_of_it =
        characterise(on_grid(barrier_near_the_far_end(), {0.1, 19, 0.1}));
    EXPECT_FALSE(short_of_it.barrier);
    EXPECT_FALSE(short_of_it.attracts_throughout);
    EXPECT_EQ(short_of_it.still_rises_at, 19.0);
    EXPECT_FALSE(short_of_it.still_falls_at);

    // The barrier at 0.141 nm lies below a range that starts at 0.2 nm.
    const Characteristics above_it = characterise(on_grid(barrier_near_contact(), {0.2, 20, 0.1}));
    EXPECT_FALSE(above_it.barrier);
    EXPECT_EQ(above_it.still_falls_at, 0.2);
    EXPECT_FALSE(above_it.still_rises_at);
}

}  // namespace
}  // namespace veltrane::model
