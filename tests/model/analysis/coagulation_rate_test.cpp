// The rates of coagulation of two spheres and the half-life of equal ones: Smoluchowski's
// kernel and half-life against the published numbers, and the characteristics that carry them
// for each shape, pair and W.

#include "characteristics.h"

#include <cmath>

#include <gtest/gtest.h>

#include "coagulation.h"
#include "derived_quantities.h"

namespace veltrane::model {
namespace {

// kT in erg at 25 degrees Celsius, with the Boltzmann constant `k` in J/K.
double kT_at_25(double k) { return k * 298.15 * 1e7; }

// Smoluchowski's numbers: 8 kT / 3 eta for equal spheres in water (0.89 mPa s) at 25 degrees,
// 1.23e-17 m^3/s, and the half-life of 1e10 particles per mL coagulating fast (W = 1),
// 2 / (beta n0) = 16.2 s. Each constant set enters through its Boltzmann constant; the kernels
// here are worked by hand from k T to the last digits a double holds.
TEST(CoagulationRate, fast_kernel_and_half_life_of_equal_spheres_in_water_at_25_degrees)
{
    const struct {
        const char* set;
        double k;       // J/K
        double kernel;  // 8 k T / (3 eta), m^3/s
    } cases[] = {
        {"classic", 1.381e-23, 1.2336933333333334e-17},
        {"codata2018", 1.380649e-23, 1.2333797733333336e-17},
    };
    for (const auto& c : cases) {
        const double kernel = fast_collision_kernel(kT_at_25(c.k), 0.89, 50, 50);
        EXPECT_NEAR(kernel, c.kernel, 1e-14 * c.kernel) << c.set;
        const double half_life = coagulation_half_life(1.0, kernel, 1e10);
        EXPECT_NEAR(half_life, 16.2, 0.05) << c.set;  // the printed 16.2 s, three figures
        EXPECT_NEAR(half_life, 2 / (c.kernel * 1e16), 1e-14 * half_life) << c.set;
    }
}

// Unequal spheres collide faster by (R1 + R2)^2 / (4 R1 R2), whatever their size; the kernel
// goes as kT and as 1 / eta.
TEST(CoagulationRate, the_kernel_grows_with_the_ratio_of_the_radii_and_kT_over_eta)
{
    const double kT = kT_at_25(1.381e-23);
    const double equal = fast_collision_kernel(kT, 0.89, 10, 10);
    EXPECT_NEAR(fast_collision_kernel(kT, 0.89, 10, 40) / equal, 1.5625, 1e-15);
    EXPECT_NEAR(fast_collision_kernel(kT, 0.89, 40, 10) / equal, 1.5625, 1e-15);
    EXPECT_NEAR(fast_collision_kernel(kT, 0.89, 1000, 1000) / equal, 1.0, 1e-15);
    EXPECT_NEAR(fast_collision_kernel(2 * kT, 0.89, 10, 10) / equal, 2.0, 1e-15);
    EXPECT_NEAR(fast_collision_kernel(kT, 1.78, 10, 10) / equal, 0.5, 1e-15);
}

// Two spheres of the default case, in either constant set: the fast kernel from the pass's kT,
// the slow one and the half-life from its W, and no half-life until the concentration is given.
TEST(CoagulationRate, characteristics_of_equal_spheres_follow_W_and_the_constants)
{
    for (const ConstantSet set : {ConstantSet::classic, ConstantSet::codata2018}) {
        ParameterSet p;
        p.constant_set = set;
        const Characteristics without = characterise(p);
        const double kT = derive_quantities(p).kT;
        ASSERT_TRUE(without.fast_rate && without.rate && without.stability_ratio);
        EXPECT_NEAR(*without.fast_rate, 8 * (kT * 1e-7) / (3 * 0.89e-3), 1e-14 * *without.fast_rate);
        EXPECT_EQ(*without.rate, *without.fast_rate / *without.stability_ratio);
        EXPECT_FALSE(without.half_life);

        store(p, fields::particle_conc, 1e10);
        store(p, fields::viscosity, 1.78);
        const Characteristics c = characterise(p);
        ASSERT_TRUE(c.half_life && c.fast_rate && c.rate);
        EXPECT_NEAR(*c.fast_rate, *without.fast_rate / 2, 1e-15 * *c.fast_rate);
        EXPECT_EQ(c.stability_ratio, without.stability_ratio);  // the energies take no viscosity
        EXPECT_NEAR(*c.half_life, 2 * *c.stability_ratio / (*c.fast_rate * 1e16),
                    1e-14 * *c.half_life);
        EXPECT_NEAR(*c.half_life * *c.rate, 2 / 1e16, 1e-14 * 2e-16);  // t½ = 2 / (k n0)
    }
}

// With Honig's drag the slow rate is the fast one over Honig's W, which the drag makes larger:
// the pair coagulates more slowly than Fuchs' W says, and its half-life is longer.
TEST(CoagulationRate, honigs_drag_enters_through_its_W)
{
    ParameterSet p;
    store(p, fields::radius1, 100.0);
    store(p, fields::radius2, 100.0);
    store(p, fields::particle_conc, 1e10);
    const Characteristics fuchs = characterise(p);
    p.hydrodynamics = HydrodynamicDrag::honig;
    const Characteristics honig = characterise(p);
    ASSERT_TRUE(fuchs.rate && honig.rate && honig.stability_ratio && honig.half_life);
    EXPECT_EQ(honig.fast_rate, fuchs.fast_rate);
    EXPECT_EQ(*honig.rate, *honig.fast_rate / *honig.stability_ratio);
    EXPECT_LT(*honig.rate, *fuchs.rate);
    EXPECT_GT(*honig.half_life, *fuchs.half_life);
}

// No rate for a pair other than two spheres, and no half-life for unequal spheres, whose
// number does not fall by the one kernel; the concentration given changes neither.
TEST(CoagulationRate, other_pairs_have_no_rates_and_unequal_spheres_no_half_life)
{
    for (const Shape shape : {Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
        ParameterSet p;
        set_shape(p, shape);
        store(p, fields::particle_conc, 1e10);
        keep_plate_rule(p);
        const Characteristics c = characterise(p);
        EXPECT_FALSE(c.fast_rate || c.rate || c.half_life) << static_cast<int>(shape);
    }
    ParameterSet unequal;
    store(unequal, fields::radius2, 40.0);
    store(unequal, fields::particle_conc, 1e10);
    const Characteristics c = characterise(unequal);
    ASSERT_TRUE(c.fast_rate && c.rate);
    EXPECT_NEAR(*c.fast_rate, fast_collision_kernel(c.kT, 0.89, 10, 10) * 1.5625,
                1e-14 * *c.fast_rate);
    EXPECT_FALSE(c.half_life);
}

// W beyond the range of doubles has only its logarithm: the slow rate and the half-life are
// then left out as W is, and the fast rate stays.
TEST(CoagulationRate, a_W_beyond_doubles_leaves_out_the_rate_and_the_half_life)
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    store(p, fields::radius1, 1000.0);
    store(p, fields::radius2, 1000.0);
    store(p, fields::zeta, Whole{150});
    store(p, fields::ion_conc, 0.001);
    store(p, fields::particle_conc, 1e10);
    const Characteristics c = characterise(p);
    ASSERT_FALSE(c.stability_ratio);
    ASSERT_TRUE(c.log10_stability_ratio);
    EXPECT_TRUE(c.fast_rate);
    EXPECT_FALSE(c.rate);
    EXPECT_FALSE(c.half_life);
}

}  // namespace
}  // namespace veltrane::model
