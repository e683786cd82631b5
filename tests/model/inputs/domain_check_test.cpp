#include "domain_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "choice_rules.h"
#include "compute_energy_table.h"
#include "energy_terms.h"
#include "support/expect_throw.h"
#include "support/grids.h"

namespace veltrane::model {
namespace {

std::string fields_of(const std::vector<DomainProblem>& problems)
{
    std::string names;
    for (const DomainProblem& problem : problems) {
        if (!names.empty()) {
            names += ' ';
        }
        names += problem.field ? problem.field->name : "(none)";
    }
    return names;
}

struct Case {
    const char* name;
    std::function<void(ParameterSet&)> setup;
    const char* refused;  // the fields named, in order; empty when the case computes
};

const Case cases[] = {
    {"starting values", [](ParameterSet&) {}, ""},
    {"Hamaker 200, which the form refuses", [](ParameterSet& p) { store(p, fields::Hamaker, 200.0); },
     ""},
    {"zero step", [](ParameterSet& p) { store(p, fields::step, 0.0); }, "step"},
    {"negative step", [](ParameterSet& p) { store(p, fields::step, -0.1); }, "step"},
    {"tiny step", [](ParameterSet& p) { store(p, fields::step, 1e-300); }, "step"},
    {"1,000,001 rows", testing::use_largest_grid, ""},
    {"1,000,002 rows", [](ParameterSet& p) {
         store(p, fields::max_d, 100.0);
         store(p, fields::step, (100.0 - 0.1) / 1'000'001);
     }, "step"},
    {"range running backwards", [](ParameterSet& p) { store(p, fields::min_d, 30.0); }, "max_d"},
    {"range of no width", [](ParameterSet& p) { store(p, fields::min_d, 20.0); }, "max_d"},
    {"end below the start by less than half a step", [](ParameterSet& p) {
         store(p, fields::min_d, 20.04);
     }, "max_d"},
    {"1,000,001 rows from a quotient halfway, rounded to even", [](ParameterSet& p) {
         store(p, fields::min_d, 1.0);
         store(p, fields::max_d, 1000001.5);
         store(p, fields::step, 1.0);
     }, ""},
    {"1,000,002 rows from a quotient halfway, rounded to even", [](ParameterSet& p) {
         store(p, fields::min_d, 1.0);
         store(p, fields::max_d, 1000002.5);
         store(p, fields::step, 1.0);
     }, "step"},
    {"separations beyond the largest double", [](ParameterSet& p) {
         store(p, fields::min_d, 1.0);
         store(p, fields::max_d, 1.7976931348623157e308);
         store(p, fields::step, 1e308);
     }, "max_d"},
    {"unknown shape code", [](ParameterSet& p) { p.shape = veltrane::model::Shape{5}; }, "(none)"},
    {"unknown repulsion code", [](ParameterSet& p) { p.repulsion = veltrane::model::Repulsion{0}; }, "(none)"},
    {"unknown unit code", [](ParameterSet& p) { p.unit = veltrane::model::Unit{6}; }, "(none)"},
    {"zero start of range", [](ParameterSet& p) { store(p, fields::min_d, 0.0); }, "min_d"},
    {"zero radius", [](ParameterSet& p) { store(p, fields::radius1, 0.0); }, "radius1"},
    {"radii summing to zero", [](ParameterSet& p) {
         store(p, fields::radius1, 5.0);
         store(p, fields::radius2, -5.0);
     }, "radius2"},
    {"sphere ignores length", [](ParameterSet& p) { store(p, fields::length, 0.0); }, ""},
    {"cylinder needs length", [](ParameterSet& p) {
         set_shape(p, 2);
         store(p, fields::length, -1.0);
     }, "length"},
    {"plate ignores radius2", [](ParameterSet& p) {
         set_shape(p, 3);
         store(p, fields::radius2, 0.0);
     }, ""},
    {"temperature below -273", [](ParameterSet& p) { store(p, fields::temperature_c, -273.5); },
     "temperature_c"},
    {"electrostatic field rules", [](ParameterSet& p) {
         store(p, fields::ion_conc, 0.0);
         store(p, fields::cation_valence, Whole{0});
         store(p, fields::anion_valence, Whole{-1});
         store(p, fields::dielectric, Whole{0});
     }, "ion_conc cation_valence anion_valence dielectric"},
    {"stale dielectric of 0 in a steric pass", [](ParameterSet& p) {
         set_repulsion(p, 2);
         store(p, fields::dielectric, Whole{0});
     }, ""},
    {"steric field rules", [](ParameterSet& p) {
         set_repulsion(p, 2);
         store(p, fields::solvent_MW, 0.0);
         store(p, fields::dispersant_MW, 0.0);
         store(p, fields::adl_thickness, 0.0);
         store(p, fields::adl_conc, 50.0);
     }, "solvent_MW dispersant_MW adl_thickness adl_conc"},
    {"adl_conc 100", [](ParameterSet& p) {
         set_repulsion(p, 2);
         store(p, fields::adl_conc, Whole{100});
     }, "adl_conc"},
    {"adl_conc just below 50", [](ParameterSet& p) {
         set_repulsion(p, 2);
         store(p, fields::adl_conc, 49.99);
     }, ""},
    {"stale adl_conc of 80 in an electrostatic pass",
     [](ParameterSet& p) { store(p, fields::adl_conc, 80.0); }, ""},
    // Energies beyond 1e250 name each field whose starting value would bring them back.
    {"energies beyond the range of doubles", [](ParameterSet& p) {
         store(p, fields::radius1, 1e300);
         store(p, fields::radius2, 1e300);
     }, "radius1 radius2"},
    {"energies beyond 1e250 erg", [](ParameterSet& p) { store(p, fields::Hamaker, 1e264); },
     "Hamaker"},
    {"separations down to 1e-270 nm", [](ParameterSet& p) { store(p, fields::min_d, 1e-270); },
     "min_d"},
    {"separations down to 1e-270 nm, below the starting min_d's max_d", [](ParameterSet& p) {
         store(p, fields::min_d, 1e-270);
         store(p, fields::max_d, 0.05);
         store(p, fields::step, 0.01);
     }, "(none)"},
    {"neither Hamaker nor min_d alone", [](ParameterSet& p) {
         store(p, fields::Hamaker, 1e270);
         store(p, fields::min_d, 1e-270);
     }, "(none)"},
    {"energies within 1e250 in both units", [](ParameterSet& p) { store(p, fields::Hamaker, 1e245); },
     ""},
};

TEST(DomainCheck, names_the_fields_that_keep_the_case_from_being_computed)
{
    for (const Case& c : cases) {
        ParameterSet p;
        c.setup(p);
        EXPECT_EQ(fields_of(check_computable(p)), c.refused) << c.name;
    }
}

// The domain check looks at the fields alone; energies of extreme magnitude are the
// computation's own check.
TEST(DomainCheck, leaves_the_magnitude_of_the_energies_to_the_computation)
{
    ParameterSet p;
    store(p, fields::Hamaker, 1e264);
    EXPECT_TRUE(check_domain(p).empty());
    EXPECT_EQ(check_computable(p).size(), 1u);
}

TEST(DomainCheck, computation_refuses_what_the_check_refuses_and_is_finite_otherwise)
{
    for (const Case& c : cases) {
        for (const int unit : {1, 2}) {
            ParameterSet p;
            set_unit(p, unit);
            c.setup(p);
            if (*c.refused != '\0') {
                EXPECT_THROW(compute_energy_table(p), DomainError) << c.name;
                continue;
            }
            const EnergyTable data = compute_energy_table(p);
            ASSERT_GE(data.rows(), 1u) << c.name;
            for (std::size_t i = 0; i < data.rows(); ++i) {
                for (int column = 0; column < data.columns(); ++column) {
                    ASSERT_TRUE(std::isfinite(data.at(i, column))) << c.name << " row " << i;
                }
            }
        }
    }
}

TEST(DomainCheck, energies_beyond_range_name_the_field_with_its_value)
{
    ParameterSet p;
    set_shape(p, 3);
    store(p, fields::radius1, 1e300);
    const std::vector<DomainProblem> named = check_computable(p);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].reason,
              "Radius of 1e+300 drives the energies beyond 1e+250, more than the program handles");

    store(p, fields::radius1, Whole{10});
    store(p, fields::Hamaker, 1e270);
    store(p, fields::min_d, 1e-270);
    EXPECT_THROW_MSG(compute_energy_table(p), DomainError,
                     "cannot compute this case: The energies of this case are beyond 1e+250, more "
                     "than the program handles: check the sizes, Hamaker Const., Temperature, "
                     "Data Range (from) and the electrostatic parameters for extreme values");
}

TEST(DomainCheck, error_message_lists_every_reason)
{
    ParameterSet p;
    store(p, fields::step, 0.0);
    store(p, fields::temperature_c, -300.0);
    EXPECT_THROW_MSG(compute_energy_table(p), DomainError,
                     "cannot compute this case: Temperature must be -273 or above; Step must be "
                     "greater than 0");
    const std::vector<DomainProblem> problems = check_domain(p);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[1].field, &fields::step);
}

TEST(DomainCheck, plate_radius_goes_by_its_own_caption)
{
    ParameterSet p;
    set_shape(p, 3);
    store(p, fields::radius1, 0.0);
    const std::vector<DomainProblem> problems = check_domain(p);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, "Radius must be greater than 0");
    set_shape(p, 1);
    EXPECT_EQ(check_domain(p)[0].reason, "Radius-1 must be greater than 0");
}

// Below the smallest radius the products of sizes lose their digits; at it, the sphere's
// close-approach energies are still exactly proportional to the effective radius.
TEST(DomainCheck, radii_below_the_smallest_are_refused_and_the_smallest_keeps_its_digits)
{
    ParameterSet p;
    store(p, fields::radius2, min_radius / 2);
    std::vector<DomainProblem> problems = check_domain(p);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, &fields::radius2);
    EXPECT_EQ(problems[0].reason,
              "Radius-2 must be 1e-100 nm or above: the model loses its digits below it");

    store(p, fields::radius1, min_radius);
    store(p, fields::radius2, min_radius);
    EXPECT_TRUE(check_domain(p).empty());
    ParameterSet one_nm;
    store(one_nm, fields::radius1, 1.0);
    store(one_nm, fields::radius2, 1.0);
    const EnergyTable tiny = compute_energy_table(p);
    const EnergyTable unit = compute_energy_table(one_nm);
    ASSERT_EQ(tiny.rows(), unit.rows());
    for (std::size_t row = 0; row < tiny.rows(); ++row) {
        double scale = 0;  // the total is a difference: its error goes with its terms
        for (int c = van_der_waals; c < table_layout(p).total(); ++c) {
            EXPECT_NEAR(tiny.at(row, c) / min_radius, unit.at(row, c),
                        1e-14 * std::fabs(unit.at(row, c)))
                << "row " << row << ", column " << c;
            scale += std::fabs(unit.at(row, c));
        }
        EXPECT_NEAR(tiny.at(row, table_layout(p).total()) / min_radius,
                    unit.at(row, table_layout(one_nm).total()), 1e-14 * scale)
            << "row " << row << ", the total";
    }
}

TEST(DomainCheck, largest_grid_has_1000001_rows)
{
    ParameterSet p;
    testing::use_largest_grid(p);
    EXPECT_EQ(compute_energy_table(p).rows(), 1'000'001u);
}

// The check looks at exactly the fields of the case: a value that is no number is named where
// the case reads it and passes where it does not.
TEST(DomainCheck, looks_at_the_fields_of_the_case_and_no_others)
{
    for (Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        for (Repulsion repulsion : {Repulsion::electrostatic, Repulsion::steric}) {
            const std::vector<const FieldSpec*> used = case_fields(shape, repulsion);
            for (const FieldSpec* field : fields::all) {
                ParameterSet p;
                set_shape(p, shape);
                set_repulsion(p, repulsion);
                store(p, *field, std::nan(""));
                const bool read = std::find(used.begin(), used.end(), field) != used.end();
                EXPECT_EQ(fields_of(check_domain(p)), read ? std::string(field->name) : "")
                    << field->name << " shape " << static_cast<int>(shape) << " repulsion "
                    << static_cast<int>(repulsion);
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model

namespace veltrane::model {
namespace {

// A choice of formula is refused for a shape that has no published form of it, with the
// choices the shape has; a choice the case does not read (the double layer of a steric pass)
// is not looked at.
TEST(ChoiceRules, a_form_without_a_published_version_for_the_shape_is_refused_with_the_choices)
{
    const struct {
        Shape shape;
        Repulsion repulsion;
        VanDerWaals vdw;
        DoubleLayer layer;
        std::string reasons;
    } cases[] = {
        {Shape::sphere, Repulsion::electrostatic, VanDerWaals::retarded, DoubleLayer::bell, ""},
        {Shape::plate, Repulsion::electrostatic, VanDerWaals::hamaker,
         DoubleLayer::constant_charge, ""},
        {Shape::cylinder, Repulsion::electrostatic, VanDerWaals::retarded,
         DoubleLayer::superposition,
         "vdw=retarded has no form for two cylinders, which take vdw=derjaguin"},
        {Shape::plate, Repulsion::electrostatic, VanDerWaals::derjaguin, DoubleLayer::bell,
         "double_layer=bell has no form for two plates, which take "
         "double_layer=superposition, constant_potential, constant_charge, nonlinear_potential, "
         "nonlinear_charge or nonlinear_regulated"},
        {Shape::cylinder, Repulsion::steric, VanDerWaals::derjaguin, DoubleLayer::bell, ""},
        // Both repulsions take the double-layer forms of the electrostatic one.
        {Shape::cylinder, Repulsion::both, VanDerWaals::derjaguin, DoubleLayer::bell,
         "double_layer=bell has no form for two cylinders, which take "
         "double_layer=superposition, constant_potential, constant_charge, nonlinear_potential, "
         "nonlinear_charge or nonlinear_regulated"},
        {Shape::sphere, Repulsion::both, VanDerWaals::retarded, DoubleLayer::bell, ""},
    };
    for (const auto& c : cases) {
        ParameterSet p;
        p.shape = c.shape;
        p.repulsion = c.repulsion;
        p.vdw = c.vdw;
        p.double_layer = c.layer;
        std::string reasons;
        for (const std::string& reason : choice_problems(p)) {
            reasons += reason;
        }
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_EQ(check_domain(p).size(), c.reasons.empty() ? 0u : 1u);
    }
    ParameterSet unknown;
    unknown.constant_set = ConstantSet{7};
    EXPECT_EQ(reasons(check_domain(unknown)),
              std::vector<std::string>{"no set of constants has the code 7"});
    ParameterSet no_drag;
    no_drag.hydrodynamics = HydrodynamicDrag{3};
    EXPECT_EQ(reasons(check_domain(no_drag)),
              std::vector<std::string>{"no hydrodynamic drag has the code 3"});
}

// The double layer without linearisation takes one symmetric pair of ions, whatever the
// electrolyte's form; a case without a double layer is not asked.
TEST(ChoiceRules, nonlinear_double_layer_takes_a_symmetric_electrolyte)
{
    const struct {
        DoubleLayer layer;
        Electrolyte electrolyte;
        Repulsion repulsion;
        int cation, anion;
        std::string reason;
    } cases[] = {
        {DoubleLayer::nonlinear_potential, Electrolyte::ions, Repulsion::electrostatic, 2, 2, ""},
        {DoubleLayer::nonlinear_charge, Electrolyte::salt, Repulsion::both, 2, 1,
         "double_layer=nonlinear_charge takes a symmetric z:z electrolyte, cation_valence "
         "equal to anion_valence, not 2:1 salt"},
        {DoubleLayer::nonlinear_regulated, Electrolyte::ions, Repulsion::electrostatic, 1, 3,
         "double_layer=nonlinear_regulated takes a symmetric z:z electrolyte, cation_valence "
         "equal to anion_valence, not 1:3 ions"},
        {DoubleLayer::nonlinear_potential, Electrolyte::salt, Repulsion::steric, 2, 1, ""},
        {DoubleLayer::constant_potential, Electrolyte::salt, Repulsion::electrostatic, 2, 1, ""},
    };
    for (const auto& c : cases) {
        ParameterSet p;
        p.double_layer = c.layer;
        p.electrolyte = c.electrolyte;
        p.repulsion = c.repulsion;
        p.cation_valence = Whole{c.cation};
        p.anion_valence = Whole{c.anion};
        EXPECT_EQ(reasons(check_domain(p)),
                  c.reason.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{c.reason});
    }
}

// The van der Waals forms each shape has: the close-approach form everywhere; Hamaker's full
// form for spheres and for plates, whose own form is Hamaker's for two slabs; the retarded
// form for spheres only.
TEST(ChoiceRules, van_der_waals_forms_of_each_shape)
{
    using enum VanDerWaals;
    const struct {
        Shape shape;
        bool derjaguin_offered, hamaker_offered, retarded_offered;
    } cases[] = {
        {Shape::sphere, true, true, true},
        {Shape::cylinder, true, false, false},
        {Shape::plate, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offers(c.shape, derjaguin), c.derjaguin_offered);
        EXPECT_EQ(offers(c.shape, hamaker), c.hamaker_offered);
        EXPECT_EQ(offers(c.shape, retarded), c.retarded_offered);
    }
    ParameterSet p;
    p.shape = Shape::cylinder;
    p.vdw = hamaker;
    EXPECT_EQ(choice_problems(p),
              std::vector<std::string>{
                  "vdw=hamaker has no form for two cylinders, which take vdw=derjaguin"});
}

}  // namespace
}  // namespace veltrane::model
