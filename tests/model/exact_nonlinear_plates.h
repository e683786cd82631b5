#pragma once

// Two flat double layers from the nonlinear Poisson-Boltzmann equation in 50-digit arithmetic,
// by a route apart from the program's: the length condition X = integral dy / sqrt(2 cosh y + C)
// by Gauss-Legendre quadrature (the program takes Carlson's R_F), and the energy as the
// pressure's integral from X to infinity (the program takes the free-energy expression of the
// boundary condition). Scaled units as in nonlinear_plates.h.
//
// The solutions are followed along the regulation line of the surface of smaller |y0| (the
// one whose field or potential may change sign as the gap closes): u = y0 + lambda r,
// f = s0 - lambda Cd (1 - r) in its frame (y0 >= 0), from which
//   P = (2 (cosh u - 1) - f^2) / 2 = 2 sinh(y0 + delta/2) sinh(delta/2) + m (2 s0 - m) / 2,
// delta = lambda r, m = lambda Cd (1 - r): the identity that keeps P's digits far out, where
// it is of order e^-X. The other surface follows from P on the branch of its line through
// its isolated state, and the gap's width from where the two sit on the trajectory of P.
// Integrating by parts along lambda, with lambda_c = lambda e^-S far out (S from 41.4 on, so
// that X_c - X > 36 and the tail beyond is P_c to the last digit),
//   e(X) = integral_X^inf P dX' = P_c + P_c X_c - P X + integral_lambda_c^lambda X(l) P'(l) dl.

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace veltrane::model::exact {

using Exact = boost::multiprecision::cpp_bin_float_50;

struct ExactLine {
    Exact y0, s0, Cd, r;
};

inline ExactLine exact_line(const Exact& y0, const Exact& r)
{
    const Exact a = abs(y0);
    return {a, 2 * sinh(a / 2), cosh(a / 2), r};
}

struct ExactState {
    Exact u, g, P;  // potential, field dy/dn into the liquid, pressure
};

// 2 sinh(x/2) - x by its series where x is small, so that it keeps its digits.
inline Exact exact_sinh_excess(const Exact& x)
{
    if (abs(x) > Exact(0.5)) {
        return 2 * sinh(x / 2) - x;
    }
    // sum over k >= 1 of 2 (x/2)^(2k+1) / (2k+1)!
    const Exact half = x / 2, half2 = half * half;
    Exact term = 2 * half, sum = 0;
    for (int k = 1; k < 60; ++k) {
        term *= half2 / ((2 * k) * (2 * k + 1));
        sum += term;
        if (abs(term) <= abs(sum) * Exact(1e-60)) {
            break;
        }
    }
    return sum;
}

// P = (2 sinh(u/2) - f)(2 sinh(u/2) + f) / 2 with each factor free of cancellation where the
// surface keeps its isolated state to first order (y0 = 0 at r = 1/2, where the second
// factor is of order lambda^3 and P of order lambda^4):
//   2 sinh(u/2) - f = 4 cosh((y0 + u)/4) sinh(delta/4) + m,
//   2 sinh(u/2) + f = 2 y0 + lambda ((2r - 1) - 2 (1 - r) sinh^2(y0/4)) + the excesses of
//   2 sinh(y0/2) and 2 sinh(u/2) over y0 and u.
inline ExactState exact_state(const ExactLine& s, const Exact& lambda)
{
    const Exact delta = lambda * s.r, m = lambda * s.Cd * (1 - s.r);
    const Exact u = s.y0 + delta;
    const Exact A = 4 * cosh((s.y0 + u) / 4) * sinh(delta / 4) + m;
    const Exact q = sinh(s.y0 / 4);
    const Exact B = 2 * s.y0 + lambda * ((2 * s.r - 1) - 2 * (1 - s.r) * q * q) +
                    exact_sinh_excess(s.y0) + exact_sinh_excess(u);
    return {u, m - s.s0, A * B / 2};
}

inline Exact exact_slope(const ExactLine& s, const Exact& lambda)
{
    return s.r * sinh(s.y0 + lambda * s.r) + s.Cd * (1 - s.r) * (s.s0 - lambda * s.Cd * (1 - s.r));
}

// The stronger surface at pressure P; false beyond its branch.
inline bool exact_state_for(const ExactLine& s, const Exact& P, ExactState& out)
{
    if (s.r == 0) {
        const Exact d = s.s0 * s.s0 - 2 * P;
        if (d < 0) {
            return false;
        }
        out = {s.y0, -sqrt(d), P};
        return true;
    }
    if (s.r == 1) {
        const Exact S2 = sinh(s.y0 / 2) * sinh(s.y0 / 2) + P / 2;
        if (S2 < 0) {
            return false;
        }
        out = {2 * asinh(sqrt(S2)), -s.s0, P};
        return true;
    }
    if (P == 0) {
        out = exact_state(s, 0);
        return true;
    }
    // The branch ends where dP/dlambda first vanishes on P's side: for lambda > 0 before the
    // slope's minimum at cosh u = K^2 / r^2 (K = Cd (1 - r)), if it goes below 0 at all; for
    // lambda < 0 once u < 0. Each by bisection.
    const int direction = P > 0 ? 1 : -1;
    const Exact K = s.Cd * (1 - s.r);
    Exact end = -1;  // none
    Exact inner = 0, outer = 0;
    if (direction > 0) {
        if (K > s.r) {
            const Exact lowest = (acosh(K * K / (s.r * s.r)) - s.y0) / s.r;
            if (lowest > 0 && exact_slope(s, lowest) < 0) {
                inner = 0;
                outer = lowest;
                end = 1;
            }
        }
    } else {
        inner = -s.y0 / s.r;
        Exact width = 1;
        outer = inner - width;
        while (exact_slope(s, outer) > 0) {
            inner = outer;
            width *= 2;
            outer = inner - width;
        }
        end = 1;
    }
    if (end > 0) {
        for (int k = 0; k < 200; ++k) {
            const Exact mid = (inner + outer) / 2;
            (exact_slope(s, mid) > 0 ? inner : outer) = mid;
        }
    }
    Exact near = 0, step = abs(P) / exact_slope(s, 0), far = 0;
    for (;;) {
        Exact next = direction * step;
        const bool at_end = end > 0 && direction * (next - inner) >= 0;
        if (at_end) {
            next = inner;
        }
        if (direction * (exact_state(s, next).P - P) >= 0) {
            far = next;
            break;
        }
        if (at_end) {
            return false;
        }
        near = next;
        step *= 4;
    }
    const auto f = [&](const Exact& l) { return Exact(exact_state(s, l).P - P); };
    Exact lo = near < far ? near : far, hi = near < far ? far : near;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        f, lo, hi, boost::math::tools::eps_tolerance<Exact>(150), iterations);
    out = exact_state(s, (root.first + root.second) / 2);
    return true;
}

// Gauss-Legendre on panels graded about c, the knee of the integrand (whose poles lie about
// pi/2 off the real axis, nearest there): widths 1, 2, 4, ... away from it on either side.
inline Exact graded_integral(const std::function<Exact(const Exact&)>& f, const Exact& a,
                             const Exact& b, const Exact& knee)
{
    using boost::math::quadrature::gauss;
    const Exact c = knee < a ? a : (knee > b ? b : knee);
    Exact sum = 0;
    Exact width = 1, at = c;
    while (at < b) {
        const Exact to = at + width < b ? Exact(at + width) : b;
        sum += gauss<Exact, 12>::integrate(f, at, to);
        at = to;
        width *= 2;
    }
    width = 1;
    at = c;
    while (at > a) {
        const Exact from = at - width > a ? Exact(at - width) : a;
        sum += gauss<Exact, 12>::integrate(f, from, at);
        at = from;
        width *= 2;
    }
    return sum;
}

// The distance along the trajectory of P from its reference point (the turning point y_m for
// P > 0, y = 0 for P < 0) to the potential u: integral dy / sqrt(2 (cosh y - 1) - 2P),
// with sinh(y/2) = k cosh t (P > 0, k^2 = P/2) or q sinh t (P < 0, q^2 = -P/2, q <= 1), or in
// y itself (q > 1, whose poles lie pi off the axis at 2 acosh q), each smooth along the path. Positive toward the gap when the field g
// points the surface's potential toward the reference.
struct ExactReach {
    Exact T;
    int toward;
};

inline ExactReach exact_reach(const ExactState& st, const Exact& P)
{
    const Exact au = abs(st.u);
    const int toward = st.g * st.u <= 0 ? 1 : -1;
    const Exact Su = sinh(au / 2);
    if (P > 0) {
        const Exact k = sqrt(P / 2);
        if (Su <= k) {
            return {0, toward};
        }
        const Exact t_u = acosh(Su / k);
        const auto f = [&](const Exact& t) {
            const Exact c = k * cosh(t);
            return Exact(1 / sqrt(1 + c * c));
        };
        return {graded_integral(f, 0, t_u, k >= 1 ? Exact(0) : Exact(asinh(1 / k))), toward};
    }
    const Exact q = sqrt(-P / 2);
    if (q > 1) {
        const auto f = [&](const Exact& y) {
            const Exact s = sinh(y / 2);
            return Exact(1 / (2 * sqrt(s * s + q * q)));
        };
        return {graded_integral(f, 0, au, 2 * acosh(q)), toward};
    }
    const Exact t_u = asinh(Su / q);
    const auto f = [&](const Exact& t) {
        const Exact c = q * sinh(t);
        return Exact(1 / sqrt(1 + c * c));
    };
    return {graded_integral(f, 0, t_u, acosh(1 / q)), toward};
}

struct ExactPlates {
    ExactLine weak, strong;
    int weak_sign;  // the weak surface's frame against the strong one's
    Exact far;      // 32 tanh(y1/4) tanh(y2/4)
};

inline ExactPlates exact_plates(double y1, double y2, double regulation)
{
    const bool first_weak = std::abs(y1) <= std::abs(y2);
    Exact ys = first_weak ? y2 : y1, yw = first_weak ? y1 : y2;
    if (ys < 0) {
        ys = -ys;
        yw = -yw;
    }
    return {exact_line(yw, regulation), exact_line(ys, regulation), yw < 0 ? -1 : 1,
            32 * tanh(Exact(y1) / 4) * tanh(Exact(y2) / 4)};
}

// The gap's width at the weak surface's Lambda >= 0 (lambda = weak_sign Lambda in its frame);
// negative where no gap joins the two states.
inline Exact exact_width(const ExactPlates& pl, const Exact& Lambda, Exact* pressure = nullptr)
{
    ExactState w = exact_state(pl.weak, pl.weak_sign * Lambda);
    w.u *= pl.weak_sign;
    w.g *= pl.weak_sign;
    if (pressure) {
        *pressure = w.P;
    }
    ExactState s;
    if (!exact_state_for(pl.strong, w.P, s) || (w.P > 0 && w.u < 0)) {
        return -1;
    }
    const ExactReach a = exact_reach(w, w.P), b = exact_reach(s, w.P);
    return a.toward * a.T + b.toward * b.T;
}

struct ExactPlateEnergy {
    Exact energy, pressure;
    Exact terms;  // |P_c + P_c X_c| + |P X| + |integral|: the size of what e is summed from
};

// The weak surface's departure Lambda at which the gap is X wide.
inline Exact exact_departure(const ExactPlates& pl, double X)
{
    const Exact target = X;
    const auto gap = [&](const Exact& t) { return Exact(exact_width(pl, exp(t)) - target); };
    const Exact slope0 = exact_slope(pl.weak, 0);
    Exact lo = pl.far != 0 ? Exact(log(abs(pl.far) / slope0) - target) : Exact(-target / 2);
    Exact hi = lo;
    Exact f_lo = gap(lo), f_hi = f_lo;
    if (f_lo > 0) {
        while (f_hi > 0) {
            lo = hi;
            f_lo = f_hi;
            hi += 2;
            f_hi = gap(hi);
        }
    } else {
        while (!(f_lo > 0)) {
            hi = lo;
            f_hi = f_lo;
            lo -= 2;
            f_lo = gap(lo);
        }
    }
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        gap, lo, hi, f_lo, f_hi, boost::math::tools::eps_tolerance<Exact>(120), iterations);
    return exp((root.first + root.second) / 2);
}

// The cut of the pressure's integrals beyond X: the departure Lambda e^-S, far enough out that
// the pressure beyond is A e^-X' to the last digit (X_c - X > 36); S, P_c and X_c.
struct ExactCut {
    Exact S, P, X;
};

inline ExactCut exact_cut(const ExactPlates& pl, const Exact& Lambda, double X)
{
    const Exact target = X;
    Exact S = Exact(41.4), P_c, X_c;
    for (int i = 0; i < 10; ++i, S += 20) {
        X_c = exact_width(pl, Lambda * exp(-S), &P_c);
        if (X_c - target > 36) {
            break;
        }
    }
    if (!(X_c - target > 36)) {
        throw std::logic_error("the cut of the pressure's integral is not far out");
    }
    return {S, P_c, X_c};
}

inline ExactPlateEnergy exact_nonlinear_plates(double y1, double y2, double regulation, double X)
{
    const ExactPlates pl = exact_plates(y1, y2, regulation);
    if (pl.strong.y0 == 0) {
        return {0, 0, 0};
    }
    const Exact target = X;
    const Exact Lambda = exact_departure(pl, X);
    Exact P;
    exact_width(pl, Lambda, &P);
    const ExactCut cut = exact_cut(pl, Lambda, X);
    const Exact S = cut.S, P_c = cut.P, X_c = cut.X;
    // integral of X dP over lambda, as s = ln(Lambda / l) from 0 to S.
    const auto integrand = [&](const Exact& s) {
        const Exact l = Lambda * exp(-s);
        const Exact dP = pl.weak_sign * exact_slope(pl.weak, pl.weak_sign * l);
        return Exact(exact_width(pl, l) * dP * l);
    };
    // Graded panels from s = 0, where the gap's width varies fastest near contact.
    Exact integral = 0;
    for (Exact from = 0, width = Exact(0.03125); from < S; from += width, width *= 2) {
        const Exact to = from + width < S ? Exact(from + width) : S;
        integral += boost::math::quadrature::gauss<Exact, 30>::integrate(integrand, from, to);
    }
    const Exact energy = P_c + P_c * X_c - P * target + integral;
    return {energy, P, abs(P_c + P_c * X_c) + abs(P * target) + abs(integral)};
}

}  // namespace veltrane::model::exact
