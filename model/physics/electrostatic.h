#pragma once

#include <cmath>

#include "constants.h"

// Electrostatic repulsion of two electrical double layers of equal surface potential, the
// weak-overlap DLVO term 64 n kT gamma^2 / kappa per unit area of flat surfaces, carried to
// spheres and cylinders by the Derjaguin approximation and to plates by the face area.
// The reduced potentials and kappa are worked in SI units, the factors in CGS units; every
// conversion factor stands where it is applied. Each shape's repulsion is its value at contact
// times the decay exp(-d kappa); a table takes its decays many at a time (exp_in_place).
namespace veltrane::model {

namespace electrostatic_units {
inline constexpr double nm_per_cm = 10000000.0;  // kappa in 1/nm times this is 1/cm
inline constexpr double mV_per_V = 1000;
inline constexpr double L_per_m3 = 1000;
inline constexpr double cm3_per_L = 1000;
}  // namespace electrostatic_units

// Reduced surface potential for ions of one valence, with zeta in mV and kT in erg:
//   x = z e (zeta / 1000) / (2 kT / 1e7),  gamma = (exp(x) - 1) / (exp(x) + 1) = tanh(x / 2).
// The quotient as written loses digits to exp(x) - 1 for small potentials and overflows where
// exp(x) leaves the range of doubles; tanh(x / 2) does neither and tends to 1 and -1 itself.
inline double reduced_surface_potential(double valence, double zeta, double kT,
                                        double e = constants::e)
{
    using constants::erg_per_joule;
    const double x =
        valence * e * (zeta / electrostatic_units::mV_per_V) / (2 * kT / erg_per_joule);
    return std::tanh(x / 2);
}

// Debye parameter kappa in 1/nm of an electrolyte at ion_conc mol/L whose ions, per unit of
// that concentration, carry sum_i nu_i z_i^2 = squared_valences, with kT in erg:
//   (c N0 1000 e^2 sum_i nu_i z_i^2 / (eps eps0 kT / 1e7))^0.5 1e-9
// c N0 1000 is ions per m^3, kT / 1e7 is in joule; the root is in 1/m and 1e-9 turns it
// into 1/nm.
inline double debye_parameter_of(double ion_conc, double squared_valences, double dielectric,
                                 double kT, const PhysicalConstants& c = constants::classic)
{
    using constants::erg_per_joule, constants::m_per_nm;
    const double N0 = c.N0, e = c.e, dielectric0 = c.dielectric0;
    return std::sqrt(ion_conc * N0 * electrostatic_units::L_per_m3 * (e * e) * squared_valences /
                     (dielectric * dielectric0 * kT / erg_per_joule)) *
           m_per_nm;
}

// The same with each ion at ion_conc: sum_i nu_i z_i^2 = z1^2 + z2^2.
inline double debye_parameter(double ion_conc, double cation_valence, double anion_valence,
                              double dielectric, double kT,
                              const PhysicalConstants& c = constants::classic)
{
    return debye_parameter_of(ion_conc,
                              cation_valence * cation_valence + anion_valence * anion_valence,
                              dielectric, kT, c);
}

// The prefactor 64 gamma1 gamma2 n kT shared by the three shapes, with n = (c / 1000) N0 ions
// per cm^3, in erg/cm^3; only the power of kappa in its denominator differs between shapes.
inline double double_layer_prefactor(double gamma1, double gamma2, double ion_conc, double kT,
                                     double N0 = constants::N0)
{
    return 64 * gamma1 * gamma2 * (ion_conc / electrostatic_units::cm3_per_L) * N0 * kT;
}

// The same prefactor for a dissolved salt of sum_i nu_i z_i^2 = squared_valences at ion_conc
// mol/L whose surfaces have the far-field reduced potentials Y1 and Y2 (salt.h):
//   2 kT sum_i n_i z_i^2 Y1 Y2,  n_i = nu_i (c / 1000) N0 ions per cm^3, erg/cm^3,
// that is 2 eps eps0 kappa^2 (kT / e)^2 Y1 Y2, the superposition of the two far fields
// (Verwey and Overbeek 1948). For a z:z salt Y = (4 / z) gamma and it is 64 n kT gamma1 gamma2.
inline double salt_double_layer_prefactor(double Y1, double Y2, double ion_conc,
                                          double squared_valences, double kT,
                                          double N0 = constants::N0)
{
    return 2 * squared_valences * (ion_conc / electrostatic_units::cm3_per_L) * N0 * kT * Y1 * Y2;
}

// Spheres: factor1 = prefactor / (kappa 1e7)^2 in erg/cm, factor2 = 2 pi r1 r2 / (1e7 (r1 + r2))
// in cm (radii in nm / 1e7 give cm); repulsion = factor1 factor2 exp(-d kappa).
inline double sphere_factor1(double prefactor, double kappa)
{
    const double kappa_per_cm = kappa * electrostatic_units::nm_per_cm;
    return prefactor / (kappa_per_cm * kappa_per_cm);
}

inline double sphere_factor1(double gamma1, double gamma2, double ion_conc, double kT,
                             double kappa)
{
    return sphere_factor1(double_layer_prefactor(gamma1, gamma2, ion_conc, kT), kappa);
}

inline double sphere_factor2(double radius1, double radius2)
{
    return 2 * constants::pi * radius1 * radius2 /
           (electrostatic_units::nm_per_cm * (radius1 + radius2));
}

// A sphere of radius a against a flat surface, by Derjaguin's approximation: the spheres'
// factor2 as the second radius grows without bound, 2 pi a / 1e7 in cm; the sphere's factor1.
inline double sphere_plate_factor2(double radius1)
{
    return 2 * constants::pi * radius1 / electrostatic_units::nm_per_cm;
}

// The repulsion at contact (d = 0), erg; times exp(-d kappa) it gives the repulsion at d.
inline double sphere_contact_repulsion(double factor1, double factor2)
{
    return factor1 * factor2;
}

// Cylinders of length L: factor1 = prefactor / (kappa 1e7)^1.5 in erg/cm^1.5,
// factor2 = (2 pi r1 r2 / (1e7 (r1 + r2)))^0.5 in cm^0.5;
// repulsion = L 1e-7 factor1 factor2 exp(-d kappa), with L in nm times 1e-7 in cm.
inline double cylinder_factor1(double prefactor, double kappa)
{
    return prefactor / std::pow(kappa * electrostatic_units::nm_per_cm, 1.5);
}

inline double cylinder_factor1(double gamma1, double gamma2, double ion_conc, double kT,
                               double kappa)
{
    return cylinder_factor1(double_layer_prefactor(gamma1, gamma2, ion_conc, kT), kappa);
}

inline double cylinder_factor2(double radius1, double radius2)
{
    return std::sqrt(2 * constants::pi * radius1 * radius2 /
                     (electrostatic_units::nm_per_cm * (radius1 + radius2)));
}

inline double cylinder_contact_repulsion(double length, double factor1, double factor2)
{
    return length * constants::cm_per_nm * factor1 * factor2;
}

// Plates of face area S: factor1 = prefactor / (kappa 1e7) in erg/cm^2;
// repulsion = S 1e-14 factor1 exp(-d kappa), with S in nm^2 times 1e-14 in cm^2.
inline double plate_factor1(double prefactor, double kappa)
{
    return prefactor / (kappa * electrostatic_units::nm_per_cm);
}

inline double plate_factor1(double gamma1, double gamma2, double ion_conc, double kT,
                            double kappa)
{
    return plate_factor1(double_layer_prefactor(gamma1, gamma2, ion_conc, kT), kappa);
}

inline double plate_contact_repulsion(double S, double factor1)
{
    return S * constants::cm2_per_nm2 * factor1;
}

// The force of the superposition repulsion of every shape, F = -dV/dd = kappa V, since each is
// its value at contact times exp(-d kappa): the force at contact in erg/nm from the repulsion
// at contact in erg (the *_contact_repulsion above) and kappa in 1/nm; times exp(-d kappa) it
// gives the force at d. It is positive, a repulsion, where the potentials have one sign. Per
// unit area of two plates it is the energy per unit area times kappa, the disjoining pressure
// 64 n kT gamma1 gamma2 exp(-kappa h) (Verwey and Overbeek 1948); for a sphere of radius a it
// is 2 pi a times the plates' energy per unit area, Derjaguin's F / R = 2 pi E.
inline double contact_repulsion_force(double contact, double kappa) { return contact * kappa; }

}  // namespace veltrane::model
