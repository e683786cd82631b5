#pragma once

#include <cmath>

#include "constants.h"

// The Lewis acid-base (polar) interaction of extended DLVO theory (van Oss, Chaudhury and Good,
// "Interfacial Lifshitz-van der Waals and polar interactions in macroscopic systems", Chem. Rev.
// 88 (1988) 927; van Oss, "Acid-base interfacial interactions in aqueous media", Colloids Surf.
// A 78 (1993) 1). Per unit area of two flat surfaces at separation h it decays from its value
// at contact as
//   E(h) = dG_AB exp((h0 - h) / lambda),
// dG_AB the acid-base free energy of interaction per unit area at contact, in mJ/m^2, negative
// for the hydrophobic attraction, positive for hydration repulsion; h0 = 0.158 nm the distance
// of closest approach; lambda the decay length of water, about 0.2 to 1 nm (0.6 nm is usual
// for hydrophobic surfaces). 1 mJ/m^2 = 1 erg/cm^2, so dG_AB in mJ/m^2 times an area in nm^2
// times cm2_per_nm2 (1e-14) is an energy in erg. Each shape's form is the flat one carried by
// Derjaguin's approximation (Derjaguin 1934, Kolloid-Z. 69:155), valid while lambda and h are
// small against the radii. One pair of functions per shape as for the other terms: the
// strength, everything but the separation, in erg, and the energy at one separation d (nm).
namespace veltrane::model {

// h0, the separation of two surfaces in contact, nm (van Oss 1993).
inline constexpr double acid_base_contact = 0.158;

// exp((h0 - d) / lambda), with the exponent's rounding carried into the result: h0 - d is
// split exactly into a double and its error (Knuth's two-sum), the quotient's remainder comes
// from a fused multiply-add, and their part of the exponent, below a rounding of it, multiplies
// exp of the rounded exponent as 1 + c. Far out, where the exponent is hundreds, the value
// thus keeps its digits (exp of an exponent rounded once is off by |exponent| roundings).
struct AcidBaseExponent {
    double x;  // (h0 - d) / lambda, rounded
    double c;  // the part of the exponent below that rounding
};
inline AcidBaseExponent acid_base_exponent(double d, double lambda)
{
    const double s = acid_base_contact - d;
    const double back = s - acid_base_contact;
    const double s_error = (acid_base_contact - (s - back)) + (-d - back);
    const double x = s / lambda;
    const double remainder = std::fma(-x, lambda, s);  // s - x lambda, exactly
    return {x, (remainder + s_error) / lambda};
}

inline double acid_base_decay(double d, double lambda)
{
    const AcidBaseExponent exponent = acid_base_exponent(d, lambda);
    const double e = std::exp(exponent.x);
    return std::fma(e, exponent.c, e);
}

// The effective radius r1 r2 / (r1 + r2) of Derjaguin's approximation, nm, formed without
// overflow for any radii.
inline double acid_base_effective_radius(double radius1, double radius2)
{
    return radius1 * (radius2 / (radius1 + radius2));
}

// Two spheres, by Derjaguin's integration 2 pi R_eff integral_h^inf E:
//   2 pi R_eff lambda dG_AB exp((h0 - h) / lambda),  R_eff = r1 r2 / (r1 + r2),
// pi R lambda dG_AB exp(...) for equal radii R. dG_AB in mJ/m^2 (erg/cm^2), lengths in nm;
// strength in erg.
inline double sphere_acid_base_strength(double energy, double lambda, double radius1,
                                        double radius2)
{
    return 2 * constants::pi * acid_base_effective_radius(radius1, radius2) * lambda * energy *
           constants::cm2_per_nm2;
}

inline double sphere_acid_base(double energy, double lambda, double radius1, double radius2,
                               double d)
{
    return sphere_acid_base_strength(energy, lambda, radius1, radius2) * acid_base_decay(d, lambda);
}

// Its force, -d/dd of the energy: the strength over lambda times the same decay,
//   2 pi R_eff dG_AB exp((h0 - h) / lambda), erg/nm,
// 2 pi R_eff times the flat energy per unit area, Derjaguin's identity. The force strength is
// formed without lambda, which would only be multiplied and divided again.
inline double sphere_acid_base_force_strength(double energy, double radius1, double radius2)
{
    return 2 * constants::pi * acid_base_effective_radius(radius1, radius2) * energy *
           constants::cm2_per_nm2;
}

inline double sphere_acid_base_force(double energy, double lambda, double radius1,
                                     double radius2, double d)
{
    return sphere_acid_base_force_strength(energy, radius1, radius2) * acid_base_decay(d, lambda);
}

// A sphere of radius r against a flat surface, the limit r2 -> inf of the pair:
//   2 pi r lambda dG_AB exp((h0 - h) / lambda), erg.
inline double sphere_plate_acid_base_strength(double energy, double lambda, double radius1)
{
    return 2 * constants::pi * radius1 * lambda * energy * constants::cm2_per_nm2;
}

inline double sphere_plate_acid_base(double energy, double lambda, double radius1, double d)
{
    return sphere_plate_acid_base_strength(energy, lambda, radius1) * acid_base_decay(d, lambda);
}

// Its force: 2 pi r dG_AB exp((h0 - h) / lambda), erg/nm.
inline double sphere_plate_acid_base_force_strength(double energy, double radius1)
{
    return 2 * constants::pi * radius1 * energy * constants::cm2_per_nm2;
}

inline double sphere_plate_acid_base_force(double energy, double lambda, double radius1, double d)
{
    return sphere_plate_acid_base_force_strength(energy, radius1) * acid_base_decay(d, lambda);
}

// Two parallel cylinders of length L side by side. The gap at a distance x across the axes is
// h + x^2 / (2 R_eff), so Derjaguin's integration is
//   L integral_-inf^inf E(h + x^2 / (2 R_eff)) dx = L sqrt(2 R_eff) integral_h^inf E(h') / sqrt(h' - h) dh',
// and integral_0^inf exp(-s / lambda) / sqrt(s) ds = sqrt(pi lambda) gives
//   L sqrt(2 R_eff) sqrt(pi lambda) dG_AB exp((h0 - h) / lambda), erg.
inline double cylinder_acid_base_strength(double energy, double lambda, double radius1,
                                          double radius2, double length)
{
    return length * std::sqrt(2 * acid_base_effective_radius(radius1, radius2)) *
           std::sqrt(constants::pi * lambda) * energy * constants::cm2_per_nm2;
}

inline double cylinder_acid_base(double energy, double lambda, double radius1, double radius2,
                                 double length, double d)
{
    return cylinder_acid_base_strength(energy, lambda, radius1, radius2, length) *
           acid_base_decay(d, lambda);
}

// Its force: L sqrt(2 R_eff) sqrt(pi / lambda) dG_AB exp((h0 - h) / lambda), erg/nm.
inline double cylinder_acid_base_force_strength(double energy, double lambda, double radius1,
                                                double radius2, double length)
{
    return length * std::sqrt(2 * acid_base_effective_radius(radius1, radius2)) *
           std::sqrt(constants::pi / lambda) * energy * constants::cm2_per_nm2;
}

inline double cylinder_acid_base_force(double energy, double lambda, double radius1,
                                       double radius2, double length, double d)
{
    return cylinder_acid_base_force_strength(energy, lambda, radius1, radius2, length) *
           acid_base_decay(d, lambda);
}

// Two plates facing each other, face area S = pi r^2 (nm^2, plate_face_area): the flat form
// times the face,
//   S dG_AB exp((h0 - h) / lambda), erg.
inline double plate_acid_base_strength(double energy, double S)
{
    return S * energy * constants::cm2_per_nm2;
}

inline double plate_acid_base(double energy, double lambda, double S, double d)
{
    return plate_acid_base_strength(energy, S) * acid_base_decay(d, lambda);
}

// Its force, the disjoining pressure of the term times the face: S dG_AB exp((h0 - h) /
// lambda) / lambda, erg/nm.
inline double plate_acid_base_force_strength(double energy, double lambda, double S)
{
    return S * energy * constants::cm2_per_nm2 / lambda;
}

inline double plate_acid_base_force(double energy, double lambda, double S, double d)
{
    return plate_acid_base_force_strength(energy, lambda, S) * acid_base_decay(d, lambda);
}

}  // namespace veltrane::model
