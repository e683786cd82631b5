#pragma once

#include <span>

#include <QVector>
#include <qcustomplot.h>

namespace veltrane::results {

// The points of a curve that a zoomed or panned view needs, for keys from `lower` to `upper`:
// every row in that range with one more beyond each end, so that the line leaves the axes as
// it should. Where those are more than four per column of `columns` equal columns of the
// range, each column gives only its first, last, lowest and highest row, which draws the same
// line at that resolution. Every row where the keys are not in ascending order.
QVector<QCPGraphData> zoomed_points(std::span<const double> keys, std::span<const double> values,
                                    double lower, double upper, int columns);

}  // namespace veltrane::results
