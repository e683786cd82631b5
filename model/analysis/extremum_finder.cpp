#include "extremum_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <boost/math/tools/toms748_solve.hpp>

namespace veltrane::model {

namespace {

// A stretch of an interval searched with one step h of the slope's stencil.
struct Stretch {
    double left;
    double right;
    double h;
};

// The stretches of (a, b) on which the stencil of the slope stays on one side of the kink.
// Towards the kink the stencil must shrink to stay on its side: the part of a piece that it
// cannot reach with one step is searched again with a step 16 times smaller, down to a part
// too small to matter.
std::vector<Stretch> stretches_of(double a, double b, std::optional<double> kink, double scale)
{
    struct Piece {
        double low;
        double high;
        bool kink_below;  // low is the kink
        bool kink_above;  // high is the kink
    };
    std::vector<Piece> pieces;
    if (kink && *kink > a && *kink < b) {
        pieces = {{a, *kink, false, true}, {*kink, b, true, false}};
    } else {
        pieces = {{a, b, kink && *kink == a, kink && *kink == b}};
    }
    std::vector<Stretch> stretches;
    for (const Piece& piece : pieces) {
        double h = std::min(1e-3 * std::max(1.0, std::fabs(scale)), piece.low / 4);
        if (!(piece.kink_below || piece.kink_above)) {
            stretches.push_back({piece.low, piece.high, h});
            continue;
        }
        h = std::min(h, (piece.high - piece.low) / 8);
        const double kink_at = piece.kink_above ? piece.high : piece.low;
        const double smallest = 1e-12 * std::max(1.0, std::fabs(kink_at));
        double reach = piece.high - piece.low;  // distance from the kink already searched
        while (h > smallest) {
            const double near = 2 * h;
            if (piece.kink_above) {
                stretches.push_back({kink_at - reach, kink_at - near, h});
            } else {
                stretches.push_back({kink_at + near, kink_at + reach, h});
            }
            reach = near;
            h /= 16;
        }
    }
    return stretches;
}

}  // namespace

// On each smooth piece of (a, b) the extremum is where the slope of f changes sign; TOMS 748
// finds that root from values of f alone, through the fourth-order central difference
//   f(x - 2h) - 8 f(x - h) + 8 f(x + h) - f(x + 2h)  (= -12 h f'(x) + O(h^5)).
// A minimiser cannot tell apart points whose values agree to the last bit, which leaves it
// about 1e-8 of the abscissa away; the sign of the difference stays reliable to well below
// 1e-9 of it, and with h a thousandth of the abscissa its own offset is smaller still. The
// stencil may reach beyond (a, b), which the curve continues smoothly, but never across the
// kink.
std::optional<Extremum> locate_extremum(SampledCurve& f, double a, double b, Look look,
                                        std::optional<double> kink, double scale)
{
    const double sign = static_cast<double>(look);
    std::vector<double> candidates;
    if (kink && *kink > a && *kink < b) {
        candidates.push_back(*kink);
    }
    for (const Stretch& stretch : stretches_of(a, b, kink, scale)) {
        const double h = stretch.h;
        if (!(h > 0 && stretch.left < stretch.right)) {
            continue;
        }
        const auto rise = [&](double x) {
            const std::array<double, 4> stencil{x - 2 * h, x - h, x + h, x + 2 * h};
            std::array<double, 4> value{};
            f.at(stencil, value);
            return sign * ((value[0] - value[3]) + 8 * (value[2] - value[1]));
        };
        const double rise_left = rise(stretch.left);
        const double rise_right = rise(stretch.right);
        if (!(rise_left > 0 && rise_right < 0)) {
            continue;
        }
        std::uintmax_t iterations = 200;
        const auto [lower, upper] = boost::math::tools::toms748_solve(
            rise, stretch.left, stretch.right, rise_left, rise_right,
            boost::math::tools::eps_tolerance<double>(), iterations);
        candidates.push_back(lower + (upper - lower) / 2);
    }
    std::optional<Extremum> best;
    for (const double x : candidates) {
        const double value = f(x);
        if (x > a && x < b && (!best || sign * value > sign * best->energy)) {
            best = Extremum{value, x};
        }
    }
    return best;
}

Extremum refine_extremum(SampledCurve& f, double a, double x0, double b, Look look,
                         std::optional<double> kink)
{
    Extremum best{f(x0), x0};
    const std::optional<Extremum> located = locate_extremum(f, a, b, look, kink, x0);
    if (located && static_cast<double>(look) * (located->energy - best.energy) > 0) {
        best = *located;
    }
    return best;
}

// The second-order one-sided difference -3 f(x) + 4 f(x + h) - f(x + 2h) (= 2 h f'(x) +
// O(h^3)), with h towards the other end: a ten-thousandth of x, at most a quarter of the
// interval and half the way to a kink inside it.
int slope_sign_at_end(SampledCurve& f, double x, double other, std::optional<double> kink)
{
    const double inward = other > x ? 1.0 : -1.0;
    double h = std::min(1e-4 * std::fabs(x), std::fabs(other - x) / 4);
    if (kink && (*kink - x) * inward > 0 && std::fabs(*kink - x) < 2 * h) {
        h = std::fabs(*kink - x) / 2;
    }
    if (!(h > 0)) {
        return 0;
    }
    const std::array<double, 3> stencil{x, x + inward * h, x + inward * 2 * h};
    std::array<double, 3> value{};
    f.at(stencil, value);
    // The difference along the inward direction; its sign along x is the same for inward +1.
    const double difference = inward * (-3 * value[0] + 4 * value[1] - value[2]);
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

std::optional<Extremum> highest_maximum_on(SampledCurve& f, std::span<const double> grid,
                                           std::span<const double> values,
                                           std::optional<double> kink)
{
    std::optional<Extremum> highest;
    for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
        if (!(values[i - 1] < values[i] && values[i] >= values[i + 1])) {
            continue;
        }
        const Extremum maximum =
            refine_extremum(f, grid[i - 1], grid[i], grid[i + 1], Look::for_maximum, kink);
        if (!highest || maximum.energy > highest->energy) {
            highest = maximum;
        }
    }
    return highest;
}

}  // namespace veltrane::model
