#include "half_order_sums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <boost/math/special_functions/zeta.hpp>

#include "constants.h"

namespace veltrane::model {

namespace {

constexpr std::size_t direct_terms = 64;  // y <= 1/2 needs 58, the slopes 62
constexpr std::size_t series_terms = 32;  // x < ln 2: the k-th term falls as (x / pi)^k
                                          // (the slopes' as k (x / pi)^k / (2 pi))

// The series of one order: the coefficients of x^k in the regular parts of odd, even and
// alternating.
struct Series {
    std::array<double, series_terms> odd{}, even{}, alternating{};
};

struct Tables {
    std::array<double, direct_terms + 1> inverse_root{};  // 1 / sqrt(n)
    std::array<double, direct_terms + 1> root{};          // sqrt(n)
    // Order 1/2: c_k (1 - 2^(k - 1/2)), c_k 2^(k - 1/2), c_k (1 - 2^(k + 1/2)),
    // c_k = zeta(1/2 - k) (-1)^k / k!
    Series sums;
    // Order -1/2, the slopes: c_k (1 - 2^(k + 1/2)), c_k 2^(k + 1/2), c_k (1 - 2^(k + 3/2)),
    // c_k = zeta(-1/2 - k) (-1)^k / k!, from Li_-1/2(y) - sqrt(2) Li_-1/2(y^2) and
    // sqrt(2) Li_-1/2(y^2); term by term the slopes of the order 1/2 ones.
    Series slopes;
};

Tables make_tables()
{
    Tables t;
    for (std::size_t n = 1; n <= direct_terms; ++n) {
        t.inverse_root[n] = 1 / std::sqrt(static_cast<double>(n));
        t.root[n] = std::sqrt(static_cast<double>(n));
    }
    double factorial = 1;
    for (std::size_t k = 0; k < series_terms; ++k) {
        if (k > 0) {
            factorial *= static_cast<double>(k);
        }
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        const double c = boost::math::zeta(0.5 - static_cast<double>(k)) * sign / factorial;
        const double half_power = std::ldexp(std::sqrt(0.5), static_cast<int>(k));  // 2^(k-1/2)
        t.sums.odd[k] = c * (1 - half_power);
        t.sums.even[k] = c * half_power;
        t.sums.alternating[k] = c * (1 - 2 * half_power);
        const double c_slope =
            boost::math::zeta(-0.5 - static_cast<double>(k)) * sign / factorial;
        const double power = 2 * half_power;  // 2^(k+1/2)
        t.slopes.odd[k] = c_slope * (1 - power);
        t.slopes.even[k] = c_slope * power;
        t.slopes.alternating[k] = c_slope * (1 - 2 * power);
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
    return {pole + horner(tables.sums.odd, x), pole + horner(tables.sums.even, x),
            horner(tables.sums.alternating, x)};
}

HalfOrderSums half_order_slopes(double x, double y)
{
    if (y <= 0.5) {
        // Each term is at most 8 times 2^(2-n) of the first of the even slope, sqrt(2) y^2:
        // three more powers than the sums take.
        double odd = 0, even = 0, power = 1;
        const double last = y * y * 0x1p-59;
        for (std::size_t n = 1; n <= direct_terms; ++n) {
            power *= y;
            if (power < last || power == 0) {
                break;
            }
            const double term = power * tables.root[n];
            if (n % 2 == 1) {
                odd += term;
            } else {
                even += term;
            }
        }
        return {odd, even, odd - even};
    }
    const double pole = 0.5 * std::sqrt(constants::pi / x) / (2 * x);
    return {pole + horner(tables.slopes.odd, x), pole + horner(tables.slopes.even, x),
            horner(tables.slopes.alternating, x)};
}

namespace {

// The sums (slope false) or their slopes (slope true) of n rows, as the functions of one row
// take them, inlined into each build of the two functions below.
template <bool slope>
__attribute__((always_inline)) inline void
sums_of_rows(const double* x, const double* y, std::size_t n, double* odd, double* even,
             double* alternating)
{
    const auto& weight = slope ? tables.root : tables.inverse_root;
    const Series& series = slope ? tables.slopes : tables.sums;
    const double stop = slope ? 0x1p-59 : 0x1p-56;
    constexpr std::size_t chunk = 256;
    for (std::size_t begin = 0; begin < n; begin += chunk) {
        const std::size_t m = std::min(chunk, n - begin);
        const double* yc = y + begin;
        double power[chunk], last[chunk], sum_odd[chunk], sum_even[chunk];
        long adding[chunk];  // whether a row still takes terms
        bool any_near = false;
        for (std::size_t j = 0; j < m; ++j) {
            power[j] = 1;
            last[j] = yc[j] * yc[j] * stop;
            sum_odd[j] = 0;
            sum_even[j] = 0;
            adding[j] = yc[j] <= 0.5;
            any_near |= !(yc[j] <= 0.5);
        }
        for (std::size_t k = 1; k <= direct_terms; ++k) {
            double* sum = k % 2 == 1 ? sum_odd : sum_even;
            const double root = weight[k];
            long any = 0;
            for (std::size_t j = 0; j < m; ++j) {
                const double p = power[j] * yc[j];
                power[j] = p;
                // Adding 0 leaves a sum of positive terms as it is.
                // A row stops at its first power below `last` (or at 0), as the loop above.
                const long add = adding[j] & static_cast<long>(p >= last[j]) &
                                 static_cast<long>(p != 0);
                adding[j] = add;
                const double term = p * root;
                sum[j] += add != 0 ? term : 0.0;
                any |= add;
            }
            if (any == 0) {
                break;
            }
        }
        for (std::size_t j = 0; j < m; ++j) {
            odd[begin + j] = sum_odd[j];
            even[begin + j] = sum_even[j];
            alternating[begin + j] = sum_odd[j] - sum_even[j];
        }
        // Near contact, which few rows of a table reach: the poles and the series of every
        // row of the chunk side by side, each series summed from its last term as horner() does.
        if (any_near) {
            double series_odd[chunk], series_even[chunk], series_alternating[chunk];
            const double* xc = x + begin;
            for (std::size_t j = 0; j < m; ++j) {
                series_odd[j] = 0;
                series_even[j] = 0;
                series_alternating[j] = 0;
            }
            for (std::size_t k = series_terms; k-- > 0;) {
                for (std::size_t j = 0; j < m; ++j) {
                    series_odd[j] = series_odd[j] * xc[j] + series.odd[k];
                    series_even[j] = series_even[j] * xc[j] + series.even[k];
                    series_alternating[j] = series_alternating[j] * xc[j] + series.alternating[k];
                }
            }
            for (std::size_t j = 0; j < m; ++j) {
                const bool near = !(yc[j] <= 0.5);
                const double sums_pole = 0.5 * std::sqrt(constants::pi / xc[j]);
                const double pole = slope ? sums_pole / (2 * xc[j]) : sums_pole;
                odd[begin + j] = near ? pole + series_odd[j] : odd[begin + j];
                even[begin + j] = near ? pole + series_even[j] : even[begin + j];
                alternating[begin + j] = near ? series_alternating[j] : alternating[begin + j];
            }
        }
    }
}

}  // namespace

// Built twice, for AVX2 and for the baseline, and chosen as the program starts; the two give
// the same values to the bit (no fused multiply-add in either).
__attribute__((target_clones("avx2", "default"))) void
half_order_sums(const double* x, const double* y, std::size_t n, double* odd, double* even,
                double* alternating)
{
    sums_of_rows<false>(x, y, n, odd, even, alternating);
}

__attribute__((target_clones("avx2", "default"))) void
half_order_slopes(const double* x, const double* y, std::size_t n, double* odd, double* even,
                  double* alternating)
{
    sums_of_rows<true>(x, y, n, odd, even, alternating);
}

}  // namespace veltrane::model
