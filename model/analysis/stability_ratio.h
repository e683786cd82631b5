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

// Honig, Roebersen and Wiersema's factor of the hydrodynamic drag between two equal spheres of
// radius a approaching at surface separation h, u = h / a (J. Colloid Interface Sci. 36, 97,
// 1971): the ratio of the relative diffusion coefficient far apart to that at h,
//   beta(u) = (6 u^2 + 13 u + 2) / (6 u^2 + 4 u),
// which grows as 1 / (2 u) towards contact and falls to 1 far apart.
double honig_drag_factor(double u);

// The radius a of Honig's u = h / a for spheres of radii r1 and r2 (nm): their harmonic mean
// 2 r1 r2 / (r1 + r2). It is the radius itself for equal spheres, and it keeps the lubrication
// limit of unequal ones, where the relative diffusion coefficient falls as
// h (r1 + r2) / (r1 r2) times its value far apart, as for equal spheres it falls as 2 h / a.
double honig_radius(double r1, double r2);

// ln W for two spheres of radii summing to R (nm), with u(x) the total energy in units of kT
// at separation x (nm):
//   W = R integral_0^inf beta(x) exp(u(x)) / (x + R)^2 dx,
// with beta = 1 (Fuchs' ratio) where `honig_a` is empty, and honig_drag_factor(x / a) where it
// gives a (nm).
// The integrand is taken relative to its peak exp(u_max), so that a barrier of thousands of kT
// gives ln W without overflow. The half-line is cut at R, at the kink, at the barrier and at
// 4 and 16 times the barrier's own width (1 / sqrt(-u'') at its top) on each side of it, so
// that every piece is smooth on its own scale and the peak stands at the end of a piece,
// where double-exponential quadrature crowds its nodes. Each finite piece is summed by
// tanh-sinh quadrature and the last, infinite one by exp-sinh, on fixed nodes of step 1/16
// whose values all come from one batch of u. NaN where the values cannot be summed.
// With the drag, the half-line is cut at a as well, where beta turns from its fall as 1 / x to
// its level.
double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink,
                           std::optional<double> honig_a = std::nullopt);

// The same from the scan of u over the half-line, where it is at hand already.
double log_stability_ratio(SampledCurve& u, double R, std::optional<double> kink,
                           const HalfLineScan& scan, std::optional<double> honig_a = std::nullopt);

}  // namespace veltrane::model
