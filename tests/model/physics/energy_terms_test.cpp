// Reference values: the worked numbers that come with the model's formulas, to 5 significant
// figures, for the default parameters unless a case says otherwise (Hamaker 5, 25 degC, the
// grid 0.1 to 20 nm by 0.1, spheres of 10 and 10 nm, electrostatic, erg).
#include "compute_energy_table.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "derived_quantities.h"
#include "electrostatic.h"
#include "steric.h"
#include "reference.h"

namespace veltrane::model {
namespace {

using testing::matches_reference;

// Grid rows of the default grid.
constexpr std::size_t at_0_1 = 0, at_1_0 = 9, at_2_5 = 24, at_4_9 = 48, at_5_0 = 49,
                      at_5_1 = 50, at_9_9 = 98, at_10_0 = 99, at_20_0 = 199;

// The default case as a user gets it after typing both radii as 10.
ParameterSet typed_defaults()
{
    ParameterSet p;
    store(p, fields::radius1, 10.0);
    store(p, fields::radius2, 10.0);
    return p;
}

using Variation = std::function<void(ParameterSet&)>;

void shape(ParameterSet& p, int particle_No, double radius1, double radius2, double length)
{
    set_shape(p, particle_No);
    store(p, fields::radius1, radius1);
    store(p, fields::radius2, radius2);
    store(p, fields::length, length);
}

const Variation spheres = [](ParameterSet&) {};
const Variation cylinders = [](ParameterSet& p) { shape(p, 2, 10, 10, 100); };
const Variation plates = [](ParameterSet& p) { shape(p, 3, 10, 10, 100); };
const Variation steric = [](ParameterSet& p) { set_repulsion(p, 2); };

Variation both(Variation a, Variation b)
{
    return [=](ParameterSet& p) {
        a(p);
        b(p);
    };
}

struct Cell {
    const char* name;
    Variation setup;
    std::size_t row;
    int column;
    double erg;
    double kT;  // NaN where no value in kT is given
};

void check_cells(const std::vector<Cell>& cells)
{
    for (const Cell& cell : cells) {
        for (const int unit : {1, 2}) {
            const double expected = unit == 1 ? cell.erg : cell.kT;
            if (std::isnan(expected)) {
                continue;
            }
            ParameterSet p = typed_defaults();
            cell.setup(p);
            set_unit(p, unit);
            const EnergyTable data = compute_energy_table(p);
            EXPECT_TRUE(matches_reference(data.at(cell.row, cell.column), expected))
                << cell.name << ", row " << cell.row << ", column " << cell.column << ", "
                << (unit == 1 ? "erg" : "kT");
        }
    }
}

constexpr double none = std::numeric_limits<double>::quiet_NaN();

TEST(EnergyTable, default_grid_has_200_rows_from_0_1_to_20)
{
    const EnergyTable data = compute_energy_table(typed_defaults());
    ASSERT_EQ(data.rows(), 200u);
    EXPECT_EQ(data.at(0, separation), 0.1);
    EXPECT_EQ(data.at(49, separation), 5.0);
    EXPECT_EQ(data.at(99, separation), 10.0);
    EXPECT_EQ(data.at(199, separation), 20.000000000000004);
}

TEST(EnergyTable, derives_temperature_thermal_energy_and_hamaker_constant)
{
    const DerivedQuantities q = derive_quantities(ParameterSet{});
    EXPECT_DOUBLE_EQ(q.T, 298.15);
    EXPECT_TRUE(matches_reference(q.kT, 4.1174515e-14));
    EXPECT_NEAR(q.kT, 4.1174515e-14, 1e-22);
    EXPECT_EQ(q.H, 5e-13);
}

TEST(EnergyTable, default_case_in_erg_and_kT)
{
    check_cells({
        {"default", spheres, at_0_1, 1, -4.1667e-12, -101.20},
        {"default", spheres, at_0_1, 2, 9.2778e-13, 22.533},
        {"default", spheres, at_0_1, 3, -3.2389e-12, -78.662},
        {"default", spheres, at_5_0, 1, -8.3333e-14, -2.0239},
        {"default", spheres, at_5_0, 2, 1.8864e-13, 4.5815},
        {"default", spheres, at_5_0, 3, 1.0531e-13, 2.5576},
        {"default", spheres, at_10_0, 1, -4.1667e-14, -1.0120},
        {"default", spheres, at_10_0, 2, 3.7129e-14, 0.90175},
        {"default", spheres, at_10_0, 3, -4.5375e-15, -0.11020},
        {"default", spheres, at_20_0, 1, -2.0833e-14, -0.50598},
        {"default", spheres, at_20_0, 2, 1.4384e-15, 0.034933},
        {"default", spheres, at_20_0, 3, -1.9395e-14, -0.47104},
    });
}

TEST(EnergyTable, total_in_kT_is_the_sum_of_the_divided_terms)
{
    for (const Variation& setup : {spheres, both(cylinders, steric), plates}) {
        ParameterSet p = typed_defaults();
        setup(p);
        set_unit(p, 2);
        const EnergyTable data = compute_energy_table(p);
        for (std::size_t i = 0; i < data.rows(); ++i) {
            ASSERT_EQ(data.at(i, total), data.at(i, van_der_waals) + data.at(i, first_repulsion));
        }
    }
}

TEST(VanDerWaals, attraction_of_each_shape)
{
    const Variation small_and_large = [](ParameterSet& p) { shape(p, 1, 5, 50, 100); };
    const Variation thin_plates = [](ParameterSet& p) { shape(p, 3, 10, 10, 1); };
    const Variation hamaker_100 = [](ParameterSet& p) { store(p, fields::Hamaker, 100.0); };
    check_cells({
        {"spheres", spheres, at_1_0, 1, -4.1667e-13, -10.120},
        {"spheres 5 and 50", small_and_large, at_0_1, 1, -3.7879e-12, -91.996},
        {"spheres 5 and 50", small_and_large, at_5_0, 1, -7.5758e-14, -1.8399},
        {"cylinders", cylinders, at_0_1, 1, -2.0833e-10, -5059.8},
        {"cylinders", cylinders, at_1_0, 1, -6.5881e-12, -160.00},
        {"cylinders", cylinders, at_5_0, 1, -5.8926e-13, -14.311},
        {"cylinders", cylinders, at_20_0, 1, -7.3657e-14, -1.7889},
        {"plates", plates, at_0_1, 1, -4.1667e-10, -10120},
        {"plates", plates, at_1_0, 1, -4.1660e-12, -101.18},
        {"plates", plates, at_5_0, 1, -1.6601e-13, -4.0319},
        {"plates", plates, at_20_0, 1, -9.9241e-15, -0.24102},
        {"thin plates", thin_plates, at_0_1, 1, -4.1072e-10, -9975.2},
        {"thin plates", thin_plates, at_5_0, 1, -2.0219e-14, -0.49106},
        {"thin plates", thin_plates, at_20_0, 1, -1.2903e-16, -0.0031338},
        {"Hamaker 100", hamaker_100, at_0_1, 1, -8.3333e-11, none},
    });
}

TEST(VanDerWaals, attraction_does_not_depend_on_the_repulsion_or_the_layer)
{
    for (const Variation& setup : {spheres, cylinders, plates}) {
        ParameterSet electrostatic = typed_defaults();
        setup(electrostatic);
        ParameterSet steric_layer = electrostatic;
        set_repulsion(steric_layer, 2);
        store(steric_layer, fields::adl_thickness, 7.0);
        const EnergyTable a = compute_energy_table(electrostatic);
        const EnergyTable b = compute_energy_table(steric_layer);
        for (std::size_t i = 0; i < a.rows(); ++i) {
            ASSERT_EQ(a.at(i, van_der_waals), b.at(i, van_der_waals));
        }
    }
}

TEST(Electrostatic, reduced_potentials_and_debye_parameter)
{
    const struct {
        const char* name;
        Variation setup;
        double gamma1, gamma2, kappa;
    } cases[] = {
        {"default", spheres, 0.45083, 0.45083, 0.32509},
        {"zeta -50", [](ParameterSet& p) { store(p, fields::zeta, Whole{-50}); }, -0.45083,
         -0.45083, 0.32509},
        {"valences 2 and 1", [](ParameterSet& p) { store(p, fields::cation_valence, Whole{2}); },
         0.74935, 0.45083, 0.51401},
        {"0.001 M", [](ParameterSet& p) { store(p, fields::ion_conc, 0.001); }, 0.45083,
         0.45083, 0.10280},
        {"0.1 M", [](ParameterSet& p) { store(p, fields::ion_conc, 0.1); }, 0.45083, 0.45083,
         1.0280},
        {"80 degC", [](ParameterSet& p) { store(p, fields::temperature_c, 80.0); }, 0.38855,
         0.38855, 0.29870},
    };
    for (const auto& c : cases) {
        ParameterSet p = typed_defaults();
        c.setup(p);
        const DerivedQuantities q = derive_quantities(p);
        EXPECT_TRUE(matches_reference(q.gamma1, c.gamma1)) << c.name;
        EXPECT_TRUE(matches_reference(q.gamma2, c.gamma2)) << c.name;
        EXPECT_TRUE(matches_reference(q.kappa, c.kappa)) << c.name;
    }
    EXPECT_TRUE(matches_reference(1 / derive_quantities(typed_defaults()).kappa, 3.0761));
    ParameterSet dilute = typed_defaults();
    store(dilute, fields::ion_conc, 0.001);
    EXPECT_TRUE(matches_reference(1 / derive_quantities(dilute).kappa, 9.7274));
}

TEST(Electrostatic, factors_of_each_shape)
{
    const DerivedQuantities q = derive_quantities(typed_defaults());
    EXPECT_TRUE(matches_reference(sphere_factor1(q.gamma1, q.gamma2, 0.01, q.kT, q.kappa),
                                  3.0508e-07));
    EXPECT_TRUE(matches_reference(sphere_factor2(10, 10), 3.1416e-06));
    EXPECT_TRUE(matches_reference(cylinder_factor1(q.gamma1, q.gamma2, 0.01, q.kT, q.kappa),
                                  5.5007e-04));
    EXPECT_TRUE(matches_reference(cylinder_factor2(10, 10), 1.7725e-03));
    EXPECT_TRUE(matches_reference(plate_factor1(q.gamma1, q.gamma2, 0.01, q.kT, q.kappa),
                                  0.99179));

    // kappa squared is proportional to the concentration, so the sphere factor1 is not.
    ParameterSet dilute = typed_defaults();
    store(dilute, fields::ion_conc, 0.001);
    const DerivedQuantities qd = derive_quantities(dilute);
    EXPECT_TRUE(matches_reference(sphere_factor1(qd.gamma1, qd.gamma2, 0.001, qd.kT, qd.kappa),
                                  3.0508e-07));
}

TEST(Electrostatic, repulsion_and_total_of_each_shape)
{
    const Variation valences_2_1 = [](ParameterSet& p) {
        store(p, fields::cation_valence, Whole{2});
    };
    const Variation dilute = [](ParameterSet& p) { store(p, fields::ion_conc, 0.001); };
    const Variation concentrated = [](ParameterSet& p) { store(p, fields::ion_conc, 0.1); };
    const Variation hot = [](ParameterSet& p) { store(p, fields::temperature_c, 80.0); };
    check_cells({
        {"cylinders", cylinders, at_0_1, 2, 9.4379e-12, 229.22},
        {"cylinders", cylinders, at_5_0, 2, 1.9190e-12, 46.606},
        {"cylinders", cylinders, at_20_0, 2, 1.4632e-14, 0.35536},
        {"cylinders", cylinders, at_0_1, 3, -1.9890e-10, -4830.5},
        {"cylinders", cylinders, at_5_0, 3, 1.3297e-12, 32.295},
        {"cylinders", cylinders, at_20_0, 3, -5.9025e-14, -1.4335},
        {"plates", plates, at_0_1, 2, 3.0161e-12, 73.253},
        {"plates", plates, at_5_0, 2, 6.1326e-13, 14.894},
        {"plates", plates, at_20_0, 2, 4.6760e-15, 0.11356},
        {"plates", plates, at_0_1, 3, -4.1365e-10, -10046},
        {"plates", plates, at_5_0, 3, 4.4725e-13, 10.862},
        {"plates", plates, at_20_0, 3, -5.2481e-15, -0.12746},
        {"valences 2 and 1", valences_2_1, at_0_1, 2, 6.0531e-13, none},
        {"0.001 M", dilute, at_5_0, 2, 5.7323e-13, none},
        {"0.1 M", concentrated, at_5_0, 2, 5.6135e-15, none},
        {"80 degC", hot, at_0_1, 2, 9.6942e-13, none},
    });
}

TEST(Electrostatic, zeta_sign_and_zero)
{
    ParameterSet positive = typed_defaults();
    ParameterSet negative = typed_defaults();
    store(negative, fields::zeta, Whole{-50});
    ParameterSet zero = typed_defaults();
    store(zero, fields::zeta, Whole{0});
    const EnergyTable a = compute_energy_table(positive);
    const EnergyTable b = compute_energy_table(negative);
    const EnergyTable c = compute_energy_table(zero);
    for (std::size_t i = 0; i < a.rows(); ++i) {
        // The quotient of exponentials is evaluated as written for either sign, so the two
        // agree to rounding rather than to the last bit.
        ASSERT_NEAR(a.at(i, first_repulsion), b.at(i, first_repulsion), 1e-14 * a.at(i, first_repulsion));
        ASSERT_EQ(c.at(i, first_repulsion), 0.0);
        ASSERT_EQ(c.at(i, total), c.at(i, van_der_waals));
    }
}

TEST(Electrostatic, potentials_reach_their_limit_instead_of_overflowing)
{
    ParameterSet high_zeta = typed_defaults();
    store(high_zeta, fields::zeta, Whole{36600});  // exp(x) just beyond the range of doubles
    ParameterSet low_zeta = high_zeta;
    store(low_zeta, fields::zeta, Whole{-36600});
    ParameterSet near_zero_kelvin = typed_defaults();
    store(near_zero_kelvin, fields::temperature_c, Whole{-273});
    for (const ParameterSet* p : {&high_zeta, &near_zero_kelvin}) {
        const DerivedQuantities q = derive_quantities(*p);
        EXPECT_EQ(q.gamma1, 1.0);
        EXPECT_EQ(q.gamma2, 1.0);
    }
    EXPECT_EQ(derive_quantities(low_zeta).gamma1, -1.0);
    for (const ParameterSet* p : {&high_zeta, &low_zeta, &near_zero_kelvin}) {
        for (const int unit : {1, 2}) {
            ParameterSet in_unit = *p;
            set_unit(in_unit, unit);
            const EnergyTable data = compute_energy_table(in_unit);
            for (std::size_t i = 0; i < data.rows(); ++i) {
                ASSERT_TRUE(std::isfinite(data.at(i, total))) << i;
            }
            EXPECT_GT(data.at(0, first_repulsion), 0.0);
        }
    }
}

TEST(Electrostatic, work_table_is_never_allocated)
{
    const EnergyComputation result = compute_energy(typed_defaults());
    EXPECT_TRUE(result.v_d.empty());
    EXPECT_EQ(result.data.rows(), 200u);
}

TEST(Steric, mixing_quantities_and_factor)
{
    const DerivedQuantities q = derive_quantities(typed_defaults());
    EXPECT_TRUE(matches_reference(q.n, 138.89));
    EXPECT_EQ(q.phi1, 0.85);
    EXPECT_EQ(q.phi2, 0.15);
    EXPECT_TRUE(matches_reference(q.m1, 0.011806));
    EXPECT_TRUE(matches_reference(q.m2, 1.5e-05));
    EXPECT_EQ(q.R1, 12.5);
    EXPECT_EQ(q.R2, 12.5);

    const struct {
        double adl_conc, chi, M;
    } cases[] = {{15, 0.4, 1.4037e-04}, {15, 0, 3.9037e-04}, {15, 0.7, -4.7126e-05},
                 {5, 0.4, 1.5720e-05},  {49.9, 0.4, 6.7484e-03}};
    for (const auto& c : cases) {
        EXPECT_TRUE(matches_reference(mixing_factor(c.adl_conc, 72, 10000, c.chi), c.M))
            << c.adl_conc << " % and chi " << c.chi;
    }
}

// Agrees with the free energy of mixing written as G(2 phi2) - 2 G(phi2).
TEST(Steric, mixing_factor_is_the_change_of_the_mixing_free_energy)
{
    const double solvent_MW = 72, dispersant_MW = 10000, chi = 0.4;
    const auto G = [&](double p) {
        return ((1 - p) / solvent_MW) * std::log(1 - p) + (p / dispersant_MW) * std::log(p) +
               chi * (1 - p) * p / solvent_MW;
    };
    EXPECT_NEAR(mixing_factor(15, solvent_MW, dispersant_MW, chi), G(2 * 0.15) - 2 * G(0.15),
                1e-15);
}

TEST(Steric, overlap_geometry_in_the_work_table)
{
    ParameterSet p = typed_defaults();
    set_repulsion(p, 2);
    const EnergyComputation equal = compute_energy(p);
    ASSERT_EQ(equal.v_d.rows(), 200u);
    EXPECT_DOUBLE_EQ(equal.v_d.at(at_0_1, 0), 20.1);
    EXPECT_DOUBLE_EQ(equal.v_d.at(at_0_1, 1), 10.05);
    EXPECT_DOUBLE_EQ(equal.v_d.at(at_0_1, 2), 10.05);
    EXPECT_TRUE(matches_reference(equal.v_d.at(at_0_1, 3), 4.4063e-19));
    EXPECT_TRUE(matches_reference(equal.v_d.at(at_1_0, 3), 2.9740e-19));
    EXPECT_TRUE(matches_reference(equal.v_d.at(at_4_9, 3), 1.9609e-22));
    EXPECT_EQ(equal.v_d.at(at_5_1, 3), 0.0);

    shape(p, 1, 5, 50, 100);
    const EnergyComputation unequal = compute_energy(p);
    EXPECT_TRUE(matches_reference(unequal.v_d.at(at_0_1, 0), 55.1));
    EXPECT_TRUE(matches_reference(unequal.v_d.at(at_0_1, 1), 3.0491));
    EXPECT_TRUE(matches_reference(unequal.v_d.at(at_0_1, 2), 52.051));
    EXPECT_TRUE(matches_reference(unequal.v_d.at(at_0_1, 3), 4.0761e-19));
    EXPECT_TRUE(matches_reference(unequal.data.at(at_0_1, 2), 1.4183e-12));

    shape(p, 2, 5, 50, 100);
    const EnergyComputation unequal_cylinders = compute_energy(p);
    EXPECT_TRUE(matches_reference(unequal_cylinders.v_d.at(at_0_1, 3), 4.8021e-18));
    EXPECT_TRUE(matches_reference(unequal_cylinders.data.at(at_0_1, 2), 1.6709e-11));

    shape(p, 2, 10, 10, 100);
    EXPECT_TRUE(matches_reference(compute_energy(p).v_d.at(at_0_1, 3), 4.9601e-18));

    shape(p, 3, 10, 10, 100);
    const EnergyComputation plate = compute_energy(p);
    EXPECT_DOUBLE_EQ(plate.v_d.at(at_0_1, 0), 4.9);
    EXPECT_TRUE(matches_reference(plate.v_d.at(at_0_1, 3), 1.5394e-18));
    EXPECT_NEAR(plate.v_d.at(at_4_9, 0), 0.1, 1e-12);
    EXPECT_EQ(plate.v_d.at(at_5_0, 0), 0.0);
    EXPECT_NEAR(plate.v_d.at(at_5_1, 0), -0.1, 1e-12);
    for (std::size_t i = 0; i < plate.v_d.rows(); ++i) {
        ASSERT_EQ(plate.v_d.at(i, 1), 0.0);
        ASSERT_EQ(plate.v_d.at(i, 2), 0.0);
    }
}

TEST(Steric, repulsion_and_cut_off_of_each_shape)
{
    const Variation spheres_steric = steric;
    const Variation cylinders_steric = both(cylinders, steric);
    const Variation plates_steric = both(plates, steric);
    const Variation thick = both(steric, [](ParameterSet& p) { store(p, fields::adl_thickness, 5.0); });
    const Variation chi_0 = both(steric, [](ParameterSet& p) { store(p, fields::interaction, 0.0); });
    const Variation chi_07 = both(steric, [](ParameterSet& p) { store(p, fields::interaction, 0.7); });
    const Variation conc_499 = both(steric, [](ParameterSet& p) { store(p, fields::adl_conc, 49.9); });
    check_cells({
        {"spheres", spheres_steric, at_0_1, 2, 1.5332e-12, 37.236},
        {"spheres", spheres_steric, at_0_1, 3, -2.6335e-12, -63.959},
        {"spheres", spheres_steric, at_1_0, 2, 1.0348e-12, 25.132},
        {"spheres", spheres_steric, at_1_0, 3, 6.1814e-13, 15.013},
        {"spheres", spheres_steric, at_4_9, 2, 6.8228e-16, 0.016570},
        {"spheres", spheres_steric, at_5_0, 3, -8.3333e-14, none},
        {"spheres", spheres_steric, at_5_1, 3, -8.1699e-14, none},
        {"cylinders", cylinders_steric, at_0_1, 2, 1.7258e-11, 419.15},
        {"cylinders", cylinders_steric, at_2_5, 2, 6.3854e-12, 155.08},
        {"cylinders", cylinders_steric, at_4_9, 2, 5.1838e-14, 1.2590},
        {"plates", plates_steric, at_0_1, 2, 5.3562e-12, 130.09},
        {"plates", plates_steric, at_4_9, 2, 1.0931e-13, 2.6548},
        {"thick layer", thick, at_0_1, 2, 7.1513e-12, none},
        {"thick layer", thick, at_9_9, 2, 8.1892e-16, none},
        {"chi 0", chi_0, at_0_1, 2, 4.2637e-12, none},
        {"chi 0.7", chi_07, at_0_1, 2, -5.1471e-13, none},
        {"49.9 %", conc_499, at_0_1, 2, 7.3706e-11, none},
    });

    // Zero at and beyond the cut-off: exactly, for plates at t = 0, and for spheres and
    // cylinders beyond 2 x adl_thickness; the total is then the attraction alone.
    const struct {
        Variation setup;
        std::size_t first_zero;
    } cut_offs[] = {{spheres_steric, at_5_1}, {cylinders_steric, at_5_1},
                    {plates_steric, at_5_0},  {thick, at_10_0 + 1}};
    for (const auto& c : cut_offs) {
        ParameterSet p = typed_defaults();
        c.setup(p);
        const EnergyTable data = compute_energy_table(p);
        EXPECT_GT(data.at(c.first_zero - 2, first_repulsion), 0.0);
        for (std::size_t i = c.first_zero; i < data.rows(); ++i) {
            ASSERT_EQ(data.at(i, first_repulsion), 0.0) << i;
            ASSERT_EQ(data.at(i, total), data.at(i, van_der_waals)) << i;
        }
    }
    // At the cut-off itself the lens formula is used and gives 0 up to rounding.
    for (const Variation& setup : {spheres_steric, cylinders_steric}) {
        ParameterSet p = typed_defaults();
        setup(p);
        EXPECT_NEAR(compute_energy_table(p).at(at_5_0, first_repulsion), 0.0, 1e-25);
    }
}

TEST(Steric, negative_mixing_factor_gives_negative_zeros_beyond_the_cut_off)
{
    ParameterSet p = typed_defaults();
    set_repulsion(p, 2);
    store(p, fields::interaction, 0.7);
    const EnergyTable data = compute_energy_table(p);
    EXPECT_EQ(data.at(at_20_0, first_repulsion), 0.0);
    EXPECT_TRUE(std::signbit(data.at(at_20_0, first_repulsion)));
}

TEST(Steric, separations_beyond_the_layers_give_no_repulsion)
{
    ParameterSet p = typed_defaults();
    set_repulsion(p, 2);
    store(p, fields::min_d, 5.5);
    const EnergyTable data = compute_energy_table(p);
    for (std::size_t i = 0; i < data.rows(); ++i) {
        ASSERT_EQ(data.at(i, first_repulsion), 0.0);
        ASSERT_EQ(data.at(i, total), data.at(i, van_der_waals));
    }
}

TEST(EnergyTable, parameters_of_the_repulsion_not_chosen_change_nothing)
{
    for (const int particle_No : {1, 2, 3}) {
        ParameterSet electrostatic = typed_defaults();
        set_shape(electrostatic, particle_No);
        ParameterSet electrostatic_changed = electrostatic;
        store(electrostatic_changed, fields::solvent_MW, 0.0);
        store(electrostatic_changed, fields::dispersant_MW, 0.0);
        store(electrostatic_changed, fields::adl_thickness, 9.0);
        store(electrostatic_changed, fields::adl_conc, 80.0);
        store(electrostatic_changed, fields::interaction, -3.0);

        ParameterSet steric_pass = electrostatic;
        set_repulsion(steric_pass, 2);
        ParameterSet steric_changed = steric_pass;
        store(steric_changed, fields::ion_conc, 0.0);
        store(steric_changed, fields::cation_valence, Whole{0});
        store(steric_changed, fields::anion_valence, Whole{3});
        store(steric_changed, fields::dielectric, Whole{0});
        store(steric_changed, fields::zeta, Whole{-7});

        for (const auto& [a, b] : {std::pair{&electrostatic, &electrostatic_changed},
                                   std::pair{&steric_pass, &steric_changed}}) {
            const EnergyTable x = compute_energy_table(*a);
            const EnergyTable y = compute_energy_table(*b);
            ASSERT_EQ(x.rows(), y.rows());
            for (std::size_t i = 0; i < x.rows(); ++i) {
                for (int c = 0; c < x.columns(); ++c) {
                    ASSERT_EQ(x.at(i, c), y.at(i, c)) << particle_No << " " << i << " " << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model
