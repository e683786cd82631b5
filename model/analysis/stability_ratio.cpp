#include "stability_ratio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "vector_math.h"

namespace veltrane::model {

namespace {

// The logarithmic grid on which the half-line is scanned, 1e-4 to 1e4 nm.
const std::vector<double>& half_line_grid()
{
    static const std::vector<double> grid = [] {
        constexpr int points = 200;
        std::vector<double> x(points + 1);
        for (int j = 0; j <= points; ++j) {
            x[j] = 1e-4 * std::pow(1e8, static_cast<double>(j) / points);
        }
        return x;
    }();
    return grid;
}


// Fixed nodes and weights of double-exponential quadrature, step 1/16 in t: tanh-sinh for a
// finite interval, x = m + r tanh(pi/2 sinh t) for t from -3.5 to 3.5, and exp-sinh for an
// infinite one, x = a + L exp(pi/2 sinh t) for t from -4.5 to 4. Both sum smooth integrands to
// the last digits; fixed nodes let every value of a piece come from one table.
struct Nodes {
    std::vector<double> place;   // tanh-sinh: the distance to the nearer end over (b - a), with
                                 // its sign (negative: from a); exp-sinh: exp(pi/2 sinh t)
    std::vector<double> weight;  // tanh-sinh: per unit of (b - a); exp-sinh: per unit of L
};

const Nodes& tanh_sinh_nodes()
{
    static const Nodes nodes = [] {
        Nodes n;
        constexpr double h = 1.0 / 16;
        for (int k = -56; k <= 56; ++k) {
            const double t = k * h;
            const double s = std::numbers::pi / 2 * std::sinh(t);
            // 1 - tanh|s| = 2 / (1 + e^(2|s|)) keeps the nodes next to the ends apart from them.
            const double from_end = 1 / (1 + std::exp(2 * std::fabs(s)));
            n.place.push_back(t < 0 ? -from_end : (t > 0 ? from_end : 0.5));
            const double c = std::cosh(s);
            n.weight.push_back(h / 2 * std::numbers::pi / 2 * std::cosh(t) / (c * c));
        }
        return n;
    }();
    return nodes;
}

const Nodes& exp_sinh_nodes()
{
    static const Nodes nodes = [] {
        Nodes n;
        constexpr double h = 1.0 / 16;
        for (int k = -72; k <= 64; ++k) {
            const double t = k * h;
            const double x = std::exp(std::numbers::pi / 2 * std::sinh(t));
            n.place.push_back(x);
            n.weight.push_back(h * std::numbers::pi / 2 * std::cosh(t) * x);
        }
        return n;
    }();
    return nodes;
}

// The width 1 / sqrt(-u'') of a smooth maximum of u at x0, from a central second difference;
// empty where the top is a kink or not curved downwards.
std::optional<double> width_of_top(SampledCurve& u, const Extremum& top,
                                   std::optional<double> kink)
{
    const double x0 = top.separation;
    const double delta = 1e-3 * x0;
    if (kink && std::fabs(*kink - x0) <= 2 * delta) {
        return std::nullopt;
    }
    const std::array<double, 2> sides{x0 - delta, x0 + delta};
    std::array<double, 2> values{};
    u.at(sides, values);
    const double curvature = (values[0] - 2 * top.energy + values[1]) / (delta * delta);
    if (!(curvature < 0) || !std::isfinite(curvature)) {
        return std::nullopt;
    }
    return 1 / std::sqrt(-curvature);
}

}  // namespace

double honig_drag_factor(double u)
{
    return (6 * u * u + 13 * u + 2) / (6 * u * u + 4 * u);
}

double honig_radius(double r1, double r2) { return 2 * r1 * r2 / (r1 + r2); }

HalfLineScan scan_half_line(SampledCurve& u, std::optional<double> kink)
{
    const std::vector<double>& grid = half_line_grid();
    std::vector<double> values(grid.size());
    u.at(grid, values);
    HalfLineScan scan{highest_maximum_on(u, grid, values, kink),
                      *std::max_element(values.begin(), values.end())};
    return scan;
}

std::optional<Extremum> highest_maximum_on_half_line(SampledCurve& u, std::optional<double> kink)
{
    return scan_half_line(u, kink).highest_maximum;
}

namespace {

// Where the half-line is cut into pieces, from 0: R, the kink, and the barrier with its widths,
// and between them wherever a piece would reach too far out for its near end.
std::vector<double> cuts_of(SampledCurve& u, double R, std::optional<double> kink,
                            const std::optional<Extremum>& top, std::optional<double> honig_a)
{
    std::vector<double> cuts{0.0, R};
    if (honig_a) {
        cuts.push_back(*honig_a);
    }
    if (kink) {
        cuts.push_back(*kink);
    }
    if (top) {
        cuts.push_back(top->separation);
        if (const std::optional<double> width = width_of_top(u, *top, kink)) {
            for (const double widths : {4.0, 16.0}) {
                for (const double side : {-1.0, 1.0}) {
                    const double cut = top->separation + side * widths * *width;
                    if (cut > 0 && std::isfinite(cut)) {
                        cuts.push_back(cut);
                    }
                }
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // A piece whose far end lies more than `widest_ratio` times as far out as its near end is
    // cut again at that ratio: tanh-sinh crowds its nodes towards the ends only to some 1e-23 of
    // the piece's width, and 1 / (x + R)^2 changes on the scale of x + R. Without this a pair of
    // radii 1e-100 and 50 nm, whose barrier's width is 1e50 nm, or of two radii of 1e-100 nm,
    // whose barrier stands at 1.5 nm, has all its weight between two nodes.
    constexpr double widest_ratio = 16;
    std::vector<double> pieces{cuts.front()};
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        for (double cut = pieces.back() * widest_ratio; pieces.back() > 0 && cut < cuts[k];
             cut *= widest_ratio) {
            pieces.push_back(cut);
        }
        pieces.push_back(cuts[k]);
    }
    return pieces;
}

// integral_0^inf beta(x) exp(u(x) - u_peak) / (x + R)^2 dx over the pieces between `cuts` and
// beyond the last: every node of every piece, then all their values of u from one table.
double integral_over_pieces(SampledCurve& u, double R, const std::vector<double>& cuts,
                            double u_peak, std::optional<double> honig_a)
{
    const Nodes& finite = tanh_sinh_nodes();
    const Nodes& infinite = exp_sinh_nodes();
    const std::size_t per_piece = finite.place.size();
    const std::size_t count = (cuts.size() - 1) * per_piece + infinite.place.size();
    std::vector<double> separations(count);
    std::vector<double> weights(count);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double a = cuts[k];
        const double b = cuts[k + 1];
        const double width = b - a;
        double* x = separations.data() + k * per_piece;
        double* w = weights.data() + k * per_piece;
        for (std::size_t n = 0; n < per_piece; ++n) {
            const double place = finite.place[n];
            x[n] = place < 0 ? a - place * width : b - place * width;
            w[n] = finite.weight[n] * width;
        }
    }
    const double scale = R;  // the length over which 1 / (x + R)^2 falls
    const double last = cuts.back();
    double* x = separations.data() + (cuts.size() - 1) * per_piece;
    double* w = weights.data() + (cuts.size() - 1) * per_piece;
    for (std::size_t n = 0; n < infinite.place.size(); ++n) {
        x[n] = last + scale * infinite.place[n];
        w[n] = infinite.weight[n] * scale;
    }
    std::vector<double> factors(count);
    u.at(separations, factors);
    // A node where the total lies 1000 kT or more below its peak adds nothing: e^-1000 is 0
    // in a double, and so is its term. So does one where the total is not a number (towards
    // contact, where the attraction goes to minus infinity). Only the others are taken on,
    // packed together in their order, which keeps the sum's last digits; the vector
    // exponential then also never meets the values it takes one at a time.
    std::size_t live = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double shifted = factors[n] - u_peak;
        if (shifted > -1000) {
            factors[live] = shifted;
            separations[live] = separations[n];
            weights[live] = weights[n];
            ++live;
        }
    }
    factors.resize(live);
    exp_in_place(factors);
    // Each node's term on its own, where the divisions go several at a time, then their sum in
    // the nodes' order, which the last digits of W depend on.
    if (honig_a) {
        // A factor of 0 (an exponential that underflows) stays 0 however large the drag
        // there, whose factor is finite at every node above 0.
        for (std::size_t n = 0; n < live; ++n) {
            const double r = separations[n] + R;
            const double drag =
                factors[n] > 0 ? honig_drag_factor(separations[n] / *honig_a) : 0.0;
            factors[n] = weights[n] * (drag * factors[n]) / (r * r);
        }
    } else {
        for (std::size_t n = 0; n < live; ++n) {
            const double r = separations[n] + R;
            factors[n] = weights[n] * factors[n] / (r * r);
        }
    }
    double integral = 0.0;
    for (const double term : factors) {
        integral += term;
    }
    return integral;
}

}  // namespace

double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink,
                           std::optional<double> honig_a)
{
    return log_stability_ratio(u, R, kink, scan_half_line(u, kink), honig_a);
}

double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink,
                           const HalfLineScan& scan, std::optional<double> honig_a)
{
    // u tends to 0 far away: the peak is at least that.
    double u_peak = std::max(0.0, scan.highest_value);
    if (scan.highest_maximum) {
        u_peak = std::max(u_peak, scan.highest_maximum->energy);
    }
    const std::vector<double> cuts = cuts_of(u, R, kink, scan.highest_maximum, honig_a);
    return u_peak + std::log(R * integral_over_pieces(u, R, cuts, u_peak, honig_a));
}

}  // namespace veltrane::model
