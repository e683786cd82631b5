#include "separation_grid.h"

#include <cmath>
#include <cstddef>

namespace veltrane::model {

double grid_divisions_exact(double min_d, double max_d, double step)
{
    return (max_d - min_d) / step;
}

std::int64_t grid_divisions(double min_d, double max_d, double step)
{
    // std::nearbyint rounds in the current rounding mode, which is round-half-to-even unless a
    // program changes it (this one never does): 2.5 gives 2, 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(grid_divisions_exact(min_d, max_d, step)));
}

void fill_separation_grid(double min_d, double step, std::span<double> d)
{
    fill_separation_grid(min_d, step, 0, d);
}

void fill_separation_grid(double min_d, double step, std::int64_t first, std::span<double> d)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        d[i] = min_d + step * static_cast<double>(first + static_cast<std::int64_t>(i));
    }
}

}  // namespace veltrane::model
