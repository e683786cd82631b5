// Sweeps: the values of a range, the order of the sets, the first refused set, and the same
// characteristics on every core as one at a time.

#include "sweep.h"
#include "sweep_check.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "parallel_runs.h"
#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

TEST(SweepValues, ends_are_exact_and_steps_even)
{
    const std::vector<double> linear = sweep_values(0.1, 0.3, 3, false);
    EXPECT_EQ(linear, (std::vector<double>{0.1, 0.1 + 1 * ((0.3 - 0.1) / 2), 0.3}));
    const std::vector<double> logarithmic = sweep_values(1e-3, 1e3, 7, true);
    ASSERT_EQ(logarithmic.size(), 7U);
    EXPECT_EQ(logarithmic.front(), 1e-3);
    EXPECT_EQ(logarithmic.back(), 1e3);
    EXPECT_DOUBLE_EQ(logarithmic[4], 10.0);
    EXPECT_EQ(sweep_values(5, 7, 1, false), std::vector<double>{5});
}

Sweep two_by_three(ParameterSet base = {})
{
    return Sweep(std::move(base), {{&fields::ion_conc, {0.001, 0.1}},
                                   {&fields::zeta, {Whole{-30}, Whole{0}, Whole{30}}}});
}

TEST(Sweep, sets_run_row_major_with_the_first_axis_outermost)
{
    const Sweep sweep = two_by_three();
    ASSERT_EQ(sweep.size(), 6U);
    const ParameterSet fifth = sweep.set(4);
    EXPECT_EQ(fifth.ion_conc, Number{0.1});
    EXPECT_EQ(fifth.zeta, Number{Whole{0}});
    EXPECT_EQ(sweep.describe(4), "set 5 of 6 (ion_conc=0.1, zeta=0)");
}

TEST(Sweep, a_plate_pairs_radius2_follows_its_radius)
{
    ParameterSet plate;
    set_shape(plate, Shape::plate);
    const Sweep sweep(plate, {{&fields::radius1, {5.0, 50.0}}});
    EXPECT_EQ(sweep.set(1).radius2, Number{50.0});
}

TEST(Sweep, refuses_a_field_swept_twice_and_too_many_sets)
{
    EXPECT_THROW_MSG(Sweep({}, {{&fields::zeta, {Whole{1}}}, {&fields::zeta, {Whole{2}}}}),
                     std::invalid_argument, "zeta is swept twice");
    const std::vector<Number> thousands(10'000, Number{1.0});
    EXPECT_THROW_MSG(Sweep({}, {{&fields::radius1, thousands}, {&fields::radius2, thousands}}),
                     std::invalid_argument, "a sweep may have at most 1,000,000 sets");
}

TEST(Sweep, check_sweep_names_the_first_refused_set)
{
    const Sweep sweep({}, {{&fields::Hamaker, {1.0, 200.0, 300.0}}});
    const std::optional<RefusedSet> refused = check_sweep(sweep);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->index, 1U);
    EXPECT_EQ(reasons(refused->problems),
              std::vector<std::string>{"Hamaker Const. must be from 0.1 to 100"});
    EXPECT_FALSE(check_sweep(two_by_three()));
}

// The sets are tested on every core, block by block, yet the set refused is the first in the
// sweep's order and progress is reported up to it as a test of one set after another reports
// it: wherever it falls in its block, and whatever refused sets come after it.
TEST(Sweep, check_sweep_on_every_core_refuses_the_first_set_in_order)
{
    struct Case {
        std::vector<std::size_t> refused;  // the sets with a radius below 0
        std::size_t first;
    };
    for (const Case& c : {Case{{1023, 1024}, 1023}, Case{{15'000, 5000}, 5000},
                          Case{{39'999, 20'000, 30'000}, 20'000}, Case{{}, 40'000}}) {
        std::vector<Number> values(40'000, Number{10.0});
        for (const std::size_t i : c.refused) {
            values[i] = Number{-1.0};
        }
        const Sweep sweep({}, {{&fields::radius1, values}});
        std::vector<std::size_t> tested;
        const std::optional<RefusedSet> refused =
            check_sweep(sweep, {}, [&](std::size_t n) { tested.push_back(n); });
        std::vector<std::size_t> expected;
        for (std::size_t i = 1023; i <= std::min(c.first, sweep.size() - 1); i += 1024) {
            expected.push_back(i);
        }
        EXPECT_EQ(tested, expected) << "first refused " << c.first;
        if (c.first == sweep.size()) {
            EXPECT_FALSE(refused);
        } else {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->index, c.first);
        }
    }
}

// What progress throws (an interrupted script) ends the test of a long sweep early.
TEST(Sweep, check_sweep_reports_progress_and_stops_where_it_throws)
{
    const Sweep sweep({}, {{&fields::radius1, std::vector<Number>(5000, Number{10.0})}});
    std::vector<std::size_t> tested;
    EXPECT_FALSE(check_sweep(sweep, {}, [&](std::size_t n) { tested.push_back(n); }));
    EXPECT_EQ(tested, (std::vector<std::size_t>{1023, 2047, 3071, 4095}));

    struct Interrupted {};
    std::size_t calls = 0;
    EXPECT_THROW(check_sweep(sweep, {},
                             [&](std::size_t) {
                                 ++calls;
                                 throw Interrupted{};
                             }),
                 Interrupted);
    EXPECT_EQ(calls, 1U);
}

TEST(Sweep, every_core_gives_what_one_thread_gives)
{
    ParameterSet kT;
    set_unit(kT, Unit::kT);
    const Sweep sweep = two_by_three(kT);
    const std::vector<Characteristics> one = characterise_sweep(sweep, {}, 1);
    const std::vector<Characteristics> four = characterise_sweep(sweep, {}, 4);
    ASSERT_EQ(four.size(), 6U);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(four[i] == one[i]) << "set " << i;
    }
    // Not all alike: zeta 0 has no barrier, zeta 30 at 1 mM has one.
    EXPECT_FALSE(one[1].barrier);
    EXPECT_TRUE(one[2].barrier);
}

// A sweep of `count` sets of radius1 (a few rows each, so that thousands are quick): more
// sets than are ever in flight, so that the ring of slots goes round.
Sweep radii(std::vector<Number> values)
{
    ParameterSet small;
    store(small, fields::min_d, 0.5);
    store(small, fields::max_d, 20.0);
    store(small, fields::step, 0.5);
    return Sweep(small, {{&fields::radius1, std::move(values)}});
}

std::vector<Number> radii_from(double first, std::size_t count)
{
    std::vector<Number> values;
    for (std::size_t i = 0; i < count; ++i) {
        values.emplace_back(first + 0.01 * static_cast<double>(i));
    }
    return values;
}

// Each set is handed on once, in order, as the single case computes it, on one thread and on
// many, with the last progress the whole sweep.
TEST(Sweep, each_set_is_handed_on_in_order_as_a_single_case)
{
    const Sweep sweep = radii(radii_from(5.0, sets_in_flight + 1500));
    for (const unsigned threads : {1U, 2U, 5U}) {
        std::size_t expected = 0;
        std::size_t last_progress = 0;
        characterise_each(
            sweep,
            [&](std::size_t index, const Characteristics& c) {
                ASSERT_EQ(index, expected) << threads << " threads";
                // A sample of the sets, each at its own place in the ring.
                if (index % 997 == 0 || index == sets_in_flight) {
                    EXPECT_TRUE(c == characterise(sweep.set(index))) << "set " << index;
                }
                ++expected;
            },
            [&](std::size_t done) { last_progress = done; }, threads);
        EXPECT_EQ(expected, sweep.size());
        EXPECT_EQ(last_progress, sweep.size());
    }
}

// The first set in the sweep's order that cannot be computed is the one reported, whichever
// thread meets a failure first, and every set before it has been handed on.
TEST(Sweep, the_first_failed_set_in_order_is_reported_after_those_before_it)
{
    std::vector<Number> values = radii_from(5.0, 3000);
    values[2500] = Number{-1.0};
    values[2800] = Number{std::nan("")};
    // Many failures at the end, met early by any thread that runs ahead.
    for (std::size_t i = 2801; i < values.size(); ++i) {
        values[i] = Number{std::nan("")};
    }
    const Sweep sweep = radii(values);
    std::string expected;
    try {
        compute_energy(sweep.set(2500));
    } catch (const DomainError& failure) {
        expected = failure.what();
    }
    ASSERT_FALSE(expected.empty());
    for (const unsigned threads : {1U, 2U, 4U}) {
        std::size_t handed_on = 0;
        EXPECT_THROW_MSG(characterise_each(
                             sweep, [&](std::size_t index, const Characteristics&) {
                                 EXPECT_EQ(index, handed_on);
                                 ++handed_on;
                             },
                             {}, threads),
                         DomainError, expected);
        EXPECT_EQ(handed_on, 2500U) << threads << " threads";
    }
}

// What the front end throws while it takes a set (an output that cannot be written) or in its
// progress (an interrupted script) stops the sweep: nothing is handed on after it.
TEST(Sweep, what_each_or_progress_throws_stops_the_sweep)
{
    const Sweep sweep = radii(radii_from(5.0, 20'000));
    std::size_t handed_on = 0;
    EXPECT_THROW_MSG(characterise_each(
                         sweep,
                         [&](std::size_t index, const Characteristics&) {
                             ++handed_on;
                             if (index == 100) {
                                 throw std::runtime_error("disk full");
                             }
                         },
                         {}, 2),
                     std::runtime_error, "disk full");
    EXPECT_EQ(handed_on, 101U);

    handed_on = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW_MSG(characterise_each(
                         sweep,
                         [&](std::size_t, const Characteristics&) {
                             ++handed_on;
                             std::this_thread::sleep_for(std::chrono::microseconds(100));
                         },
                         [](std::size_t) { throw std::runtime_error("interrupted"); }, 2),
                     std::runtime_error, "interrupted");
    // The first report comes a tenth of a second in, long before the 20,000 sets are through.
    EXPECT_LT(handed_on, 5000U);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(ParallelRuns, a_failed_task_is_rethrown_after_the_others_stop)
{
    std::atomic<int> ran{0};
    std::size_t last_progress = 0;
    EXPECT_THROW_MSG(base::run_in_parallel(
                         1000,
                         [&](std::size_t i) {
                             ++ran;
                             if (i == 10) {
                                 throw std::runtime_error("task 10 failed");
                             }
                             // Slow enough that the failure stops the run long before its end.
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         },
                         [&](std::size_t done) { last_progress = done; }, 3),
                     std::runtime_error, "task 10 failed");
    EXPECT_LT(ran.load(), 100);  // those not yet begun were skipped

    base::run_in_parallel(50, [](std::size_t) {}, [&](std::size_t done) { last_progress = done; }, 3);
    EXPECT_EQ(last_progress, 50U);
}

TEST(ParallelRuns, progress_that_gives_up_stops_the_run)
{
    std::atomic<int> ran{0};
    EXPECT_THROW_MSG(base::run_in_parallel(
                         1000,
                         [&](std::size_t) {
                             ++ran;
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         },
                         [](std::size_t) { throw std::runtime_error("interrupted"); }, 2),
                     std::runtime_error, "interrupted");
    EXPECT_LT(ran.load(), 500);  // stopped at the first report, a tenth of a second in
}

}  // namespace
}  // namespace veltrane::model
