/*
 * Reduces a curve to the points needed to draw part of its key range. Ascending keys are first
 * narrowed to a run of rows by binary search. That run is then either copied whole or walked once,
 * column by column, with up to four rows kept from each, so the points come out in row order.
 */
#include "zoomed_points.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veltrane::results {

QVector<QCPGraphData> zoomed_points(std::span<const double> keys, std::span<const double> values,
                                    double lower, double upper, int columns)
{
    QVector<QCPGraphData> points;
    std::size_t first = 0;
    std::size_t end = keys.size();
    if (std::is_sorted(keys.begin(), keys.end())) {
        first = std::size_t(std::lower_bound(keys.begin(), keys.end(), lower) - keys.begin());
        // The test keeps the unsigned index from wrapping when the range starts at row 0.
        first = first > 0 ? first - 1 : 0;
        end = std::size_t(std::upper_bound(keys.begin(), keys.end(), upper) - keys.begin());
        end = std::min(end + 1, keys.size());
    }
    if (first >= end) {
        return points;
    }
    const std::size_t count = end - first;
    // Thinning pays only above four rows per column: 100 columns copy up to 400 rows as they are.
    // The other two tests keep the width below positive.
    if (columns <= 0 || count <= 4 * std::size_t(columns) || !(upper > lower)) {
        points.reserve(qsizetype(count));
        for (std::size_t r = first; r < end; ++r) {
            points.append(QCPGraphData(keys[r], values[r]));
        }
        return points;
    }
    points.reserve(qsizetype(4 * columns + 4));
    // From 0 to 10 in 5 columns the width is 2, and key 5 falls in column 2.
    const double width = (upper - lower) / columns;
    std::size_t r = first;
    while (r < end) {
        // The column of this row; rows beyond either end form a column of their own.
        const double column = std::floor((keys[r] - lower) / width);
        std::size_t last = r;
        std::size_t lowest = r;
        std::size_t highest = r;
        while (last + 1 < end && std::floor((keys[last + 1] - lower) / width) == column) {
            ++last;
            if (values[last] < values[lowest]) {
                lowest = last;
            }
            if (values[last] > values[highest]) {
                highest = last;
            }
        }
        // Sorting restores row order and brings repeats together, so a column of one row gives one
        // point.
        std::array<std::size_t, 4> rows{r, lowest, highest, last};
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 0 || rows[i] != rows[i - 1]) {
                points.append(QCPGraphData(keys[rows[i]], values[rows[i]]));
            }
        }
        r = last + 1;
    }
    return points;
}

}  // namespace veltrane::results
