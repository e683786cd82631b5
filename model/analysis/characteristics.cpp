#include "characteristics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <vector>

#include "compute_energy_table.h"
#include "stability_ratio.h"

namespace veltrane::model {

namespace {

// The steric energy has a kink where the layers stop overlapping: an extremum may sit on it,
// and no smooth method may step across it.
std::optional<double> kink_of(const ParameterSet& p)
{
    if (interaction(p) == Interaction::steric) {
        return 2 * as_real(p.adl_thickness);
    }
    return std::nullopt;
}

// The rows of the table within the range min_d..max_d, and max_d itself where the grid stops
// short of it: the samples on which the extrema are bracketed.
class Samples {
public:
    Samples(const EnergyTable& data, double max_d, TotalCurve& curve)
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
    std::size_t rows() const { return rows_; }
    double separation_at(std::size_t i) const { return i < rows_ ? d_[i] : end_.separation; }
    double total_at(std::size_t i) const { return i < rows_ ? t_[i] : end_.energy; }

private:
    std::span<const double> d_;
    std::span<const double> t_;
    std::size_t rows_ = 0;
    std::size_t count_ = 0;
    Extremum end_{};
};

// Where an extremum is to be located: between a and b, around the sample x0 where the samples
// show one, or anywhere inside where only the slope at an end of the range does.
struct Bracket {
    double a;
    std::optional<double> x0;
    double b;
    Look look;
};

// A sample above (or below) the one before it and at least as high (low) as the one after is
// a maximum (minimum) of the samples, so a flat top counts once.
void classify(double a, double x0, double b, double before, double at, double after,
              std::vector<Bracket>& brackets)
{
    if (before < at && at >= after) {
        brackets.push_back({a, x0, b, Look::for_maximum});
    } else if (before > at && at <= after) {
        brackets.push_back({a, x0, b, Look::for_minimum});
    }
}

// Intervals of the grid wider than this factor of separation are sampled more finely: the
// features of the curves scale with the separation at which they stand, and a barrier near
// min_d may be narrower than the grid's step.
constexpr double widest_ratio = 1.25;
constexpr std::size_t most_points_in_an_interval = 4096;

// The brackets of every extremum of the total strictly inside the range: turns of the
// samples, of the finer samples of the grid's first, wide intervals, and the extrema in the
// first and last interval that only the slope at the ends of the range reveals.
std::vector<Bracket> bracket_extrema(const Samples& samples, const Turns& turns, TotalCurve& f,
                                     std::optional<double> kink)
{
    std::vector<Bracket> brackets;
    const std::size_t n = samples.size();
    if (n < 2) {
        return brackets;
    }
    // The first intervals wider than widest_ratio, each cut geometrically into parts that are
    // not, then the samples up to the first of the rest.
    std::size_t wide = 0;
    while (wide + 1 < n && samples.separation_at(wide + 1) > widest_ratio *
                                                                   samples.separation_at(wide)) {
        ++wide;
    }
    std::vector<double> head_d;
    std::vector<double> head_t;
    for (std::size_t i = 0; i < wide; ++i) {
        const double a = samples.separation_at(i);
        const double ratio = samples.separation_at(i + 1) / a;
        const auto parts = static_cast<std::size_t>(std::min<double>(
            std::ceil(std::log(ratio) / std::log(widest_ratio)), most_points_in_an_interval));
        head_d.push_back(a);
        for (std::size_t j = 1; j < parts; ++j) {
            head_d.push_back(a * std::pow(ratio, static_cast<double>(j) / parts));
        }
    }
    const std::size_t head_samples = std::min(wide + 2, n);
    for (std::size_t i = wide; i < head_samples; ++i) {
        head_d.push_back(samples.separation_at(i));
    }
    head_t.resize(head_d.size());
    f.at(head_d, head_t);
    // The rows themselves keep the table's values.
    for (std::size_t i = 0, k = 0; i < head_samples && k < head_d.size(); ++k) {
        if (head_d[k] == samples.separation_at(i)) {
            head_t[k] = samples.total_at(i);
            ++i;
        }
    }
    for (std::size_t k = 1; k + 1 < head_d.size(); ++k) {
        classify(head_d[k - 1], head_d[k], head_d[k + 1], head_t[k - 1], head_t[k],
                 head_t[k + 1], brackets);
    }
    // The turns of the rest, from the rows at which the table's total turns; the last row of
    // the table when max_d follows it as a sample of its own.
    const std::size_t first_turn = wide + 1;
    const std::size_t table_end = std::min(samples.rows(), n - 1);
    const auto at_sample = [&](std::size_t i) {
        classify(samples.separation_at(i - 1), samples.separation_at(i),
                 samples.separation_at(i + 1), samples.total_at(i - 1), samples.total_at(i),
                 samples.total_at(i + 1), brackets);
    };
    for (const std::size_t i : turns.rows) {
        if (i >= table_end) {
            break;
        }
        if (i >= first_turn) {
            at_sample(i);
        }
    }
    if (n > samples.rows() && samples.rows() >= 2 && samples.rows() - 1 >= first_turn) {
        at_sample(samples.rows() - 1);
    }
    // The ends: a curve that rises from min_d but stands lower at the next sample has turned
    // in between, and so on.
    const double d0 = head_d[0];
    const double d1 = head_d[1];
    const double t0 = head_t[0];
    const double t1 = head_t[1];
    const bool head_is_all = head_samples == n;
    const double before_last_d = head_is_all ? head_d[head_d.size() - 2]
                                             : samples.separation_at(n - 2);
    const double before_last_t = head_is_all ? head_t[head_t.size() - 2]
                                             : samples.total_at(n - 2);
    const double last_d = samples.separation_at(n - 1);
    const double last_t = samples.total_at(n - 1);
    const int slope_first = slope_sign_at_end(f, d0, d1, kink);
    const int slope_last = slope_sign_at_end(f, last_d, before_last_d, kink);
    const auto add = [&](double a, double b, Look look) {
        for (const Bracket& bracket : brackets) {
            if (!bracket.x0 && bracket.a == a && bracket.b == b && bracket.look == look) {
                return;
            }
        }
        brackets.push_back({a, std::nullopt, b, look});
    };
    if (slope_first > 0 && t1 <= t0) {
        add(d0, d1, Look::for_maximum);
    } else if (slope_first < 0 && t1 >= t0) {
        add(d0, d1, Look::for_minimum);
    }
    if (slope_last < 0 && before_last_t <= last_t) {
        add(before_last_d, last_d, Look::for_maximum);
    } else if (slope_last > 0 && before_last_t >= last_t) {
        add(before_last_d, last_d, Look::for_minimum);
    }
    return brackets;
}

std::optional<Extremum> located(TotalCurve& f, const Bracket& bracket, std::optional<double> kink)
{
    if (bracket.x0) {
        return refine_extremum(f, bracket.a, *bracket.x0, bracket.b, bracket.look, kink);
    }
    return locate_extremum(f, bracket.a, bracket.b, bracket.look, kink, bracket.b);
}

Characteristics characterise(const ParameterSet& p, const EnergyTable& data,
                             const Turns& turns)
{
    EnergyFunction energies(p);
    TotalCurve total(energies, 1.0);
    const std::optional<double> kink = kink_of(p);
    Characteristics result{};
    result.unit = p.unit;
    result.kT = energies.kT();

    const Samples samples(data, as_real(p.max_d), total);
    bool any_extremum = false;
    std::vector<Extremum> minima;
    for (const Bracket& bracket : bracket_extrema(samples, turns, total, kink)) {
        const std::optional<Extremum> extremum = located(total, bracket, kink);
        if (!extremum) {
            continue;
        }
        any_extremum = true;
        if (bracket.look == Look::for_minimum) {
            minima.push_back(*extremum);
        } else if (!result.barrier || extremum->energy > result.barrier->energy) {
            result.barrier = *extremum;
        }
    }
    if (result.barrier) {
        for (const Extremum& minimum : minima) {
            if (minimum.separation > result.barrier->separation &&
                (!result.secondary_minimum ||
                 minimum.energy < result.secondary_minimum->energy)) {
                result.secondary_minimum = minimum;
            }
        }
    } else if (samples.size() >= 2) {
        // No barrier in the range: is there one beyond either end of it?
        const double min_d = samples.separation_at(0);
        const double max_d = samples.separation_at(samples.size() - 1);
        const std::optional<Extremum> top = highest_maximum_on_half_line(total, kink);
        if (top && top->separation > max_d) {
            result.still_rises_at = max_d;
        } else if (top && top->separation < min_d) {
            result.still_falls_at = min_d;
        }
        result.attracts_throughout = !any_extremum && !result.still_rises_at &&
                                     samples.total_at(samples.size() - 1) > samples.total_at(0);
    }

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
        TotalCurve u(energies, per_kT);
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

void TotalCurve::at(std::span<const double> separations, std::span<double> values)
{
    energies_.totals(separations, values);
    if (scale_ != 1.0) {
        for (double& value : values) {
            value *= scale_;
        }
    }
}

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
