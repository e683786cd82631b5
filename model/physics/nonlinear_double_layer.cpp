#include "nonlinear_double_layer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <boost/math/quadrature/gauss.hpp>

#include "work_pool.h"

namespace veltrane::model {

namespace {

constexpr int n = PlateIntegrals::nodes;
constexpr double pi = 3.141592653589793;
// The certification's bound, relative to a piece's largest value, and how often a piece
// that misses it is halved before it is taken as it is.
constexpr double tolerance = 1e-12;
constexpr int most_halvings = 4;
// Where the far variable y = e^-X takes over from u = ln X, and the near pieces before any
// halving: e^-1 .. 0 in one piece, ln X_min .. 0 in eight.
constexpr double X_join = 1;

// The far piece that reaches y = 0 cannot be halved into certainty: beyond the far field
// A e^-X the energy has a term in X e^-2X (y^2 ln y), so e / y is not smooth at y = 0 and no
// series through y = 0 meets it. Where such a piece misses, it is cut at y e^-w instead: the
// piece beyond the cut keeps away from y = 0 by a fixed ratio, where its series converges,
// and the one through 0 comes nearer it, where the term in y ln y weighs less against A.
// The widths w in X grow with X as that weight falls, so some twenty pieces reach X = 40,
// where it is below the last bit of A; beyond X = 60 a piece is taken as it is.
double far_cut(double hi)
{
    const double X = -std::log(hi);
    return hi * std::exp(-std::max(1.0, X / 8));
}
constexpr double X_far_enough = 60;
constexpr int near_pieces = 8;

// The tops of the pieces through y = 0 as far_cut cuts them, from e^-X_join until one lies
// beyond X_far_enough.
std::vector<double> far_cuts()
{
    std::vector<double> tops{std::exp(-X_join)};
    while (-std::log(tops.back()) < X_far_enough) {
        tops.push_back(far_cut(tops.back()));
    }
    return tops;
}

// The first of `tops` whose piece through y = 0 certifies (`certifies(top)`), the last where
// none does. The misses of those pieces fall by 3 to 10 times at each cut, so the first is
// found by bisection: some five pieces sampled where cutting one at a time sampled and threw
// away fifteen or more, 40 % of a case's calls of the plate solution.
template <class Certifies>
std::size_t first_certified(const std::vector<double>& tops, Certifies certifies)
{
    std::size_t a = 0;
    std::size_t b = tops.size() - 1;
    while (a < b) {
        const std::size_t m = (a + b) / 2;
        if (certifies(tops[m])) {
            b = m;
        } else {
            a = m + 1;
        }
    }
    return a;
}

// The nodes of the series, the roots of T_n, and the points between them where it is
// certified, the extrema of T_n.
struct Nodes {
    double node[n];
    double between[n - 1];
    double cosines[n][n];  // cos(pi j (k + 1/2) / n), of the coefficients
};

const Nodes& nodes_of_series()
{
    static const Nodes made = [] {
        Nodes m{};
        for (int k = 0; k < n; ++k) {
            m.node[k] = std::cos(pi * (k + 0.5) / n);
            for (int j = 0; j < n; ++j) {
                m.cosines[j][k] = std::cos(pi * j * (k + 0.5) / n);
            }
        }
        for (int k = 1; k < n; ++k) {
            m.between[k - 1] = std::cos(pi * k / n);
        }
        return m;
    }();
    return made;
}

// The coefficients of the series through the values at the nodes.
template <class Series>
void fit(const double* values, Series& series)
{
    const Nodes& m = nodes_of_series();
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            sum += values[k] * m.cosines[j][k];
        }
        series.c[j] = (j == 0 ? 1.0 : 2.0) * sum / n;
    }
}

// Clenshaw's sum of c_j T_j(s), s in [-1, 1].
inline double sum_of(const double* c, double s)
{
    double b1 = 0;
    double b2 = 0;
    const double twice = 2 * s;
    for (int j = n - 1; j >= 1; --j) {
        const double b = twice * b1 - b2 + c[j];
        b2 = b1;
        b1 = b;
    }
    return s * b1 - b2 + c[0];
}

// Two series at the same s, their sums interleaved so that neither waits on the other.
inline void sum_both(const double* a, const double* b, double s, double& sum_a, double& sum_b)
{
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    const double twice = 2 * s;
    for (int j = n - 1; j >= 1; --j) {
        const double a0 = twice * a1 - a2 + a[j];
        const double b0 = twice * b1 - b2 + b[j];
        a2 = a1;
        a1 = a0;
        b2 = b1;
        b1 = b0;
    }
    sum_a = s * a1 - a2 + a[0];
    sum_b = s * b1 - b2 + b[0];
}

// The series of the integral from -1 of the series `c`, times `half` (the piece's half
// width): integral T_j = T_{j+1} / (2 (j + 1)) - T_{j-1} / (2 (j - 1)). The last term, of
// degree n, is dropped: its coefficient is that of degree n - 1 over 2n, below the rounding
// of a certified series.
template <class Series>
void integral_of(const Series& f, double half, Series& out)
{
    double b[n + 1] = {};
    for (int j = 1; j <= n; ++j) {
        const double before = f.c[j - 1];
        const double after = j + 1 < n ? f.c[j + 1] : 0.0;
        b[j] = (j == 1 ? before - after / 2 : (before - after) / (2 * j));
    }
    double at_start = 0;  // the sum at s = -1, which the constant makes 0
    for (int j = 1; j < n; ++j) {
        at_start += (j % 2 == 0 ? 1 : -1) * b[j];
    }
    b[0] = -at_start;
    for (int j = 0; j < n; ++j) {
        out.c[j] = half * b[j];
    }
}

inline double unit_place(double t, double lo, double hi)
{
    return (2 * t - (lo + hi)) / (hi - lo);
}

// The largest miss of the series at the points between its nodes, relative to the largest of
// the values.
template <class Series>
double miss_of(const Series& series, const double* node_values, const double* between_values)
{
    const Nodes& m = nodes_of_series();
    double scale = 0;
    double miss = 0;
    for (int k = 0; k < n; ++k) {
        scale = std::max(scale, std::fabs(node_values[k]));
    }
    for (int k = 0; k < n - 1; ++k) {
        scale = std::max(scale, std::fabs(between_values[k]));
        miss = std::max(miss, std::fabs(sum_of(series.c, m.between[k]) - between_values[k]));
    }
    if (!(miss == miss)) {
        return std::numeric_limits<double>::infinity();
    }
    return scale > 0 ? miss / scale : (miss > 0 ? std::numeric_limits<double>::infinity() : 0.0);
}

// f(k) for each point of a piece, k < n its nodes and k - n the points between them, shared
// between the cores: a call of the plate solution, or a quadrature of the interpolants, costs
// ten microseconds or more, a wake-up of the pool's threads a few. Each point is computed
// alone, so the values are the same however many threads there are.
template <class F>
void at_every_point(F f)
{
    base::work_pool::run(2 * n - 1, [&](std::size_t k) { f(static_cast<int>(k)); });
}

// Gauss-Legendre, 20 points, over [a, b].
template <class F>
double gauss(F f, double a, double b)
{
    return boost::math::quadrature::gauss<double, 20>::integrate(f, a, b);
}

}  // namespace

PlateIntegrals::PlateIntegrals(PlateFunction plates) : plates_(std::move(plates))
{
    const std::vector<double> tops = far_cuts();
    const std::size_t through_0 = first_certified(tops, [this](double top) {
        double miss = 0;
        build(true, 0.0, top, 0, far_, &miss);
        return miss <= tolerance;
    });
    for (std::size_t k = 0; k < through_0; ++k) {
        build(true, tops[k + 1], tops[k], 0, far_);
    }
    build(true, 0.0, tops[through_0], 0, far_);
    const double u_min = std::log(X_min);
    const double width = -u_min / near_pieces;
    for (int k = 0; k < near_pieces; ++k) {
        const double hi = k == 0 ? 0.0 : -k * width;
        const double lo = k + 1 == near_pieces ? u_min : -(k + 1) * width;
        build(false, lo, hi, 0, near_);
    }
    // Far pieces upwards in y from 0, near ones downwards in u from 0; the integrals summed
    // from X = infinity inwards.
    std::sort(far_.begin(), far_.end(), [](const Piece& a, const Piece& b) { return a.lo < b.lo; });
    std::sort(near_.begin(), near_.end(),
              [](const Piece& a, const Piece& b) { return a.hi > b.hi; });
    const Nodes& m = nodes_of_series();
    double I = 0;
    for (Piece& piece : far_) {
        piece.I_base = I;
        I += piece.integral_all;
        // I / y through the nodes: the integral from y = 0 is a difference of the series'
        // values that would lose the digits of I as y -> 0.
        double values[n];
        for (int k = 0; k < n; ++k) {
            const double y = (piece.lo + piece.hi) / 2 + (piece.hi - piece.lo) / 2 * m.node[k];
            values[k] = (piece.I_base + sum_of(piece.integral.c, m.node[k])) / y;
        }
        fit(values, piece.I_over_y);
    }
    for (Piece& piece : near_) {
        piece.I_base = I;
        I += piece.integral_all;
    }
    I_min_ = I;
}

void PlateIntegrals::build(bool far, double lo, double hi, int depth, std::vector<Piece>& out,
                           double* probe)
{
    const Nodes& m = nodes_of_series();
    const double mid = (lo + hi) / 2;
    const double half = (hi - lo) / 2;
    // e and p at t in the piece's variable, as the series take them.
    const auto sample = [&](double t, double& e, double& p) {
        const double X = far ? -std::log(t) : std::exp(t);
        const PlateEnergy r = plates_(X);
        e = far ? r.energy / t : r.energy;
        p = far ? r.pressure / t : r.pressure;
    };
    double e[n], p[n], e_between[n - 1], p_between[n - 1];
    at_every_point([&](int k) {
        if (k < n) {
            sample(mid + half * m.node[k], e[k], p[k]);
        } else {
            sample(mid + half * m.between[k - n], e_between[k - n], p_between[k - n]);
        }
    });
    samples_ += 2 * n - 1;
    Piece piece{};
    piece.lo = lo;
    piece.hi = hi;
    fit(e, piece.e);
    fit(p, piece.p);
    const double miss = std::max(miss_of(piece.e, e, e_between), miss_of(piece.p, p, p_between));
    if (probe != nullptr) {
        *probe = miss;
        return;
    }
    if (miss > tolerance && depth < most_halvings) {
        build(far, lo, mid, depth + 1, out);
        build(far, mid, hi, depth + 1, out);
        return;
    }
    worst_ = std::max(worst_, miss);
    // The integrand of I over the piece's variable: e / y over y, X e over u.
    Series integrand = piece.e;
    if (!far) {
        double h[n];
        for (int k = 0; k < n; ++k) {
            h[k] = std::exp(mid + half * m.node[k]) * e[k];
        }
        fit(h, integrand);
    }
    integral_of(integrand, half, piece.integral);
    piece.integral_all = sum_of(piece.integral.c, 1.0);
    out.push_back(piece);
}

const PlateIntegrals::Piece* PlateIntegrals::find(double X, bool& far, double& t) const
{
    if (X >= X_join) {
        far = true;
        t = std::exp(-X);
        auto at = std::upper_bound(far_.begin(), far_.end(), t,
                                   [](double v, const Piece& piece) { return v < piece.lo; });
        return at == far_.begin() ? &far_.front() : &*(at - 1);
    }
    if (X >= X_min) {
        far = false;
        t = std::log(X);
        auto at = std::upper_bound(near_.begin(), near_.end(), t,
                                   [](double v, const Piece& piece) { return v > piece.hi; });
        return at == near_.begin() ? &near_.front() : &*(at - 1);
    }
    return nullptr;
}

double PlateIntegrals::energy(double X) const
{
    bool far = false;
    double t = 0;
    if (const Piece* piece = find(X, far, t)) {
        const double value = sum_of(piece->e.c, unit_place(t, piece->lo, piece->hi));
        return far ? value * t : value;
    }
    if (const DeepPiece* piece = find_deep(X, t)) {
        const double value = sum_of(piece->e.c, unit_place(t, piece->lo, piece->hi));
        return piece->times_X ? value / X : value;
    }
    return plates_(X).energy;
}

double PlateIntegrals::pressure(double X) const
{
    bool far = false;
    double t = 0;
    if (const Piece* piece = find(X, far, t)) {
        const double value = sum_of(piece->p.c, unit_place(t, piece->lo, piece->hi));
        return far ? value * t : value;
    }
    return plates_(X).pressure;
}

double PlateIntegrals::sphere_integral(double X) const
{
    bool far = false;
    double t = 0;
    if (const Piece* piece = find(X, far, t)) {
        const double s = unit_place(t, piece->lo, piece->hi);
        if (far) {
            return t * sum_of(piece->I_over_y.c, s);
        }
        // From u up to the piece's top, then outwards.
        return piece->I_base + (piece->integral_all - sum_of(piece->integral.c, s));
    }
    if (const DeepPiece* piece = find_deep(X, t)) {
        return sum_of(piece->I.c, unit_place(t, piece->lo, piece->hi));
    }
    return direct_integral_below(X);
}

namespace {

// The deep pieces before any halving, by the decades of X they span: the part of e that
// changes with X falls as X, so that each piece in may be wider than the one before it.
constexpr double deep_edges[] = {-4, -6, -9, -14, -21, -30};
static_assert(deep_edges[std::size(deep_edges) - 1] == -30, "ends at X_deep");

// The miss of a deep piece's series of e (divided by X where `times_X`) at the points between
// its nodes, each relative to its own sample, or to 1e-3 of the piece's largest where the
// sample is smaller (beside a change of sign).
template <class Series>
double deep_miss(const Series& series, bool times_X, const double* node_values,
                 const double* between_values, const double* between_X)
{
    const Nodes& m = nodes_of_series();
    double largest = 0;
    for (int k = 0; k < n; ++k) {
        largest = std::max(largest, std::fabs(node_values[k]));
    }
    for (int k = 0; k < n - 1; ++k) {
        largest = std::max(largest, std::fabs(between_values[k]));
    }
    double miss = 0;
    for (int k = 0; k < n - 1; ++k) {
        const double sum = sum_of(series.c, m.between[k]);
        const double value = times_X ? sum / between_X[k] : sum;
        const double scale = std::max(std::fabs(between_values[k]), 1e-3 * largest);
        const double one = scale > 0 ? std::fabs(value - between_values[k]) / scale
                                     : (value == between_values[k] ? 0.0 : 1.0);
        miss = std::max(miss, one);
    }
    return miss == miss ? miss : std::numeric_limits<double>::infinity();
}

}  // namespace

const PlateIntegrals::Deep& PlateIntegrals::deep() const
{
    std::call_once(deep_once_, [this] {
        Deep made;
        constexpr double ln10 = 2.302585092994046;
        double I = I_min_;
        for (std::size_t k = 0; k + 1 < std::size(deep_edges); ++k) {
            I = build_deep(deep_edges[k + 1] * ln10, deep_edges[k] * ln10, I, 0,
                           std::numeric_limits<double>::infinity(), made);
        }
        made.I_deep = I;
        // Built from the top down, halves upper first: by u downwards, as the near pieces.
        std::sort(made.pieces.begin(), made.pieces.end(),
                  [](const DeepPiece& a, const DeepPiece& b) { return a.hi > b.hi; });
        deep_.emplace(std::move(made));
    });
    return *deep_;
}

// Builds the piece over u in [lo, hi] with I(e^hi) = I_hi, halving it where it misses, and
// returns I(e^lo).
double PlateIntegrals::build_deep(double lo, double hi, double I_hi, int depth, double parent_miss,
                                  Deep& out) const
{
    const Nodes& m = nodes_of_series();
    const double mid = (lo + hi) / 2;
    const double half = (hi - lo) / 2;
    double u[n], e[n], Xe[n], u_between[n - 1], X_between[n - 1], e_between[n - 1];
    for (int k = 0; k < n; ++k) {
        u[k] = mid + half * m.node[k];
    }
    for (int k = 0; k < n - 1; ++k) {
        u_between[k] = mid + half * m.between[k];
        X_between[k] = std::exp(u_between[k]);
    }
    at_every_point([&](int k) {
        if (k < n) {
            const double X = std::exp(u[k]);
            e[k] = plates_(X).energy;
            Xe[k] = X * e[k];
        } else {
            e_between[k - n] = plates_(X_between[k - n]).energy;
        }
    });
    out.samples += 2 * n - 1;
    DeepPiece piece{lo, hi, false, {}, {}};
    Series scaled{};
    fit(e, piece.e);
    fit(Xe, scaled);
    double miss = deep_miss(piece.e, false, e, e_between, X_between);
    const double miss_scaled = deep_miss(scaled, true, e, e_between, X_between);
    if (miss_scaled < miss) {
        piece.times_X = true;
        piece.e = scaled;
        miss = miss_scaled;
    }
    // I at every point of the piece, from hi inwards: X e over u, whose series times e^u
    // Gauss-Legendre sums on panels of at most 1 in u to the rounding.
    const auto integrand = [&](double v) {
        const double sum = sum_of(piece.e.c, unit_place(v, lo, hi));
        return piece.times_X ? sum : std::exp(v) * sum;
    };
    // The points in descending order: the nodes from the top (T_n's roots run downwards from
    // cos(pi / 2n)) interleaved with the points between them, then lo.
    double points[2 * n];
    for (int k = 0; k < n; ++k) {
        points[2 * k] = u[k];
        if (k + 1 < n) {
            points[2 * k + 1] = u_between[k];
        }
    }
    points[2 * n - 1] = lo;
    double I_at[2 * n];
    double I = I_hi;
    double from = hi;
    for (int k = 0; k < 2 * n; ++k) {
        const double to = points[k];
        const int panels = std::max(1, static_cast<int>(std::ceil(from - to)));
        const double width = (from - to) / panels;
        for (int j = 0; j < panels; ++j) {
            I += gauss(integrand, from - (j + 1) * width, from - j * width);
        }
        I_at[k] = I;
        from = to;
    }
    double I_nodes[n], I_between[n - 1];
    for (int k = 0; k < n; ++k) {
        I_nodes[k] = I_at[2 * k];
        if (k + 1 < n) {
            I_between[k] = I_at[2 * k + 1];
        }
    }
    fit(I_nodes, piece.I);
    double zero_X[n - 1];
    std::fill(std::begin(zero_X), std::end(zero_X), 1.0);
    miss = std::max(miss, deep_miss(piece.I, false, I_nodes, I_between, zero_X));
    // Halving a piece shrinks the miss of a smooth function's series by far more than 4; where
    // it did not, the miss is the samples' own scatter, which no narrower piece meets, and the
    // piece is taken as it is (its miss kept in worst_miss) rather than sampled 16 times over.
    if (miss > tolerance && depth < most_halvings && miss < parent_miss / 4) {
        const double I_mid = build_deep(mid, hi, I_hi, depth + 1, miss, out);
        return build_deep(lo, mid, I_mid, depth + 1, miss, out);
    }
    out.worst = std::max(out.worst, miss);
    out.pieces.push_back(piece);
    return I_at[2 * n - 1];
}

const PlateIntegrals::DeepPiece* PlateIntegrals::find_deep(double X, double& u) const
{
    if (!(X < X_min && X >= X_deep)) {
        return nullptr;
    }
    const std::vector<DeepPiece>& pieces = deep().pieces;
    u = std::log(X);
    auto at = std::upper_bound(pieces.begin(), pieces.end(), u,
                               [](double v, const DeepPiece& piece) { return v > piece.hi; });
    return at == pieces.begin() ? &pieces.front() : &*(at - 1);
}

int PlateIntegrals::samples() const { return samples_ + (deep_ ? deep_->samples : 0); }

double PlateIntegrals::direct_integral_below(double X) const
{
    // I(X_deep) and the rest over u = ln X, in panels of at most 2.
    const double I_deep = deep().I_deep;
    const double u_min = std::log(X_deep);
    const double u = std::log(X);
    const int panels = static_cast<int>(std::ceil((u_min - u) / 2));
    const double width = (u_min - u) / panels;
    double sum = 0;
    for (int k = 0; k < panels; ++k) {
        sum += gauss(
            [this](double v) {
                const double x = std::exp(v);
                return x * plates_(x).energy;
            },
            u + k * width, u + (k + 1) * width);
    }
    return I_deep + sum;
}

// 2 integral_0^inf f(X + s^2) ds, f the energy or the pressure: near s = 0 the integrand
// changes on the scale sqrt(X) where X is small (the divergence at contact lies a distance
// sqrt(X) off the axis), so the panels double from sqrt(X) / 2 up to 1; beyond, panels of 1
// up to s = 6, where f has fallen by e^-36 (at least as fast as the far field e^-X) and the
// rest of the integral is some 2e-17 of it.
PlateEnergy PlateIntegrals::half_order(double X) const
{
    // Gauss-Legendre by hand, as J and K share the points and each point's piece.
    using rule = boost::math::quadrature::gauss<double, 20>;
    const auto& abscissa = rule::abscissa();
    const auto& weights = rule::weights();
    double J = 0;
    double K = 0;
    const auto add = [&](double s, double w) {
        const double x = X + s * s;
        bool far = false;
        double t = 0;
        if (const Piece* piece = find(x, far, t)) {
            const double at = unit_place(t, piece->lo, piece->hi);
            const double scale = far ? t : 1.0;
            double e = 0;
            double p = 0;
            sum_both(piece->e.c, piece->p.c, at, e, p);
            J += w * scale * e;
            K += w * scale * p;
        } else {
            const PlateEnergy direct = plates_(x);
            J += w * direct.energy;
            K += w * direct.pressure;
        }
    };
    const auto panel = [&](double a, double b) {
        const double mid = (a + b) / 2;
        const double half = (b - a) / 2;
        // The rule's points are 0 and +-abscissa[k] > 0 (20 points: no 0).
        for (std::size_t k = 0; k < abscissa.size(); ++k) {
            const double w = half * weights[k];
            if (abscissa[k] == 0) {
                add(mid, w);
            } else {
                add(mid + half * abscissa[k], w);
                add(mid - half * abscissa[k], w);
            }
        }
    };
    double a = std::min(std::sqrt(X), 1.0) / 2;
    panel(0.0, a);
    while (a < 1) {
        const double b = std::min(2 * a, 1.0);
        panel(a, b);
        a = b;
    }
    for (double s = 1; s < 6; s += 1) {
        panel(s, s + 1);
    }
    return {2 * J, 2 * K};
}

void PlateIntegrals::build_half_order(bool far, double lo, double hi, int depth,
                                      std::vector<HalfOrderPiece>& out, double& worst,
                                      double* probe) const
{
    const Nodes& m = nodes_of_series();
    const double mid = (lo + hi) / 2;
    const double half = (hi - lo) / 2;
    // The values at t as the series take them: divided by y where far.
    const auto values = [&](double t, double& J, double& K) {
        const double X = far ? -std::log(t) : std::exp(t);
        const PlateEnergy both = half_order(X);
        J = far ? both.energy / t : both.energy;
        K = far ? both.pressure / t : both.pressure;
    };
    double J[n], K[n], J_between[n - 1], K_between[n - 1];
    at_every_point([&](int k) {
        if (k < n) {
            values(mid + half * m.node[k], J[k], K[k]);
        } else {
            values(mid + half * m.between[k - n], J_between[k - n], K_between[k - n]);
        }
    });
    HalfOrderPiece piece{lo, hi, {}, {}};
    fit(J, piece.J);
    fit(K, piece.K);
    const double miss = std::max(miss_of(piece.J, J, J_between), miss_of(piece.K, K, K_between));
    if (probe != nullptr) {
        *probe = miss;
        return;
    }
    if (miss > tolerance && depth < most_halvings) {
        build_half_order(far, lo, mid, depth + 1, out, worst);
        build_half_order(far, mid, hi, depth + 1, out, worst);
        return;
    }
    worst = std::max(worst, miss);
    out.push_back(piece);
}

const PlateIntegrals::HalfOrder& PlateIntegrals::half_orders() const
{
    std::call_once(half_order_once_, [this] {
        HalfOrder made;
        const std::vector<double> tops = far_cuts();
        const std::size_t through_0 = first_certified(tops, [&](double top) {
            double miss = 0;
            build_half_order(true, 0.0, top, 0, made.far, made.worst, &miss);
            return miss <= tolerance;
        });
        for (std::size_t k = 0; k < through_0; ++k) {
            build_half_order(true, tops[k + 1], tops[k], 0, made.far, made.worst);
        }
        build_half_order(true, 0.0, tops[through_0], 0, made.far, made.worst);
        const double u_min = std::log(X_min);
        const double width = -u_min / near_pieces;
        for (int k = 0; k < near_pieces; ++k) {
            const double hi = k == 0 ? 0.0 : -k * width;
            const double lo = k + 1 == near_pieces ? u_min : -(k + 1) * width;
            build_half_order(false, lo, hi, 0, made.near, made.worst);
        }
        std::sort(made.far.begin(), made.far.end(),
                  [](const HalfOrderPiece& a, const HalfOrderPiece& b) { return a.lo < b.lo; });
        std::sort(made.near.begin(), made.near.end(),
                  [](const HalfOrderPiece& a, const HalfOrderPiece& b) { return a.hi > b.hi; });
        half_order_.emplace(std::move(made));
    });
    return *half_order_;
}

double PlateIntegrals::half_order_value(double X, bool force) const
{
    if (X < X_min) {
        const PlateEnergy both = half_order(X);
        return force ? both.pressure : both.energy;
    }
    const HalfOrder& h = half_orders();
    const HalfOrderPiece* piece = nullptr;
    double t = 0;
    const bool far = X >= X_join;
    if (far) {
        t = std::exp(-X);
        auto at = std::upper_bound(h.far.begin(), h.far.end(), t,
                                   [](double v, const HalfOrderPiece& p) { return v < p.lo; });
        piece = at == h.far.begin() ? &h.far.front() : &*(at - 1);
    } else {
        t = std::log(X);
        auto at = std::upper_bound(h.near.begin(), h.near.end(), t,
                                   [](double v, const HalfOrderPiece& p) { return v > p.hi; });
        piece = at == h.near.begin() ? &h.near.front() : &*(at - 1);
    }
    const double value =
        sum_of((force ? piece->K : piece->J).c, unit_place(t, piece->lo, piece->hi));
    return far ? value * t : value;
}

double PlateIntegrals::cylinder_integral(double X) const { return half_order_value(X, false); }

double PlateIntegrals::cylinder_force_integral(double X) const
{
    return half_order_value(X, true);
}

double PlateIntegrals::worst_miss() const
{
    return std::max({worst_, half_order_ ? half_order_->worst : 0.0,
                     deep_ ? deep_->worst : 0.0});
}

const PlateIntegrals& NonlinearDoubleLayer::integrals() const
{
    std::call_once(once_, [this] {
        const NonlinearPlates plates = plates_;
        integrals_ = std::make_unique<PlateIntegrals>(
            [plates](double X) { return nonlinear_plates_at(plates, X); });
    });
    return *integrals_;
}

}  // namespace veltrane::model
