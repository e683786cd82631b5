#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The most sets a sweep may have. Each set's characteristics (some 140 bytes) are kept until
// all are written.
inline constexpr std::size_t max_sweep_sets = 1'000'000;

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

// The characteristics of every set, in the sweep's order, computed on every core (see
// run_in_parallel for `progress`). Each set is computed and characterised as a single case is;
// the sets must have passed check_sweep. Throws DomainError where a set cannot be computed.
std::vector<Characteristics> characterise_sweep(
    const Sweep& sweep, const std::function<void(std::size_t done)>& progress = {},
    unsigned threads = 0);

}  // namespace veltrane::model
