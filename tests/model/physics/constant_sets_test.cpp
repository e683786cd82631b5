// The two sets of constants: CODATA 2018 in 50 digits, and the classic set within the rounding
// of its values.
#include "constants.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "derived_quantities.h"
#include "exact_model.h"

namespace veltrane::model {
namespace {

::testing::AssertionResult relatively_close(double computed, const Exact& exact, double tolerance)
{
    const double error = static_cast<double>(abs((Exact(computed) - exact) / exact));
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", computed);
    return ::testing::AssertionFailure() << "computed " << text << ", exact " << exact.str(17)
                                         << ", relative error " << error;
}

ParameterSet with(ConstantSet set)
{
    ParameterSet p;
    store(p, fields::radius1, 10.0);
    store(p, fields::radius2, 10.0);
    p.constant_set = set;
    return p;
}

TEST(ConstantSets, codata_kT_and_kappa_in_50_digits)
{
    // CODATA 2018 (Tiesinga et al. 2021), written out here rather than taken from the program.
    const Exact k("1.380649e-23"), N0("6.02214076e23"), e("1.602176634e-19");
    const Exact dielectric0("8.8541878128e-12");
    const struct {
        double temperature_c, ion_conc;
        Whole cation_valence, anion_valence, dielectric;
    } cases[] = {
        {25, 0.01, 1, 1, 80}, {0, 1e-5, 2, 1, 2}, {100, 3, 3, 2, 90}, {-273, 0.1, 1, 1, 1}};
    for (const auto& c : cases) {
        ParameterSet p = with(ConstantSet::codata2018);
        store(p, fields::temperature_c, c.temperature_c);
        store(p, fields::ion_conc, c.ion_conc);
        store(p, fields::cation_valence, c.cation_valence);
        store(p, fields::anion_valence, c.anion_valence);
        store(p, fields::dielectric, c.dielectric);
        const DerivedQuantities q = derive_quantities(p);
        const Exact T = Exact(c.temperature_c) + Exact(273.15);
        const Exact kT = k * T;  // J
        const auto zp = static_cast<int>(c.cation_valence);
        const auto zm = static_cast<int>(c.anion_valence);
        const Exact kappa = sqrt(Exact(c.ion_conc) * 1000 * N0 * e * e * (zp * zp + zm * zm) /
                                 (Exact(static_cast<int>(c.dielectric)) * dielectric0 * kT)) *
                            Exact(1e-9);
        EXPECT_TRUE(relatively_close(q.kT, kT * 10000000, 4e-16)) << c.temperature_c;
        EXPECT_TRUE(relatively_close(q.kappa, kappa, 1e-15)) << c.temperature_c;
    }
}

// The classic set is the CODATA one rounded: k by -0.025 %, N0 by -0.036 %, e by -0.14 % and
// eps0 by -0.002 %. The Debye length goes as sqrt(eps0 k / (N0 e^2)), 0.17 % longer.
TEST(ConstantSets, classic_is_codata_within_the_rounding_of_the_constants)
{
    const PhysicalConstants& a = constants::classic;
    const PhysicalConstants& b = constants::codata2018;
    const double debye_ratio =
        std::sqrt((a.dielectric0 * a.k / (a.N0 * a.e * a.e)) /
                  (b.dielectric0 * b.k / (b.N0 * b.e * b.e)));
    EXPECT_NEAR(debye_ratio - 1, 0.0017, 0.00005);
    for (const Repulsion kind : {Repulsion::electrostatic, Repulsion::steric}) {
        for (const Unit unit : {Unit::erg, Unit::kT}) {
            ParameterSet classic = with(ConstantSet::classic);
            set_repulsion(classic, kind);
            set_unit(classic, unit);
            ParameterSet codata = classic;
            codata.constant_set = ConstantSet::codata2018;
            const DerivedQuantities qa = derive_quantities(classic);
            const DerivedQuantities qb = derive_quantities(codata);
            EXPECT_NEAR(qb.kappa / qa.kappa, debye_ratio, 1e-15);
            EXPECT_NEAR(qb.kT / qa.kT, b.k / a.k, 1e-15);
            const EnergyTable x = compute_energy_table(classic);
            const EnergyTable y = compute_energy_table(codata);
            // Near contact every energy moves by less than 1 %; farther out the double layer
            // moves with the decay exp(-kappa d) too.
            for (const Column column : {van_der_waals, first_repulsion}) {
                EXPECT_NEAR(y.at(0, column) / x.at(0, column), 1.0, 0.01) << column;
            }
            // The attraction in erg takes no constant; in kT it takes k alone; the steric
            // energy takes N0 kT, in kT N0 alone.
            const double attraction = unit == Unit::erg ? 1.0 : a.k / b.k;
            EXPECT_NEAR(y.at(0, van_der_waals) / x.at(0, van_der_waals), attraction, 1e-15);
            if (kind == Repulsion::steric) {
                const double steric =
                    unit == Unit::erg ? b.N0 * b.k / (a.N0 * a.k) : b.N0 / a.N0;
                EXPECT_NEAR(y.at(0, first_repulsion) / x.at(0, first_repulsion), steric, 1e-14);
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::model
