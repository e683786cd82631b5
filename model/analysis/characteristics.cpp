#include "characteristics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "coagulation.h"
#include "compute_energy_table.h"
#include "hamaker_from_materials.h"
#include "stability_ratio.h"

namespace veltrane::model {

namespace {

// The steric energy has a kink where the layers stop overlapping: an extremum may sit on it,
// and no smooth method may step across it.
std::optional<double> kink_of(const ParameterSet& p)
{
    if (table_layout(p).has(terms::steric)) {
        return 2 * as_real(p.adl_thickness);
    }
    return std::nullopt;
}

// The rows of the table within the range min_d..max_d, and max_d itself where the grid stops
// short of it: the samples on which the extrema are bracketed.
class Samples {
public:
    Samples(const EnergyTable& data, int total, double max_d, TotalCurve& curve)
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

// The grid's first intervals that are wider than widest_ratio, each cut geometrically into
// parts that are not, and the two samples after them: separations and totals, the rows keeping
// the table's values.
struct Head {
    std::vector<double> d;
    std::vector<double> t;
    std::size_t samples;  // of the samples, how many the head holds
};

Head finer_head(const Samples& samples, TotalCurve& f)
{
    const std::size_t n = samples.size();
    std::size_t wide = 0;
    while (wide + 1 < n &&
           samples.separation_at(wide + 1) > widest_ratio * samples.separation_at(wide)) {
        ++wide;
    }
    Head head;
    for (std::size_t i = 0; i < wide; ++i) {
        const double a = samples.separation_at(i);
        const double ratio = samples.separation_at(i + 1) / a;
        const auto parts = static_cast<std::size_t>(std::min<double>(
            std::ceil(std::log(ratio) / std::log(widest_ratio)), most_points_in_an_interval));
        head.d.push_back(a);
        for (std::size_t j = 1; j < parts; ++j) {
            head.d.push_back(a * std::pow(ratio, static_cast<double>(j) / parts));
        }
    }
    head.samples = std::min(wide + 2, n);
    for (std::size_t i = wide; i < head.samples; ++i) {
        head.d.push_back(samples.separation_at(i));
    }
    head.t.resize(head.d.size());
    f.at(head.d, head.t);
    for (std::size_t i = 0, k = 0; i < head.samples && k < head.d.size(); ++k) {
        if (head.d[k] == samples.separation_at(i)) {
            head.t[k] = samples.total_at(i);
            ++i;
        }
    }
    return head;
}

// The turns of the samples beyond the head, from the rows at which the table's total turns;
// the last row of the table too where max_d follows it as a sample of its own.
void bracket_turns(const Samples& samples, const Turns& turns, std::size_t first_turn,
                   std::vector<Bracket>& brackets)
{
    const std::size_t n = samples.size();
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
}

// An interval at an end of the range, (a, b), with the values of the curve at both ends.
struct EndInterval {
    double a;
    double b;
    double t_a;
    double t_b;
};

// The extrema inside the first and last interval that only the slope at the ends of the range
// reveals: a curve that rises from min_d but stands lower at the next sample has turned in
// between, and so on.
void bracket_ends(TotalCurve& f, const EndInterval& first, const EndInterval& last,
                  std::optional<double> kink, std::vector<Bracket>& brackets)
{
    const auto add = [&](double a, double b, Look look) {
        for (const Bracket& bracket : brackets) {
            if (!bracket.x0 && bracket.a == a && bracket.b == b && bracket.look == look) {
                return;
            }
        }
        brackets.push_back({a, std::nullopt, b, look});
    };
    const int slope_first = slope_sign_at_end(f, first.a, first.b, kink);
    if (slope_first > 0 && first.t_b <= first.t_a) {
        add(first.a, first.b, Look::for_maximum);
    } else if (slope_first < 0 && first.t_b >= first.t_a) {
        add(first.a, first.b, Look::for_minimum);
    }
    const int slope_last = slope_sign_at_end(f, last.b, last.a, kink);
    if (slope_last < 0 && last.t_a <= last.t_b) {
        add(last.a, last.b, Look::for_maximum);
    } else if (slope_last > 0 && last.t_a >= last.t_b) {
        add(last.a, last.b, Look::for_minimum);
    }
}

// The brackets of every extremum of the total strictly inside the range: turns of the
// samples, of the finer samples of the grid's first, wide intervals, and those in the first and
// last interval that the slope at the ends of the range reveals.
std::vector<Bracket> bracket_extrema(const Samples& samples, const Turns& turns, TotalCurve& f,
                                     std::optional<double> kink)
{
    std::vector<Bracket> brackets;
    const std::size_t n = samples.size();
    if (n < 2) {
        return brackets;
    }
    const Head head = finer_head(samples, f);
    for (std::size_t k = 1; k + 1 < head.d.size(); ++k) {
        classify(head.d[k - 1], head.d[k], head.d[k + 1], head.t[k - 1], head.t[k],
                 head.t[k + 1], brackets);
    }
    bracket_turns(samples, turns, head.samples - 1, brackets);
    const std::size_t h = head.d.size();
    const EndInterval first{head.d[0], head.d[1], head.t[0], head.t[1]};
    const EndInterval last =
        head.samples == n
            ? EndInterval{head.d[h - 2], head.d[h - 1], head.t[h - 2], head.t[h - 1]}
            : EndInterval{samples.separation_at(n - 2), samples.separation_at(n - 1),
                          samples.total_at(n - 2), samples.total_at(n - 1)};
    bracket_ends(f, first, last, kink, brackets);
    return brackets;
}

std::optional<Extremum> located(TotalCurve& f, const Bracket& bracket, std::optional<double> kink)
{
    if (bracket.x0) {
        return refine_extremum(f, bracket.a, *bracket.x0, bracket.b, bracket.look, kink);
    }
    return locate_extremum(f, bracket.a, bracket.b, bracket.look, kink, bracket.b);
}

// Half a unit in the third significant figure of the larger of two energies: the rounding of
// the three figures in which the characteristics are given, below which two values cannot be
// told apart.
double rounding_of(double a, double b)
{
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (!(larger > 0) || !std::isfinite(larger)) {
        return 0;
    }
    return 0.5 * std::pow(10.0, std::floor(std::log10(larger)) - 2);
}

// The extrema that stand out from the curve around them: a maximum and the minimum next to it
// on either side that differ by no more than the rounding are a wiggle of the curve, not a
// barrier and a secondary minimum (0.0003 kT in a total of -1.84 kT), and both are dropped.
// The ends of the range are no neighbours: an extremum near one keeps its own value there.
void drop_wiggles(std::vector<Extremum>& maxima, std::vector<Extremum>& minima)
{
    std::vector<bool> wiggle_max(maxima.size(), false);
    std::vector<bool> wiggle_min(minima.size(), false);
    for (std::size_t i = 0; i < maxima.size(); ++i) {
        const Extremum& top = maxima[i];
        // The nearest minimum on each side.
        std::optional<std::size_t> left;
        std::optional<std::size_t> right;
        for (std::size_t j = 0; j < minima.size(); ++j) {
            const double x = minima[j].separation;
            if (x < top.separation && (!left || x > minima[*left].separation)) {
                left = j;
            } else if (x > top.separation && (!right || x < minima[*right].separation)) {
                right = j;
            }
        }
        for (const std::optional<std::size_t>& side : {left, right}) {
            if (side && top.energy - minima[*side].energy <=
                            rounding_of(top.energy, minima[*side].energy)) {
                wiggle_max[i] = true;
                wiggle_min[*side] = true;
            }
        }
    }
    const auto keep = [](std::vector<Extremum>& extrema, const std::vector<bool>& dropped) {
        std::vector<Extremum> kept;
        for (std::size_t i = 0; i < extrema.size(); ++i) {
            if (!dropped[i]) {
                kept.push_back(extrema[i]);
            }
        }
        extrema = std::move(kept);
    };
    keep(maxima, wiggle_max);
    keep(minima, wiggle_min);
}

// The barrier and the secondary minimum beyond it, located from the brackets of the samples;
// with no barrier in the range, what the total does at its ends. Either counts only where it
// stands out from the curve around it by more than the rounding of its figures (drop_wiggles).
// `half_line` gives the scan of the total over all separations, which is made only where
// needed.
void find_extrema(const Samples& samples, const Turns& turns, TotalCurve& total,
                  std::optional<double> kink, const std::function<const HalfLineScan&()>& half_line,
                  Characteristics& result)
{
    bool any_extremum = false;
    std::vector<Extremum> minima;
    std::vector<Extremum> maxima;
    for (const Bracket& bracket : bracket_extrema(samples, turns, total, kink)) {
        const std::optional<Extremum> extremum = located(total, bracket, kink);
        if (!extremum) {
            continue;
        }
        any_extremum = true;
        (bracket.look == Look::for_minimum ? minima : maxima).push_back(*extremum);
    }
    drop_wiggles(maxima, minima);
    for (const Extremum& maximum : maxima) {
        if (!result.barrier || maximum.energy > result.barrier->energy) {
            result.barrier = maximum;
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
        return;
    }
    if (samples.size() < 2) {
        return;
    }
    // No barrier in the range: is there one beyond either end of it?
    const double min_d = samples.separation_at(0);
    const double max_d = samples.separation_at(samples.size() - 1);
    const std::optional<Extremum>& top = half_line().highest_maximum;
    if (top && top->separation > max_d) {
        result.still_rises_at = max_d;
    } else if (top && top->separation < min_d) {
        result.still_falls_at = min_d;
    }
    result.attracts_throughout = !any_extremum && !result.still_rises_at &&
                                 samples.total_at(samples.size() - 1) > samples.total_at(0);
}

// The stability ratio of two spheres, Fuchs' or with Honig's drag as the set chooses, or its
// logarithm alone where W lies beyond the range of doubles; neither where it cannot be summed.
// `u` is the total in units of kT.
void find_stability_ratio(const ParameterSet& p, TotalCurve& u, std::optional<double> kink,
                          const std::function<const HalfLineScan&()>& half_line,
                          Characteristics& result)
{
    double log_W = std::numeric_limits<double>::quiet_NaN();
    try {
        const double r1 = as_real(p.radius1);
        const double r2 = as_real(p.radius2);
        std::optional<double> honig_a;
        switch (hydrodynamics(p)) {
        case HydrodynamicDrag::none:
            break;
        case HydrodynamicDrag::honig:
            honig_a = honig_radius(r1, r2);
            break;
        }
        log_W = log_stability_ratio(u, r1 + r2, kink, half_line(), honig_a);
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

// The rates of coagulation of two spheres and the half-life of equal ones, from W as
// find_stability_ratio left it: the slow rate and the half-life only where W itself is given,
// as the screen shows W, and each only where it is a number the output can show.
void find_rates(const ParameterSet& p, Characteristics& result)
{
    const double r1 = as_real(p.radius1);
    const double r2 = as_real(p.radius2);
    const double fast = fast_collision_kernel(result.kT, as_real(p.viscosity), r1, r2);
    if (!std::isnormal(fast)) {
        return;
    }
    result.fast_rate = fast;
    if (!result.stability_ratio) {
        return;
    }
    const double W = *result.stability_ratio;
    if (const double rate = fast / W; std::isnormal(rate)) {
        result.rate = rate;
    }
    if (r1 == r2 && has_value(p, fields::particle_conc)) {
        const double t = coagulation_half_life(W, fast, as_real(p.particle_conc));
        if (std::isfinite(t) && t > 0) {
            result.half_life = t;
        }
    }
}

Characteristics characterise(const ParameterSet& p, const EnergyTable& data,
                             const Turns& turns, EnergyFunction& energies)
{
    TotalCurve total(energies, 1.0);
    const std::optional<double> kink = kink_of(p);
    Characteristics result{};
    result.unit = p.unit;
    result.kT = energies.kT();
    result.hydrodynamics = p.hydrodynamics;

    // The total in units of kT, whatever the pass's unit, and its scan over all separations,
    // made once for the verdict at the ends of the range and for W.
    TotalCurve in_kT(energies, unit(p) == Unit::kT ? 1.0 : 1.0 / result.kT);
    std::optional<HalfLineScan> scan;
    const std::function<const HalfLineScan&()> half_line = [&]() -> const HalfLineScan& {
        if (!scan) {
            scan = scan_half_line(in_kT, kink);
        }
        return *scan;
    };
    const TableLayout layout = table_layout(p);
    find_extrema(Samples(data, layout.total(), as_real(p.max_d), total), turns, total, kink,
                 half_line, result);
    if (layout.has(terms::electrostatic)) {
        result.debye_length = 1 / energies.kappa();
    }
    if (layout.has(terms::steric)) {
        result.overlap_onset = *kink;
    }
    if (shape(p) == Shape::sphere) {
        find_stability_ratio(p, in_kT, kink, half_line, result);
        find_rates(p, result);
    }
    if (from_materials(p)) {
        result.hamaker = as_real(hamaker_of(p));
    }
    return result;
}

// The turns of the table's total, every row looked at: for a table filled without them, or
// whose total turned too often to list while it was filled.
Turns all_turns(const ParameterSet& parameters, const EnergyTable& data)
{
    const std::span<const double> t = data.column(table_layout(parameters).total());
    Turns turns;
    if (data.rows() >= 3) {
        find_turns(t, 1, data.rows() - 1, turns);
    }
    if (!turns.complete) {
        // A total that turns at thousands of rows: every row is looked at.
        turns.complete = true;
        for (std::size_t i = 1; i + 1 < data.rows(); ++i) {
            if (turns_at(t, i)) {
                turns.rows.push_back(i);
            }
        }
    }
    return turns;
}

// The set of a pass in a force unit with the energy unit in its place, for the energy
// characteristics.
ParameterSet in_energy_unit(const ParameterSet& p)
{
    ParameterSet energy = p;
    energy.unit = energy_unit(p.unit);
    return energy;
}

// The largest force of one sign over the table's rows within the range: a row inside the
// table that stands above (below) both neighbours is located between them on the curve; at an
// end of the range the row's own value stands.
std::optional<Extremum> largest_force(const EnergyTable& data, int total, double max_d,
                                      TotalCurve& force, std::optional<double> kink, Look look)
{
    const std::span<const double> d = data.column(separation);
    const std::span<const double> f = data.column(total);
    const auto rows = static_cast<std::size_t>(std::upper_bound(d.begin(), d.end(), max_d) -
                                               d.begin());
    const double sign = look == Look::for_maximum ? 1.0 : -1.0;
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < rows; ++i) {
        if (sign * f[i] > 0 && (!best || sign * f[i] > sign * f[*best])) {
            best = i;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const std::size_t i = *best;
    if (i == 0 || i + 1 >= rows) {
        return Extremum{f[i], d[i]};
    }
    const Extremum located = refine_extremum(force, d[i - 1], d[i], d[i + 1], look, kink);
    // The located extremum is the row's own where the curve shows no better.
    return sign * located.energy > sign * f[i] ? located : Extremum{f[i], d[i]};
}

// The force characteristics of a pass in a force unit, from its table of forces.
void find_forces(const ParameterSet& p, const EnergyTable& data, EnergyFunction& forces,
                 Characteristics& result)
{
    TotalCurve force(forces, 1.0);
    const int total = table_layout(p).total();
    const std::optional<double> kink = kink_of(p);
    result.force_maximum =
        largest_force(data, total, as_real(p.max_d), force, kink, Look::for_maximum);
    result.force_minimum =
        largest_force(data, total, as_real(p.max_d), force, kink, Look::for_minimum);
}

// The characteristics of a pass in a force unit: the energy's of the same set in its energy
// unit, with the pass's unit and the largest forces of its table.
Characteristics force_characteristics(const ParameterSet& p, const EnergyTable& data,
                                      EnergyFunction& forces)
{
    const ParameterSet energy = in_energy_unit(p);
    Characteristics result = characterise(energy, compute_energy(energy));
    result.unit = p.unit;
    find_forces(p, data, forces, result);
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
    EnergyFunction energies(parameters);
    return characterise(parameters, computed, energies);
}

Characteristics characterise(const ParameterSet& parameters, const EnergyComputation& computed,
                             EnergyFunction& energies)
{
    if (is_force(parameters.unit)) {
        return force_characteristics(parameters, computed.data, energies);
    }
    if (!computed.turns.complete) {
        return characterise(parameters, computed.data, all_turns(parameters, computed.data),
                            energies);
    }
    return characterise(parameters, computed.data, computed.turns, energies);
}

Characteristics characterise(const ParameterSet& parameters, const EnergyTable& data)
{
    EnergyFunction energies(parameters);
    if (is_force(parameters.unit)) {
        return force_characteristics(parameters, data, energies);
    }
    return characterise(parameters, data, all_turns(parameters, data), energies);
}

Characteristics characterise(const ParameterSet& parameters)
{
    return characterise(parameters, compute_energy(parameters));
}

}  // namespace veltrane::model
