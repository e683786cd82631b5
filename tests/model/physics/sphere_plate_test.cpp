// A sphere against a flat surface: each term is the two spheres' as the second radius grows
// without bound, and the overlap of the layers is the cap that numerical integration gives.

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "constants.h"
#include "steric.h"

namespace veltrane::model {
namespace {

// Each column of the sphere against a plate against that of two spheres, the second of radius
// 1e12 nm: they differ by about (r1 + d) / r2 of the terms, the total by as much of the sum of
// their magnitudes.
TEST(SpherePlate, every_term_is_the_limit_of_two_spheres_as_the_second_grows)
{
    const struct {
        Repulsion repulsion;
        double radius1;
        double adl_thickness;
        DoubleLayer layer = DoubleLayer::superposition;
        VanDerWaals vdw = VanDerWaals::derjaguin;
    } cases[] = {
        {Repulsion::electrostatic, 10, 2.5},
        {Repulsion::electrostatic, 1000, 2.5},
        {Repulsion::steric, 10, 2.5},
        {Repulsion::steric, 250, 7},
        {Repulsion::electrostatic, 10, 2.5, DoubleLayer::bell},
        {Repulsion::electrostatic, 10, 2.5, DoubleLayer::constant_potential},
        {Repulsion::electrostatic, 100, 2.5, DoubleLayer::constant_charge},
        {Repulsion::steric, 10, 2.5, DoubleLayer::superposition, VanDerWaals::hamaker},
        {Repulsion::electrostatic, 50, 2.5, DoubleLayer::bell, VanDerWaals::retarded},
    };
    for (const auto& c : cases) {
        ParameterSet plate;
        plate.shape = Shape::sphere_plate;
        plate.repulsion = c.repulsion;
        plate.double_layer = c.layer;
        plate.vdw = c.vdw;
        store(plate, fields::zeta2, Whole{30});
        plate.unit = Unit::kT;
        store(plate, fields::radius1, c.radius1);
        store(plate, fields::adl_thickness, c.adl_thickness);
        ParameterSet spheres = plate;
        spheres.shape = Shape::sphere;
        store(spheres, fields::radius2, 1e12);
        const EnergyTable near_plate = compute_energy_table(plate);
        const EnergyTable near_sphere = compute_energy_table(spheres);
        ASSERT_EQ(near_plate.rows(), near_sphere.rows());
        const double ratio = 2 * (c.radius1 + 20 + 2 * c.adl_thickness) / 1e12;
        for (std::size_t i = 0; i < near_plate.rows(); ++i) {
            const double scale = std::fabs(near_sphere.at(i, van_der_waals)) +
                                 std::fabs(near_sphere.at(i, first_repulsion));
            for (Column column : {van_der_waals, first_repulsion, total}) {
                const double a = near_plate.at(i, column);
                const double b = near_sphere.at(i, column);
                EXPECT_LE(std::fabs(a - b), ratio * scale + 1e-300)
                    << "row " << i << " column " << column << ": " << a << " against " << b;
            }
        }
        if (c.vdw != VanDerWaals::derjaguin) {
            continue;  // only the close-approach forms double
        }
        // Twice the effective radius of two equal spheres: twice their energies.
        ParameterSet equal = plate;
        equal.shape = Shape::sphere;
        store(equal, fields::radius2, c.radius1);
        const EnergyTable pair = compute_energy_table(equal);
        EXPECT_NEAR(near_plate.at(5, van_der_waals) / pair.at(5, van_der_waals), 2.0, 1e-14);
    }
}

// The closed-form cap against 50-digit numerical integration of its slices π (R² - z²), from
// the thinnest overlap to one as deep as the layer allows.
TEST(SpherePlate, the_overlap_of_the_layers_is_the_cap_by_numerical_integration)
{
    using Exact = boost::multiprecision::cpp_bin_float_50;
    for (double R1 : {12.5, 1002.5}) {
        for (double d : {4.999999999, 4.9, 3.0, 0.5, 0.1}) {
            const double adl_thickness = 2.5;
            const Exact R = R1;
            const Exact s = Exact(2 * adl_thickness) - Exact(d);
            const auto slice = [&](Exact z) { return boost::math::constants::pi<Exact>() *
                                                     (R * R - z * z); };
            const Exact volume =
                boost::math::quadrature::gauss_kronrod<Exact, 15>::integrate(slice, R - s, R) *
                Exact(1e-21);
            const double computed = sphere_plate_overlap_volume(d, adl_thickness, R1);
            EXPECT_LE(abs(Exact(computed) - volume) / volume, 4e-16)
                << "R1 " << R1 << ", d " << d;
        }
        EXPECT_EQ(sphere_plate_overlap_volume(5.0, 2.5, R1), 0.0);  // the layers just touch
        EXPECT_EQ(sphere_plate_overlap_volume(7.0, 2.5, R1), 0.0);
    }
}

}  // namespace
}  // namespace veltrane::model
