#pragma once

#include <cstddef>

// Sums of order one half over the powers of y = e^-x, the polylogarithm Li_1/2 in the forms
// that the double layers of two parallel cylinders take (Derjaguin's integration of the plate
// energy, whose every power e^-jx becomes e^-jx / sqrt(j)).
namespace veltrane::model {

struct HalfOrderSums {
    double odd;          // sum over odd j of y^j / sqrt(j)          = Li(y) - Li(y^2) / sqrt(2)
    double even;         // sum over m >= 1 of y^2m / sqrt(2m)       = Li(y^2) / sqrt(2)
    double alternating;  // odd - even = sum over n >= 1 of -(-y)^n / sqrt(n) = -Li(-y)
};

// The three sums at x > 0, with y = e^-x as the caller has it. Where y <= 1/2 they are summed
// term by term (at most 57 terms); closer to contact they come from the expansion
//   Li_s(e^-t) = Gamma(1 - s) t^(s-1) + sum_k zeta(s - k) (-t)^k / k!,   |t| < 2 pi,
// in which the two sums' poles sqrt(pi / x) / 2 are kept apart from their regular parts, so
// that `alternating`, finite at contact (eta(1/2) = 0.6048986...), keeps every digit.
HalfOrderSums half_order_sums(double x, double y);

// The same over n rows at once, each row the same to the last bit as above: the terms of all
// rows are added side by side, which the compiler vectorises, each row stopping where it would
// stop alone.
void half_order_sums(const double* x, const double* y, std::size_t n, double* odd, double* even,
                     double* alternating);

// The slopes of the three sums, -d/dx of each, which are the sums of order minus one half:
//   odd' = sum over odd j of sqrt(j) y^j,  even' = sum over m >= 1 of sqrt(2m) y^2m,
//   alternating' = odd' - even' = -Li_-1/2(-y),
// the forces of the cylinders' double layers. Where y <= 1/2 they are summed term by term (at
// most 62 terms); closer to contact from the same expansion of Li_-1/2, whose pole
// Gamma(3/2) t^(-3/2) gives each of odd' and even' the pole sqrt(pi / x) / (4 x), the slope
// of the sums' sqrt(pi / x) / 2, and whose regular parts are the slopes of theirs term by
// term; `alternating'` tends to eta(-1/2) = (1 - 2^(3/2)) zeta(-1/2) = 0.380104... at contact.
HalfOrderSums half_order_slopes(double x, double y);

// The same over n rows at once, each row the same to the last bit as above.
void half_order_slopes(const double* x, const double* y, std::size_t n, double* odd,
                       double* even, double* alternating);

}  // namespace veltrane::model
