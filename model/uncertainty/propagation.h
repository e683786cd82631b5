#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parameter_set.h"
#include "request.h"

// Monte Carlo propagation of uncertain numbers through what a case computes: each uncertain
// number drawn from its distribution, sample by sample, each sample computed as a single case
// is, and the spread of every characteristic (or of the critical coagulation concentration)
// summed up. A sample is a function of the seed and its own index alone, so that a study
// repeats exactly, whatever the number of threads, and can be cut into blocks of indices
// computed anywhere and put back together.
namespace veltrane::model {

// The most samples a study may have: a million samples of some twenty numbers each are held.
inline constexpr std::size_t max_samples = 1'000'000;
inline constexpr std::size_t default_samples = 10'000;
inline constexpr std::uint64_t default_seed = 1;

enum class Distribution {
    // mean + sd z, z a standard normal number.
    normal,
    // exp(mu + s z), the log-normal whose own mean and standard deviation are those given:
    // s^2 = ln(1 + (sd / mean)^2) and mu = ln(mean) - s^2 / 2.
    log_normal,
};

// A field that must be above 0 (its domain, or its bound in scripts, starts at 0 or above: a
// radius, a concentration, the Hamaker constant) is drawn from the log-normal, so that no
// sample falls below 0; any other (a potential, a temperature) from the normal.
Distribution distribution_of(const FieldSpec& field);

// "normal", "log-normal".
std::string_view distribution_name(Distribution distribution);

// An uncertain number of the case: its mean and standard deviation, in the field's unit.
struct Uncertainty {
    const FieldSpec* field;
    double mean;
    double sd;
};

// The refusals of the uncertain numbers themselves, before their means are given to a
// request: a field of whole numbers (a valence), one named twice, a mean or standard deviation
// that is no finite number, a standard deviation below 0. Throws RequestError naming the field.
void check_uncertainties(std::span<const Uncertainty> inputs);

// The values the samples of a study take. Sample `index` draws its standard normal numbers from
// its own stream, two uniform numbers for each uncertain number in order, which SplitMix64's
// mixing function makes of the seed and the position in the stream (index times twice the
// count of uncertain numbers, and on): no sample depends on another or on who computes it.
class Draws {
public:
    Draws(std::vector<Uncertainty> inputs, std::uint64_t seed);

    const std::vector<Uncertainty>& inputs() const { return inputs_; }
    std::uint64_t seed() const { return seed_; }

    // The standard normal number of uncertain number `k` in sample `index`, from its two
    // uniform numbers by the Box-Muller transform.
    double standard_normal(std::size_t index, std::size_t k) const;
    // Uncertain number `k` in sample `index`: its mean where its standard deviation is 0.
    double value(std::size_t index, std::size_t k) const;
    // `base` with each uncertain number at its value in sample `index`, and the plate rule
    // kept; zeta2, where it follows zeta, follows the sample's zeta.
    ParameterSet set(const ParameterSet& base, std::size_t index) const;

private:
    std::vector<Uncertainty> inputs_;
    std::uint64_t seed_;
    std::uint64_t key_;  // the seed mixed, so that near seeds give unrelated streams
};

// A study: the uncertain numbers, how many samples and the seed, and the index of the first
// sample, for a block of a larger study (its samples are those of the whole study).
struct Study {
    std::vector<Uncertainty> inputs;
    std::size_t samples = default_samples;
    std::uint64_t seed = default_seed;
    std::size_t first = 0;
};

// One number a study gives for each sample, with its unit as the outputs write it.
struct StudiedNumber {
    std::string name;  // "barrier_energy", "ccc"
    std::string unit;  // "kT", "nm", "mol/L"; empty for a number without one
};

// The spread of one number over the samples that have it.
struct Spread {
    std::size_t count = 0;    // samples with a value
    std::size_t missing = 0;  // samples computed without one (no barrier, no W)
    // The mean of the values in the samples' order; their standard deviation with n - 1 in
    // the denominator; the 2.5, 50 and 97.5 % quantiles, each by linear interpolation between
    // the sorted values, at position p (n - 1) from the first (Hyndman and Fan's definition 7,
    // numpy.quantile's default). Empty without values, and the deviation below two.
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<double> q2_5;
    std::optional<double> q50;
    std::optional<double> q97_5;
};

// The spread of `values`, NaN where a sample has none, leaving out the samples `refused` marks
// (not 0); the two spans are as long.
Spread spread_of(std::span<const double> values, std::span<const std::uint8_t> refused);

// What a study's samples gave.
struct StudyResult {
    std::vector<StudiedNumber> numbers;
    std::size_t first = 0;
    std::size_t samples = 0;
    std::uint64_t seed = default_seed;
    std::vector<Uncertainty> uncertain;  // as the study gave them
    // For each uncertain number, its value in every sample, in the samples' order.
    std::vector<std::vector<double>> inputs;
    // For each number, its value in every sample, NaN where the sample has none or is refused.
    std::vector<std::vector<double>> values;
    // 1 where the sample is refused: the rules of entered values refuse it (a length drawn
    // beyond its bound), or it cannot be computed. A refused sample counts towards no spread.
    std::vector<std::uint8_t> refused;
    std::size_t refused_count = 0;
    // The first refused sample by index, as "sample 17: radius1=-2.5: Radius-1 must be greater
    // than 0", its values by their shortest digits; empty where none is refused.
    std::string first_refusal;
    // Each number's spread, in the order of `numbers`.
    std::vector<Spread> spreads;
};

// What a study tells its front end while it works, as RunSteps does for a sweep: the samples
// computed so far, about ten times a second; what it throws stops the study and passes through.
struct StudySteps {
    std::function<void(std::size_t done)> computed;
    unsigned threads = 0;  // 0: one per core
};

// The numbers a study of the case gives: for Output::characteristics, every number of the
// characteristics the case's outputs list (those of a sweep's columns); for Output::ccc, the
// critical concentration (mol/L) and the separation of its barrier (nm).
std::vector<StudiedNumber> studied_numbers(const ParameterSet& parameters, Output output);

// The study of `request`, asked for Output::characteristics or Output::ccc, whose uncertain
// numbers are given at their means (Request::give): the request is checked as run() checks
// it, so that a mean the rules refuse stops the study before any sample, and then every
// sample is tested by the rules of entered values and computed, on every core. A sample
// without a critical concentration counts as missing it. Throws as check() does, and
// RequestError for a study of no samples, more than max_samples or past the last index, and
// for a log-normal number whose mean the rules let through at 0, which has no such
// distribution.
StudyResult propagate(Request& request, const Study& study, const StudySteps& steps = {});

// The most values a curve's study holds at once, samples times separations: some 160 MB.
inline constexpr std::size_t max_curve_values = 20'000'000;

// The spread of the curve of a case over a study's samples: at each separation, the 2.5 and
// 97.5 % quantiles of the samples' totals (the quantity a graph of the case draws, in its
// unit: an energy, or a force in a force unit), by the definition Spread has. A row of no
// sample's value (every sample refused) is NaN.
struct CurveSpread {
    std::vector<double> q2_5;
    std::vector<double> q97_5;
    std::size_t samples = 0;
    // Samples refused, as in StudyResult: by the rules of entered values, or because their
    // energies cannot be computed (beyond the largest the tables hold); they count towards no
    // quantile.
    std::size_t refused_count = 0;
    std::string first_refusal;
};

// The curve's spread over the samples of `study`, each sample's totals at `separations` (nm)
// computed as compute_energies_at computes them, so that every sample is the curve of its own
// case to the last bit; on every core, and the same on any number of threads. The request,
// whose uncertain numbers are given at their means, is checked as run() checks it. Throws as
// check() does, RequestError as propagate() does for the samples, and RequestError where
// samples times separations exceed max_curve_values.
CurveSpread propagate_curve(Request& request, const Study& study,
                            std::span<const double> separations, const StudySteps& steps = {});

}  // namespace veltrane::model
