#pragma once

#include <cmath>

#include "constants.h"

// Van der Waals attraction, one function per shape, each for one separation d in nm. The
// lengths enter in nm and cancel, so each result carries the unit of H: erg. Each function
// evaluates its formula in a form that keeps every digit the doubles carry; where that form
// differs from the textbook one, the comment gives both.
namespace veltrane::model {

// Two spheres, close-approach (Derjaguin) form with the effective radius r1 r2 / (r1 + r2):
//   -H r1 r2 / (6 d (r1 + r2))
inline double sphere_attraction(double d, double H, double radius1, double radius2)
{
    return -1 * H * radius1 * radius2 / (6 * d * (radius1 + radius2));
}

// Two parallel cylinders side by side, each of length L:
//   -L (H / (24 d^1.5)) (2 r1 r2 / (r1 + r2))^0.5
// evaluated as the part that does not depend on d over d^1.5, so that a table computes that
// part once; d^1.5 is taken as d sqrt(d), as exact as pow and several times faster.
inline double cylinder_attraction(double d, double H, double radius1, double radius2,
                                  double length)
{
    return -1 * length * H * std::sqrt(2 * radius1 * radius2 / (radius1 + radius2)) / 24 /
           (d * std::sqrt(d));
}

// Face area S of a plate of face radius r, nm^2: pi r^2.
inline double plate_face_area(double radius1) { return constants::pi * (radius1 * radius1); }

// Two equal coaxial discs end to end, face area S and thickness L: two slabs of finite
// thickness times the face area,
//   -S (H / (12 pi)) (1/d^2 + 1/(d + 2L)^2 - 2/(d + L)^2).
// For plates thin against their distance the three fractions nearly cancel (at L = 0.001 and
// d = 100, ten of the sixteen digits). Over one denominator the bracket has no difference:
//   1/d^2 + 1/(d + 2L)^2 - 2/(d + L)^2 = 2 L^2 (3 (d + L)^2 - L^2) / (d^2 (d + L)^2 (d + 2L)^2)
//                                     = 2 (L / (d (d + 2L)))^2 (3 - (L / (d + L))^2),
// where L / (d + L) lies below 1, so the last bracket lies between 2 and 3.
inline double plate_attraction(double d, double H, double S, double length)
{
    const double thin = length / (d * (d + 2 * length));
    const double share = length / (d + length);
    return -1 * S * (H / (12 * constants::pi)) * (2 * (thin * thin) * (3 - share * share));
}

}  // namespace veltrane::model
