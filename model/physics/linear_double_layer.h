#pragma once

#include <cmath>

#include "constants.h"
#include "half_order_sums.h"

// Double layers of the linearised Poisson-Boltzmann equation whose surfaces keep their
// potential (Hogg, Healy & Fuerstenau 1966, Trans. Faraday Soc. 62:1638) or their charge
// (Wiese & Healy 1970, Trans. Faraday Soc. 66:490; Usui 1973, J. Colloid Interface Sci.
// 44:107) as they approach, for two surfaces of unequal potentials psi1 and psi2 (those of
// the isolated surfaces, V), in a medium of permittivity eps eps0 (F/m). Per unit area of two
// plates at x = kappa h:
//   constant potential  E = (eps eps0 kappa / 2) [(psi1^2 + psi2^2)(1 - coth x) + 2 psi1 psi2 cosech x]
//   constant charge     E = (eps eps0 kappa / 2) [(psi1^2 + psi2^2)(coth x - 1) + 2 psi1 psi2 cosech x]
// and by Derjaguin's integration, for two spheres (R_eff = a1 a2 / (a1 + a2))
//   V = pi eps eps0 R_eff [2 psi1 psi2 ln((1 + e^-x) / (1 - e^-x)) +- (psi1^2 + psi2^2) ln(1 - e^-2x)],
// and for two parallel cylinders of length L, whose energy is
// L sqrt(2 R_eff) integral_h^inf E(h') / sqrt(h' - h) dh', so that each e^-jx of the plates'
// series becomes sqrt(pi / (j kappa)) e^-jx:
//   V = L eps eps0 sqrt(2 pi R_eff kappa) [2 psi1 psi2 odd(x) -+ (psi1^2 + psi2^2) even(x)],
// with odd and even the sums of half_order_sums.h (polylogarithms of order 1/2); the upper
// sign is constant potential. Valid for potentials below about 50 mV.
//
// Constant charge at psi1, psi2 is minus constant potential at psi1, -psi2, in all three, so
// one bracket per shape serves both: with s = psi1^2 + psi2^2, p = 2 psi1 psi2 and
// q = (psi1 - psi2)^2 = s - p of the pair as constant potential takes it,
//   plates   b = (1/2)[s (1 - coth x) + p cosech x] = y (p - s y) / (1 - y^2),  y = e^-x
//   spheres  b = p ln((1 + y) / (1 - y)) + s ln(1 - y^2)
//   cylinders b = p odd - s even
// Where y <= 1/2 these are evaluated as written, from y, with ln(1 + 2y / (1 - y)) and
// ln(1 - y^2) through log1p. Nearer contact the terms grow apart from their sum (the poles
// cancel for equal potentials), and each bracket is rearranged so that the pole stands alone
// beside a regular part:
//   plates   b = s y / (1 + y) - q / (2 sinh x)
//   spheres  b = 2 s ln(1 + y) - q ln(coth(x / 2))
//   cylinders b = s alternating - q odd
// which cancel only where the energy itself changes sign.
namespace veltrane::model {

enum class SurfaceCondition { constant_potential, constant_charge };

// The pair's potentials as the brackets take them, with the sign of the energy.
struct LinearPair {
    double squares;     // s = psi1^2 + psi2^2, V^2
    double product;     // p = 2 psi1 psi2, V^2
    double difference;  // q = (psi1 - psi2)^2, V^2
    double sign;        // 1 at constant potential, -1 at constant charge
};

inline LinearPair linear_pair(SurfaceCondition condition, double psi1, double psi2)
{
    const double other = condition == SurfaceCondition::constant_potential ? psi2 : -psi2;
    const double apart = psi1 - other;
    return {psi1 * psi1 + psi2 * psi2, 2 * psi1 * other, apart * apart,
            condition == SurfaceCondition::constant_potential ? 1.0 : -1.0};
}

// The brackets at x = kappa h > 0, y = e^-x (as the caller has it), in V^2, without the sign.
inline double plate_linear_bracket(const LinearPair& v, double x, double y)
{
    if (y <= 0.5) {
        return y * (v.product - v.squares * y) / (1 - y * y);
    }
    return v.squares * y / (1 + y) - v.difference * (0.5 / std::sinh(x));
}

inline double sphere_linear_bracket(const LinearPair& v, double x, double y)
{
    if (y <= 0.5) {
        return v.product * std::log1p(2 * y / (1 - y)) + v.squares * std::log1p(-(y * y));
    }
    return 2 * v.squares * std::log1p(y) + v.difference * std::log(std::tanh(0.5 * x));
}

inline double cylinder_linear_bracket(const LinearPair& v, double x, double y)
{
    const HalfOrderSums sums = half_order_sums(x, y);
    if (y <= 0.5) {
        return v.product * sums.odd - v.squares * sums.even;
    }
    return v.squares * sums.alternating - v.difference * sums.odd;
}

// The forces, F = -dV/dh = sign scale kappa (-db/dx): the brackets' slopes -db/dx at
// x = kappa h > 0, y = e^-x, in V^2, without the sign. From the brackets as written,
//   plates    -b' = (1/2)[p cosech x coth x - s cosech^2 x] = y (p (1 + y^2) - 2 s y) / (1 - y^2)^2
//   spheres   -b' = 2 y (p - s y) / (1 - y^2)
//   cylinders -b' = p odd' - s even'
// with odd' and even' the sums of order -1/2 (half_order_slopes). The spheres' slope is twice
// the plates' bracket: Derjaguin's F = 2 pi R_eff E of the plates' energy per unit area E
// (Hogg, Healy & Fuerstenau 1966; for the plates the disjoining pressure of Usui 1973). Nearer
// contact than y = 1/2, from the rearranged brackets, the pole again alone:
//   plates    -b' = s y / (1 + y)^2 - q y (1 + y^2) / ((1 - y)(1 + y))^2   (q cosh x / (2 sinh^2 x))
//   spheres   -b' = 2 s y / (1 + y) - 2 q y / ((1 - y)(1 + y))            (q / sinh x)
//   cylinders -b' = s alternating' - q odd'
// with 1 - y = -expm1(-x), which keeps its digits at contact.
inline double plate_linear_slope(const LinearPair& v, double x, double y)
{
    const double y2 = y * y;
    if (y <= 0.5) {
        const double gap = 1 - y2;
        return y * (v.product * (1 + y2) - 2 * v.squares * y) / (gap * gap);
    }
    const double gap = -std::expm1(-x) * (1 + y);
    return v.squares * y / ((1 + y) * (1 + y)) - v.difference * y * (1 + y2) / (gap * gap);
}

inline double sphere_linear_slope(const LinearPair& v, double x, double y)
{
    if (y <= 0.5) {
        return 2 * y * (v.product - v.squares * y) / (1 - y * y);
    }
    const double gap = -std::expm1(-x) * (1 + y);
    return 2 * v.squares * y / (1 + y) - 2 * v.difference * y / gap;
}

inline double cylinder_linear_slope(const LinearPair& v, double x, double y)
{
    const HalfOrderSums slopes = half_order_slopes(x, y);
    if (y <= 0.5) {
        return v.product * slopes.odd - v.squares * slopes.even;
    }
    return v.squares * slopes.alternating - v.difference * slopes.odd;
}

// What turns each bracket into erg, once per pass: epsilon = eps eps0 in F/m, kappa in 1/nm,
// lengths in nm (times 1e-9 in m), areas in nm^2 (times 1e-18 in m^2); joule times 1e7 is erg.
inline double plate_linear_scale(double epsilon, double kappa, double S)
{
    using constants::erg_per_joule, constants::m_per_nm;
    return epsilon * (kappa / m_per_nm) * (S * (m_per_nm * m_per_nm)) * erg_per_joule;
}

inline double sphere_linear_scale(double epsilon, double radius1, double radius2)
{
    using constants::erg_per_joule, constants::m_per_nm;
    const double R_eff = radius1 * radius2 / (radius1 + radius2);
    return constants::pi * epsilon * (R_eff * m_per_nm) * erg_per_joule;
}

// A sphere of radius a against a plate: the spheres' scale with R_eff = a, the limit as the
// second radius grows without bound.
inline double sphere_plate_linear_scale(double epsilon, double radius1)
{
    using constants::erg_per_joule, constants::m_per_nm;
    return constants::pi * epsilon * (radius1 * m_per_nm) * erg_per_joule;
}

inline double cylinder_linear_scale(double epsilon, double kappa, double radius1, double radius2,
                                    double length)
{
    using constants::erg_per_joule, constants::m_per_nm;
    const double R_eff = radius1 * radius2 / (radius1 + radius2);
    return (length * m_per_nm) * epsilon * std::sqrt(2 * constants::pi * R_eff * kappa) *
           erg_per_joule;
}

// The energies in erg at separation d (nm), one at a time; a table takes its decays many at a
// time and calls the brackets.
inline double plate_linear_repulsion(SurfaceCondition condition, double psi1, double psi2,
                                     double epsilon, double kappa, double S, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * plate_linear_scale(epsilon, kappa, S) * plate_linear_bracket(v, x, std::exp(-x));
}

inline double sphere_linear_repulsion(SurfaceCondition condition, double psi1, double psi2,
                                      double epsilon, double kappa, double radius1,
                                      double radius2, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * sphere_linear_scale(epsilon, radius1, radius2) *
           sphere_linear_bracket(v, x, std::exp(-x));
}

inline double cylinder_linear_repulsion(SurfaceCondition condition, double psi1, double psi2,
                                        double epsilon, double kappa, double radius1,
                                        double radius2, double length, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * cylinder_linear_scale(epsilon, kappa, radius1, radius2, length) *
           cylinder_linear_bracket(v, x, std::exp(-x));
}

// The forces in erg/nm at separation d (nm), positive where the surfaces repel: each scale
// times kappa (1/nm) times the bracket's slope. For the cylinders kappa enters the scale too
// but does not change with d.
inline double plate_linear_force(SurfaceCondition condition, double psi1, double psi2,
                                 double epsilon, double kappa, double S, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * plate_linear_scale(epsilon, kappa, S) * kappa *
           plate_linear_slope(v, x, std::exp(-x));
}

inline double sphere_linear_force(SurfaceCondition condition, double psi1, double psi2,
                                  double epsilon, double kappa, double radius1, double radius2,
                                  double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * sphere_linear_scale(epsilon, radius1, radius2) * kappa *
           sphere_linear_slope(v, x, std::exp(-x));
}

// A sphere of radius a against a plate: the spheres' force with R_eff = a.
inline double sphere_plate_linear_force(SurfaceCondition condition, double psi1, double psi2,
                                        double epsilon, double kappa, double radius1, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * sphere_plate_linear_scale(epsilon, radius1) * kappa *
           sphere_linear_slope(v, x, std::exp(-x));
}

inline double cylinder_linear_force(SurfaceCondition condition, double psi1, double psi2,
                                    double epsilon, double kappa, double radius1,
                                    double radius2, double length, double d)
{
    const LinearPair v = linear_pair(condition, psi1, psi2);
    const double x = d * kappa;
    return v.sign * cylinder_linear_scale(epsilon, kappa, radius1, radius2, length) * kappa *
           cylinder_linear_slope(v, x, std::exp(-x));
}

}  // namespace veltrane::model
