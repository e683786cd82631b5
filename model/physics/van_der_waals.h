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

// Its force, -d/dd of the attraction: strength / d^2, erg/nm (Derjaguin's form of two spheres,
// F = -H r1 r2 / (6 d^2 (r1 + r2)); Israelachvili, Intermolecular and Surface Forces, 3rd ed.,
// chapter 13). Negative: it attracts. The same function serves a sphere against a half-space
// with sphere_plate_attraction_strength.
inline double sphere_attraction_force(double d, double strength) { return strength / (d * d); }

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

// Its force, -d/dd of strength / d^1.5: 1.5 strength / d^2.5, erg/nm (two parallel cylinders,
// F = -L H (2 r1 r2 / (r1 + r2))^0.5 / (16 d^2.5); Israelachvili, 3rd ed., chapter 13).
inline double cylinder_attraction_force(double d, double strength)
{
    return 1.5 * strength / (d * d * std::sqrt(d));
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

// Its force, -d/dd of the slab energy:
//   strength (2/d^3 + 2/(d + 2L)^3 - 4/(d + L)^3), erg/nm,
// the derivative of Hamaker's two-slab form (Israelachvili, 3rd ed., chapter 13). Its three
// fractions cancel as the energy's do. With a = d, b = d + L, c = d + 2L, over one denominator
//   2/a^3 + 2/c^3 - 4/b^3 = 2 (b^3 (a^3 + c^3) - 2 (a c)^3) / (a b c)^3
//                          = 4 L^2 (6 b^4 - 3 b^2 L^2 + L^4) / (a b c)^3,
// from a c = b^2 - L^2 and a^3 + c^3 = 2 b (b^2 + 3 L^2); and as b^2 - L^2 = a c the bracket is
// a sum of positive terms, 3 b^2 (b^2 + a c) + L^4, with no difference left. The reciprocal of
// a b c is applied three times rather than cubed, for the same reason as in the energy, and
// strength 4 L^2 is one factor for the whole table.
inline double plate_attraction_force(double d, double strength, double length)
{
    const double d_L = d + length;
    const double b2 = d_L * d_L;
    const double ac = d * (d + 2 * length);
    const double per_product = 1 / (ac * d_L);
    const double L2 = length * length;
    const double sum = 3 * (b2 * (b2 + ac)) + L2 * L2;
    return ((strength * (4 * L2)) * per_product) * (sum * per_product) * per_product;
}

// Hamaker's full form for two spheres (and a sphere against a half-space) takes its bracket as
//   sinh(t) - t,  t = -ln p,  sinh(t) = q (1 + p) / (2 p),
// from the two quantities q and p = 1 - q of each geometry, each a quotient of products with
// no difference in it. q is small far away (t about q), p near contact (t large), so t is taken
// as -log1p(-q) below q = 1/2 and as -ln p above, each to a few units in the last place.
// sinh(t) - t cancels for small t: below t = 2 it is summed as its series
//   t^3/3! + t^5/5! + ... + t^23/23!
// (the next term is below 2e-18 of the first there); above it sinh(t) is q (1 + p) / (2 p), and
// the subtraction magnifies its rounding by at most sinh(2) / (sinh(2) - 2) = 2.3. Against 50
// digits the bracket keeps its value to about 2e-15 at every t.
namespace hamaker_series {
// 1 / (2k + 3)! for k = 0 .. 10.
inline constexpr double inverse_factorials[] = {
    1.0 / 6,
    1.0 / 120,
    1.0 / 5040,
    1.0 / 362880,
    1.0 / 39916800,
    1.0 / 6227020800,
    1.0 / 1307674368000,
    1.0 / 355687428096000,
    1.0 / 121645100408832000,
    1.0 / 51090942171709440000.0,
    1.0 / 25852016738884976640000.0,
};
inline constexpr double last_t = 2;
}  // namespace hamaker_series

inline double hamaker_bracket(double q, double p)
{
    const double t = q < 0.5 ? -std::log1p(-q) : -std::log(p);
    if (t < hamaker_series::last_t) {
        const double u = t * t;
        double sum = hamaker_series::inverse_factorials[10];
        for (int k = 9; k >= 0; --k) {
            sum = sum * u + hamaker_series::inverse_factorials[k];
        }
        return t * u * sum;
    }
    return q * (1 + p) / (2 * p) - t;
}

// Its force bracket, -d/dd of sinh(t) - t for a geometry whose q falls as
// dq/dd = -q rate (rate > 0) and p = 1 - q rises as much: with p = e^-t,
//   -d/dd (sinh t - t) = (cosh t - 1) (dp/dd) / p,  cosh t - 1 = (1 - p)^2 / (2 p) = q^2 / (2 p),
// so the bracket is q^3 rate / (2 p^2): a product of positive factors, with neither the
// difference of sinh t and t nor a logarithm; it keeps its digits near contact and far away
// alike.
inline double hamaker_force_bracket(double q, double p, double rate)
{
    return q * q * q * rate / (2 * (p * p));
}

// Hamaker's strength -H / 6, erg, for both full forms below.
inline double hamaker_strength(double H) { return -1 * H / 6; }

// Two spheres of radii r1 and r2 at surface separation d, Hamaker's full form (Hamaker 1937,
// Physica 4:1058), valid at every separation:
//   -(H/6) [2 r1 r2 / (R^2 - (r1 + r2)^2) + 2 r1 r2 / (R^2 - (r1 - r2)^2)
//           + ln((R^2 - (r1 + r2)^2) / (R^2 - (r1 - r2)^2))],  R = r1 + r2 + d.
// The bracket falls as R^-6 far away while each of its terms falls as R^-2, and near contact
// R^2 - (r1 + r2)^2 is a difference of nearly equal squares. With
//   R^2 - (r1 + r2)^2 = d (d + 2 r1 + 2 r2),  R^2 - (r1 - r2)^2 = (d + 2 r1) (d + 2 r2),
//   p = d (d + 2 r1 + 2 r2) / ((d + 2 r1) (d + 2 r2)),
//   q = 1 - p = 4 r1 r2 / ((d + 2 r1) (d + 2 r2)),
// the first two terms are q / (2 p) and q / 2 and the bracket is sinh(t) - t with t = -ln p
// (hamaker_bracket). Returns strength times the bracket: erg with strength = hamaker_strength.
// As d / r -> 0 it tends to the Derjaguin form -H r1 r2 / (6 d (r1 + r2)).
// The q and p of a geometry, as hamaker_bracket takes them.
struct HamakerGeometry {
    double q;
    double p;
};

inline HamakerGeometry sphere_hamaker_geometry(double d, double radius1, double radius2)
{
    const double a1 = d + 2 * radius1;
    const double a2 = d + 2 * radius2;
    const double per_product = 1 / (a1 * a2);
    return {4 * radius1 * radius2 * per_product, d * (d + 2 * (radius1 + radius2)) * per_product};
}

inline double sphere_hamaker_attraction(double d, double strength, double radius1,
                                        double radius2)
{
    const HamakerGeometry g = sphere_hamaker_geometry(d, radius1, radius2);
    return strength * hamaker_bracket(g.q, g.p);
}

// Its force, -d/dd of the attraction, erg/nm with strength = hamaker_strength: q =
// 4 r1 r2 / ((d + 2 r1) (d + 2 r2)) falls at the rate 1/(d + 2 r1) + 1/(d + 2 r2), so
//   strength q^3 (2d + 2 r1 + 2 r2) / (2 p^2 (d + 2 r1) (d + 2 r2))
// (hamaker_force_bracket), the derivative of Hamaker's form (Hamaker 1937, Physica 4:1058);
// as d / r -> 0 it tends to -H r1 r2 / (6 d^2 (r1 + r2)), Derjaguin's force.
inline double sphere_hamaker_force(double d, double strength, double radius1, double radius2)
{
    const double a1 = d + 2 * radius1;
    const double a2 = d + 2 * radius2;
    const HamakerGeometry g = sphere_hamaker_geometry(d, radius1, radius2);
    return strength * hamaker_force_bracket(g.q, g.p, (a1 + a2) / (a1 * a2));
}

// A sphere of radius r against a half-space, Hamaker's full form, the limit r2 -> infinity of
// the sphere pair:
//   -(H/6) [r/d + r/(d + 2r) + ln(d / (d + 2r))],
// the bracket sinh(t) - t with q = 2r / (d + 2r), p = d / (d + 2r) (hamaker_bracket).
// Returns strength times the bracket: erg with strength = hamaker_strength.
inline HamakerGeometry sphere_plate_hamaker_geometry(double d, double radius)
{
    const double per_distance = 1 / (d + 2 * radius);
    return {2 * radius * per_distance, d * per_distance};
}

inline double sphere_plate_hamaker_attraction(double d, double strength, double radius)
{
    const HamakerGeometry g = sphere_plate_hamaker_geometry(d, radius);
    return strength * hamaker_bracket(g.q, g.p);
}

// Its force, erg/nm with strength = hamaker_strength: q = 2r / (d + 2r) falls at the rate
// 1 / (d + 2r), so
//   strength q^3 / (2 p^2 (d + 2r)) = -(H/6) (2r)^3 / (2 d^2 (d + 2r)^2)
// (hamaker_force_bracket), the derivative of Hamaker's form (Hamaker 1937); as d / r -> 0 it
// tends to -H r / (6 d^2).
inline double sphere_plate_hamaker_force(double d, double strength, double radius)
{
    const HamakerGeometry g = sphere_plate_hamaker_geometry(d, radius);
    return strength * hamaker_force_bracket(g.q, g.p, 1 / (d + 2 * radius));
}

// A sphere of radius r against a half-space, close-approach (Derjaguin) form:
//   -H r / (6 d) = strength / d,  strength = -H r / 6, erg nm.
inline double sphere_plate_attraction_strength(double H, double radius)
{
    return -1 * H * radius / 6;
}

inline double sphere_plate_attraction(double d, double strength) { return strength / d; }

// Gregory's retarded attraction (Gregory 1981, J. Colloid Interface Sci. 83:138): the
// close-approach form times (1 + 14 d / lambda)^-1, lambda the characteristic wavelength in nm
// (about 100 nm). For two spheres
//   -H r1 r2 / (6 d (r1 + r2)) (1 + 14 d / lambda)^-1,
// with strength = sphere_attraction_strength; for a sphere against a half-space
//   -(H r / (6 d)) (1 + 14 d / lambda)^-1,
// with strength = sphere_plate_attraction_strength. The factor enters as strength / (d (1 + d
// rate)) with rate = 14 / lambda in 1/nm, computed once per table.
inline double retardation_rate(double wavelength) { return 14 / wavelength; }

inline double retarded_attraction(double d, double strength, double rate)
{
    return strength / (d * (1 + d * rate));
}

// Its force, -d/dd of strength / (d (1 + d rate)):
//   strength (1 + 2 d rate) / (d (1 + d rate))^2, erg/nm,
// the derivative of Gregory's form (Gregory 1981, J. Colloid Interface Sci. 83:138), every
// term positive. For two spheres F = -(H r1 r2 / (6 (r1 + r2))) (1 + 28 d / lambda) /
// (d (1 + 14 d / lambda))^2.
inline double retarded_attraction_force(double d, double strength, double rate)
{
    const double per_distance = 1 / (d * (1 + d * rate));
    return strength * (1 + 2 * d * rate) * per_distance * per_distance;
}

}  // namespace veltrane::model
