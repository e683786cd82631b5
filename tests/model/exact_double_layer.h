#pragma once

// The double-layer forms from their textbook formulas in 50-digit arithmetic, from the very
// doubles the program holds (potentials in V, permittivity in F/m, kappa in 1/nm, lengths in
// nm); the unit factors are the program's doubles. Results in erg.

#include <boost/math/special_functions/log1p.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <vector>

#include "exact_model.h"

namespace veltrane::model::exact {

// coth x - 1 and cosech x from their definitions, written with e^x so that 50 digits hold at
// x = 700 too (1 - coth x itself would round to 0 there).
inline Exact coth_minus_one(const Exact& x) { return 2 / (exp(2 * x) - 1); }
inline Exact cosech(const Exact& x) { return 2 / (exp(x) - exp(-x)); }

// Hogg-Healy-Fuerstenau (constant potential) and Wiese-Healy (constant charge), plates of
// face area S: S (eps kappa / 2) [(psi1^2 + psi2^2)(1 - coth x) + 2 psi1 psi2 cosech x], the
// sign of the first term reversed at constant charge.
inline Exact plate_linear(bool constant_charge, const Exact& psi1, const Exact& psi2,
                          const Exact& epsilon, const Exact& kappa, const Exact& S,
                          const Exact& d)
{
    const Exact x = kappa * d;
    const Exact squares = psi1 * psi1 + psi2 * psi2;
    const Exact first = constant_charge ? squares * coth_minus_one(x) : -squares * coth_minus_one(x);
    const Exact per_area = epsilon * (kappa / Exact(1e-09)) / 2 * (first + 2 * psi1 * psi2 * cosech(x));
    return per_area * (S * Exact(1e-09) * Exact(1e-09)) * Exact(10000000.0);
}

// Two spheres: pi eps R_eff [2 psi1 psi2 ln((1 + e^-x) / (1 - e^-x)) +- (psi1^2 + psi2^2)
// ln(1 - e^-2x)], with ln(1 + t) taken by log1p so that the logarithms of numbers within
// 1e-300 of 1 keep their digits.
inline Exact sphere_linear(bool constant_charge, const Exact& psi1, const Exact& psi2,
                           const Exact& epsilon, const Exact& kappa, const Exact& radius1,
                           const Exact& radius2, const Exact& d)
{
    using boost::math::log1p;
    const Exact y = exp(-kappa * d);
    const Exact R_eff = radius1 * radius2 / (radius1 + radius2);
    const Exact log_ratio = log1p(y) - log1p(-y);
    const Exact log_gap = log1p(-y * y);
    const Exact squares = psi1 * psi1 + psi2 * psi2;
    const Exact bracket =
        2 * psi1 * psi2 * log_ratio + (constant_charge ? -squares : squares) * log_gap;
    return Exact(constants::pi) * epsilon * (R_eff * Exact(1e-09)) * bracket * Exact(10000000.0);
}

// The sums over odd j of e^-jx / sqrt(j) and over m >= 1 of e^-2mx / sqrt(2m): term by term
// from x = 0.1 on, below it by the zeta expansion of Li_1/2(e^-t).
struct Sums {
    Exact odd, even;
};

inline Sums direct_sums(const Exact& x)
{
    const Exact y = exp(-x);
    Sums s{0, 0};
    Exact power = 1;
    for (int n = 1;; ++n) {
        power *= y;
        const Exact term = power / sqrt(Exact(n));
        (n % 2 == 1 ? s.odd : s.even) += term;
        if (power < y * Exact(1e-60)) {
            return s;
        }
    }
}

// Li_1/2(e^-t) = sqrt(pi / t) + sum_k zeta(1/2 - k) (-t)^k / k!, for t below 1.
inline Exact half_order_polylog_near_one(const Exact& t)
{
    static const std::vector<Exact> zetas = [] {
        std::vector<Exact> z;
        for (int k = 0; k < 60; ++k) {
            z.push_back(boost::math::zeta(Exact(0.5) - k));
        }
        return z;
    }();
    const Exact pi = boost::math::constants::pi<Exact>();
    Exact sum = sqrt(pi / t), power = 1, factorial = 1;
    for (int k = 0; k < 60; ++k) {
        if (k > 0) {
            power *= -t;
            factorial *= k;
        }
        sum += zetas[k] * power / factorial;
    }
    return sum;
}

inline Sums series_sums(const Exact& x)
{
    const Exact li = half_order_polylog_near_one(x);
    const Exact li_squared = half_order_polylog_near_one(2 * x);
    const Exact root2 = sqrt(Exact(2));
    return {li - li_squared / root2, li_squared / root2};
}

inline Sums half_order(const Exact& x) { return x >= Exact(0.1) ? direct_sums(x) : series_sums(x); }

// Two parallel cylinders of length L, Derjaguin's integration of the plate form:
// L eps sqrt(2 pi R_eff kappa) [2 psi1 psi2 odd -+ (psi1^2 + psi2^2) even].
inline Exact cylinder_linear(bool constant_charge, const Exact& psi1, const Exact& psi2,
                             const Exact& epsilon, const Exact& kappa, const Exact& radius1,
                             const Exact& radius2, const Exact& length, const Exact& d)
{
    const Sums sums = half_order(kappa * d);
    const Exact R_eff = radius1 * radius2 / (radius1 + radius2);
    const Exact squares = psi1 * psi1 + psi2 * psi2;
    const Exact bracket =
        2 * psi1 * psi2 * sums.odd + (constant_charge ? squares : -squares) * sums.even;
    return (length * Exact(1e-09)) * epsilon * sqrt(2 * Exact(constants::pi) * R_eff * kappa) *
           bracket * Exact(10000000.0);
}

}  // namespace veltrane::model::exact
