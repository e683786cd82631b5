#include "visible_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane::results {

namespace {

// The plot samples a curve only when it has at least two points per pixel of its key span.
int fewest_sampled(const QCPAxis& key_axis, double first_key, double last_key)
{
    const double span =
        std::abs(key_axis.coordToPixel(first_key) - key_axis.coordToPixel(last_key));
    return static_cast<int>(std::min(2 * span + 2, double(std::numeric_limits<int>::max())));
}

}  // namespace

DrawnColumns::DrawnColumns(std::span<const double> keys, const QCPAxis& key_axis, int subcolumns)
{
    if (keys.empty() || !std::is_sorted(keys.begin(), keys.end())) {
        return;
    }
    // The plot looks at the rows up to the first one beyond the upper end of the axis.
    const double upper = key_axis.range().upper;
    end_ = std::size_t(std::upper_bound(keys.begin(), keys.end(), upper) - keys.begin());
    end_ = std::min(end_ + 1, keys.size());
    dense_enough_ = fewest_sampled(key_axis, keys.front(), keys[end_ - 1]);
    if (end_ < std::size_t(dense_enough_)) {
        return;  // drawn point by point: nothing to leave out
    }

    // One pixel's width in keys, taken once at the first pixel column as the plot takes it.
    const auto pixel_start = [&key_axis](double key) {
        return key_axis.pixelToCoord(int(key_axis.coordToPixel(key)));
    };
    const double first_start = pixel_start(keys.front());
    const double pixel =
        std::abs(first_start - key_axis.pixelToCoord(key_axis.coordToPixel(first_start) + 1.0));

    std::size_t row = 0;
    while (row < end_) {
        const double start = pixel_start(keys[row]);
        const double pixel_end = start + pixel;
        const double left = key_axis.coordToPixel(start);
        starts_.push_back(row);
        ++row;  // a pixel column holds at least the row that starts it
        // Split the pixel column at `subcolumns` - 1 keys inside it; an empty part joins the
        // next.
        for (int part = 1; part < subcolumns; ++part) {
            const double split =
                std::min(pixel_end, key_axis.pixelToCoord(left + double(part) / subcolumns));
            while (row < end_ && keys[row] < split) {
                ++row;
            }
            if (row < end_ && keys[row] < pixel_end && row > starts_.back()) {
                starts_.push_back(row);
            }
        }
        while (row < end_ && keys[row] < pixel_end) {
            ++row;
        }
    }
}

namespace {

QVector<QCPGraphData> every_point(std::span<const double> keys, std::span<const double> values)
{
    QVector<QCPGraphData> points(qsizetype(keys.size()));
    QCPGraphData* point = points.data();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        point[i] = QCPGraphData(keys[i], values[i]);
    }
    return points;
}

}  // namespace

QVector<QCPGraphData> DrawnColumns::visible_points(std::span<const double> keys,
                                                   std::span<const double> values) const
{
    if (starts_.empty()) {
        return every_point(keys, values);
    }
    QVector<QCPGraphData> points;
    points.reserve(qsizetype(starts_.size() * 4));
    for (std::size_t c = 0; c < starts_.size(); ++c) {
        const std::size_t first = starts_[c];
        const std::size_t last = (c + 1 < starts_.size() ? starts_[c + 1] : end_) - 1;
        const auto column = values.subspan(first, last - first + 1);
        const auto [lowest, highest] = std::minmax_element(column.begin(), column.end());
        std::size_t rows[] = {first, first + std::size_t(lowest - column.begin()),
                              first + std::size_t(highest - column.begin()), last};
        std::sort(std::begin(rows), std::end(rows));
        for (std::size_t i = 0; i < 4; ++i) {
            if (i == 0 || rows[i] != rows[i - 1]) {
                points.push_back(QCPGraphData(keys[rows[i]], values[rows[i]]));
            }
        }
    }
    // Too few points left for the plot to sample them as it samples the whole curve (a curve
    // flat over whole pixel columns): then it gets every row, and draws the same.
    if (points.size() < dense_enough_) {
        return every_point(keys, values);
    }
    return points;
}

}  // namespace veltrane::results
