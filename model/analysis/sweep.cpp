#include "sweep.h"

#include <cmath>
#include <stdexcept>

#include "compute_energy_table.h"
#include "parallel_runs.h"
#include "value_text.h"

namespace veltrane::model {

std::vector<double> sweep_values(double from, double to, std::size_t count, bool logarithmic)
{
    std::vector<double> values(count);
    if (count == 0) {
        return values;
    }
    const double steps = static_cast<double>(count - 1);
    if (logarithmic) {
        const double log_from = std::log10(from);
        const double log_step = count > 1 ? (std::log10(to) - log_from) / steps : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = std::pow(10.0, log_from + static_cast<double>(i) * log_step);
        }
    } else {
        const double step = count > 1 ? (to - from) / steps : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = from + static_cast<double>(i) * step;
        }
    }
    // The ends are given exactly, whatever the rounding of the steps between them.
    values.front() = from;
    if (count > 1) {
        values.back() = to;
    }
    return values;
}

Sweep::Sweep(ParameterSet base, std::vector<SweepAxis> axes)
    : base_(std::move(base)), axes_(std::move(axes))
{
    for (std::size_t a = 0; a < axes_.size(); ++a) {
        const SweepAxis& axis = axes_[a];
        if (axis.values.empty()) {
            throw std::invalid_argument(std::string(axis.field->name) + " is swept over no values");
        }
        for (std::size_t b = 0; b < a; ++b) {
            if (axes_[b].field == axis.field) {
                throw std::invalid_argument(std::string(axis.field->name) + " is swept twice");
            }
        }
        if (axis.values.size() > max_sweep_sets / size_) {
            throw std::invalid_argument("a sweep may have at most 1,000,000 sets");
        }
        size_ *= axis.values.size();
    }
}

std::vector<std::size_t> Sweep::position(std::size_t index) const
{
    std::vector<std::size_t> at(axes_.size());
    for (std::size_t a = axes_.size(); a-- > 0;) {
        const std::size_t n = axes_[a].values.size();
        at[a] = index % n;
        index /= n;
    }
    return at;
}

ParameterSet Sweep::set(std::size_t index) const
{
    ParameterSet p = base_;
    const std::vector<std::size_t> at = position(index);
    for (std::size_t a = 0; a < axes_.size(); ++a) {
        store(p, *axes_[a].field, axes_[a].values[at[a]]);
    }
    keep_plate_rule(p);
    return p;
}

std::string Sweep::describe(std::size_t index) const
{
    std::string text = "set " + std::to_string(index + 1) + " of " + std::to_string(size_) + " (";
    const std::vector<std::size_t> at = position(index);
    for (std::size_t a = 0; a < axes_.size(); ++a) {
        if (a > 0) {
            text += ", ";
        }
        text += std::string(axes_[a].field->name) + "=" +
                value_text(axes_[a].values[at[a]], Place::entry_field);
    }
    return text + ")";
}

std::vector<Characteristics> characterise_sweep(
    const Sweep& sweep, const std::function<void(std::size_t done)>& progress, unsigned threads)
{
    std::vector<Characteristics> results(sweep.size());
    base::run_in_parallel(
        sweep.size(),
        [&](std::size_t i) {
            // Everything a set needs is its own: the table, and inside characterise the
            // energy functions, which keep a one-row table and so serve one thread only.
            const ParameterSet set = sweep.set(i);
            results[i] = characterise(set, compute_energy(set));
        },
        progress, threads);
    return results;
}

}  // namespace veltrane::model
