#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "computable.h"
#include "compute_energy_table.h"
#include "separation_grid.h"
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
    // In the axes' order, as position() counts them, without a vector for every set: the
    // sets that one value of an axis spans shrink from the whole sweep down to one.
    std::size_t span = size_;
    for (const SweepAxis& axis : axes_) {
        span /= axis.values.size();
        store(p, *axis.field, axis.values[index / span]);
        index %= span;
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

namespace {

// What one thread keeps from set to set: the table, its separations where the grid stays, and
// the energy function with its tables, so that a set allocates next to nothing. Each set is
// computed by the arithmetic of compute_energy and characterise alone, to the last bit.
class SetWork {
public:
    Characteristics characterise_set(const ParameterSet& set)
    {
        if (std::vector<DomainProblem> problems = check_domain(set); !problems.empty()) {
            throw DomainError(std::move(problems));
        }
        if (std::vector<DomainProblem> problems = force_problems(set); !problems.empty()) {
            throw DomainError(std::move(problems));
        }
        fill_table(set);
        if (energies_) {
            energies_->take(set);
        } else {
            energies_.emplace(set);
        }
        return characterise(set, table_, *energies_);
    }

private:
    // compute_energy's table, in the tables of the set before where they fit.
    void fill_table(const ParameterSet& set)
    {
        const auto rows = static_cast<std::size_t>(rows_of(set));
        const TableLayout layout = table_layout(set);
        const double min_d = as_real(set.min_d);
        const double step = as_real(set.step);
        if (table_.data.rows() != rows || table_.data.columns() != layout.count()) {
            table_.data = EnergyTable(rows, layout.count());
            grid_.reset();
        }
        if (!layout.needs_work_table()) {
            table_.v_d = EnergyTable();
        } else if (table_.v_d.rows() != rows) {
            table_.v_d = EnergyTable(rows);
        }
        // The grid depends on min_d and step alone (and the rows, kept above).
        if (!grid_ || grid_->first != min_d || grid_->second != step) {
            fill_separation_grid(min_d, step, table_.data.column(separation));
            grid_.emplace(min_d, step);
        }
        table_.turns = Turns{};
        if (!fill_energy_columns(layout, set, derive_quantities(set), table_.data,
                                 table_.v_d.empty() ? nullptr : &table_.v_d, &table_.turns)) {
            throw DomainError(beyond_magnitude(set));
        }
    }

    EnergyComputation table_;
    std::optional<std::pair<double, double>> grid_;  // min_d and step of the grid in table_
    std::optional<EnergyFunction> energies_;
};

// The sets of a sweep between the threads that compute them and the calling thread that hands
// them on: a ring of slots, set i in slot i % size, each slot marked with the index (plus 1)
// of the set it holds once that set is done. A thread takes the next index and waits until
// its slot has been handed on; the calling thread waits for the set it hands on next. Either
// sleeps only where the other has work left for it, and says so first, so that the other
// wakes it only then.
class Pipeline {
public:
    Pipeline(const Sweep& sweep, std::size_t slots)
        : sweep_(sweep), count_(sweep.size()), slots_(slots), results_(slots),
          filled_(std::make_unique<std::atomic<std::size_t>[]>(slots)), stop_at_(count_)
    {
    }

    // One thread's share: sets taken in turn until none is left or the sweep stops.
    void work()
    {
        SetWork mine;
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= stop_at_.load()) {
                return;
            }
            if (!wait_for_room(i)) {
                return;
            }
            const bool failed = !compute(i, mine);
            filled_[i % slots_].store(i + 1);
            if (caller_waits_.load() && (awaited_.load() == i || failed)) {
                const std::lock_guard lock(mutex_);
                to_caller_.notify_one();
            }
        }
    }

    // The calling thread's share: every set handed on in order. `workers` is how many threads
    // share the computing; with none, the calling thread computes each set itself.
    void hand_on(const EachSet& each, const std::function<void(std::size_t)>& progress,
                 unsigned workers)
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto every = std::chrono::milliseconds(100);
        auto last_progress = Clock::now();
        SetWork own;  // where the calling thread computes the sets itself
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t slot = i % slots_;
            if (workers == 0) {
                compute(i, own);
                filled_[slot].store(i + 1);
            }
            while (!done(i)) {
                // Woken for every set, the calling thread would sleep and wake as often: it
                // waits for a batch of sets ahead, or for set i alone where they are in.
                std::size_t target = std::min(i + batch, count_) - 1;
                if (done(target) || failed_at_.load() < target) {
                    target = i;
                }
                std::unique_lock lock(mutex_);
                if (workers_wait_.load() > 0) {
                    to_workers_.notify_all();  // never both asleep
                }
                awaited_.store(target);
                caller_waits_.store(true);
                while (!done(target) && !(failed_at_.load() < target)) {
                    if (to_caller_.wait_for(lock, every) == std::cv_status::timeout && progress) {
                        lock.unlock();
                        progress(i);
                        last_progress = Clock::now();
                        lock.lock();
                    }
                }
                caller_waits_.store(false);
            }
            if (failed_at_.load() == i) {
                // No set before this one failed, so no thread sets the failure again.
                const std::lock_guard lock(mutex_);
                std::rethrow_exception(failure_);
            }
            each(i, results_[slot]);
            handed_on_.store(i + 1);
            if (i % batch == batch - 1 && workers_wait_.load() > 0) {
                const std::lock_guard lock(mutex_);
                to_workers_.notify_all();
            }
            // The clock is read once in a while: a set takes microseconds.
            if (progress && i % 64 == 63 && Clock::now() - last_progress >= every) {
                progress(i + 1);
                last_progress = Clock::now();
            }
        }
        if (progress) {
            progress(count_);
        }
    }

    // No further set begins, and the threads waiting for room give up.
    void stop()
    {
        stop_at_.store(0);
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        to_workers_.notify_all();
    }

private:
    bool wait_for_room(std::size_t i)
    {
        if (i < handed_on_.load() + slots_) {
            return true;
        }
        std::unique_lock lock(mutex_);
        workers_wait_.fetch_add(1);
        to_workers_.wait(lock, [&] { return stopped_ || i < handed_on_.load() + slots_; });
        workers_wait_.fetch_sub(1);
        return !stopped_;
    }

    bool done(std::size_t i) const { return filled_[i % slots_].load() == i + 1; }

    // Whether set i was computed; a failure is kept for the calling thread.
    bool compute(std::size_t i, SetWork& work)
    {
        try {
            results_[i % slots_] = work.characterise_set(sweep_.set(i));
            return true;
        } catch (...) {
            // The first failed set in the sweep's order is the one reported, whichever failed
            // first in time; the sets before it are all begun already and are handed on.
            const std::lock_guard lock(mutex_);
            if (i < failed_at_.load()) {
                failure_ = std::current_exception();
                failed_at_.store(i);
                if (i < stop_at_.load()) {
                    stop_at_.store(i);
                }
            }
        }
        return false;
    }

    const Sweep& sweep_;
    const std::size_t count_;
    const std::size_t slots_;
    // The sets the calling thread waits for at once, and hands on before it wakes the threads
    // that wait for room: each sleep costs a call to the system.
    static constexpr std::size_t batch = 64;
    std::vector<Characteristics> results_;
    std::unique_ptr<std::atomic<std::size_t>[]> filled_;

    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> handed_on_{0};
    std::atomic<std::size_t> stop_at_;
    std::atomic<bool> caller_waits_{false};
    std::atomic<std::size_t> awaited_{0};  // the set whose end wakes the calling thread
    std::atomic<int> workers_wait_{0};

    std::mutex mutex_;  // guards what follows, and the sleeping on the two conditions
    std::condition_variable to_caller_;
    std::condition_variable to_workers_;
    bool stopped_ = false;
    std::exception_ptr failure_;
    // The first failed set in the sweep's order; set under the mutex.
    std::atomic<std::size_t> failed_at_{std::numeric_limits<std::size_t>::max()};
};

}  // namespace

struct SetCharacteriser::Work {
    SetWork set_work;
};

SetCharacteriser::SetCharacteriser() : work_(std::make_unique<Work>()) {}

SetCharacteriser::~SetCharacteriser() = default;

Characteristics SetCharacteriser::operator()(const ParameterSet& set)
{
    return work_->set_work.characterise_set(set);
}

void characterise_each(const Sweep& sweep, const EachSet& each,
                       const std::function<void(std::size_t done)>& progress, unsigned threads)
{
    if (threads == 0) {
        threads = std::max(1U, std::thread::hardware_concurrency());
    }
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, sweep.size()));
    Pipeline pipeline(sweep, std::min(sweep.size(), sets_in_flight));
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    try {
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] { pipeline.work(); });
        }
    } catch (const std::system_error&) {
        // No further thread can be started (a limit on processes, say): those running do the
        // work, and where none could start, the calling thread does it all.
    }
    try {
        pipeline.hand_on(each, progress, static_cast<unsigned>(workers.size()));
    } catch (...) {
        pipeline.stop();
        throw;  // the workers are joined on the way out
    }
}

std::vector<Characteristics> characterise_sweep(
    const Sweep& sweep, const std::function<void(std::size_t done)>& progress, unsigned threads)
{
    std::vector<Characteristics> results;
    results.reserve(sweep.size());
    characterise_each(
        sweep, [&](std::size_t, const Characteristics& set) { results.push_back(set); }, progress,
        threads);
    return results;
}

}  // namespace veltrane::model
