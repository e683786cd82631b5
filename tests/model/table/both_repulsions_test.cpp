// The table of both repulsions: its columns are those of the electrostatic and of the steric
// table to the last bit, and its total their sum in one order, for every shape, unit and form.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compute_energy_table.h"

namespace veltrane::model {
namespace {

// The sets of a shape and unit: the starting values, and ones where the terms are of one size
// (thicker layers over a longer decay, unequal particles, another form of each term).
std::vector<ParameterSet> sets_of(Shape shape, Unit u)
{
    std::vector<ParameterSet> sets;
    const auto add = [&](auto change) {
        ParameterSet p;
        set_shape(p, shape);
        set_unit(p, u);
        change(p);
        if (shape == Shape::plate) {
            apply_plate_rule(p);
        }
        if (check_domain(p).empty()) {
            sets.push_back(p);
        }
    };
    add([](ParameterSet&) {});
    add([](ParameterSet& p) {
        store(p, fields::adl_thickness, 6.0);
        store(p, fields::ion_conc, 0.001);
        store(p, fields::zeta, -32.4);
        store(p, fields::dielectric, 78.4);
        store(p, fields::radius1, 5.0);
        store(p, fields::radius2, 50.0);
        store(p, fields::max_d, 40.0);
        store(p, fields::step, 0.037);
    });
    add([](ParameterSet& p) {
        p.vdw = VanDerWaals::retarded;
        p.double_layer = DoubleLayer::constant_potential;
        store(p, fields::zeta2, Whole{20});
        store(p, fields::interaction, 0.7);  // a steric term that attracts
    });
    return sets;
}

TEST(BothRepulsions, both_is_the_electrostatic_and_the_steric_table_to_the_last_bit)
{
    for (const Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        for (const Unit u : {Unit::erg, Unit::kT}) {
            const std::vector<ParameterSet> sets = sets_of(shape, u);
            ASSERT_GE(sets.size(), 2u);
            for (std::size_t s = 0; s < sets.size(); ++s) {
                const std::string name = std::string(caption(shape)) + " " +
                                         std::string(caption(u)) + " set " + std::to_string(s);
                ParameterSet p = sets[s];
                set_repulsion(p, Repulsion::electrostatic);
                const EnergyComputation electrostatic = compute_energy(p);
                set_repulsion(p, Repulsion::steric);
                const EnergyComputation steric = compute_energy(p);
                set_repulsion(p, Repulsion::both);
                const EnergyComputation both = compute_energy(p);

                const TableLayout layout = table_layout(p);
                ASSERT_EQ(both.data.columns(), 5) << name;
                ASSERT_EQ(layout.column_of(terms::steric), 3) << name;
                ASSERT_EQ(layout.total(), 4) << name;
                ASSERT_EQ(electrostatic.data.columns(), 4) << name;
                ASSERT_EQ(both.data.rows(), steric.data.rows()) << name;
                for (std::size_t i = 0; i < both.data.rows(); ++i) {
                    ASSERT_EQ(both.data.at(i, separation), steric.data.at(i, separation));
                    ASSERT_EQ(both.data.at(i, van_der_waals),
                              electrostatic.data.at(i, van_der_waals))
                        << name << " row " << i;
                    ASSERT_EQ(both.data.at(i, first_repulsion), electrostatic.data.at(i, first_repulsion))
                        << name << " row " << i;
                    ASSERT_EQ(both.data.at(i, layout.column_of(terms::steric)), steric.data.at(i, first_repulsion))
                        << name << " row " << i;
                    // (van der Waals + electrostatic) + steric: the electrostatic total plus
                    // the steric column.
                    ASSERT_EQ(both.data.at(i, layout.total()),
                              electrostatic.data.at(i, total) + steric.data.at(i, first_repulsion))
                        << name << " row " << i;
                    for (int c = 0; c < 4; ++c) {
                        ASSERT_EQ(both.v_d.at(i, c), steric.v_d.at(i, c)) << name << " row " << i;
                    }
                }
            }
        }
    }
}

TEST(BothRepulsions, energies_at_any_separation_are_the_rows_of_the_table)
{
    ParameterSet p;
    set_repulsion(p, Repulsion::both);
    const EnergyTable table = compute_energy_table(p);
    const std::span<const double> d = table.column(separation);
    const std::vector<double> reversed(d.rbegin(), d.rend());
    const EnergyTable at = compute_energies_at(p, reversed);
    ASSERT_EQ(at.columns(), 5);
    for (std::size_t i = 0; i < table.rows(); ++i) {
        for (int c = 0; c < 5; ++c) {
            ASSERT_EQ(at.at(table.rows() - 1 - i, c), table.at(i, c)) << i << " " << c;
        }
    }
    EXPECT_EQ(compute_energies_at(p, {}).columns(), 5);
}

// Spheres and cylinders have their lens only where the layers overlap: beyond the cut-off the
// work table is 0 and the steric term exactly 0, whatever rows stand beside a row.
TEST(BothRepulsions, the_lens_only_where_the_layers_overlap)
{
    for (const Shape shape : {Shape::sphere, Shape::cylinder}) {
        ParameterSet p;
        set_shape(p, shape);
        set_repulsion(p, Repulsion::both);
        const double cut_off = 2 * as_real(p.adl_thickness);
        store(p, fields::min_d, 0.5);
        store(p, fields::max_d, 3 * cut_off);
        store(p, fields::step, 0.01);
        const EnergyComputation result = compute_energy(p);
        const EnergyTable& data = result.data;
        const int steric = table_layout(p).total() - 1;
        std::size_t within = 0, beyond = 0;
        for (std::size_t i = 0; i < data.rows(); ++i) {
            const double d = data.at(i, separation);
            const std::string row = std::string(caption(shape)) + " d = " + std::to_string(d);
            if (d <= cut_off) {
                ++within;
                EXPECT_EQ(result.v_d.at(i, centre_distance),
                          as_real(p.radius1) + as_real(p.radius2) + d)
                    << row;
                if (d < cut_off) {
                    EXPECT_GT(result.v_d.at(i, overlap_volume), 0.0) << row;
                    EXPECT_GT(data.at(i, steric), 0.0) << row;
                }
            } else {
                ++beyond;
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(result.v_d.at(i, c), 0.0) << row << " column " << c;
                }
                ASSERT_EQ(data.at(i, steric), 0.0) << row;
            }
        }
        EXPECT_GT(within, 100u);
        EXPECT_GT(beyond, 100u);
        // In the reverse order, the chunks of rows fall elsewhere.
        const std::span<const double> d = data.column(separation);
        const EnergyTable reversed =
            compute_energies_at(p, std::vector<double>(d.rbegin(), d.rend()));
        for (std::size_t i = 0; i < data.rows(); ++i) {
            ASSERT_EQ(reversed.at(data.rows() - 1 - i, steric), data.at(i, steric)) << i;
        }
    }
}

}  // namespace
}  // namespace veltrane::model
