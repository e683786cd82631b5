#include "characteristics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <vector>

#include <boost/math/tools/toms748_solve.hpp>

#include "compute_energy_table.h"
#include "exponentials.h"

namespace veltrane::model {

namespace {

// The total energy of the pass times `scale` (1 for the pass's unit, 1 / kT for units of kT),
// at one separation or at many at once.
class Curve {
public:
    Curve(EnergyFunction& energies, double scale) : energies_(energies), scale_(scale) {}

    double operator()(double d) { return energies_(d).total * scale_; }

    void at(std::span<const double> separations, std::span<double> values)
    {
        energies_.totals(separations, values);
        for (double& value : values) {
            value *= scale_;
        }
    }

private:
    EnergyFunction& energies_;
    double scale_;
};

// The steric energy has a kink where the layers stop overlapping: an extremum may sit on it,
// and no smooth method may step across it.
std::optional<double> kink_of(const ParameterSet& p)
{
    if (interaction(p) == Interaction::steric) {
        return 2 * as_real(p.adl_thickness);
    }
    return std::nullopt;
}

// Locates the extremum of `f` (a maximum for `sign` +1, a minimum for -1) in [a, b], which
// the grid has bracketed around the sample `x0`. On each smooth piece of [a, b] the extremum
// is where the slope of f changes sign; TOMS 748 finds that root from values of f alone,
// through the fourth-order central difference
//   f(x - 2h) - 8 f(x - h) + 8 f(x + h) - f(x + 2h)  (= -12 h f'(x) + O(h^5)).
// A minimiser cannot tell apart points whose values agree to the last bit, which leaves it
// about 1e-8 of the separation away; the sign of the difference stays reliable to well below
// 1e-9 nm, and with h a thousandth of the separation its own offset is smaller still. The
// stencil may reach beyond [a, b], which the curve continues smoothly, but never across the
// kink. The sample itself and the kink are candidates too.
Extremum refine(Curve& f, double a, double x0, double b, double sign, std::optional<double> kink)
{
    struct Piece {
        double low;
        double high;
        bool ends_at_kink_below;  // low is the kink
        bool ends_at_kink_above;  // high is the kink
    };
    std::vector<double> candidates{x0};
    std::vector<Piece> pieces;
    if (kink && *kink > a && *kink < b) {
        candidates.push_back(*kink);
        pieces = {{a, *kink, false, true}, {*kink, b, true, false}};
    } else {
        pieces = {{a, b, kink && *kink == a, kink && *kink == b}};
    }
    // A stretch of a piece and the step h of the stencil used on it.
    struct Stretch {
        double left;
        double right;
        double h;
    };
    std::vector<Stretch> stretches;
    for (const Piece& piece : pieces) {
        double h = std::min(1e-3 * std::max(1.0, std::fabs(x0)), piece.low / 4);
        if (!(piece.ends_at_kink_below || piece.ends_at_kink_above)) {
            stretches.push_back({piece.low, piece.high, h});
            continue;
        }
        // Towards the kink the stencil must shrink to stay on its side: the part of the piece
        // it cannot reach with one step is searched again with a step 16 times smaller, down to
        // a part too small to matter.
        h = std::min(h, (piece.high - piece.low) / 8);
        const double kink_at = piece.ends_at_kink_above ? piece.high : piece.low;
        const double smallest = 1e-12 * std::max(1.0, std::fabs(kink_at));
        double reach = piece.high - piece.low;  // distance from the kink already searched
        while (h > smallest) {
            const double near = 2 * h;
            if (piece.ends_at_kink_above) {
                stretches.push_back({kink_at - reach, kink_at - near, h});
            } else {
                stretches.push_back({kink_at + near, kink_at + reach, h});
            }
            reach = near;
            h /= 16;
        }
    }
    for (const Stretch& stretch : stretches) {
        const double h = stretch.h;
        const auto rise = [&](double x) {
            const std::array<double, 4> stencil{x - 2 * h, x - h, x + h, x + 2 * h};
            std::array<double, 4> value{};
            f.at(stencil, value);
            return sign * ((value[0] - value[3]) + 8 * (value[2] - value[1]));
        };
        if (!(h > 0 && stretch.left < stretch.right)) {
            continue;
        }
        const double rise_left = rise(stretch.left);
        const double rise_right = rise(stretch.right);
        if (!(rise_left > 0 && rise_right < 0)) {
            continue;
        }
        std::uintmax_t iterations = 200;
        const auto [lower, upper] = boost::math::tools::toms748_solve(
            rise, stretch.left, stretch.right, rise_left, rise_right,
            boost::math::tools::eps_tolerance<double>(), iterations);
        candidates.push_back(lower + (upper - lower) / 2);
    }
    Extremum best{f(x0), x0};
    for (const double x : candidates) {
        const double energy = f(x);
        if (sign * energy > sign * best.energy) {
            best = {energy, x};
        }
    }
    return best;
}

// The rows of the table within the range min_d..max_d, and max_d itself where the grid stops
// short of it: the samples on which the extrema are bracketed.
class Samples {
public:
    Samples(const EnergyTable& data, double max_d, Curve& curve)
        : d_(data.column(separation)), t_(data.column(total))
    {
        rows_ = static_cast<std::size_t>(std::upper_bound(d_.begin(), d_.end(), max_d) -
                                         d_.begin());
        if (rows_ == 0 || d_[rows_ - 1] < max_d) {
            end_ = {curve(max_d), max_d};
            count_ = rows_ + 1;
        } else {
            count_ = rows_;
        }
    }

    std::size_t size() const { return count_; }
    double separation_at(std::size_t i) const { return i < rows_ ? d_[i] : end_.separation; }
    double total_at(std::size_t i) const { return i < rows_ ? t_[i] : end_.energy; }

    // The interior samples that are local maxima and minima of the total, from the rows at
    // which the table's total turns: a sample above (or below) the one before it and at least
    // as high (low) as the one after, so a flat top counts once.
    void find_extrema(const Turns& turns, std::vector<std::size_t>& maxima,
                      std::vector<std::size_t>& minima) const
    {
        const std::size_t table_end = std::min(rows_, count_ - 1);
        for (const std::size_t i : turns.rows) {
            if (i >= table_end) {
                break;
            }
            classify(i, t_[i - 1], t_[i], t_[i + 1], maxima, minima);
        }
        // The last row of the table, when max_d follows it as a sample of its own.
        if (count_ > rows_ && rows_ >= 2) {
            classify(rows_ - 1, t_[rows_ - 2], t_[rows_ - 1], end_.energy, maxima, minima);
        }
    }

private:
    static void classify(std::size_t i, double before, double at, double after,
                         std::vector<std::size_t>& maxima, std::vector<std::size_t>& minima)
    {
        if (before < at && at >= after) {
            maxima.push_back(i);
        } else if (before > at && at <= after) {
            minima.push_back(i);
        }
    }

    std::span<const double> d_;
    std::span<const double> t_;
    std::size_t rows_ = 0;
    std::size_t count_ = 0;
    Extremum end_{};
};

// Fixed nodes and weights of double-exponential quadrature, step 1/16 in t: tanh-sinh for a
// finite interval, x = m + r tanh(pi/2 sinh t) for t from -3.5 to 3.5, and exp-sinh for an
// infinite one, x = a + L exp(pi/2 sinh t) for t from -4.5 to 4. Both sum smooth integrands to
// the last digits; fixed nodes let every value of a piece come from one table.
struct Nodes {
    std::vector<double> place;   // tanh-sinh: the distance to the nearer end over (b - a), with
                                 // its sign (negative: from a); exp-sinh: exp(pi/2 sinh t)
    std::vector<double> weight;  // tanh-sinh: per unit of (b - a); exp-sinh: per unit of L
};

const Nodes& tanh_sinh_nodes()
{
    static const Nodes nodes = [] {
        Nodes n;
        constexpr double h = 1.0 / 16;
        for (int k = -56; k <= 56; ++k) {
            const double t = k * h;
            const double s = std::numbers::pi / 2 * std::sinh(t);
            // 1 - tanh|s| = 2 / (1 + e^(2|s|)) keeps the nodes next to the ends apart from them.
            const double from_end = 1 / (1 + std::exp(2 * std::fabs(s)));
            n.place.push_back(t < 0 ? -from_end : (t > 0 ? from_end : 0.5));
            const double c = std::cosh(s);
            n.weight.push_back(h / 2 * std::numbers::pi / 2 * std::cosh(t) / (c * c));
        }
        return n;
    }();
    return nodes;
}

const Nodes& exp_sinh_nodes()
{
    static const Nodes nodes = [] {
        Nodes n;
        constexpr double h = 1.0 / 16;
        for (int k = -72; k <= 64; ++k) {
            const double t = k * h;
            const double x = std::exp(std::numbers::pi / 2 * std::sinh(t));
            n.place.push_back(x);
            n.weight.push_back(h * std::numbers::pi / 2 * std::cosh(t) * x);
        }
        return n;
    }();
    return nodes;
}

// log W for two spheres of radii summing to `R`, with `u` the total in units of kT. With x the
// separation, W = R integral_0^inf exp(u(x)) / (x + R)^2 dx. The integrand is taken relative to
// its peak exp(u_max), so that a barrier of thousands of kT gives log W without overflow; the
// half-line is cut at R, at the peak and at the kink, so that each piece is smooth and the
// peak stands at the end of a piece, where the nodes crowd.
double log_stability_ratio(Curve& u, double R, std::optional<double> kink)
{
    // The highest point of u over the half-line: bracketed on a logarithmic grid from 1e-4 to
    // 1e4 nm, then located. Beyond the grid u has long fallen to its limit 0.
    constexpr int points = 200;
    static const std::vector<double> x = [] {
        std::vector<double> grid(points + 1);
        for (int j = 0; j <= points; ++j) {
            grid[j] = 1e-4 * std::pow(1e8, static_cast<double>(j) / points);
        }
        return grid;
    }();
    std::vector<double> values(points + 1);
    u.at(x, values);
    const auto top = std::max_element(values.begin(), values.end()) - values.begin();
    std::vector<double> cuts{0.0, R};
    double u_peak = 0.0;  // u tends to 0 far away: the peak is at least that
    if (top > 0 && top < points) {
        const Extremum peak = refine(u, x[top - 1], x[top], x[top + 1], 1.0, kink);
        cuts.push_back(peak.separation);
        u_peak = std::max(u_peak, peak.energy);
    } else if (values[top] > u_peak) {
        u_peak = values[top];
    }
    if (kink) {
        cuts.push_back(*kink);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Every node of every piece, then all their values of u from one table.
    const Nodes& finite = tanh_sinh_nodes();
    const Nodes& infinite = exp_sinh_nodes();
    std::vector<double> separations;
    std::vector<double> weights;
    separations.reserve((cuts.size() - 1) * finite.place.size() + infinite.place.size());
    weights.reserve(separations.capacity());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double a = cuts[k];
        const double width = cuts[k + 1] - a;
        for (std::size_t n = 0; n < finite.place.size(); ++n) {
            const double place = finite.place[n];
            separations.push_back(place < 0 ? a - place * width : cuts[k + 1] - place * width);
            weights.push_back(finite.weight[n] * width);
        }
    }
    const double scale = R;  // the length over which 1 / (x + R)^2 falls
    for (std::size_t n = 0; n < infinite.place.size(); ++n) {
        separations.push_back(cuts.back() + scale * infinite.place[n]);
        weights.push_back(infinite.weight[n] * scale);
    }
    std::vector<double> factors(separations.size());
    u.at(separations, factors);
    for (double& value : factors) {
        // Towards contact the attraction goes to minus infinity, and the integrand to 0; a
        // value that is not a number there adds nothing either.
        const double shifted = value - u_peak;
        value = shifted > -1000 ? shifted : -1000;
    }
    exp_in_place(factors);
    double integral = 0.0;
    for (std::size_t n = 0; n < separations.size(); ++n) {
        const double r = separations[n] + R;
        integral += weights[n] * factors[n] / (r * r);
    }
    return u_peak + std::log(R * integral);
}

Characteristics characterise(const ParameterSet& p, const EnergyTable& data,
                             const Turns& turns)
{
    EnergyFunction energies(p);
    Curve total(energies, 1.0);
    const std::optional<double> kink = kink_of(p);
    Characteristics result{};
    result.unit_No = p.unit_No;
    result.kT = energies.kT();

    const Samples samples(data, as_real(p.max_d), total);
    std::vector<std::size_t> maxima;
    std::vector<std::size_t> minima;
    samples.find_extrema(turns, maxima, minima);
    const auto refined = [&](std::size_t i, double sign) {
        return refine(total, samples.separation_at(i - 1), samples.separation_at(i),
                      samples.separation_at(i + 1), sign, kink);
    };
    for (const std::size_t i : maxima) {
        const Extremum maximum = refined(i, 1.0);
        if (!result.barrier || maximum.energy > result.barrier->energy) {
            result.barrier = maximum;
        }
    }
    if (result.barrier) {
        for (const std::size_t i : minima) {
            if (samples.separation_at(i) <= result.barrier->separation) {
                continue;
            }
            const Extremum minimum = refined(i, -1.0);
            if (!result.secondary_minimum || minimum.energy < result.secondary_minimum->energy) {
                result.secondary_minimum = minimum;
            }
        }
    }
    result.attracts_throughout = maxima.empty() && minima.empty() && samples.size() >= 2 &&
                                 samples.total_at(samples.size() - 1) > samples.total_at(0);

    switch (interaction(p)) {
    case Interaction::electrostatic:
        result.debye_length = 1 / energies.kappa();
        break;
    case Interaction::steric:
        result.overlap_onset = *kink;
        break;
    }

    if (particle(p) == Particle::sphere) {
        // The total in units of kT, whatever the pass's unit.
        const double per_kT = unit(p) == Unit::kT ? 1.0 : 1.0 / result.kT;
        Curve u(energies, per_kT);
        double log_W = std::numeric_limits<double>::quiet_NaN();
        try {
            log_W = log_stability_ratio(u, as_real(p.radius1) + as_real(p.radius2), kink);
        } catch (const std::exception&) {
            // The quadrature met values it cannot sum: energies of extreme magnitude, as at
            // -273 degrees, where kT is nearly 0. W is then left out.
        }
        // A ratio that could not be summed (energies near the largest the model hands on) is
        // left out rather than shown as infinite or NaN.
        if (std::isfinite(log_W)) {
            result.log10_stability_ratio = log_W / std::numbers::ln10;
            if (const double W = std::exp(log_W); std::isfinite(W)) {
                result.stability_ratio = W;
            }
        }
    }
    return result;
}

}  // namespace

Characteristics characterise(const ParameterSet& parameters, const EnergyComputation& computed)
{
    if (!computed.turns.complete) {
        return characterise(parameters, computed.data);
    }
    return characterise(parameters, computed.data, computed.turns);
}

Characteristics characterise(const ParameterSet& parameters, const EnergyTable& data)
{
    Turns turns;
    if (data.rows() >= 3) {
        find_turns(data.column(total), 1, data.rows() - 1, turns);
    }
    if (!turns.complete) {
        // A total that turns at thousands of rows: every row is looked at.
        turns.complete = true;
        const std::span<const double> t = data.column(total);
        for (std::size_t i = 1; i + 1 < data.rows(); ++i) {
            if (turns_at(t, i)) {
                turns.rows.push_back(i);
            }
        }
    }
    return characterise(parameters, data, turns);
}

Characteristics characterise(const ParameterSet& parameters)
{
    return characterise(parameters, compute_energy(parameters));
}

}  // namespace veltrane::model
