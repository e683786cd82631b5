// Sweeps: the values of a range, the order of the sets, the first refused set, and the same
// characteristics on every core as one at a time.

#include "sweep.h"
#include "sweep_check.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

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
