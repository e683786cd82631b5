#include "nonlinear_plates.h"

#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace veltrane::model {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Beyond this separation the pressure (of order e^-X) leaves the range of double; the
// far field is then exact to the last digit.
constexpr double far_field_from = 600;

// One surface on its regulation line, in the frame in which its isolated potential y0 >= 0:
// from the isolated state, u = y0 + lambda r and f = s0 - lambda Cd (1 - r), with r the
// regulation parameter, so that lambda measures the departure from isolation at every r.
struct Line {
    double y0;  // |isolated potential|
    double s0;  // 2 sinh(y0 / 2), the isolated surface's charge
    double Cd;  // cosh(y0 / 2), its diffuse-layer capacitance
    double r;   // regulation parameter
    // The ends of the branch through the isolated state, where dP/dlambda first vanishes on
    // either side (NaN until asked for; infinite where there is none).
    double low = nan, high = nan;
};

Line line_of(double y0, double r)
{
    const double a = std::abs(y0);
    return {a, 2 * std::sinh(0.5 * a), std::cosh(0.5 * a), r};
}

// The state of a surface at lambda: potential, field into the liquid, pressure.
struct State {
    double delta;  // u - y0, kept apart so that the far field keeps its digits
    double u;      // potential
    double g;      // dy/dn, n into the liquid
    double P;      // (G(u) - g^2) / 2, G(u) = 2 (cosh u - 1)
};

// 2 sinh(d/2) - d without cancellation.
double sinh_excess(double d)
{
    if (std::abs(d) < 0.1) {
        const double d2 = d * d;
        // d^3/24 + d^5/1920 + d^7/322560 + d^9/92897280
        return d * d2 * (1.0 / 24 + d2 * (1.0 / 1920 + d2 * (1.0 / 322560 + d2 / 92897280)));
    }
    return 2 * std::sinh(0.5 * d) - d;
}

// With G(u) = 4 sinh^2(u/2), 2P = G(u) - f^2 = (A)(B), A = 2 sinh(u/2) - f and
// B = 2 sinh(u/2) + f, each written so that it keeps its digits: A as two terms of lambda's
// sign, B as its linear part 2 y0 + lambda (r - Cd (1 - r)) beside the excesses of sinh over
// its argument. Far out A ~ lambda Cd and B ~ 2 s0; for a surface of small y0 near r = 1/2,
// where the linear parts of G(u) and f^2 cancel, B keeps the cubic terms that remain.
State state_at(const Line& s, double lambda)
{
    const double delta = lambda * s.r;
    const double m = lambda * s.Cd * (1 - s.r);
    const double u = s.y0 + delta;
    const double A = 4 * std::cosh(0.5 * s.y0 + 0.25 * delta) * std::sinh(0.25 * delta) + m;
    const double q = std::sinh(0.25 * s.y0);
    const double B = 2 * s.y0 + lambda * ((2 * s.r - 1) - 2 * (1 - s.r) * q * q) +
                     sinh_excess(s.y0) + sinh_excess(u);
    return {delta, u, m - s.s0, 0.5 * A * B};
}

// dP/dlambda = r sinh u + Cd (1 - r) f.
double slope_at(const Line& s, double lambda)
{
    return s.r * std::sinh(s.y0 + lambda * s.r) + s.Cd * (1 - s.r) * (s.s0 - lambda * s.Cd * (1 - s.r));
}

// Newton's method for P(lambda) = P from a nearby solution (the previous one the root finder
// asked for), where P(lambda) keeps rising on the way and lambda stays within half of the
// start (so that it cannot reach another branch of the line); false if it does not settle.
bool newton_from(const Line& s, double P, double& lambda)
{
    double l = lambda;
    for (int k = 0; k < 8; ++k) {
        const double f = state_at(s, l).P - P;
        const double slope = slope_at(s, l);
        if (!(slope > 0)) {
            return false;
        }
        const double step = f / slope;
        l -= step;
        if (!(std::abs(l - lambda) <= 0.5 * std::abs(lambda))) {
            return false;
        }
        if (f == 0 || std::abs(step) <= 1e-15 * std::abs(l)) {
            lambda = l;
            return true;
        }
    }
    return false;
}

// The ends of the branch of a line between constant potential and constant charge. With
// K = Cd (1 - r), D(lambda) = dP/dlambda = r sinh u + K (s0 - lambda K) is positive at 0 and
// convex where u > 0 (D'' = r^3 sinh u): for lambda > 0 it vanishes at most twice, the first
// time before its minimum at cosh u = K^2 / r^2; for lambda < 0 only where u < 0, once, as
// r sinh|u| outgrows the linear K (s0 + |lambda| K). Each end by bisection, kept on the inner
// side, to 1e-12 of it.
double branch_end(const Line& s, double direction)
{
    const double K = s.Cd * (1 - s.r);
    double inner, outer;
    if (direction > 0) {
        if (K <= s.r) {
            return infinity;
        }
        const double lowest = (std::acosh(K * K / (s.r * s.r)) - s.y0) / s.r;
        if (lowest <= 0 || slope_at(s, lowest) >= 0) {
            return infinity;
        }
        inner = 0;
        outer = lowest;
    } else {
        inner = -s.y0 / s.r;
        double width = 1;
        outer = inner - width;
        while (slope_at(s, outer) > 0) {
            inner = outer;
            width *= 2;
            outer = inner - width;
        }
    }
    for (int k = 0; k < 200 && std::abs(outer - inner) > 1e-12 * std::abs(inner); ++k) {
        const double mid = 0.5 * (inner + outer);
        (slope_at(s, mid) > 0 ? inner : outer) = mid;
    }
    return inner;
}

// The stronger surface at pressure P, on the branch of its line through the isolated state
// (dP/dlambda > 0 there); false where P lies beyond the branch. Between constant potential and
// constant charge, `guess` holds the lambda of the last call (NaN at first), from which Newton's
// method needs a few steps as the root finder closes in.
bool state_for_pressure(Line& s, double P, State& out, double& guess)
{
    if (s.r == 0) {
        // g = -sqrt(s0^2 - 2P): the field keeps its isolated direction.
        const double d = s.s0 * s.s0 - 2 * P;
        if (d < 0) {
            return false;
        }
        const double root = std::sqrt(d);
        out = {0, s.y0, -root, P};
        return true;
    }
    if (s.r == 1) {
        // sinh^2(u/2) = sinh^2(y0/2) + P/2, u >= 0; u - y0 from the difference of the two
        // asinh written without cancellation.
        const double S = 0.5 * s.s0;
        const double S2 = S * S + 0.5 * P;
        if (S2 < 0) {
            return false;
        }
        const double Su = std::sqrt(S2);
        const double R = s.Cd, Ru = std::sqrt(1 + S2);
        const double half = 0.5 * P;
        const double delta =
            Su + S == 0 ? 0.0
                        : 2 * std::log1p((half / (Su + S) + half / (Ru + R)) / (S + R));
        out = {delta, s.y0 + delta, -s.s0, P};
        return true;
    }
    // Between: a bracket on the branch, then Newton safeguarded by bisection.
    if (P == 0) {
        out = state_at(s, 0);
        return true;
    }
    const double direction = P > 0 ? 1.0 : -1.0;
    double& end = P > 0 ? s.high : s.low;
    if (std::isnan(end)) {
        end = branch_end(s, direction);
    }
    if (std::isfinite(guess)) {
        double lambda = guess;
        if (newton_from(s, P, lambda) && lambda * P > 0 && direction * (end - lambda) > 0) {
            guess = lambda;
            out = state_at(s, lambda);
            return true;
        }
    }
    double near = 0;
    double step = std::abs(P) / slope_at(s, 0);
    double far = 0;
    for (int i = 0;; ++i) {
        double next = direction * step;
        const bool at_end = direction * (next - end) >= 0 || i == 200;
        if (at_end) {
            next = end;
        }
        if (direction * (state_at(s, next).P - P) >= 0) {
            far = next;
            break;
        }
        if (at_end) {
            return false;
        }
        near = next;
        step *= 4;
    }
    // Newton's steps where they halve the bracket at least as fast as bisection would (far
    // out on the exponential they creep by 1 / r a step), bisection otherwise.
    double lo = std::min(near, far), hi = std::max(near, far);
    double lambda = 0.5 * (lo + hi);
    double previous = hi - lo, last = previous;
    for (int k = 0; k < 200; ++k) {
        const double f = state_at(s, lambda).P - P;
        if (f == 0) {
            break;
        }
        (f < 0 ? lo : hi) = lambda;
        const double slope = slope_at(s, lambda);
        double step = f / slope;
        const double next_newton = lambda - step;
        if (!(next_newton > lo && next_newton < hi) || std::abs(2 * step) > std::abs(previous)) {
            step = lambda - 0.5 * (lo + hi);
        }
        previous = last;
        last = step;
        const double next = lambda - step;
        if (next == lambda || next <= lo || next >= hi) {
            lambda = next <= lo || next >= hi ? 0.5 * (lo + hi) : next;
            break;
        }
        lambda = next;
        if (std::abs(step) <= 1e-15 * std::abs(lambda)) {
            break;
        }
    }
    guess = lambda;
    out = state_at(s, lambda);
    return true;
}

// The gap's solution seen from one surface: where its potential lies on the trajectory of
// pressure P, the distance T to the reference point (the turning point |y| = y_m for P > 0,
// y = 0 for P < 0) and whether the reference lies in front of the surface (toward the gap).
struct Reach {
    double T;
    int toward;  // +1 in front, -1 behind
};

// With the scale of the trajectory, k = sinh(y_m / 2) = sqrt(P / 2) for P > 0 or
// q = sqrt(-P / 2) for P < 0, sinh(|y| / 2) = k cosh t or q sinh t along it, and the distance
// is an elliptic integral of the first kind; at the surface |dy/dX| = |g|, which gives the
// hyperbolic functions of t_u without a difference.
Reach reach_of(const State& st, double P)
{
    const double Su = std::sinh(0.5 * std::abs(st.u));
    const double a = std::abs(st.g);
    const int toward = st.g * st.u <= 0 ? 1 : -1;
    if (P > 0) {
        const double k = std::sqrt(0.5 * P);
        // integral dy / sqrt(2 (cosh y - cosh y_m)) from y_m to |u| by Carlson's R_F.
        const double k2 = 1 + k * k;
        const double c = Su / k;
        return {(0.5 * a / k) * boost::math::ellint_rf(k2, 1 + Su * Su, k2 * c * c), toward};
    }
    if (P < 0) {
        const double q = std::sqrt(-0.5 * P);
        const double c = 0.5 * a / q;
        return {(Su / q) * boost::math::ellint_rf(1.0, 1 + Su * Su, c * c), toward};
    }
    // The separatrix, less its infinite constant (only differences of two are taken).
    return {-std::log(std::tanh(0.25 * std::abs(st.u))), toward};
}

// Gauss-Legendre, 8 points on [-1, 1].
constexpr double gl_x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                            0.9602898564975363};
constexpr double gl_w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                            0.1012285362903763};

// I = integral from 0 to t_u of e^-2t / cosh(y(t) / 2) dt, with cosh^2(y/2) = 1 + k^2 cosh^2 t
// (P > 0) or 1 + q^2 sinh^2 t (P < 0). The integrand's poles lie pi / 2 off the real axis,
// except for P < 0 with q > 1, where they come to d = asin(1/q) above t = 0; panels of unit
// width, in that case from d/2 on doubling toward unit width, take 8 points each (each panel at
// least its width from the poles: 1e-15 of it); beyond t = 19 e^-2t is below the digits.
double share_integral(double scale, bool hyperbolic_cosine, double t_u)
{
    const double end = std::min(t_u, 19.0);
    const auto f = [&](double t) {
        const double h = hyperbolic_cosine ? std::cosh(t) : std::sinh(t);
        return std::exp(-2 * t) / std::sqrt(1 + scale * scale * h * h);
    };
    double sum = 0;
    double from = 0;
    double width = 1;
    if (!hyperbolic_cosine && scale > 1) {
        width = 0.5 * std::asin(1 / scale);
    }
    while (from < end) {
        const double to = std::min(end, from + width);
        const double mid = 0.5 * (from + to), half = 0.5 * (to - from);
        double panel = 0;
        for (int i = 0; i < 4; ++i) {
            panel += gl_w[i] * (f(mid - half * gl_x[i]) + f(mid + half * gl_x[i]));
        }
        sum += half * panel;
        from = to;
        width = std::min(1.0, 2 * width);
    }
    return sum;
}

// The surface's share of the free energy, relative to its isolated state:
//   E = B -+ integral_ref^|u| (b + P/b) dy,  B = 4 (cosh(y0/2) - 1) + s0 d - (c/2) d^2,
// d = u - y0, the upper sign with the reference in front. With M = 4 (cosh(y_m/2) - 1) (0 for
// P <= 0), L = 4 (cosh(u/2) - 1) and the rise R = L - M = 4 (cosh(u/2) - cosh(y_ref/2)) =
// a^2 / (cosh(u/2) + cosh(y_m/2)) for P > 0, the integral is L - 2k^2 I (P > 0) or
// L - 2q^2 I (P < 0), so that, with J = -2k^2 I or -2q^2 I,
//   in front  E = (B - L) + M + J  = B - R + J,
//   behind    E = (B - L) + M - J + 2R = (B + L) - M - J.
// Both groupings are the same sum; the one whose terms are smaller is taken. Near the isolated
// state (far out, where E ~ e^-X) the first keeps B - L together, in which the potential's own
// terms cancel, as -s0 (2 sinh(d/2) - d) - 8 Cd sinh^2(d/4) - (c/2) d^2. Far from it the second
// keeps its digits: at constant charge near contact cosh(u/2) ~ 1 / X and B - L and M cancel
// to order ln X; a surface of y0 = 0 behind the reference at r = 1/2 has L and (c/2) d^2
// cancel to order d^4 in B + L, which is summed as
//   16 sinh^2(y0/4) + 2 s0 d + s0 (2 sinh(d/2) - d) + (Cd/2)(4 sinh(d/4) - rho d)(4 sinh(d/4) + rho d),
// rho^2 = (1 - r) / r = c / Cd, rho d = sqrt(r (1 - r)) lambda, and the first factor
// (1 - rho) d + 2 (2 sinh(d/4) - d/2) with (1 - rho) d = sqrt(r) (2r - 1) lambda / (sqrt(r) + sqrt(1 - r)).
struct Share {
    double value;
    double magnitude;  // the sum of its terms' sizes
};

Share sum_of_terms(std::initializer_list<double> terms)
{
    Share out{0, 0};
    for (const double t : terms) {
        out.value += t;
        out.magnitude += std::abs(t);
    }
    return out;
}

Share share_of(const Line& s, double lambda, const State& st, double P, int toward)
{
    const double d = st.delta;
    const double sq = std::sinh(0.25 * d);
    const double regulation_term = -0.5 * s.Cd * (1 - s.r) * s.r * lambda * lambda;
    const double Su = std::sinh(0.5 * std::abs(st.u));
    const double Cu = std::sqrt(1 + Su * Su);
    const double a = std::abs(st.g);
    double J = 0, M = 0, R = 4 * Su * Su / (Cu + 1);
    if (P > 0) {
        const double k = std::sqrt(0.5 * P);
        const double root = std::sqrt(1 + k * k);
        J = -2 * k * k * share_integral(k, true, std::asinh(0.5 * a / k));
        M = 4 * k * k / (root + 1);
        R = a * a / (Cu + root);
    } else if (P < 0) {
        const double q = std::sqrt(-0.5 * P);
        J = -2 * q * q * share_integral(q, false, std::asinh(Su / q));
    }
    // B - L = -s0 (2 sinh(d/2) - d) - 8 Cd sinh^2(d/4) - (c/2) d^2.
    const double b0 = -s.s0 * sinh_excess(d), b1 = -8 * s.Cd * sq * sq;
    const Share first = toward > 0 ? sum_of_terms({b0, b1, regulation_term, M, J})
                                   : sum_of_terms({b0, b1, regulation_term, M, -J, 2 * R});
    const double ry = std::sinh(0.25 * s.y0);
    const double B[3] = {8 * ry * ry, s.s0 * d, regulation_term};
    Share best = first;
    const auto take = [&](const Share& other) {
        if (other.magnitude < best.magnitude) {
            best = other;
        }
    };
    if (toward > 0) {
        take(sum_of_terms({B[0], B[1], B[2], -R, J}));
    } else {
        take(sum_of_terms({B[0], B[1], B[2], R, -J}));
        const double sr = std::sqrt(s.r), s1r = std::sqrt(1 - s.r);
        const double rho_d = std::sqrt(s.r * (1 - s.r)) * lambda;
        const double excess = 2 * sinh_excess(0.5 * d);
        const double minus = lambda * sr * (2 * s.r - 1) / (sr + s1r) + excess;
        const double plus = d + rho_d + excess;
        take(sum_of_terms({16 * ry * ry, 2 * s.s0 * d, s.s0 * sinh_excess(d),
                           0.5 * s.Cd * minus * plus, -M, -J}));
    }
    return best;
}

struct Pair {
    Line weak, strong;
    double weak_sign;    // the weak surface's frame against the strong one's: +1 or -1
    double direction;    // lambda's direction on the weak line as the surfaces approach
    double far;          // 32 tanh(y1/4) tanh(y2/4)
    double strong_guess = nan;  // the strong surface's lambda at the last width asked for
    // Equal potentials (twin) or equal and opposite ones (mirror): the gap is symmetric, or
    // antisymmetric, about its middle, and the strong surface's state is the weak one's own.
    // Taken from the weak surface rather than from the pressure, it keeps its digits where
    // the pressure does not fix it (the potential of either surface near 0, as opposite
    // charges close, or its field near 0, as equal potentials do), and no state of the two
    // apart (a trajectory that meets both surfaces at the same point, X = T - T) lets
    // rounding pass for a narrow gap.
    bool twin = false, mirror = false;
};

struct Solution {
    State weak, strong;
    double X;
};

// The gap's width at the weak surface's lambda (negative where no gap has the two states).
Solution solve_at(Pair& pr, double lambda)
{
    Solution sol;
    sol.weak = state_at(pr.weak, lambda);
    // Into the strong surface's frame.
    sol.weak.u *= pr.weak_sign;
    sol.weak.g *= pr.weak_sign;
    const double P = sol.weak.P;
    if (!std::isfinite(P)) {
        // Beyond the range of double: a gap narrower than any the pressure can be told for.
        sol.X = -1;
        return sol;
    }
    if (pr.twin || pr.mirror) {
        sol.strong = state_at(pr.weak, lambda);
        if (sol.weak.u * sol.strong.u < 0 && P > 0) {
            sol.X = -1;
            return sol;
        }
        const Reach w = reach_of(sol.strong, P);
        sol.X = P == 0 && w.toward < 0 ? -1 : 2 * w.toward * w.T;
        return sol;
    }
    if (!state_for_pressure(pr.strong, P, sol.strong, pr.strong_guess)) {
        sol.X = -1;
        return sol;
    }
    if (P > 0 && sol.weak.u < 0) {
        sol.X = -1;  // the trajectory of P > 0 keeps the sign of its potential
        return sol;
    }
    const Reach w = reach_of(sol.weak, P), s = reach_of(sol.strong, P);
    if (P == 0 && w.toward == s.toward) {
        sol.X = w.toward > 0 ? infinity : -1;
        return sol;
    }
    sol.X = w.toward * w.T + s.toward * s.T;
    return sol;
}

PlateSolution solution_of(const NonlinearPlates& plates, double X)
{
    const double r = plates.regulation;
    if (!(r >= 0 && r <= 1) || !(X > 0) || !std::isfinite(plates.y1) || !std::isfinite(plates.y2)) {
        return {nan, nan, nan, nan, nan, nan, nan};
    }
    const bool first_weak = std::abs(plates.y1) <= std::abs(plates.y2);
    double ys = first_weak ? plates.y2 : plates.y1;
    double yw = first_weak ? plates.y1 : plates.y2;
    // The strong surface's frame: its potential >= 0.
    const double frame = ys < 0 ? -1.0 : 1.0;
    ys *= frame;
    yw *= frame;
    const double far = 32 * std::tanh(0.25 * plates.y1) * std::tanh(0.25 * plates.y2);
    const auto in_order = [&](double energy, double pressure, double ew, double es, double uw,
                              double us, double magnitude) {
        return first_weak
                   ? PlateSolution{energy, pressure, ew, es, frame * uw, frame * us, magnitude}
                   : PlateSolution{energy, pressure, es, ew, frame * us, frame * uw, magnitude};
    };
    if (ys == 0) {
        return {0, 0, 0, 0, 0, 0, 0};
    }
    if (X >= far_field_from || X == infinity) {
        const double e = far * std::exp(-X);
        return in_order(e, e, 0.5 * e, 0.5 * e, yw, ys, std::abs(e));
    }
    Pair pr;
    pr.weak = line_of(yw, r);
    pr.strong = line_of(ys, r);
    pr.weak_sign = yw < 0 ? -1.0 : 1.0;
    pr.direction = yw < 0 ? -1.0 : 1.0;
    pr.far = far;
    pr.twin = yw == ys;
    pr.mirror = yw == -ys;

    // The root in t = ln(lambda): far out X = -t + const.
    const auto gap = [&](double t) { return solve_at(pr, pr.direction * std::exp(t)).X - X; };
    const double slope0 = slope_at(pr.weak, 0);
    double t0 = far != 0 && slope0 > 0 ? std::log(std::abs(far) / slope0) - X : -0.5 * X;
    double lo = t0, hi = t0;
    double f_lo = gap(lo), f_hi = f_lo;
    if (f_lo > 0) {
        // Toward contact lambda grows as 1 / X between unequal constant potentials, so that
        // ln lambda reaches 700 as X reaches the bottom of the doubles: steps of 2 at first,
        // then doubling.
        double step = 2;
        for (int i = 0; f_hi > 0; ++i) {
            lo = hi;
            f_lo = f_hi;
            hi += step;
            if (i >= 4) {
                step *= 2;
            }
            f_hi = gap(hi);
            if (i > 60) {
                return {nan, nan, nan, nan, nan, nan, nan};
            }
        }
    } else {
        for (int i = 0; !(f_lo > 0); ++i) {
            hi = lo;
            f_hi = f_lo;
            lo -= 2;
            f_lo = gap(lo);
            if (i > 400) {
                return {nan, nan, nan, nan, nan, nan, nan};
            }
        }
    }
    double t = lo;
    if (f_hi != 0) {
        std::uintmax_t iterations = 100;
        const auto root = boost::math::tools::toms748_solve(
            gap, lo, hi, f_lo, f_hi, boost::math::tools::eps_tolerance<double>(52), iterations);
        t = 0.5 * (root.first + root.second);
    } else {
        t = hi;
    }
    const double lambda = pr.direction * std::exp(t);
    const Solution sol = solve_at(pr, lambda);
    const double P = sol.weak.P;
    // The strong surface's lambda, for its share's regulation term.
    // (Its regulation term vanishes at r = 0 and r = 1.)
    const double lambda_s = r == 0 ? 0.0 : sol.strong.delta / r;
    const Reach w = reach_of(sol.weak, P), s = reach_of(sol.strong, P);
    const Share ew = share_of(pr.weak, lambda, sol.weak, P, w.toward);
    const Share es = share_of(pr.strong, lambda_s, sol.strong, P, s.toward);
    // The root in ln lambda is found to the last bit of lambda, which near contact may still
    // leave the gap it gives, X_lambda, some way from X where X(lambda) is steep (lambda near
    // its limit as the gap closes); p = -de/dX takes the energy the rest of the way, to
    // first order in the miss (whose square, times de'/dX, is below the digits).
    const double miss = sol.X - X;
    const double shift = std::isfinite(miss) ? 0.5 * P * miss : 0.0;
    // Between unequal constant potentials p ~ -(y1 - y2)^2 / 2X^2 leaves the range of double
    // below X ~ 1e-154: the root then stops where it does, short of X, by more than the
    // pressure can carry.
    if (!(std::abs(2 * shift) <= 1e-12 * (std::abs(ew.value + es.value) + ew.magnitude + es.magnitude))) {
        return {nan, nan, nan, nan, nan, nan, nan};
    }
    return in_order(ew.value + es.value + 2 * shift, P, ew.value + shift, es.value + shift,
                    sol.weak.u, sol.strong.u, ew.magnitude + es.magnitude);
}

}  // namespace

PlateSolution nonlinear_plates_solution(const NonlinearPlates& plates, double X)
{
    // Boost's elliptic integral gives up (throws) where its arguments leave the range of
    // double, which only a gap narrower than the pressure can be told for reaches (unequal
    // constant potentials below X ~ 1e-154): not a number there, as for the pressure itself.
    try {
        return solution_of(plates, X);
    } catch (const std::exception&) {
        return {nan, nan, nan, nan, nan, nan, nan};
    }
}

PlateEnergy nonlinear_plates_at(const NonlinearPlates& plates, double X)
{
    const PlateSolution s = nonlinear_plates_solution(plates, X);
    return {s.energy, s.pressure};
}

}  // namespace veltrane::model
