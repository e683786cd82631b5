#include "half_order_sums.h"

#include <array>
#include <cmath>
#include <cstddef>

#include <boost/math/special_functions/zeta.hpp>

#include "constants.h"

namespace veltrane::model {

namespace {

constexpr std::size_t direct_terms = 64;  // y <= 1/2 needs 58
constexpr std::size_t series_terms = 32;  // x < ln 2: the k-th term falls as (x / pi)^k

struct Tables {
    std::array<double, direct_terms + 1> inverse_root{};  // 1 / sqrt(n)
    // Coefficients of x^k in the regular parts of odd, even and alternating:
    // c_k (1 - 2^(k - 1/2)), c_k 2^(k - 1/2), c_k (1 - 2^(k + 1/2)), c_k = zeta(1/2 - k) (-1)^k / k!
    std::array<double, series_terms> odd{}, even{}, alternating{};
};

Tables make_tables()
{
    Tables t;
    for (std::size_t n = 1; n <= direct_terms; ++n) {
        t.inverse_root[n] = 1 / std::sqrt(static_cast<double>(n));
    }
    double factorial = 1;
    for (std::size_t k = 0; k < series_terms; ++k) {
        if (k > 0) {
            factorial *= static_cast<double>(k);
        }
        const double c = boost::math::zeta(0.5 - static_cast<double>(k)) *
                         (k % 2 == 0 ? 1.0 : -1.0) / factorial;
        const double half_power = std::ldexp(std::sqrt(0.5), static_cast<int>(k));  // 2^(k-1/2)
        t.odd[k] = c * (1 - half_power);
        t.even[k] = c * half_power;
        t.alternating[k] = c * (1 - 2 * half_power);
    }
    return t;
}

const Tables tables = make_tables();

double horner(const std::array<double, series_terms>& c, double x)
{
    double sum = 0;
    for (std::size_t k = series_terms; k-- > 0;) {
        sum = sum * x + c[k];
    }
    return sum;
}

}  // namespace

HalfOrderSums half_order_sums(double x, double y)
{
    if (y <= 0.5) {
        // Each term is at most 2^(2-n) of the first of the even sum, y^2, so the sums stop once
        // y^n falls below 2^-56 of y^2; the powers' own roundings stay below the results' last
        // place. Far out y^2 underflows, and the even sum with it.
        double odd = 0, even = 0, power = 1;
        const double last = y * y * 0x1p-56;
        for (std::size_t n = 1; n <= direct_terms; ++n) {
            power *= y;
            if (power < last || power == 0) {
                break;
            }
            const double term = power * tables.inverse_root[n];
            if (n % 2 == 1) {
                odd += term;
            } else {
                even += term;
            }
        }
        return {odd, even, odd - even};
    }
    const double pole = 0.5 * std::sqrt(constants::pi / x);
    return {pole + horner(tables.odd, x), pole + horner(tables.even, x),
            horner(tables.alternating, x)};
}

}  // namespace veltrane::model
