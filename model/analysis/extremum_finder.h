#pragma once

#include <optional>
#include <span>

// Extrema of a smooth curve of one variable: located from values of the curve alone, to the
// last bits of the abscissa, on either side of at most one kink where the curve is continuous
// but its slope jumps.
namespace veltrane::model {

// A local extremum of a curve: its value and where it stands.
struct Extremum {
    double energy;
    double separation;

    bool operator==(const Extremum&) const = default;
};

// A curve evaluated at many abscissas at once, as an energy table is.
class SampledCurve {
public:
    virtual ~SampledCurve() = default;
    virtual void at(std::span<const double> x, std::span<double> values) = 0;

    double operator()(double x)
    {
        double value = 0;
        at({&x, 1}, {&value, 1});
        return value;
    }
};

// +1 to look for a maximum, -1 for a minimum.
enum class Look { for_maximum = 1, for_minimum = -1 };

// The extremum of `f` strictly inside (a, b), 0 < a < b: where its slope changes sign on a
// smooth piece of the interval, or the kink where it lies inside and is the better candidate.
// `scale` sets the step of the slope's stencil (a thousandth of it, or of 1 where it is
// smaller); use the separation around which the extremum is expected. Empty where the slope
// changes sign nowhere inside and no kink lies there.
std::optional<Extremum> locate_extremum(SampledCurve& f, double a, double b, Look look,
                                        std::optional<double> kink, double scale);

// The extremum bracketed by the samples a < x0 < b, of which x0 is the highest (lowest):
// located inside (a, b), or x0 itself where that is no better.
Extremum refine_extremum(SampledCurve& f, double a, double x0, double b, Look look,
                         std::optional<double> kink);

// The sign of the slope of `f` at the end x of an interval whose other end is `other`: +1 where
// f rises with x, -1 where it falls, 0 where the difference cannot tell. Taken from a one-sided
// difference that stays inside the interval and on x's side of the kink.
int slope_sign_at_end(SampledCurve& f, double x, double other, std::optional<double> kink);

// The highest local maximum of `f` among its turns on the ascending abscissas `grid` (of which
// `values` are the values of f), located between the neighbouring points. Empty where the
// values only rise or only fall.
std::optional<Extremum> highest_maximum_on(SampledCurve& f, std::span<const double> grid,
                                           std::span<const double> values,
                                           std::optional<double> kink);

}  // namespace veltrane::model
