#pragma once

#include <algorithm>
#include <cmath>

#include "constants.h"

// Steric repulsion of two overlapping adsorbed dispersant layers: the overlap volume of the
// layers times a Flory-Huggins mixing free energy per unit volume. Lengths in nm; the factor
// 1e-21 turns nm^3 into cm^3.
namespace veltrane::model {

// Mixing factor M, once per pass, from the layer composition (phi1 solvent, phi2 dispersant),
// m1 = phi1 / solvent_MW, m2 = phi2 / dispersant_MW, n = dispersant_MW / solvent_MW and chi:
//   M = (m1 - n m2) ln(phi1 - phi2) - 2 m1 ln(phi1) + 2 m2 ln(2) - 2 chi phi2^2 (m1 + n m2)
// the four terms combined left to right: ((first - second) + third) - fourth. Defined only while
// phi1 > phi2 (adl_conc below 50 %).
struct MixingTerms {
    double first;   // (m1 - n m2) ln(phi1 - phi2): the overlap region at doubled dispersant
    double second;  // 2 m1 ln(phi1): the solvent of the two layers as they were
    double third;   // 2 m2 ln(2): the dispersant of the two layers as they were
    double fourth;  // 2 chi phi2^2 (m1 + n m2): the change of the interaction term
};

inline MixingTerms mixing_terms(double n, double phi1, double phi2, double m1, double m2,
                                double chi)
{
    return {(m1 - n * m2) * std::log(phi1 - phi2), 2 * m1 * std::log(phi1),
            2 * m2 * std::log(2.0), 2 * chi * (phi2 * phi2) * (m1 + n * m2)};
}

inline double mixing_factor(const MixingTerms& t) { return t.first - t.second + t.third - t.fourth; }

// Where the two layer surfaces (outer radii R1, R2) meet, for particles of radii r1, r2 at
// surface separation d: the centre distance D and the distances h1, h2 from each centre (axis)
// to the plane of the intersection circle, nm. h1 is negative when layer 1 is much the smaller.
struct LensGeometry {
    double D;
    double h1;
    double h2;
};

inline LensGeometry lens_geometry(double d, double radius1, double radius2, double R1, double R2)
{
    LensGeometry g;
    g.D = radius1 + radius2 + d;
    g.h1 = g.D / 2 + R1 * R1 / (2 * g.D) - R2 * R2 / (2 * g.D);
    g.h2 = g.D - g.h1;
    return g;
}

// Layers overlap while d is at most twice the layer thickness; at d equal to it the lens formula
// is used and gives 0 up to rounding.
inline bool layers_overlap(double d, double adl_thickness) { return !(d > 2 * adl_thickness); }

// Spheres: the lens is two spherical caps (pi / 3) (2R^3 - 3hR^2 + h^3), cm^3:
//   1e-21 (pi / 3) (2 R1^3 - 3 h1 R1^2 + h1^3 + 2 R2^3 - 3 h2 R2^2 + h2^3)
inline double sphere_overlap_volume(const LensGeometry& g, double R1, double R2)
{
    return constants::cm3_per_nm3 * (constants::pi / 3) *
           (2 * std::pow(R1, 3) - 3 * g.h1 * (R1 * R1) + std::pow(g.h1, 3) + 2 * std::pow(R2, 3) -
            3 * g.h2 * (R2 * R2) + std::pow(g.h2, 3));
}

// Cylinders of length L: two circular segments times the length, cm^3:
//   1e-21 L (R1^2 acos(c1) - h1 |R1^2 - h1^2|^0.5 + R2^2 acos(c2) - h2 |R2^2 - h2^2|^0.5)
// with c = h / R limited to [-1, 1]. The limit and the absolute value keep the formula real
// where rounding at the cut-off pushes a ratio a hair past 1 or a difference a hair below 0.
inline double cylinder_overlap_volume(const LensGeometry& g, double R1, double R2, double length)
{
    const double c1 = std::clamp(g.h1 / R1, -1.0, 1.0);
    const double c2 = std::clamp(g.h2 / R2, -1.0, 1.0);
    return constants::cm3_per_nm3 * length *
           (R1 * R1 * std::acos(c1) - g.h1 * std::sqrt(std::fabs(R1 * R1 - g.h1 * g.h1)) +
            R2 * R2 * std::acos(c2) - g.h2 * std::sqrt(std::fabs(R2 * R2 - g.h2 * g.h2)));
}

// Plates: the overlap is a slab of thickness t = 2 adl_thickness - d over the face area S;
// nothing overlaps where t <= 0.
inline double plate_overlap_thickness(double d, double adl_thickness)
{
    return 2 * adl_thickness - d;
}

inline double plate_overlap_volume(double t, double S)
{
    return t <= 0 ? 0.0 : constants::cm3_per_nm3 * S * t;
}

// Steric energy of an overlap volume in cm^3, erg: volume N0 kT M, multiplied in that order.
inline double steric_energy(double volume, double kT, double M)
{
    return volume * constants::N0 * kT * M;
}

}  // namespace veltrane::model
