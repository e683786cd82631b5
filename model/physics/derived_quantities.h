#pragma once

#include <memory>

#include "constants.h"
#include "nonlinear_double_layer.h"
#include "parameter_set.h"

namespace veltrane::model {

// Quantities derived from the parameter set once per pass, before the shape is looked at.
// Those of the repulsion not chosen are computed too but enter no column.
struct DerivedQuantities {
    PhysicalConstants constants;  // the set chosen
    double T;       // K
    double kT;      // erg
    double H;       // Hamaker constant, erg
    double gamma1;  // reduced surface potential with the cation valence
    double gamma2;  // the same with the anion valence
    double kappa;   // Debye parameter, 1/nm; of a salt, from its ionic strength
    // The weak-overlap double-layer energy per unit area of flat surfaces at contact, times
    // kappa: 64 n kT gamma gamma', erg/cm^3. With two potentials each valence's gamma of one
    // surface meets the other valence's of the other, and the two pairings are averaged.
    // Of a salt of unequal valences: 2 kT sum_i n_i z_i^2 Y1 Y2, with the far-field reduced
    // potentials Y of the two surfaces (salt.h); gamma1 and gamma2 then enter nothing.
    double prefactor;
    // The surfaces' potentials and the medium's permittivity, as the constant-potential and
    // constant-charge forms take them.
    double psi1;     // zeta in V
    double psi2;     // the second surface's potential (zeta2, or zeta until it is given), V
    double epsilon;  // dielectric eps0, F/m
    // The nonlinear double layer's plates in scaled potentials y = z e psi / kT, sampled on
    // first use and shared by every copy of the quantities, and the potential kT / z e (V)
    // that scales them back: null, and 0, for the other forms.
    std::shared_ptr<const NonlinearDoubleLayer> nonlinear;
    double thermal_potential;
    double n;       // dispersant_MW / solvent_MW
    double phi1;    // solvent fraction of a layer
    double phi2;    // dispersant fraction of a layer
    double m1;      // phi1 / solvent_MW
    double m2;      // phi2 / dispersant_MW
    double R1;      // outer radius of the adsorbed layer on particle 1, nm
    double R2;      // the same on particle 2, nm
};

DerivedQuantities derive_quantities(const ParameterSet& parameters);

}  // namespace veltrane::model
