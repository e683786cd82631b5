#include "propagation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "characteristic_table.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "entry_rules.h"
#include "parallel_runs.h"
#include "run.h"
#include "sweep.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// SplitMix64's mixing function (Steele, Lea and Flood, OOPSLA 2014): the output of its
// generator at step n is mix(key + n gamma), so any position of the stream is drawn directly.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t gamma = 0x9e3779b97f4a7c15ULL;

// A uniform number in (0, 1) from the top 53 bits, never 0, so that its logarithm is finite.
double uniform(std::uint64_t bits) { return (static_cast<double>(bits >> 11) + 0.5) * 0x1p-53; }

bool starts_at_zero_or_above(const Range& range)
{
    return range.lower && range.lower->value >= 0;
}

// Linear interpolation between a and b at t in [0, 1], from the nearer end, as numpy's
// quantiles interpolate, so that the result stays between a and b.
double between(double a, double b, double t)
{
    const double difference = b - a;
    return t >= 0.5 ? b - difference * (1 - t) : a + difference * t;
}

// Quantile p of the values, sorted, at position p (n - 1).
double quantile(std::span<const double> sorted, double p)
{
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 >= sorted.size()) {
        return sorted.back();
    }
    return between(sorted[below], sorted[below + 1], position - static_cast<double>(below));
}

// Quantile p of the values, in any order, as quantile() gives it of them sorted: the two
// neighbours it lies between found in place, which leaves the values in another order.
double quantile_in_place(std::span<double> values, double p)
{
    const double position = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(below);
    std::nth_element(values.begin(), at, values.end());
    if (below + 1 >= values.size()) {
        return *at;
    }
    const double next = *std::min_element(at + 1, values.end());
    return between(*at, next, position - static_cast<double>(below));
}

// The sum of term(x) over the values in their order, by Neumaier's compensated summation.
template <typename Term>
double compensated_sum(std::span<const double> values, Term term)
{
    double sum = 0;
    double lost = 0;  // what the rounding of each addition left out
    for (const double value : values) {
        const double t = term(value);
        const double next = sum + t;
        lost += std::abs(sum) >= std::abs(t) ? (sum - next) + t : (t - next) + sum;
        sum = next;
    }
    return sum + lost;
}

// A value of a number, NaN where the sample has none or it lies beyond the doubles.
double cell(std::optional<double> value)
{
    return value && std::isfinite(*value) ? *value : no_value;
}

// A log-normal number about a mean the case's rules let through at 0 (a regulation of 0):
// exp(log(mean) ...) is no number there, and every sample would be lost. Tested after the
// rules, so that a mean below 0 gets the rule's own message.
void check_log_normal_means(std::span<const Uncertainty> inputs)
{
    for (const Uncertainty& input : inputs) {
        if (input.sd > 0 && input.mean <= 0 &&
            distribution_of(*input.field) == Distribution::log_normal) {
            throw RequestError(std::string(input.field->name) +
                                   " is log-normal: its mean must be above 0, not " +
                                   shortest_text(input.mean),
                               input.field);
        }
    }
}

}  // namespace

Distribution distribution_of(const FieldSpec& field)
{
    return starts_at_zero_or_above(field.domain) ||
                   starts_at_zero_or_above(script_entry_bound(field))
               ? Distribution::log_normal
               : Distribution::normal;
}

std::string_view distribution_name(Distribution distribution)
{
    switch (distribution) {
    case Distribution::normal:
        return "normal";
    case Distribution::log_normal:
        return "log-normal";
    }
    return {};
}

void check_uncertainties(std::span<const Uncertainty> inputs)
{
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const Uncertainty& input = inputs[k];
        const std::string name(input.field->name);
        if (script_reading(*input.field) == Reading::whole) {
            throw RequestError(name + " takes whole numbers only: it cannot be uncertain",
                               input.field);
        }
        for (std::size_t before = 0; before < k; ++before) {
            if (inputs[before].field == input.field) {
                throw RequestError(name + " is uncertain twice", input.field);
            }
        }
        if (!std::isfinite(input.mean) || !std::isfinite(input.sd)) {
            throw RequestError(name + ": the mean and the standard deviation must be finite "
                                      "numbers",
                               input.field);
        }
        if (input.sd < 0) {
            throw RequestError(name + ": the standard deviation must be 0 or above, not " +
                                   shortest_text(input.sd),
                               input.field);
        }
    }
}

Draws::Draws(std::vector<Uncertainty> inputs, std::uint64_t seed)
    : inputs_(std::move(inputs)), seed_(seed), key_(mix(seed + gamma))
{
}

double Draws::standard_normal(std::size_t index, std::size_t k) const
{
    const std::uint64_t position =
        (static_cast<std::uint64_t>(index) * inputs_.size() + k) * 2;
    const double u1 = uniform(mix(key_ + (position + 1) * gamma));
    const double u2 = uniform(mix(key_ + (position + 2) * gamma));
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

double Draws::value(std::size_t index, std::size_t k) const
{
    const Uncertainty& input = inputs_[k];
    if (input.sd == 0) {
        return input.mean;  // exactly, which exp(log(mean)) need not be
    }
    const double z = standard_normal(index, k);
    switch (distribution_of(*input.field)) {
    case Distribution::normal:
        return input.mean + input.sd * z;
    case Distribution::log_normal: {
        const double ratio = input.sd / input.mean;
        const double s2 = std::log1p(ratio * ratio);
        return std::exp(std::log(input.mean) - s2 / 2 + std::sqrt(s2) * z);
    }
    }
    return input.mean;
}

ParameterSet Draws::set(const ParameterSet& base, std::size_t index) const
{
    ParameterSet p = base;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        store(p, *inputs_[k].field, value(index, k));
    }
    keep_plate_rule(p);
    return p;
}

Spread spread_of(std::span<const double> values, std::span<const std::uint8_t> refused)
{
    Spread spread;
    std::vector<double> sorted;
    sorted.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (refused[i] != 0) {
            continue;
        }
        if (std::isnan(values[i])) {
            ++spread.missing;
            continue;
        }
        sorted.push_back(values[i]);
    }
    spread.count = sorted.size();
    if (sorted.empty()) {
        return spread;
    }
    // Sums in the samples' order (the values are sorted only after), of the values less the
    // first, so that samples that all agree give their value to the last bit, and compensated
    // (Neumaier's summation), so that the mean of a million samples keeps its digits.
    const double n = static_cast<double>(sorted.size());
    const double reference = sorted.front();
    const double mean =
        reference + compensated_sum(sorted, [&](double x) { return x - reference; }) / n;
    spread.mean = mean;
    if (sorted.size() > 1) {
        const double squares =
            compensated_sum(sorted, [&](double x) { return (x - mean) * (x - mean); });
        spread.sd = std::sqrt(squares / (n - 1));
    }
    std::sort(sorted.begin(), sorted.end());
    spread.q2_5 = quantile(sorted, 0.025);
    spread.q50 = quantile(sorted, 0.5);
    spread.q97_5 = quantile(sorted, 0.975);
    return spread;
}

std::vector<StudiedNumber> studied_numbers(const ParameterSet& parameters, Output output)
{
    if (output == Output::ccc) {
        return {{"ccc", "mol/L"}, {"barrier_separation", "nm"}};
    }
    std::vector<StudiedNumber> numbers;
    for (const Characteristic& number : characteristic_table) {
        if (given_in(number, parameters.unit) && listed(number, parameters)) {
            numbers.push_back({std::string(number.name),
                               std::string(unit_text(number.measure, parameters.unit))});
        }
    }
    return numbers;
}

namespace {

// The numbers of one sample, written into its cells of the result.
void characterise_sample(const ParameterSet& set, SetCharacteriser& characterise,
                         StudyResult& result, std::size_t i)
{
    const Characteristics c = characterise(set);
    std::size_t column = 0;
    for (const Characteristic& number : characteristic_table) {
        if (given_in(number, set.unit) && listed(number, set)) {
            result.values[column++][i] = cell(number.value(c));
        }
    }
}

void ccc_of_sample(const ParameterSet& set, StudyResult& result, std::size_t i)
{
    try {
        const CriticalConcentration found = critical_coagulation_concentration(set);
        result.values[0][i] = cell(found.ion_conc);
        result.values[1][i] = cell(found.barrier_separation);
    } catch (const NoCriticalConcentration&) {
        // Missing in this sample: left NaN.
    }
}

// The line of a refused sample, its uncertain numbers by their drawn values.
std::string refusal_line(const Request& request, const Draws& draws, std::size_t index,
                         const ParameterSet& set, const std::vector<DomainProblem>& problems)
{
    std::vector<GivenValue> given = request.given();
    for (GivenValue& value : given) {
        for (std::size_t k = 0; k < draws.inputs().size(); ++k) {
            if (draws.inputs()[k].field == value.field) {
                value.text = shortest_text(draws.value(index, k));
            }
        }
    }
    const std::vector<std::string> lines =
        refusal_texts(problems, given, {}, set, request.origin());
    std::string line = "sample " + std::to_string(index + 1) + ": ";
    for (std::size_t l = 0; l < lines.size(); ++l) {
        line += (l > 0 ? "; " : "") + lines[l];
    }
    return line;
}

// A study of at least one sample and at most max_samples, whose indices stay in range.
void check_sample_count(const Study& study)
{
    if (study.samples == 0 || study.samples > max_samples) {
        throw RequestError("a study has from 1 to 1,000,000 samples");
    }
    if (study.first > std::numeric_limits<std::size_t>::max() / 2 - study.samples) {
        throw RequestError("the first sample's index is too large");
    }
}

// The uncertain numbers, then the case at their means as run() checks it, then the means of
// the log-normal ones.
void check_study_inputs(Request& request, const Study& study)
{
    check_uncertainties(study.inputs);
    check(request);
    check_log_normal_means(study.inputs);
}

}  // namespace

StudyResult propagate(Request& request, const Study& study, const StudySteps& steps)
{
    if (request.output() != Output::characteristics && request.output() != Output::ccc) {
        throw RequestError("a study computes the characteristics or the critical coagulation "
                           "concentration");
    }
    check_sample_count(study);
    check_study_inputs(request, study);

    const ParameterSet& base = request.parameters();
    const Draws draws(study.inputs, study.seed);
    const std::vector<const FieldSpec*> entered = fields_of(request.given());
    const Output output = request.output();

    StudyResult result;
    result.numbers = studied_numbers(base, output);
    result.first = study.first;
    result.samples = study.samples;
    result.seed = study.seed;
    result.uncertain = study.inputs;
    result.inputs.assign(study.inputs.size(), std::vector<double>(study.samples));
    result.values.assign(result.numbers.size(), std::vector<double>(study.samples, no_value));
    result.refused.assign(study.samples, 0);

    // Blocks of samples, each on one thread with the tables of its sets kept from sample to
    // sample; every sample writes its own cells alone, so the result is the same on any
    // number of threads.
    constexpr std::size_t block = 64;
    const std::size_t blocks = (study.samples + block - 1) / block;
    std::vector<std::string> first_refusal(blocks);
    base::run_in_parallel(
        blocks,
        [&](std::size_t b) {
            SetCharacteriser characterise;
            const std::size_t end = std::min(study.samples, (b + 1) * block);
            for (std::size_t i = b * block; i < end; ++i) {
                const std::size_t index = study.first + i;
                for (std::size_t k = 0; k < study.inputs.size(); ++k) {
                    result.inputs[k][i] = draws.value(index, k);
                }
                const ParameterSet set = draws.set(base, index);
                std::vector<DomainProblem> problems = check_entries(set, entered);
                if (problems.empty()) {
                    try {
                        if (output == Output::ccc) {
                            ccc_of_sample(set, result, i);
                        } else {
                            characterise_sample(set, characterise, result, i);
                        }
                    } catch (const DomainError& failure) {
                        problems = failure.problems();
                    }
                }
                if (!problems.empty()) {
                    result.refused[i] = 1;
                    for (std::vector<double>& column : result.values) {
                        column[i] = no_value;
                    }
                    if (first_refusal[b].empty()) {
                        first_refusal[b] = refusal_line(request, draws, index, set, problems);
                    }
                }
            }
        },
        steps.computed
            ? std::function<void(std::size_t)>([&](std::size_t done) {
                  steps.computed(std::min(study.samples, done * block));
              })
            : std::function<void(std::size_t)>(),
        steps.threads);

    for (const std::string& line : first_refusal) {
        if (!line.empty()) {
            result.first_refusal = line;
            break;
        }
    }
    result.refused_count = static_cast<std::size_t>(
        std::count(result.refused.begin(), result.refused.end(), std::uint8_t{1}));
    for (const std::vector<double>& column : result.values) {
        result.spreads.push_back(spread_of(column, result.refused));
    }
    return result;
}

CurveSpread propagate_curve(Request& request, const Study& study,
                            std::span<const double> separations, const StudySteps& steps)
{
    check_sample_count(study);
    const std::size_t rows = separations.size();
    if (rows > max_curve_values / study.samples) {
        throw RequestError("a curve's study holds at most 20,000,000 values, samples times "
                           "separations: " +
                           std::to_string(study.samples) + " samples of " +
                           std::to_string(rows) + " separations are too many");
    }
    check_study_inputs(request, study);

    const ParameterSet& base = request.parameters();
    const Draws draws(study.inputs, study.seed);
    const std::vector<const FieldSpec*> entered = fields_of(request.given());
    // Every sample has the case's columns: the uncertain numbers change no selection.
    const std::size_t columns = static_cast<std::size_t>(table_layout(base).count()) - 1;

    // The totals by row, each row's samples side by side for its quantiles.
    std::vector<double> totals(rows * study.samples);
    std::vector<std::uint8_t> refused(study.samples, 0);

    constexpr std::size_t block = 16;
    const std::size_t blocks = (study.samples + block - 1) / block;
    std::vector<std::string> first_refusal(blocks);
    base::run_in_parallel(
        blocks,
        [&](std::size_t b) {
            std::vector<double> cells(columns * rows);
            std::vector<std::span<double>> energies;
            for (std::size_t c = 0; c < columns; ++c) {
                energies.emplace_back(cells.data() + c * rows, rows);
            }
            const std::span<const double> total(cells.data() + (columns - 1) * rows, rows);
            const std::size_t end = std::min(study.samples, (b + 1) * block);
            for (std::size_t i = b * block; i < end; ++i) {
                const std::size_t index = study.first + i;
                const ParameterSet set = draws.set(base, index);
                std::vector<DomainProblem> problems = check_entries(set, entered);
                if (problems.empty()) {
                    try {
                        compute_energies_at(set, separations, energies);
                    } catch (const DomainError& failure) {
                        problems = failure.problems();
                    }
                }
                if (!problems.empty()) {
                    refused[i] = 1;
                    if (first_refusal[b].empty()) {
                        first_refusal[b] = refusal_line(request, draws, index, set, problems);
                    }
                    continue;
                }
                for (std::size_t r = 0; r < rows; ++r) {
                    totals[r * study.samples + i] = total[r];
                }
            }
        },
        steps.computed
            ? std::function<void(std::size_t)>([&](std::size_t done) {
                  steps.computed(std::min(study.samples, done * block));
              })
            : std::function<void(std::size_t)>(),
        steps.threads);

    CurveSpread spread;
    spread.samples = study.samples;
    spread.refused_count = static_cast<std::size_t>(
        std::count(refused.begin(), refused.end(), std::uint8_t{1}));
    for (const std::string& line : first_refusal) {
        if (!line.empty()) {
            spread.first_refusal = line;
            break;
        }
    }
    spread.q2_5.assign(rows, no_value);
    spread.q97_5.assign(rows, no_value);
    const std::size_t kept = study.samples - spread.refused_count;
    if (kept == 0) {
        return spread;
    }
    // The samples kept moved to the front of each row, in their order; then each row's two
    // quantiles, rows in blocks on every core (each writes its own).
    constexpr std::size_t row_block = 64;
    base::run_in_parallel(
        (rows + row_block - 1) / row_block,
        [&](std::size_t b) {
            const std::size_t end = std::min(rows, (b + 1) * row_block);
            for (std::size_t r = b * row_block; r < end; ++r) {
                const std::span<double> row(totals.data() + r * study.samples, study.samples);
                std::size_t next = 0;
                for (std::size_t i = 0; i < study.samples; ++i) {
                    if (refused[i] == 0) {
                        row[next++] = row[i];
                    }
                }
                const std::span<double> values = row.first(kept);
                spread.q2_5[r] = quantile_in_place(values, 0.025);
                spread.q97_5[r] = quantile_in_place(values, 0.975);
            }
        },
        {}, steps.threads);
    return spread;
}

}  // namespace veltrane::model
