#pragma once

#include <cstdint>
#include <span>

namespace veltrane::model {

// The grid's division count: (max_d - min_d) / step in double precision, rounded to the
// nearest whole number with halves going to the even one. The rounding applies to the quotient
// as computed: 0.1 to 20 by 0.1 gives 198.99999999999997 and so 199. Needs a finite quotient.
double grid_divisions_exact(double min_d, double max_d, double step);  // the quotient q
std::int64_t grid_divisions(double min_d, double max_d, double step);

// Fills d_i = min_d + step * i. Each point is one product and one sum from its own index, not
// a running sum of steps, so the last point of the default grid is 20.000000000000004.
void fill_separation_grid(double min_d, double step, std::span<double> d);
// The same for the rows from `first` on: d[i] = min_d + step * (first + i), the points a whole
// grid has there.
void fill_separation_grid(double min_d, double step, std::int64_t first, std::span<double> d);

}  // namespace veltrane::model
