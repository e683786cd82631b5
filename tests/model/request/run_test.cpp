// The run step: each output computed as the model computes it alone, the tests before any
// computing, and every failure on the way a model::Error.

#include "run.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

// Every cell alike, to the last bit.
void expect_same_table(const EnergyTable& got, const EnergyTable& expected)
{
    ASSERT_EQ(got.rows(), expected.rows());
    ASSERT_EQ(got.columns(), expected.columns());
    for (int c = 0; c < expected.columns(); ++c) {
        EXPECT_TRUE(std::ranges::equal(got.column(c), expected.column(c))) << "column " << c;
    }
}

Request asking(Output output, const std::function<void(Request&)>& given = {})
{
    Request request;
    request.select("unit", "kT");
    if (given) {
        given(request);
    }
    request.ask(output);
    return request;
}

TEST(Run, each_output_is_what_the_model_computes_alone)
{
    Request table = asking(Output::table, [](Request& r) { r.select("repulsion", "both"); });
    const Result tabled = run(table);
    expect_same_table(tabled.energies.data, compute_energy_table(table.parameters()));
    EXPECT_FALSE(tabled.characteristics || tabled.ccc);

    Request at = asking(Output::energies_at);
    at.set_separations({2.0, 0.5, 7.25});
    expect_same_table(run(at).energies.data,
                      compute_energies_at(at.parameters(), std::vector{2.0, 0.5, 7.25}));

    Request single = asking(Output::characteristics);
    const Result characterised = run(single);
    ASSERT_TRUE(characterised.characteristics);
    EXPECT_EQ(*characterised.characteristics, characterise(single.parameters()));
    EXPECT_EQ(characterised.energies.data.rows(), 0u);  // no table kept beside them

    Request pass = asking(Output::pass, [](Request& r) { r.select("repulsion", "steric"); });
    const Result passed = run(pass);
    const EnergyComputation alone = compute_energy(pass.parameters());
    expect_same_table(passed.energies.data, alone.data);
    ASSERT_EQ(passed.energies.v_d.rows(), alone.v_d.rows());
    ASSERT_TRUE(passed.characteristics);
    EXPECT_EQ(*passed.characteristics, characterise(pass.parameters(), alone));

    Request swept = asking(Output::sweep, [](Request& r) {
        r.add_sweep({&fields::zeta, {Number(Whole{-30}), Number(Whole{-50})}});
    });
    const Result sets = run(swept);
    EXPECT_EQ(sets.sweep, characterise_sweep(swept.sweep()));
    ASSERT_EQ(sets.sweep.size(), 2u);

    Request searched = asking(Output::ccc);
    const Result found = run(searched);
    ASSERT_TRUE(found.ccc);
    EXPECT_EQ(found.ccc->ion_conc,
              critical_coagulation_concentration(searched.parameters()).ion_conc);
}

// A refused set stops a sweep before any set is computed, and before the front end's own last
// tests; the error names the set and holds the problems for a front end that shows reasons.
TEST(Run, every_set_is_tested_before_any_is_computed)
{
    Request request = asking(Output::sweep, [](Request& r) {
        r.add_sweep({&fields::Hamaker, {Number(1.0), Number(2.0), Number(200.0)}});
    });
    bool accepted = false;
    bool computed = false;
    RunSteps steps;
    steps.accepted = [&](Request&) { accepted = true; };
    steps.computed = [&](std::size_t) { computed = true; };
    try {
        run(request, steps);
        FAIL() << "a refused set computed";
    } catch (const RefusedError& refused) {
        EXPECT_EQ(refused.lines(),
                  std::vector<std::string>{"set 3 of 3 (Hamaker=200.0): Hamaker=200.0: Hamaker "
                                           "Const. must be from 0.1 to 100"});
        EXPECT_STREQ(refused.what(), refused.lines().front().c_str());
        ASSERT_EQ(refused.problems().size(), 1u);
        EXPECT_EQ(refused.problems().front().field, &fields::Hamaker);
        EXPECT_EQ(refused.field(), &fields::Hamaker);
        EXPECT_EQ(refused.reason(), "Hamaker Const. must be from 0.1 to 100");
    }
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(computed);
}

// Several refusals of one case are one error, its lines in the order the form tests them.
TEST(Run, a_refused_case_lists_every_refusal)
{
    Request request = asking(Output::table, [](Request& r) {
        r.give(fields::Hamaker, 200.0, "2e2");
        r.give(fields::step, 0.0, "0");
    });
    try {
        run(request);
        FAIL() << "a refused case computed";
    } catch (const RefusedError& refused) {
        ASSERT_EQ(refused.lines().size(), 2u);
        EXPECT_EQ(refused.lines()[0], "Hamaker=2e2: Hamaker Const. must be from 0.1 to 100");
        EXPECT_EQ(std::string(refused.what()), refused.lines()[0] + "; " + refused.lines()[1]);
    }
}

// What a front end reads only for a request that is taken (the separations of a file) is read
// once the tests have passed, and the run computes with it.
TEST(Run, the_accepted_step_comes_between_the_tests_and_the_computing)
{
    Request request = asking(Output::energies_at);
    int calls = 0;
    RunSteps steps;
    steps.accepted = [&](Request& taken) {
        ++calls;
        taken.set_separations({1.0, 3.0});
    };
    const Result result = run(request, steps);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(result.energies.data.rows(), 2u);
    EXPECT_EQ(result.energies.data.column(separation)[1], 3.0);

    // What the step throws ends the run and passes through.
    struct Stop {};
    steps.accepted = [](Request&) { throw Stop{}; };
    EXPECT_THROW(run(request, steps), Stop);
}

// Every way a run fails is one type to catch, each with its own message kept.
TEST(Run, every_failure_is_a_model_error)
{
    struct Failing {
        const char* name;
        std::function<Request()> request;
        std::string message;
    };
    const std::vector<Failing> failures = {
        {"a sweep that cannot be made",
         [] {
             return asking(Output::sweep,
                           [](Request& r) { r.add_sweep({&fields::zeta, {}}); });
         },
         "zeta is swept over no values"},
        {"a refused value",
         [] { return asking(Output::table, [](Request& r) { r.give(fields::step, 0.0, "0"); }); },
         "step=0: Step must be greater than 0"},
        {"a separation that is none",
         [] {
             Request r = asking(Output::energies_at);
             r.set_separations({1.0, -2.0});
             return r;
         },
         "cannot compute this case: separation 2 of 2 is -2: a separation must be a finite "
         "number above 0"},
        {"no critical concentration within the search",
         [] {
             return asking(Output::ccc, [](Request& r) {
                 r.give(fields::Hamaker, 0.1, "0.1");
                 r.give(fields::zeta, Whole{40}, "40");
             });
         },
         "the barrier stays above 0 up to the highest concentration searched, 10 mol/L"},
    };
    for (const Failing& failing : failures) {
        SCOPED_TRACE(failing.name);
        Request request = failing.request();
        EXPECT_THROW_MSG(run(request), Error, failing.message);
    }
}

}  // namespace
}  // namespace veltrane::model
