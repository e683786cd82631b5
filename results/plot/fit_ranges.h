#pragma once

#include <optional>
#include <span>

#include <qcustomplot.h>

#include "extremum_finder.h"

namespace veltrane::results {

// The ranges of the two axes.
struct ViewRanges {
    QCPRange separation;  // nm
    QCPRange energy;      // the unit shown
};

// A total curve with the turns that matter for stability, energies in the unit shown.
struct FramedCurve {
    std::span<const double> d;      // nm, ascending
    std::span<const double> total;
    std::optional<model::Extremum> barrier;
    std::optional<model::Extremum> secondary_minimum;
};

// The view that "Fit" shows: what matters for stability rather than the contact value. For
// each curve the separation axis runs from 0 past its barrier and secondary minimum (as far
// beyond the minimum as the minimum lies beyond the barrier), or, with a barrier alone, until
// the total has fallen to a twentieth of it, and half as far again; the energy axis holds the
// barriers, the minima, zero and each total between its barrier and that end, with a tenth of
// their span added above and below. A curve without a barrier is framed over the whole range
// of separations from a twentieth into it on. Never beyond `max_d`.
ViewRanges fit_ranges(std::span<const FramedCurve> curves, double max_d);

}  // namespace veltrane::results
