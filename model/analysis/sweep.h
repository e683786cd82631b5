#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "characteristics.h"
#include "domain_check.h"
#include "parameter_set.h"

// A series of cases: one set of parameters with some numbers swept over values, each set
// computed like a single case.
namespace veltrane::model {

// The most sets a sweep may have.
inline constexpr std::size_t max_sweep_sets = 1'000'000;

// The most sets of a sweep computed ahead of the one handed on next: what a sweep holds at
// once, whatever its size (some 200 bytes each).
inline constexpr std::size_t sets_in_flight = 4096;

// `count` values from `from` to `to`, the first exactly `from` and the last exactly `to`: evenly
// spaced as numpy.linspace spaces them (from + i (to - from) / (count - 1)), or, when
// `logarithmic`, evenly spaced in their logarithm as numpy.geomspace spaces them (from and to
// must then be above 0). One value is `from` alone.
std::vector<double> sweep_values(double from, double to, std::size_t count, bool logarithmic);

// One number of the set and the values it takes, each kept by the field's kind.
struct SweepAxis {
    const FieldSpec* field;
    std::vector<Number> values;
};

// The sets of a sweep: the base set with each combination of the axes' values, in row-major
// order, the first axis outermost (as nested loops with the first axis outside). For a plate
// pair radius2 follows radius1, as the plate rule has it.
class Sweep {
public:
    // Throws std::invalid_argument for an axis without values, a field swept twice, or more
    // than max_sweep_sets sets.
    Sweep(ParameterSet base, std::vector<SweepAxis> axes);

    std::size_t size() const { return size_; }
    const std::vector<SweepAxis>& axes() const { return axes_; }
    ParameterSet set(std::size_t index) const;
    // The index of each axis's value in set `index`.
    std::vector<std::size_t> position(std::size_t index) const;

    // "set 3 of 6 (ion_conc=0.001, zeta=-30)", the values as an entry field shows them.
    std::string describe(std::size_t index) const;

private:
    ParameterSet base_;
    std::vector<SweepAxis> axes_;
    std::size_t size_ = 1;
};

// Each set's characteristics with its index, handed on in the sweep's order.
using EachSet = std::function<void(std::size_t index, const Characteristics& characteristics)>;

// The characteristics of every set handed to `each` in the sweep's order, computed on
// `threads` threads (0: one per core) at most sets_in_flight ahead of the set handed on, so
// that a sweep of any size holds little. Each set is computed and characterised as a single
// case is; the sets must have passed check_sweep. `each` and `progress` are called from the
// calling thread: progress with the number of sets handed on, about ten times a second while
// the sweep runs and once at the end. Throws DomainError for the first set, in the sweep's
// order, that cannot be computed, once every set before it has been handed on. What `each` or
// `progress` throws stops the sweep (no set begins after it) and is rethrown once the threads
// have stopped.
void characterise_each(const Sweep& sweep, const EachSet& each,
                       const std::function<void(std::size_t done)>& progress = {},
                       unsigned threads = 0);

// One thread's computing of sets one after another, as characterise_each computes them: the
// tables of a set are kept for the next, and each set's characteristics are those of a single
// case to the last bit. For work that hands out its own sets (the samples of a study).
class SetCharacteriser {
public:
    SetCharacteriser();
    ~SetCharacteriser();
    SetCharacteriser(const SetCharacteriser&) = delete;
    SetCharacteriser& operator=(const SetCharacteriser&) = delete;

    // Throws DomainError for a set that cannot be computed.
    Characteristics operator()(const ParameterSet& set);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// The characteristics of every set, in the sweep's order, as characterise_each hands them on.
std::vector<Characteristics> characterise_sweep(
    const Sweep& sweep, const std::function<void(std::size_t done)>& progress = {},
    unsigned threads = 0);

}  // namespace veltrane::model
