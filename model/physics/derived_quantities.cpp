#include "derived_quantities.h"

#include "constants.h"
#include "electrostatic.h"
#include "steric.h"

namespace veltrane::model {

DerivedQuantities derive_quantities(const ParameterSet& p)
{
    using namespace constants;
    DerivedQuantities q{};
    q.T = as_real(p.temperature_c) + 273.15;
    q.kT = k * q.T * erg_per_joule;  // J -> erg
    q.H = as_real(p.Hamaker) * 1e-13;  // entered in units of 1e-13 erg
    q.gamma1 = reduced_surface_potential(as_real(p.cation_valence), as_real(p.zeta), q.kT);
    q.gamma2 = reduced_surface_potential(as_real(p.anion_valence), as_real(p.zeta), q.kT);
    q.kappa = debye_parameter(as_real(p.ion_conc), as_real(p.cation_valence),
                              as_real(p.anion_valence), as_real(p.dielectric), q.kT);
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
