#pragma once

#include <cmath>
#include <numbers>

#include "constants.h"

// Steric repulsion of two overlapping adsorbed dispersant layers: the overlap volume of the
// layers times a Flory-Huggins mixing free energy per unit volume. Lengths in nm; the factor
// 1e-21 turns nm^3 into cm^3.
//
// The textbook forms below subtract nearly equal large numbers where the layers barely
// overlap, so each function evaluates an equal form without those differences; its comment
// gives both.
namespace veltrane::model {

// Mixing factor M, once per pass, from the layer composition (phi1 = 1 - phi2 solvent,
// phi2 = adl_conc / 100 dispersant), m1 = phi1 / solvent_MW, m2 = phi2 / dispersant_MW,
// n = dispersant_MW / solvent_MW and chi:
//   M = (m1 - n m2) ln(phi1 - phi2) - 2 m1 ln(phi1) + 2 m2 ln(2) - 2 chi phi2^2 (m1 + n m2).
// Its first two terms nearly cancel when phi2 is small. With m1 - n m2 = (phi1 - phi2) /
// solvent_MW, m1 + n m2 = 1 / solvent_MW and ln(phi1 - phi2) - 2 ln(phi1) =
// ln(1 - (phi2 / phi1)^2), the same M is
//   M = (phi1 ln(1 - (phi2 / phi1)^2) - phi2 ln(1 - 2 phi2) - 2 chi phi2^2) / solvent_MW
//       + 2 (phi2 / dispersant_MW) ln(2),
// whose logarithms keep their digits through log1p. For a layer near 50 % it is 1 - 2 phi2 that
// is small: its logarithm is then taken from (100 - 2 adl_conc) / 100, whose numerator is exact,
// and ln(1 - (phi2 / phi1)^2) as ln(1 - 2 phi2) - 2 ln(phi1), which no longer cancel. What still
// cancels, near the chi at which M changes sign, is summed in long double: M keeps 12 digits
// unless it is below about 1e-7 of its terms, that is unless chi lies within about 1e-7 of that
// value, relatively. Defined for 0 < adl_conc < 50.
inline double mixing_factor(double adl_conc, double solvent_MW, double dispersant_MW,
                            double chi)
{
    using std::log, std::log1p;
    using Wide = long double;
    const Wide phi2 = Wide{adl_conc} / 100;
    const Wide phi1 = 1 - phi2;
    const bool dilute = phi2 < Wide{0.25};
    const Wide ln_overlap =  // ln(phi1 - phi2)
        dilute ? log1p(-2 * phi2) : log((100 - 2 * Wide{adl_conc}) / 100);
    const Wide ratio = phi2 / phi1;
    const Wide ln_change =  // ln(phi1 - phi2) - 2 ln(phi1)
        dilute ? log1p(-(ratio * ratio)) : ln_overlap - 2 * log(phi1);
    const Wide per_solvent = phi1 * ln_change - phi2 * ln_overlap - 2 * Wide{chi} * (phi2 * phi2);
    const Wide M = per_solvent / Wide{solvent_MW} +
                   2 * (phi2 / Wide{dispersant_MW}) * std::numbers::ln2_v<Wide>;
    return static_cast<double>(M);
}

// Where the two layer surfaces (outer radii R1 = r1 + adl_thickness, R2 = r2 +
// adl_thickness) meet, for particles of radii r1, r2 at surface separation d, nm: the centre
// (axis) distance D, the distances h1, h2 from each centre to the plane of the intersection
// circle, and the cap heights s1 = R1 - h1, s2 = R2 - h2 of the two layer pieces cut off by
// that plane. The textbook form
//   h1 = D / 2 + R1^2 / (2 D) - R2^2 / (2 D),  h2 = D - h1
// loses s = R - h to cancellation when the lens is thin. The overlap depth
// delta = 2 adl_thickness - d = R1 + R2 - D is exact in doubles near the cut-off, and
//   s1 = delta (2 r2 + d) / (2 D),  s2 = delta (2 r1 + d) / (2 D)
// need no difference at all (s1 + s2 = delta). Beyond the cut-off delta and s are negative.
// h1 is negative when layer 1 is much the smaller (its cap is then more than a half).
struct LensGeometry {
    double D;
    double h1;
    double h2;
    double s1;
    double s2;
};

inline LensGeometry lens_geometry(double d, double radius1, double radius2,
                                  double adl_thickness, double R1, double R2)
{
    const double delta = 2 * adl_thickness - d;
    const double D = radius1 + radius2 + d;
    const double per_2D = 1 / (2 * D);
    const double s1 = delta * ((2 * radius2 + d) * per_2D);
    const double s2 = delta * ((2 * radius1 + d) * per_2D);
    return {D, R1 - s1, R2 - s2, s1, s2};
}

// Layers overlap while d is at most twice the layer thickness; at d equal to it the lens is
// empty and its volume 0.
inline bool layers_overlap(double d, double adl_thickness) { return !(d > 2 * adl_thickness); }

// Spheres: the lens is two spherical caps, each (pi / 3) (2R^3 - 3hR^2 + h^3) = (pi / 3) s^2
// (3R - s) with s = R - h; 3R - s is at least R, so nothing cancels. In cm^3:
//   1e-21 (pi / 3) (s1^2 (3 R1 - s1) + s2^2 (3 R2 - s2))
inline double sphere_overlap_volume(const LensGeometry& g, double R1, double R2)
{
    return constants::cm3_per_nm3 * (constants::pi / 3) *
           (g.s1 * g.s1 * (3 * R1 - g.s1) + g.s2 * g.s2 * (3 * R2 - g.s2));
}

// The steric force is -d/dd of the overlap volume times N0 kT M: the volume the overlap loses
// per nm of separation, in cm^3/nm, times the energy per cm^3 (steric_energy_density). As the
// centres part, the two caps lose together the disc in which the layer surfaces meet:
// -dV/dd = pi c^2, c the circle's radius (with s1 + s2 = delta, d(delta)/dd = -1 and
// dV/ds = pi s (2R - s) for each cap, the same c^2 for both). Against the textbook
// (pi/3) d/dd (2R^3 - 3hR^2 + h^3 + ...), every difference is gone: c^2 = s1 (2 R1 - s1) =
// s1 (2 r1 + d + s2), a product of positive terms where the layers overlap. In cm^3/nm:
//   1e-21 pi s1 (2 r1 + d + s2)
// It falls to 0 at the cut-off, where the force is continuous.
inline double sphere_overlap_volume_rate(const LensGeometry& g, double radius1, double d)
{
    return constants::cm3_per_nm3 * constants::pi * (g.s1 * (2 * radius1 + d + g.s2));
}

// A sphere against a flat surface, each with its layer: the sphere's outer surface (radius
// R1 = r1 + adl_thickness) cuts into the plate's layer (the slab of adl_thickness on the plate)
// a spherical cap of height s = 2 adl_thickness - d, the limit of the two spheres' lens as the
// second radius grows without bound (its own cap then vanishes). In cm^3:
//   1e-21 (pi / 3) s^2 (3 R1 - s),
// in which 3 R1 - s is at least R1, so nothing cancels; 0 where the layers do not overlap.
inline double sphere_plate_overlap_volume(double d, double adl_thickness, double R1)
{
    const double s = 2 * adl_thickness - d;
    return s <= 0 ? 0.0 : constants::cm3_per_nm3 * (constants::pi / 3) * (s * s * (3 * R1 - s));
}

// Its loss per nm of separation, cm^3/nm: d/ds of the cap, pi s (2 R1 - s), where
// 2 R1 - s = 2 r1 + d, so that nothing cancels (R1 - s would, for a small sphere in a thick
// layer):
//   1e-21 pi s (2 r1 + d),  s = 2 adl_thickness - d;
// 0 where the layers do not overlap.
inline double sphere_plate_overlap_volume_rate(double d, double adl_thickness, double radius1)
{
    const double s = 2 * adl_thickness - d;
    return s <= 0 ? 0.0 : constants::cm3_per_nm3 * constants::pi * (s * (2 * radius1 + d));
}

// t - sin t for the central angle t of a circular segment, 0 <= t < 2 pi. Below t = 1 the
// difference loses up to all its digits and the Taylor series t^3/3! - t^5/5! + ... takes
// over; its terms to t^19 leave less than 1e-19 of the sum out.
inline double angle_minus_sine(double t)
{
    if (t >= 1) {
        return t - std::sin(t);
    }
    // (-1)^k / (2k + 3)!, k = 0 ... 8
    constexpr double c[] = {1.0 / 6,
                            -1.0 / 120,
                            1.0 / 5040,
                            -1.0 / 362880,
                            1.0 / 39916800,
                            -1.0 / 6227020800,
                            1.0 / 1307674368000,
                            -1.0 / 355687428096000,
                            1.0 / 121645100408832000};
    const double t2 = t * t;
    double sum = c[8];
    for (int k = 7; k >= 0; --k) {
        sum = sum * t2 + c[k];
    }
    return t * t2 * sum;
}

// Area of the circular segment of radius R and height s (0 < s < 2R) whose chord has half
// length c = (s (2R - s))^0.5, nm^2:
//   R^2 acos(h / R) - h (R^2 - h^2)^0.5 = R^2 (t - sin t) / 2
// with h = R - s and the central angle t = 2 atan2(c, h). acos near 1 amplifies the rounding
// of h / R, and the two terms cancel for a shallow segment; atan2 keeps the angle and the
// series in angle_minus_sine keeps t - sin t.
inline double circular_segment_area(double R, double h, double half_chord)
{
    return R * R * angle_minus_sine(2 * std::atan2(half_chord, h)) / 2;
}

// Cylinders of length L: two circular segments times the length, cm^3:
//   1e-21 L (R1^2 acos(h1 / R1) - h1 (R1^2 - h1^2)^0.5 + R2^2 acos(h2 / R2) - h2 (R2^2 - h2^2)^0.5)
// The two segments share their chord, whose half length is c = (s1 (2 R1 - s1))^0.5 with
// 2 R1 - s1 = 2 r1 + d + s2, a sum of positive terms.
inline double cylinder_overlap_volume(const LensGeometry& g, double radius1, double R1,
                                      double R2, double d, double length)
{
    const double half_chord = std::sqrt(g.s1 * (2 * radius1 + d + g.s2));
    return constants::cm3_per_nm3 * length *
           (circular_segment_area(R1, g.h1, half_chord) +
            circular_segment_area(R2, g.h2, half_chord));
}

// Its loss per nm of separation, cm^3/nm: a segment of height s grows by its chord 2c per unit
// of s, and s1 + s2 falls as d grows, so the two segments lose together the common chord
// times the length,
//   1e-21 L 2c,  c = (s1 (2 r1 + d + s2))^0.5,
// with neither the angles nor t - sin t of the volume; it falls to 0 at the cut-off as the
// square root of the overlap. For layers that overlap.
inline double cylinder_overlap_volume_rate(const LensGeometry& g, double radius1, double d,
                                           double length)
{
    return constants::cm3_per_nm3 * (2 * length) * std::sqrt(g.s1 * (2 * radius1 + d + g.s2));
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

// Its loss per nm of separation, cm^3/nm: 1e-21 S while the layers overlap (t > 0), 0 from
// the cut-off on. The force of the slab jumps there; at the cut-off itself, where the volume
// is 0, it is taken as 0 too, the side on which nothing overlaps.
inline double plate_overlap_volume_rate(double t, double S)
{
    return t <= 0 ? 0.0 : constants::cm3_per_nm3 * S;
}

// Steric energy of an overlap volume in cm^3: volume N0 kT M, erg; this is N0 kT M, the energy
// per cm^3 of overlap, which a table computes once.
inline double steric_energy_density(double kT, double M, double N0 = constants::N0)
{
    return N0 * kT * M;
}

}  // namespace veltrane::model
