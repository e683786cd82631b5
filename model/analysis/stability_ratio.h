#pragma once

#include <optional>

#include "extremum_finder.h"

// Fuchs' stability ratio of two spheres, from their interaction energy over the whole
// half-line of separations.
namespace veltrane::model {

// What `u` does over all separations from 1e-4 to 1e4 nm, where a total has long fallen to
// its limit: its highest local maximum, bracketed on a logarithmic grid of 25 points per decade
// and located (empty where u has no turn there), and the highest of the grid's values.
struct HalfLineScan {
    std::optional<Extremum> highest_maximum;
    double highest_value;
};
HalfLineScan scan_half_line(SampledCurve& u, std::optional<double> kink);

// The highest local maximum of the scan above.
std::optional<Extremum> highest_maximum_on_half_line(SampledCurve& u, std::optional<double> kink);

// ln W for two spheres of radii summing to R (nm), with u(x) the total energy in units of kT
// at separation x (nm):
//   W = R integral_0^inf exp(u(x)) / (x + R)^2 dx.
// The integrand is taken relative to its peak exp(u_max), so that a barrier of thousands of kT
// gives ln W without overflow. The half-line is cut at R, at the kink, at the barrier and at
// 4 and 16 times the barrier's own width (1 / sqrt(-u'') at its top) on each side of it, so
// that every piece is smooth on its own scale and the peak stands at the end of a piece,
// where double-exponential quadrature crowds its nodes. Each finite piece is summed by
// tanh-sinh quadrature and the last, infinite one by exp-sinh, on fixed nodes of step 1/16
// whose values all come from one batch of u. NaN where the values cannot be summed.
double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink);

// The same from the scan of u over the half-line, where it is at hand already.
double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink,
                           const HalfLineScan& scan);

}  // namespace veltrane::model
