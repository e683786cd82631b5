#include "derived_quantities.h"

#include <array>
#include <mutex>

#include "choice_rules.h"
#include "constants.h"
#include "electrostatic.h"
#include "hamaker_from_materials.h"
#include "salt.h"
#include "steric.h"

namespace veltrane::model {

namespace {

// The plates of the last few cases, so that the table of a pass, its characteristics and the
// energies its analyses ask for between the rows (each deriving the quantities anew) sample the
// plate solution once. The objects never change once built, so threads may share them.
std::shared_ptr<const NonlinearDoubleLayer> plates_of(const NonlinearPlates& plates)
{
    static std::mutex lock;
    static std::array<std::shared_ptr<const NonlinearDoubleLayer>, 8> kept;
    static std::size_t next = 0;
    const std::scoped_lock held(lock);
    for (const auto& one : kept) {
        if (one != nullptr && one->plates().y1 == plates.y1 && one->plates().y2 == plates.y2 &&
            one->plates().regulation == plates.regulation) {
            return one;
        }
    }
    auto made = std::make_shared<const NonlinearDoubleLayer>(plates);
    kept[next] = made;
    next = (next + 1) % kept.size();
    return made;
}

}  // namespace

DerivedQuantities derive_quantities(const ParameterSet& p)
{
    DerivedQuantities q{};
    q.constants = constant_set(p) == ConstantSet::codata2018 ? constants::codata2018
                                                             : constants::classic;
    const double e = q.constants.e;
    q.T = as_real(p.temperature_c) + 273.15;
    q.kT = q.constants.k * q.T * constants::erg_per_joule;  // J -> erg
    q.H = as_real(hamaker_of(p)) * 1e-13;  // in units of 1e-13 erg
    const double cation_valence = as_real(p.cation_valence);
    const double anion_valence = as_real(p.anion_valence);
    const double ion_conc = as_real(p.ion_conc);
    const double zeta = as_real(p.zeta);
    const double zeta2 = as_real(second_zeta(p));
    q.gamma1 = reduced_surface_potential(cation_valence, zeta, q.kT, e);
    q.gamma2 = reduced_surface_potential(anion_valence, zeta, q.kT, e);
    const double dielectric = as_real(dielectric_of(p));
    if (electrolyte(p) == Electrolyte::salt && cation_valence != anion_valence) {
        // The ions of the salt by electroneutrality, their ionic strength, and the far-field
        // potentials of the two surfaces in them. (A z:z salt gives each ion at ion_conc, the
        // case of ions below, whose arithmetic it keeps to the bit.)
        const SaltIons salt = salt_ions(cation_valence, anion_valence);
        q.kappa = debye_parameter_of(ion_conc, salt.squared_valences, dielectric, q.kT,
                                     q.constants);
        const double Y1 = far_field_potential(reduced_zeta(zeta, q.kT, e), salt);
        const double Y2 =
            zeta2 == zeta ? Y1 : far_field_potential(reduced_zeta(zeta2, q.kT, e), salt);
        q.prefactor = salt_double_layer_prefactor(Y1, Y2, ion_conc, salt.squared_valences, q.kT,
                                                  q.constants.N0);
    } else {
        q.kappa = debye_parameter(ion_conc, cation_valence, anion_valence, dielectric, q.kT,
                                  q.constants);
        if (zeta2 == zeta) {
            q.prefactor =
                double_layer_prefactor(q.gamma1, q.gamma2, ion_conc, q.kT, q.constants.N0);
        } else {
            const double across =
                (q.gamma1 * reduced_surface_potential(anion_valence, zeta2, q.kT, e) +
                 q.gamma2 * reduced_surface_potential(cation_valence, zeta2, q.kT, e)) /
                2;
            q.prefactor = double_layer_prefactor(across, 1.0, ion_conc, q.kT, q.constants.N0);
        }
    }
    q.psi1 = zeta / electrostatic_units::mV_per_V;
    q.psi2 = zeta2 / electrostatic_units::mV_per_V;
    q.epsilon = dielectric * q.constants.dielectric0;
    if (is_nonlinear(double_layer(p)) && has_electrostatic(repulsion(p)) &&
        cation_valence == anion_valence) {
        // A symmetric z:z electrolyte, which the choice rules ask of these forms.
        const double regulation = double_layer(p) == DoubleLayer::nonlinear_potential ? 0.0
                                  : double_layer(p) == DoubleLayer::nonlinear_charge
                                      ? 1.0
                                      : as_real(p.regulation);
        q.thermal_potential = (q.kT / constants::erg_per_joule) / (cation_valence * e);
        q.nonlinear = plates_of(NonlinearPlates{q.psi1 / q.thermal_potential,
                                                q.psi2 / q.thermal_potential, regulation});
    }
    const double solvent_MW = as_real(p.solvent_MW);
    const double dispersant_MW = as_real(p.dispersant_MW);
    const double adl_conc = as_real(p.adl_conc);
    q.n = dispersant_MW / solvent_MW;
    q.phi1 = (100 - adl_conc) / 100;
    q.phi2 = adl_conc / 100;
    q.m1 = q.phi1 / solvent_MW;
    q.m2 = q.phi2 / dispersant_MW;
    q.R1 = as_real(p.radius1) + as_real(p.adl_thickness);
    q.R2 = as_real(p.radius2) + as_real(p.adl_thickness);
    return q;
}

}  // namespace veltrane::model
