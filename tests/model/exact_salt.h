#pragma once

// The far-field reduced potential of a flat surface in a z+:z- salt, in 50-digit arithmetic
// from the textbook forms: Ohshima's closed form for 2:1 (and its mirror 1:2), and for any
// salt a numerical integration of the first integral of the Poisson-Boltzmann equation as it
// is written, (dy/dX)^2 = 2 sum_i nu_i (exp(-z_i y) - 1) / sum_i nu_i z_i^2, with none of the
// program's rearrangements.

#include <boost/math/quadrature/gauss.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <algorithm>
#include <numeric>

namespace veltrane::model {

using Exact = boost::multiprecision::cpp_bin_float_50;

struct ExactSalt {
    int cation_valence, anion_valence;

    // nu+ = z- / g, nu- = z+ / g
    Exact cations() const { return Exact(anion_valence / std::gcd(cation_valence, anion_valence)); }
    Exact anions() const { return Exact(cation_valence / std::gcd(cation_valence, anion_valence)); }
    Exact squared_valences() const
    {
        return cations() * cation_valence * cation_valence +
               anions() * anion_valence * anion_valence;
    }
};

// 2:1, Ohshima, Healy and White (1982): Y = 6 (u0 - 1) / (u0 + 1), u0 = sqrt((2 e^y0 + 1) / 3).
inline Exact exact_far_field_2_1(const Exact& y0)
{
    const Exact u0 = sqrt((2 * exp(y0) + 1) / 3);
    return 6 * (u0 - 1) / (u0 + 1);
}

// Y = y0 exp( integral from 0 to y0 of (1 / f(y) - 1 / y) dy ), f = |dy/dX| with the sign of y.
// The integrand is analytic along the real axis, its nearest singularities about pi / z_max
// away (where f^2 = 0 off the axis), so 30-point Gauss-Legendre on panels of width 1 / z_max
// converges to beyond 40 digits; near 0 the cancellation of the textbook form leaves about
// 1e-50 / y^3 of the integrand, some 1e-17 of Y at y0 = 1e-12 and 1e-35 from y0 = 1e-3 on.
inline Exact exact_far_field_by_integration(const Exact& y0, const ExactSalt& salt)
{
    if (y0 == 0) {
        return 0;
    }
    const Exact z[2] = {Exact(salt.cation_valence), Exact(-salt.anion_valence)};
    const Exact nu[2] = {salt.cations(), salt.anions()};
    const Exact m2 = salt.squared_valences();
    const Exact sign = y0 > 0 ? 1 : -1;
    // Over t = |y|: 1 / |f| - 1 / t.
    const auto integrand = [&](const Exact& t) {
        const Exact y = sign * t;
        Exact sum = 0;
        for (int i = 0; i < 2; ++i) {
            sum += nu[i] * (exp(-z[i] * y) - 1);
        }
        return Exact(1 / sqrt(2 * sum / m2) - 1 / t);
    };
    const Exact end = abs(y0);
    const Exact width = Exact(1) / std::max(salt.cation_valence, salt.anion_valence);
    Exact integral = 0;
    for (Exact from = 0; from < end; from += width) {
        const Exact to = from + width < end ? Exact(from + width) : end;
        integral += boost::math::quadrature::gauss<Exact, 30>::integrate(integrand, from, to);
    }
    return y0 * exp(integral);
}

// The forms the program offers, in 50 digits: z:z by Gouy-Chapman, 2:1 and 1:2 by Ohshima,
// any other by the integration.
inline Exact exact_far_field(const Exact& y0, const ExactSalt& salt)
{
    const int zp = salt.cation_valence, zm = salt.anion_valence;
    if (zp == zm) {
        return 4 / Exact(zp) * tanh(zp * y0 / 4);
    }
    if (zp == 2 && zm == 1) {
        return exact_far_field_2_1(y0);
    }
    if (zp == 1 && zm == 2) {
        return -exact_far_field_2_1(-y0);
    }
    return exact_far_field_by_integration(y0, salt);
}

}  // namespace veltrane::model
