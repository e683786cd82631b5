#include "fit_ranges.h"

#include <algorithm>
#include <cmath>

namespace veltrane::results {

namespace {

constexpr double energy_margin = 0.1;   // of the span, above and below
constexpr double faded_share = 0.05;    // of the barrier: where a lone barrier has faded
constexpr double beyond_faded = 1.5;    // how far the view runs, relative to that
constexpr double contact_share = 0.05;  // of the range, left out of a view with no barrier

// The separations of one curve whose totals the view holds.
struct Framed {
    double from;
    double to;
};

Framed frame_of(const FramedCurve& curve, double max_d)
{
    const auto d = curve.d;
    if (!curve.barrier) {
        if (d.empty()) {
            return {0.0, max_d};
        }
        return {d.front() + contact_share * (std::min(max_d, d.back()) - d.front()), max_d};
    }
    const model::Extremum& barrier = *curve.barrier;
    if (curve.secondary_minimum) {
        const model::Extremum& minimum = *curve.secondary_minimum;
        return {barrier.separation,
                minimum.separation + (minimum.separation - barrier.separation)};
    }
    for (std::size_t r = 0; r < d.size(); ++r) {
        if (d[r] > barrier.separation &&
            std::abs(curve.total[r]) <= faded_share * std::abs(barrier.energy)) {
            return {barrier.separation,
                    barrier.separation + beyond_faded * (d[r] - barrier.separation)};
        }
    }
    return {barrier.separation, max_d};
}

}  // namespace

ViewRanges fit_ranges(std::span<const FramedCurve> curves, double max_d)
{
    double end = 0.0;
    double low = 0.0;
    double high = 0.0;
    for (const FramedCurve& curve : curves) {
        const Framed framed = frame_of(curve, max_d);
        const double to = std::min(framed.to, max_d);
        end = std::max(end, to);
        for (const auto& turn : {curve.barrier, curve.secondary_minimum}) {
            if (turn) {
                low = std::min(low, turn->energy);
                high = std::max(high, turn->energy);
            }
        }
        for (std::size_t r = 0; r < curve.d.size(); ++r) {
            if (curve.d[r] >= framed.from && curve.d[r] <= to && std::isfinite(curve.total[r])) {
                low = std::min(low, curve.total[r]);
                high = std::max(high, curve.total[r]);
            }
        }
    }
    double margin = energy_margin * high - energy_margin * low;
    if (!(margin > 0.0)) {
        margin = 1.0;
    }
    return {QCPRange(0.0, end > 0.0 ? end : max_d), QCPRange(low - margin, high + margin)};
}

}  // namespace veltrane::results
