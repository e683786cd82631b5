// The force units: which shapes have each, the conversion each folds into the divisor, the
// header and the axis title they give, and the characteristics of a table of forces.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "csv_format.h"
#include "derived_quantities.h"
#include "domain_check.h"
#include "energy_terms.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(Shape shape, Unit unit)
{
    ParameterSet p;
    p.shape = shape;
    p.unit = unit;
    if (shape == Shape::plate) {
        apply_plate_rule(p);
    }
    return p;
}

// Each shape with each force unit: refused with the units the shape has, or taken.
TEST(ForceUnits, each_shape_takes_the_units_that_have_a_meaning_for_it)
{
    struct Row {
        Shape shape;
        Unit unit;
        std::string refusal;  // empty where the unit is taken
    };
    const std::vector<Row> rows{
        {Shape::sphere, Unit::nN, ""},
        {Shape::sphere, Unit::mN_per_m, ""},
        {Shape::sphere, Unit::kPa,
         "unit=kPa has no meaning for two spheres, which take unit=erg, kT, nN or mN/m"},
        {Shape::sphere_plate, Unit::mN_per_m, ""},
        {Shape::sphere_plate, Unit::kPa,
         "unit=kPa has no meaning for a sphere and a plate, which take unit=erg, kT, nN or mN/m"},
        {Shape::cylinder, Unit::nN, ""},
        {Shape::cylinder, Unit::mN_per_m,
         "unit=mN/m has no meaning for two cylinders, which take unit=erg, kT or nN"},
        {Shape::cylinder, Unit::kPa,
         "unit=kPa has no meaning for two cylinders, which take unit=erg, kT or nN"},
        {Shape::plate, Unit::nN, ""},
        {Shape::plate, Unit::kPa, ""},
        {Shape::plate, Unit::mN_per_m,
         "unit=mN/m has no meaning for two plates, which take unit=erg, kT, nN or kPa"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(caption(row.shape)) + " in " + std::string(caption(row.unit)));
        const std::vector<std::string> problems = reasons(check_domain(case_of(row.shape, row.unit)));
        if (row.refusal.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.front(), row.refusal);
        }
    }
}

// 1 nN, 1 mN/m times R_eff and 1 kPa times the face area, each in erg/nm and rounded once.
TEST(ForceUnits, the_divisor_is_the_unit_in_erg_per_nm)
{
    ParameterSet p = case_of(Shape::sphere, Unit::nN);
    p.radius1 = Whole{30};
    p.radius2 = Whole{60};
    const DerivedQuantities q = derive_quantities(p);
    EXPECT_EQ(table_divisor(p, q, 0.0), 1e-11);
    p.unit = Unit::mN_per_m;
    EXPECT_EQ(table_divisor(p, q, 0.0), 20.0 / 1e14);  // R_eff = 30 * 60 / 90 = 20 nm
    p.shape = Shape::sphere_plate;
    EXPECT_EQ(table_divisor(p, q, 0.0), 30.0 / 1e14);  // the sphere's radius
    ParameterSet plates = case_of(Shape::plate, Unit::kPa);
    const double S = plate_face_area(as_real(plates.radius1));
    EXPECT_EQ(table_divisor(plates, q, S), S / 1e17);
    plates.unit = Unit::kT;
    EXPECT_EQ(table_divisor(plates, q, S), q.kT);
    plates.unit = Unit::erg;
    EXPECT_EQ(table_divisor(plates, q, S), 1.0);
}

TEST(ForceUnits, the_header_and_the_axis_name_the_unit)
{
    ParameterSet p = case_of(Shape::sphere, Unit::nN);
    p.repulsion = Repulsion::both;
    EXPECT_EQ(csv::header_text(table_layout(p), p.unit),
              "d(nm),vdW(nN),Electrostatic(nN),Steric(nN),Total(nN)");
    EXPECT_EQ(csv::header_text(Repulsion::electrostatic, Unit::mN_per_m),
              "d(nm),vdW(mN/m),Electrostatic(mN/m),Total(mN/m)");
    EXPECT_EQ(csv::header_text(Repulsion::steric, Unit::kPa), "d(nm),vdW(kPa),Steric(kPa),Total(kPa)");
    EXPECT_EQ(axis_title(caption(Unit::erg)), "Energy (erg)");
    EXPECT_EQ(axis_title(caption(Unit::kT)), "Energy (kT)");
    EXPECT_EQ(axis_title(caption(Unit::nN)), "Force (nN)");
    EXPECT_EQ(axis_title(caption(Unit::mN_per_m)), "F/R (mN/m)");
    EXPECT_EQ(axis_title(caption(Unit::kPa)), "Pressure (kPa)");
}

// Two spheres of R_eff = 5 nm without a charge: the total force is Derjaguin's van der Waals
// force F = -H R_eff / (6 d^2), so the pull-off force is its value at min_d, where the pair
// attracts most, and no force in the range repels.
TEST(ForceCharacteristics, pull_off_force_of_two_uncharged_spheres_by_hand)
{
    ParameterSet p = case_of(Shape::sphere, Unit::nN);
    p.zeta = Whole{0};
    p.min_d = 0.5;
    // H = 5e-13 erg; 1 erg/nm = 1e11 nN.
    const double by_hand = -5e-13 * 5 / (6 * 0.25) * 1e11;  // -0.16667 nN
    const Characteristics c = characterise(p);
    EXPECT_EQ(c.unit, Unit::nN);
    EXPECT_FALSE(c.force_maximum);
    ASSERT_TRUE(c.force_minimum);
    EXPECT_NEAR(c.force_minimum->energy, by_hand, 1e-13 * std::fabs(by_hand));
    EXPECT_EQ(c.force_minimum->separation, 0.5);
    // In mN/m the same force over R_eff: -H / (6 d^2) = 2 pi times the plates' energy per area.
    p.unit = Unit::mN_per_m;
    const Characteristics per_radius = characterise(p);
    ASSERT_TRUE(per_radius.force_minimum);
    EXPECT_NEAR(per_radius.force_minimum->energy, by_hand * 1e3 / 5,
                1e-13 * std::fabs(by_hand * 1e3 / 5));
}

// A charged pair: the double layer's force is finite at contact where van der Waals' grows
// without bound, so the total force has a repulsive maximum inside the range. It is located
// between the rows, higher than each row and than the curve either side of it.
TEST(ForceCharacteristics, largest_repulsion_inside_the_range_is_located_on_the_curve)
{
    ParameterSet p = case_of(Shape::sphere, Unit::nN);
    p.radius1 = Whole{100};
    p.radius2 = Whole{100};
    p.min_d = 0.05;
    p.step = 0.05;
    const EnergyComputation computed = compute_energy(p);
    const Characteristics c = characterise(p, computed);
    ASSERT_TRUE(c.force_maximum);
    const std::span<const double> total = computed.data.column(table_layout(p).total());
    for (const double force : total) {
        EXPECT_GE(c.force_maximum->energy, force);
    }
    const double d = c.force_maximum->separation;
    EXPECT_GT(d, 0.05);
    EXPECT_LT(d, 20.0);
    const std::vector<double> around{d - 1e-4, d + 1e-4};
    const EnergyTable near = compute_energies_at(p, around);
    for (std::size_t i = 0; i < around.size(); ++i) {
        EXPECT_LT(near.at(i, table_layout(p).total()), c.force_maximum->energy);
    }
    // The attraction at contact pulls hardest: the pull-off force at min_d.
    ASSERT_TRUE(c.force_minimum);
    EXPECT_EQ(c.force_minimum->separation, 0.05);
    EXPECT_EQ(c.force_minimum->energy, total[0]);
}

// The energy characteristics of a pass in a force unit are those of the same set in erg, to
// the bit, whatever the force unit; so are a sweep's.
TEST(ForceCharacteristics, energy_characteristics_stay_those_of_the_energy_in_erg)
{
    for (const Shape shape : {Shape::sphere, Shape::plate}) {
        ParameterSet energy = case_of(shape, Unit::erg);
        energy.zeta = Whole{30};
        Characteristics in_erg = characterise(energy);
        for (const Unit unit : {Unit::nN, shape == Shape::plate ? Unit::kPa : Unit::mN_per_m}) {
            SCOPED_TRACE(std::string(caption(shape)) + " in " + std::string(caption(unit)));
            ParameterSet force = energy;
            force.unit = unit;
            Characteristics c = characterise(force);
            EXPECT_EQ(c.unit, unit);
            EXPECT_TRUE(c.force_maximum || c.force_minimum);
            c.unit = Unit::erg;
            c.force_maximum.reset();
            c.force_minimum.reset();
            EXPECT_EQ(c, in_erg);
        }
    }
}

}  // namespace
}  // namespace veltrane::model
