// The characteristics and the critical coagulation concentration with each van der Waals
// choice: the barrier is the highest total of a dense grid, W the direct integral of its
// definition, and the CCC the concentration whose barrier stands at 0. Hamaker's full form and
// the retarded one both attract less than the close-approach form, so each raises the barrier,
// W and the CCC above it.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "energy_function.h"

namespace veltrane::model {
namespace {

ParameterSet spheres_in_kT(VanDerWaals form)
{
    ParameterSet p;
    p.vdw = form;
    set_unit(p, Unit::kT);
    return p;
}

// W from its definition: with x = d / (d + R) the integral over the half-line is the integral
// from 0 to 1 of exp(V(d) / kT) dx, by Simpson's rule on a fine grid.
double direct_stability_ratio(const ParameterSet& p)
{
    EnergyFunction energies(p);
    const double R = as_real(p.radius1) + as_real(p.radius2);
    const auto integrand = [&](double x) {
        return x <= 0 ? 0.0 : std::exp(energies(R * x / (1 - x)).total);
    };
    constexpr int intervals = 1'000'000;
    const double h = 1.0 / intervals;
    double sum = integrand(0) + 1.0;  // exp(0) at x = 1
    for (int i = 1; i < intervals; ++i) {
        sum += (i % 2 == 1 ? 4 : 2) * integrand(i * h);
    }
    return sum * h / 3;
}

TEST(AttractionChoices, barrier_and_stability_ratio_of_each_choice)
{
    const Characteristics start = characterise(spheres_in_kT(VanDerWaals::derjaguin));
    ASSERT_TRUE(start.barrier);
    // The default pair's barrier with the close-approach form: 7.55 kT at 1.47 nm.
    EXPECT_NEAR(start.barrier->energy, 7.55, 0.005);
    EXPECT_NEAR(start.barrier->separation, 1.47, 0.005);
    ParameterSet short_wavelength = spheres_in_kT(VanDerWaals::retarded);
    store(short_wavelength, fields::wavelength, 10.0);
    const struct {
        const char* name;
        ParameterSet p;
    } cases[] = {
        {"hamaker", spheres_in_kT(VanDerWaals::hamaker)},
        {"retarded", spheres_in_kT(VanDerWaals::retarded)},
        {"retarded, wavelength 10", short_wavelength},
    };
    double retarded_barrier = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Characteristics found = characterise(c.p);
        ASSERT_TRUE(found.barrier);
        EXPECT_GT(found.barrier->energy, start.barrier->energy + 0.1);

        // No separation of a dense grid around it reaches higher, and one within 1e-6 nm
        // reaches it to 1e-9 kT.
        ParameterSet dense = c.p;
        store(dense, fields::min_d, found.barrier->separation - 0.05);
        store(dense, fields::max_d, found.barrier->separation + 0.05);
        store(dense, fields::step, 1e-6);
        const EnergyTable data = compute_energy_table(dense);
        double highest = -1e300;
        for (const double energy : data.column(total)) {
            highest = std::max(highest, energy);
        }
        EXPECT_LE(highest, found.barrier->energy + 1e-12);
        EXPECT_NEAR(highest, found.barrier->energy, 1e-9);

        ASSERT_TRUE(found.stability_ratio);
        const double direct = direct_stability_ratio(c.p);
        EXPECT_NEAR(*found.stability_ratio, direct, 1e-6 * direct);
        EXPECT_GT(*found.stability_ratio, *start.stability_ratio);
        if (c.p.vdw == VanDerWaals::retarded) {
            // A shorter wavelength retards more.
            EXPECT_GT(found.barrier->energy, retarded_barrier);
            retarded_barrier = found.barrier->energy;
        }
    }
}

// Hamaker's full attraction with the double layer of two equal spheres also taken without
// Derjaguin's approximation (linear superposition, Bell, Levine and McCartney: the
// close-approach repulsion times 2a / (h + 2a)) gives the default pair a barrier of 10.25 kT at
// 1.20 nm, the value that users compare with; the repulsion is formed here from the table's.
TEST(AttractionChoices, hamaker_with_the_full_superposition_repulsion_gives_the_known_barrier)
{
    ParameterSet p = spheres_in_kT(VanDerWaals::hamaker);
    store(p, fields::min_d, 0.5);
    store(p, fields::max_d, 3.0);
    store(p, fields::step, 1e-5);
    const EnergyTable data = compute_energy_table(p);
    const double a = as_real(p.radius1);
    std::size_t top = 0;
    double highest = -1e300;
    for (std::size_t i = 0; i < data.rows(); ++i) {
        const double h = data.at(i, separation);
        const double energy =
            data.at(i, van_der_waals) + data.at(i, first_repulsion) * 2 * a / (h + 2 * a);
        if (energy > highest) {
            highest = energy;
            top = i;
        }
    }
    EXPECT_NEAR(highest, 10.25, 0.005);
    EXPECT_NEAR(data.at(top, separation), 1.20, 0.005);
}

TEST(AttractionChoices, critical_concentration_of_each_choice)
{
    const double start =
        critical_coagulation_concentration(spheres_in_kT(VanDerWaals::derjaguin)).ion_conc;
    for (const VanDerWaals form : {VanDerWaals::hamaker, VanDerWaals::retarded}) {
        SCOPED_TRACE(std::string(caption(form)));
        ParameterSet p = spheres_in_kT(form);
        const CriticalConcentration found = critical_coagulation_concentration(p);
        // Less attraction needs more salt to bring the barrier down, within a factor of a few.
        EXPECT_GT(found.ion_conc, start * 1.01);
        EXPECT_LT(found.ion_conc, start * 10);
        // At the CCC the barrier stands at 0; a little below it, above 0; a little above it,
        // there is none above 0.
        ASSERT_TRUE(found.barrier_separation);
        store(p, fields::min_d, *found.barrier_separation / 2);
        store(p, fields::max_d, *found.barrier_separation * 2);
        store(p, fields::step, *found.barrier_separation / 1000);
        store(p, fields::ion_conc, found.ion_conc);
        const Characteristics at = characterise(p);
        ASSERT_TRUE(at.barrier);
        EXPECT_NEAR(at.barrier->energy, 0.0, 1e-9);
        EXPECT_NEAR(at.barrier->separation, *found.barrier_separation, 1e-6);
        store(p, fields::ion_conc, found.ion_conc * 0.99);
        const Characteristics below = characterise(p);
        ASSERT_TRUE(below.barrier);
        EXPECT_GT(below.barrier->energy, 0.0);
        store(p, fields::ion_conc, found.ion_conc * 1.01);
        const Characteristics above = characterise(p);
        EXPECT_TRUE(!above.barrier || above.barrier->energy < 0.0);
    }
}

}  // namespace
}  // namespace veltrane::model
