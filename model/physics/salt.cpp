#include "salt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/quadrature/gauss.hpp>

#include "constants.h"
#include "electrostatic.h"

namespace veltrane::model {

namespace {

// Greatest common divisor of two whole numbers held as doubles; fmod is exact on them.
double common_divisor(double a, double b)
{
    while (b != 0) {
        const double r = std::fmod(a, b);
        a = b;
        b = r;
    }
    return a;
}

// q(x) = (exp(-x) - 1 + x - x^2 / 2) / x^3 = -sum_{j >= 0} (-x)^j / (j + 3)!, for |x| <= 1,
// where the quotient as written would lose its digits; 18 terms reach 1/20! < 1e-18.
double cubic_remainder(double x)
{
    constexpr int terms = 18;
    double sum = 0;
    for (int j = terms - 1; j >= 0; --j) {
        // Horner on a_j = 3! / (j + 3)!, whose ratio a_(j+1) / a_j is 1 / (j + 4).
        sum = 1.0 - x * sum / (j + 4);
    }
    // sum = sum_j (-x)^j 3! / (j + 3)!
    return -sum / 6;
}

// exp(-x) - 1 + x, the term of one ion in f^2 once electroneutrality has taken out the
// linear terms; its series from x^2 / 2 near 0.
double ion_term(double x)
{
    if (std::fabs(x) <= 1) {
        return x * x * (0.5 + x * cubic_remainder(x));
    }
    return std::expm1(-x) + x;  // may be +inf far out on the counter-ion's side: 1 / f is 0
}

}  // namespace

SaltIons salt_ions(double cation_valence, double anion_valence)
{
    const double g = common_divisor(cation_valence, anion_valence);
    const double cations = anion_valence / g;
    const double anions = cation_valence / g;
    return {cation_valence, anion_valence, cations, anions,
            cations * (cation_valence * cation_valence) +
                anions * (anion_valence * anion_valence)};
}

double reduced_zeta(double zeta, double kT, double e)
{
    return e * (zeta / electrostatic_units::mV_per_V) / (kT / constants::erg_per_joule);
}

double far_field_potential_2_1(double y0)
{
    if (y0 <= 1) {
        const double u0 = std::sqrt((2 * std::exp(y0) + 1) / 3);
        return 4 * std::expm1(y0) / ((u0 + 1) * (u0 + 1));
    }
    const double a = std::exp(-y0);
    const double w = std::sqrt(3 * a / (2 + a));
    return 6 * (1 - w) / (1 + w);
}

double far_field_potential_by_quadrature(double y0, const SaltIons& salt)
{
    if (y0 == 0) {
        return y0;
    }
    // Valences below 1 (a set that its range tests refuse) have no such salt.
    if (!(salt.cation_valence >= 1 && salt.anion_valence >= 1) || !std::isfinite(y0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double sign = y0 > 0 ? 1.0 : -1.0;
    const double z[2] = {salt.cation_valence, -salt.anion_valence};
    const double nu[2] = {salt.cations, salt.anions};
    const double m2 = salt.squared_valences;
    // Below |y| = 1 / max z every |z_i y| is at most 1, where f is taken from its series.
    const double near = 1 / std::max(salt.cation_valence, salt.anion_valence);
    const double counter = y0 > 0 ? salt.anion_valence : salt.cation_valence;
    const double end = std::min(std::fabs(y0), 100 / counter);
    // The integrand over t = |y|: 1 / |f(y)| - 1 / t.
    const auto integrand = [&](double t) {
        const double y = sign * t;
        if (t <= near) {
            // f^2 / y^2 = 1 + s with s = 2 y sum_i nu_i z_i^3 q(z_i y) / m2, and
            // 1/f - 1/y = -s / (y r (1 + r)), r = sqrt(1 + s): no difference of near equals.
            double cubic = 0;
            for (int i = 0; i < 2; ++i) {
                cubic += nu[i] * (z[i] * z[i] * z[i]) * cubic_remainder(z[i] * y);
            }
            const double r = std::sqrt(1 + 2 * y * cubic / m2);
            return -sign * 2 * cubic / (m2 * r * (1 + r));
        }
        double f2 = 0;
        for (int i = 0; i < 2; ++i) {
            f2 += nu[i] * ion_term(z[i] * y);
        }
        return 1 / std::sqrt(2 * f2 / m2) - 1 / t;
    };
    // Fixed Gauss-Legendre panels, no adaptive refinement to chase rounding noise. The
    // integrand's singularities near the real axis (zeros of f^2) lie about 2 / max z or more
    // away from it, and only for |y| within a few 1 / max z, where the panels are 1 / max z
    // wide; beyond, each panel reaches half its distance from 0 further, a tenth of the way to
    // the nearest singularity at worst, so 20 points a panel leave an error far below the
    // rounding, and a salt of very unequal valences takes some tens of panels, not millions.
    double near_part = 0;
    for (double from = 0; from < end;) {
        const double to = std::min(from + std::max(near, from / 2), end);
        near_part += boost::math::quadrature::gauss<double, 20>::integrate(integrand, from, to);
        from = to;
    }
    const double far_part = std::fabs(y0) > end ? -std::log(std::fabs(y0) / end) : 0.0;
    return y0 * std::exp(near_part + far_part);
}

double far_field_potential(double y0, const SaltIons& salt)
{
    const double zp = salt.cation_valence;
    const double zm = salt.anion_valence;
    if (zp == zm) {
        return 4 / zp * std::tanh(zp * y0 / 4);
    }
    // A 2k:k salt is the 2:1 one in k y: Y = Y_2:1(k y0) / k, and 1:2 its mirror.
    if (zp == 2 * zm) {
        return far_field_potential_2_1(zm * y0) / zm;
    }
    if (zm == 2 * zp) {
        return -far_field_potential_2_1(-zp * y0) / zp;
    }
    return far_field_potential_by_quadrature(y0, salt);
}

}  // namespace veltrane::model
