#pragma once

#include <cmath>

#include "constants.h"
#include "electrostatic.h"

// Linear superposition of two spheres' double layers without Derjaguin's approximation
// (Bell, Levine & McCartney 1970, J. Colloid Interface Sci. 33:335):
//   V = 4 pi eps eps0 (kT / e)^2 Y1 Y2 (a1 a2 / (a1 + a2 + h)) exp(-kappa h),
// with the effective surface potentials Y = 4 gamma / z of flat double layers, gamma the
// reduced potential tanh(z e zeta / 4 kT). With kappa^2 = 2 n z^2 e^2 / (eps eps0 kT) this is
// the Derjaguin sphere form 2 pi (a1 a2 / (a1 + a2)) (64 n kT gamma gamma' / kappa^2) e^-kappa h
// times (a1 + a2) / (a1 + a2 + h), which is how it is evaluated: the same value at contact,
// factor1 factor2 in erg, times the decay and that ratio (radii and h in nm).
namespace veltrane::model {

// The ratio (a1 + a2) / (a1 + a2 + d) by which the sphere pair's energy falls below
// Derjaguin's; `radius_sum` is a1 + a2.
inline double bell_ratio(double radius_sum, double d) { return radius_sum / (radius_sum + d); }

// Two spheres, erg: `contact` is sphere_contact_repulsion(factor1, factor2) of the
// superposition form, d in nm, kappa in 1/nm.
inline double sphere_bell_repulsion(double contact, double kappa, double radius1, double radius2,
                                    double d)
{
    return contact * std::exp(-d * kappa) * bell_ratio(radius1 + radius2, d);
}

// The force of two spheres, F = -dV/dd in erg/nm: the energy falls with the decay and with the
// ratio, so that
//   F = V (kappa + 1 / (a1 + a2 + d)) = contact e^-kappa d (a1 + a2) (1 + kappa (a1 + a2 + d)) / (a1 + a2 + d)^2,
// a sum of positive terms, which keeps its digits at every separation. `bell_force_ratio`
// is (a1 + a2) (1 + kappa (a1 + a2 + d)) / (a1 + a2 + d)^2, in 1/nm, the factor by which the
// superposition energy at d becomes Bell's force.
inline double bell_force_ratio(double radius_sum, double kappa, double d)
{
    const double gap = radius_sum + d;
    return radius_sum * (1 + kappa * gap) / (gap * gap);
}

inline double sphere_bell_force(double contact, double kappa, double radius1, double radius2,
                                double d)
{
    return contact * std::exp(-d * kappa) * bell_force_ratio(radius1 + radius2, kappa, d);
}

// A sphere of radius `radius` (nm) against a half-space, the limit a2 -> infinity:
//   V = 4 pi eps eps0 (kT / e)^2 Y1 Y2 a exp(-kappa h) = 2 pi a (64 n kT gamma gamma' / kappa^2)
// e^-kappa h, which is also Derjaguin's sphere-plate form: against a flat wall the
// approximation gives the superposition energy exactly. `prefactor` is 64 n kT gamma gamma'
// in erg/cm^3 (DerivedQuantities::prefactor); erg out.
inline double sphere_plate_bell_contact(double prefactor, double kappa, double radius)
{
    return sphere_contact_repulsion(sphere_factor1(prefactor, kappa), sphere_plate_factor2(radius));
}

inline double sphere_plate_bell_repulsion(double prefactor, double kappa, double radius, double d)
{
    return sphere_plate_bell_contact(prefactor, kappa, radius) * std::exp(-d * kappa);
}

// Its force, erg/nm: kappa times the energy (contact_repulsion_force), 2 pi a times the
// superposition energy per unit area of two plates.
inline double sphere_plate_bell_force(double prefactor, double kappa, double radius, double d)
{
    return contact_repulsion_force(sphere_plate_bell_contact(prefactor, kappa, radius), kappa) *
           std::exp(-d * kappa);
}

}  // namespace veltrane::model
