// The acid-base term in the table: its column, its place in the total and the characteristics,
// and a case without it unchanged to the last bit.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "acid_base.h"
#include "characteristics.h"
#include "compute_energy_table.h"
#include "csv_format.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

// Takes its set by value, so the caller's own set stays without the term and the two can be
// compared side by side.
ParameterSet with_acid_base(ParameterSet p)
{
    p.acid_base = AcidBase::van_oss;
    return p;
}

TEST(AcidBaseTable, layout_puts_the_term_before_the_total)
{
    ParameterSet p;
    EXPECT_EQ(csv::header_text(table_layout(p), Unit::erg),
              "d(nm),vdW(erg),Electrostatic(erg),Total(erg)");
    EXPECT_FALSE(table_layout(p).has(terms::acid_base));
    EXPECT_EQ(csv::header_text(table_layout(with_acid_base(p)), Unit::kT),
              "d(nm),vdW(kT),Electrostatic(kT),AcidBase(kT),Total(kT)");
    // With both repulsions the columns are separation 0, van der Waals 1, electrostatic 2, steric
    // 3, acid-base 4 and total 5. Code that reads columns by number, as a later test does, relies
    // on this order.
    set_repulsion(p, Repulsion::both);
    const TableLayout layout = table_layout(with_acid_base(p));
    EXPECT_EQ(layout.count(), 6);
    EXPECT_EQ(layout.column_of(terms::steric), 3);
    EXPECT_EQ(layout.column_of(terms::acid_base), 4);
    EXPECT_EQ(layout.total(), 5);
}

// Every shape, repulsion and unit: the other columns are those of the case without the term
// to the last bit, the term's column is its function's value, and the total adds it last.
TEST(AcidBaseTable, every_case_adds_its_column_last_and_keeps_the_others)
{
    // Four shapes, three repulsions and two units make 24 cases, each computed with and without
    // the term from otherwise equal parameters.
    for (const Shape shape :
         {Shape::sphere, Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
        for (const Repulsion repulsion :
             {Repulsion::electrostatic, Repulsion::steric, Repulsion::both}) {
            for (const Unit u : {Unit::erg, Unit::kT}) {
                ParameterSet p;
                set_shape(p, shape);
                store(p, fields::radius1, 12.0);
                store(p, fields::radius2, 30.0);
                if (shape == Shape::plate || shape == Shape::sphere_plate) {
                    // For these two shapes the expected values further down use radius 12.0 alone,
                    // and the 30.0 stored above plays no part in them.
                    apply_plate_rule(p);
                }
                set_repulsion(p, repulsion);
                set_unit(p, u);
                store(p, fields::acid_base_energy, 7.5);  // hydration repulsion
                store(p, fields::acid_base_length, 0.9);
                const EnergyTable without = compute_energy_table(p);
                const ParameterSet q = with_acid_base(p);
                const EnergyTable with = compute_energy_table(q);
                const TableLayout layout = table_layout(q);
                const int term = layout.column_of(terms::acid_base);
                const std::string name = std::to_string(static_cast<int>(shape)) + "/" +
                                         std::to_string(static_cast<int>(repulsion)) + "/" +
                                         std::to_string(static_cast<int>(u));
                ASSERT_EQ(with.columns(), without.columns() + 1) << name;
                // Without the term the last column is the total. The term takes that index and
                // pushes the total one to the right, so all columns before it can be compared
                // index by index.
                ASSERT_EQ(term, without.columns() - 1) << name;
                const double kT = derive_quantities(q).kT;
                const double S = plate_face_area(12.0);
                for (std::size_t i = 0; i < with.rows(); ++i) {
                    const double d = with.at(i, separation);
                    for (int c = 0; c < term; ++c) {
                        // Exact equality is meant: switching the term on may not even reorder the
                        // arithmetic of the other columns.
                        ASSERT_EQ(with.at(i, c), without.at(i, c)) << name << " row " << i;
                    }
                    // Floating-point addition depends on its order, so this holds to the last bit
                    // only if the term is added to the finished sum of the others. Adding it
                    // earlier could change the last digits.
                    ASSERT_EQ(with.at(i, layout.total()),
                              without.at(i, without.columns() - 1) + with.at(i, term))
                        << name << " row " << i;
                    double erg = 0;
                    switch (shape) {
                    case Shape::sphere:
                        erg = sphere_acid_base(7.5, 0.9, 12.0, 30.0, d);
                        break;
                    case Shape::sphere_plate:
                        erg = sphere_plate_acid_base(7.5, 0.9, 12.0, d);
                        break;
                    case Shape::cylinder:
                        erg = cylinder_acid_base(7.5, 0.9, 12.0, 30.0, 100.0, d);
                        break;
                    case Shape::plate:
                        erg = plate_acid_base(7.5, 0.9, S, d);
                        break;
                    }
                    // The term's functions give erg, so a table in kT is matched by dividing by
                    // the kT derived from the same set.
                    const double expected = u == Unit::kT ? erg / kT : erg;
                    // The ratio makes the tolerance relative, which suits a term that shrinks by
                    // many orders of magnitude along the table. It needs an expected value other
                    // than zero, so take care when choosing a shorter decay length or a longer
                    // range.
                    ASSERT_NEAR(with.at(i, term) / expected, 1.0, 1e-15) << name << " row " << i;
                }
            }
        }
    }
}

TEST(AcidBaseTable, energies_at_any_separation_are_the_rows_of_the_table)
{
    ParameterSet p = with_acid_base(ParameterSet{});
    set_repulsion(p, Repulsion::both);
    const EnergyTable table = compute_energy_table(p);
    EnergyFunction energies(p);
    // The first row, one inside and the last, so both ends of the table are covered.
    for (const std::size_t i : {std::size_t{0}, std::size_t{37}, table.rows() - 1}) {
        const EnergyFunction::Energies e = energies(table.at(i, separation));
        EXPECT_EQ(e.van_der_waals, table.at(i, van_der_waals));
        // EnergyFunction counts the acid-base term as repulsion. The brackets repeat the order of
        // addition, electrostatic plus steric and then acid-base, which the exact comparison
        // depends on.
        EXPECT_EQ(e.repulsion, (table.at(i, 2) + table.at(i, 3)) + table.at(i, 4));
        EXPECT_EQ(e.total, table.at(i, 5));
    }
    // The separations fall instead of rising, so they need not be in a table's order.
    const std::vector<double> d = {5.0, 0.3};
    const EnergyTable at = compute_energies_at(p, d);
    EXPECT_EQ(at.columns(), 6);
}

// A hydrophobic attraction (the starting -20 mJ/m^2) lowers the barrier of the default
// spheres; the characteristics search the total with the term in it.
TEST(AcidBaseTable, a_hydrophobic_attraction_lowers_the_barrier)
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    const Characteristics plain = characterise(p);
    const Characteristics with = characterise(with_acid_base(p));
    ASSERT_TRUE(plain.barrier && with.barrier);
    // The unit is kT, so the barrier must drop by more than 1 kT, well clear of rounding.
    EXPECT_LT(with.barrier->energy, plain.barrier->energy - 1);
    // The attraction is strongest close in, so it pulls the inner side of the barrier down more
    // and the peak moves outwards.
    EXPECT_GT(with.barrier->separation, plain.barrier->separation);
    // The term has decayed to nothing by the secondary minimum at 16 nm.
    ASSERT_TRUE(plain.secondary_minimum && with.secondary_minimum);
    EXPECT_NEAR(with.secondary_minimum->energy, plain.secondary_minimum->energy, 1e-6);
}

TEST(AcidBaseTable, a_decay_length_that_drives_the_energies_beyond_range_is_named)
{
    ParameterSet p = with_acid_base(ParameterSet{});
    store(p, fields::acid_base_length, 1e-5);
    try {
        compute_energy_table(p);
        FAIL() << "computed";
    } catch (const DomainError& failure) {
        // Only the start of the reason is matched: what matters is that the error names the decay
        // length and its value as the cause.
        EXPECT_NE(std::string(failure.what()).find("Acid-Base Length of 1e-5 drives the energies"),
                  std::string::npos)
            << failure.what();
    }
}

}  // namespace
}  // namespace veltrane::model
