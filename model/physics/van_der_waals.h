#pragma once

#include <cmath>

#include "constants.h"

// Van der Waals attraction, one pair of functions per shape: the strength, which holds
// everything but the separation and is computed once per table, and the attraction at one
// separation d in nm. The lengths enter in nm and cancel, so each attraction carries the unit
// of H: erg. Each form keeps every digit the doubles carry; where it differs from the textbook
// one, the comment gives both.
namespace veltrane::model {

// Two spheres, close-approach (Derjaguin) form with the effective radius r1 r2 / (r1 + r2):
//   -H r1 r2 / (6 d (r1 + r2)) = strength / d,  strength = -H r1 r2 / (6 (r1 + r2)), erg nm.
inline double sphere_attraction_strength(double H, double radius1, double radius2)
{
    return -1 * H * radius1 * radius2 / (6 * (radius1 + radius2));
}

inline double sphere_attraction(double d, double strength) { return strength / d; }

// A sphere of radius a against a flat surface (a half-space), close-approach (Derjaguin) form,
// the two spheres' form as the second radius grows without bound:
//   -H a / (6 d) = strength / d,  strength = -H a / 6, erg nm (Hamaker 1937).
inline double sphere_plate_attraction_strength(double H, double radius1)
{
    return -1 * H * radius1 / 6;
}

// Two parallel cylinders side by side, each of length L:
//   -L (H / (24 d^1.5)) (2 r1 r2 / (r1 + r2))^0.5 = strength / d^1.5,
//   strength = -L H (2 r1 r2 / (r1 + r2))^0.5 / 24, erg nm^1.5.
// d^1.5 is taken as d sqrt(d): as exact as pow and several times faster.
inline double cylinder_attraction_strength(double H, double radius1, double radius2,
                                           double length)
{
    return -1 * length * H * std::sqrt(2 * radius1 * radius2 / (radius1 + radius2)) / 24;
}

inline double cylinder_attraction(double d, double strength)
{
    return strength / (d * std::sqrt(d));
}

// Face area S of a plate of face radius r, nm^2: pi r^2.
inline double plate_face_area(double radius1) { return constants::pi * (radius1 * radius1); }

// Two equal coaxial discs end to end, face area S and thickness L: two slabs of finite
// thickness times the face area,
//   -S (H / (12 pi)) (1/d^2 + 1/(d + 2L)^2 - 2/(d + L)^2) = strength (...),
//   strength = -S H / (12 pi), erg nm^2.
// For plates thin against their distance the three fractions nearly cancel (at L = 0.001 and
// d = 100, ten of the sixteen digits). Over one denominator the bracket has no difference:
//   1/d^2 + 1/(d + 2L)^2 - 2/(d + L)^2 = (6 L^2 (d + L)^2 - 2 L^4) / (d (d + L) (d + 2L))^2,
// where 6 L^2 (d + L)^2 is at least three times 2 L^4. The reciprocal of d (d + L) (d + 2L) is
// applied twice rather than squared, so that thin plates close together do not overflow it.
inline double plate_attraction_strength(double H, double S)
{
    return -1 * S * (H / (12 * constants::pi));
}

inline double plate_attraction(double d, double strength, double length)
{
    const double d_L = d + length;
    const double per_product = 1 / (d * d_L * (d + 2 * length));
    const double L2 = length * length;
    return strength * ((6 * L2 * (d_L * d_L) - 2 * L2 * L2) * per_product * per_product);
}

}  // namespace veltrane::model
