// The double layer without linearisation in the table, for every shape: at low potential it
// is the linearised form to the linearisation's order, and its forces are Derjaguin's of the
// plates' energy and pressure. Both hold whatever the plate solution computes at high
// potential.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "constants.h"
#include "derived_quantities.h"
#include "energy_terms.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(Shape shape, DoubleLayer form, double zeta)
{
    ParameterSet p;
    p.shape = shape;
    p.double_layer = form;
    p.zeta = zeta;
    p.zeta2 = zeta;
    p.radius1 = Whole{50};
    p.radius2 = Whole{30};
    if (shape == Shape::plate) {
        apply_plate_rule(p);
    }
    return p;
}

const char* name_of(Shape shape)
{
    return shape == Shape::sphere      ? "spheres"
           : shape == Shape::cylinder  ? "cylinders"
           : shape == Shape::plate     ? "plates"
                                       : "sphere-plate";
}

// Below a millivolt the surfaces' scaled potentials y are about 0.02 and less: the nonlinear
// terms are of relative order y^2 where the midplane potential stays small, which at constant
// charge asks for separations of a Debye length or so.
TEST(NonlinearDoubleLayer, low_potentials_give_the_linearised_forms)
{
    const struct {
        DoubleLayer nonlinear;
        DoubleLayer linear;
        double zeta;   // mV
        double min_d;  // nm
    } forms[] = {
        {DoubleLayer::nonlinear_potential, DoubleLayer::constant_potential, 0.5, 0.1},
        {DoubleLayer::nonlinear_charge, DoubleLayer::constant_charge, 0.1, 2},
    };
    for (Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate, Shape::sphere_plate}) {
        for (Unit unit : {Unit::erg, Unit::nN}) {
            if (shape == Shape::cylinder && unit == Unit::nN) {
                continue;
            }
            for (const auto& form : forms) {
                ParameterSet p = case_of(shape, form.nonlinear, form.zeta);
                p.unit = unit;
                p.min_d = form.min_d;
                ParameterSet q = p;
                q.double_layer = form.linear;
                const EnergyTable nonlinear = compute_energy_table(p);
                const EnergyTable linear = compute_energy_table(q);
                ASSERT_EQ(nonlinear.rows(), linear.rows());
                for (std::size_t i = 0; i < linear.rows(); ++i) {
                    const double want = linear.at(i, first_repulsion);
                    const double got = nonlinear.at(i, first_repulsion);
                    ASSERT_LE(std::fabs(got - want), 1e-4 * std::fabs(want))
                        << name_of(shape) << " " << caption(form.nonlinear) << " in "
                        << caption(unit) << " at d = " << linear.at(i, separation)
                        << ": got " << got << " want " << want;
                }
            }
        }
    }
}

// Derjaguin: the spheres' force is 2 pi R_eff times the plates' energy per unit area, the
// plates' force their pressure times the face area, at any potential.
TEST(NonlinearDoubleLayer, sphere_force_is_two_pi_r_eff_times_the_plate_energy)
{
    for (DoubleLayer form : {DoubleLayer::nonlinear_potential, DoubleLayer::nonlinear_charge}) {
        ParameterSet spheres = case_of(Shape::sphere, form, 80);
        spheres.unit = Unit::nN;
        ParameterSet plates = case_of(Shape::plate, form, 80);
        const EnergyTable force = compute_energy_table(spheres);
        const EnergyTable energy = compute_energy_table(plates);
        const double S = constants::pi * 50.0 * 50.0;  // nm^2
        const double R_eff = 50.0 * 30.0 / 80.0;       // nm
        // erg/nm^2 times nm is erg/nm, 1e11 nN.
        for (std::size_t i = 0; i < force.rows(); ++i) {
            const double want = 2 * constants::pi * R_eff * energy.at(i, first_repulsion) / S /
                                1e-11;
            EXPECT_NEAR(force.at(i, first_repulsion), want, 1e-12 * std::fabs(want))
                << caption(form) << " at d = " << force.at(i, separation);
        }
    }
}

// Each shape's force is minus the slope of its energy: the cylinders' K and J, the plates'
// pressure and energy come from separate interpolants and quadratures.
TEST(NonlinearDoubleLayer, forces_are_the_slopes_of_the_energies)
{
    for (Shape shape : {Shape::sphere, Shape::cylinder, Shape::plate}) {
        for (DoubleLayer form : {DoubleLayer::nonlinear_potential, DoubleLayer::nonlinear_charge}) {
            ParameterSet p = case_of(shape, form, 60);
            p.min_d = 0.5;
            p.max_d = 10;
            p.step = 0.5;
            const EnergyTable rows = compute_energy_table(p);
            p.unit = Unit::nN;
            const EnergyTable forces = compute_energy_table(p);
            p.unit = Unit::erg;
            std::vector<double> sides;
            for (std::size_t i = 0; i < rows.rows(); ++i) {
                const double d = rows.at(i, separation);
                sides.push_back(d * (1 - 1e-4));
                sides.push_back(d * (1 + 1e-4));
            }
            const EnergyTable around = compute_energies_at(p, sides);
            for (std::size_t i = 0; i < rows.rows(); ++i) {
                const double d = rows.at(i, separation);
                // erg/nm to nN.
                const double slope = -(around.at(2 * i + 1, first_repulsion) -
                                       around.at(2 * i, first_repulsion)) /
                                     (sides[2 * i + 1] - sides[2 * i]) / 1e-11;
                EXPECT_NEAR(forces.at(i, first_repulsion), slope,
                            1e-6 * std::fabs(slope))
                    << name_of(shape) << " " << caption(form) << " at d = " << d;
            }
        }
    }
}

// The analyses take the new forms: a barrier where the linearised form has one, and lower than
// its, since at constant potential the linearised repulsion overestimates the nonlinear one
// (far out the surfaces act with 4 tanh(y/4) < y).
TEST(NonlinearDoubleLayer, characteristics_find_the_barrier)
{
    ParameterSet p = case_of(Shape::sphere, DoubleLayer::nonlinear_potential, 1);
    p.unit = Unit::kT;
    p.radius1 = Whole{500};
    p.radius2 = Whole{500};
    p.zeta = Whole{-40};
    p.zeta2 = Whole{-40};
    p.ion_conc = 0.05;
    p.max_d = Whole{50};
    const Characteristics nonlinear = characterise(p);
    p.double_layer = DoubleLayer::constant_potential;
    const Characteristics linear = characterise(p);
    ASSERT_TRUE(linear.barrier.has_value());
    ASSERT_TRUE(nonlinear.barrier.has_value());
    EXPECT_LT(nonlinear.barrier->energy, linear.barrier->energy);
    // At a tenth of the potential the nonlinear terms are of relative order y^2, a few in 1e4.
    p.zeta = Whole{-4};
    p.zeta2 = Whole{-4};
    p.ion_conc = 0.001;
    p.Hamaker = 0.01;
    const Characteristics low_linear = characterise(p);
    p.double_layer = DoubleLayer::nonlinear_potential;
    const Characteristics low_nonlinear = characterise(p);
    ASSERT_TRUE(low_linear.barrier.has_value());
    ASSERT_TRUE(low_nonlinear.barrier.has_value());
    EXPECT_NEAR(low_nonlinear.barrier->energy, low_linear.barrier->energy,
                1e-3 * std::fabs(low_linear.barrier->energy));
}

}  // namespace
}  // namespace veltrane::model
