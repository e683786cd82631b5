#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <QVector>
#include <qcustomplot.h>

namespace veltrane::results {

// The columns in which the plot draws its curves, as ranges of rows of the table: each column
// holds the rows whose separations fall in one pixel column of the drawing, split further into
// `subcolumns` parts of that pixel. Rows past the first one beyond the key axis's upper end are
// not drawn and belong to no column. Empty when the plot would draw every row as it is.
//
// The plot draws a curve of many points per pixel by its own sampling: per pixel column it
// keeps only the lowest and highest value and, next to a gap, the first and the last. So a
// curve reduced to the first, last, lowest and highest row of every column draws the same
// pixels as the whole curve, as long as the columns split the plot's own pixel columns and
// the reduced curve is still dense enough for the plot to sample it. The columns follow the
// plot's rule exactly: a pixel column starts at the first row not within one pixel of the
// previous column's start, at the left edge of that row's pixel. `key_axis` must be laid out
// at the size it is drawn at.
class DrawnColumns {
public:
    DrawnColumns(std::span<const double> keys, const QCPAxis& key_axis, int subcolumns);

    bool empty() const { return starts_.empty(); }

    // The points of one curve that can be seen: the first, last, lowest and highest of every
    // column, in row order, each once. Every row when the columns are empty.
    QVector<QCPGraphData> visible_points(std::span<const double> keys,
                                         std::span<const double> values) const;

private:
    std::vector<std::size_t> starts_;  // first row of each column
    std::size_t end_ = 0;              // one past the last row drawn
    int dense_enough_ = 0;             // fewest points the plot samples rather than draws
};

}  // namespace veltrane::results
