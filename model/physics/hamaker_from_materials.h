#pragma once

#include "material_table.h"
#include "parameter_set.h"

// The Hamaker constant worked out from the bulk properties of the materials, and the dielectric
// constant of water at the temperature: the two numbers a case takes from its materials rather
// than from its fields.
namespace veltrane::model {

// The non-retarded Hamaker constant A132 of bodies of materials 1 and 2 across a medium 3, in
// the units kT comes in (erg or J), by the Lifshitz theory with one absorption frequency for
// every material (Tabor and Winterton, Proc. R. Soc. A 312 (1969) 435; Israelachvili, 3rd ed.,
// eq. 13.15):
//   A132 = (3/4) kT (e1 - e3)/(e1 + e3) (e2 - e3)/(e2 + e3)
//        + 3 h nu_e / (8 sqrt 2) (n1^2 - n3^2)(n2^2 - n3^2)
//          / (sqrt(n1^2 + n3^2) sqrt(n2^2 + n3^2) (sqrt(n1^2 + n3^2) + sqrt(n2^2 + n3^2))),
// e the static dielectric constants, n the refractive indices, h the Planck constant in the
// units of kT times s (h in J s, times 1e7 for erg s). nu_e (Hz) is the arithmetic mean of the
// absorption frequencies of the three bodies, vacuum's left out (it absorbs nowhere): with one
// material across vacuum it is that material's own, and the formula is Israelachvili's A11.
double hamaker_constant(const Material& material1, const Material& material2,
                        const Material& medium, double kT, double planck);

// The mean absorption frequency the formula above takes, Hz: 0 where all three are vacuum.
double mean_absorption_frequency(const Material& material1, const Material& material2,
                                 const Material& medium);

// The static dielectric constant of water at t degrees Celsius (Malmberg and Maryott, J. Res.
// Natl. Bur. Stand. 56 (1956) 1, fitted from 0 to 100 degrees Celsius):
//   eps(t) = 87.740 - 0.40008 t + 9.398e-4 t^2 - 1.410e-6 t^3,  78.30 at 25 degrees.
double water_dielectric(double t);

// The materials a set names: material2 is material1's where it is "same". Null for a code
// outside the table, and for material1 and medium at "none".
const Material* chosen_material(const SelectionSpec& selection, const ParameterSet& parameters);

// The Hamaker constant a set computes with, in the field's units (1e-13 erg): worked out from
// the materials where material1 names one (at the set's temperature and with the Boltzmann
// constant of its set of constants), the field's own value otherwise. The set must name a
// medium where it names material1 (choice_problems refuses one without).
Number hamaker_of(const ParameterSet& parameters);

// The dielectric constant a set computes with: water's at the set's temperature where the
// medium is water and no dielectric constant was given, the field's own value otherwise.
Number dielectric_of(const ParameterSet& parameters);

}  // namespace veltrane::model
