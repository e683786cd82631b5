// A request as the front ends build it: numbers given with their text, selections by name,
// sweeps planned then made, the plate rule, the output asked for, and every refusal worded
// for the user.

#include "request.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parameter_names.h"
#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

// Follows one request through the usual order of calls: numbers and selections in any order, then
// the plate rule, then the output asked for, and last the refusals.
TEST(Request, NumbersAndSelectionsMakeTheParameterSet)
{
    Request request;
    request.give(fields::radius1, 25.5, "25.50");
    request.select("unit", "kT");
    request.give(fields::zeta, Whole{-40}, "-40");
    request.select("shape", "cylinder");
    request.apply_plate_rule();
    request.ask(Output::characteristics);

    const ParameterSet& p = request.parameters();
    EXPECT_EQ(p.radius1, Number(25.5));
    EXPECT_EQ(p.radius2, Number(Whole{10}));  // not a plate: radius2 keeps its own value
    EXPECT_EQ(p.zeta, Number(Whole{-40}));
    EXPECT_EQ(shape(p), Shape::cylinder);
    EXPECT_EQ(unit_name(p.unit), "kT");
    // Only numbers are listed as given, in the order they came. The unit and shape selections
    // change the parameters but add no entry, hence two and not four.
    ASSERT_EQ(request.given().size(), 2u);
    EXPECT_EQ(request.given()[0].field, &fields::radius1);
    // The text is kept as typed, trailing zero included, beside the value 25.5, because refusals
    // quote it back to the user.
    EXPECT_EQ(request.given()[0].text, "25.50");
    EXPECT_EQ(request.given()[1].field, &fields::zeta);
    EXPECT_EQ(request.output(), Output::characteristics);
    EXPECT_TRUE(request.refusals().empty());
}

// "unit=kT unit=erg" has no one meaning, as "zeta=30 zeta=-30" has none.
TEST(Request, AChoiceGivenTwiceIsRefusedAsANumberIs)
{
    Request request;
    request.select("unit", "kT");
    request.give(fields::zeta, Whole{30}, "30");
    EXPECT_THROW_MSG(request.select("unit", "erg"), RequestError, "unit is given twice");
    EXPECT_THROW_MSG(request.give(fields::zeta, Whole{-30}, "-30"), RequestError,
                     "zeta is given twice");
    // The refused second choice must leave the first in force, so a caller that catches the error
    // does not hold a half-changed request.
    EXPECT_EQ(unit_name(request.parameters().unit), "kT");
}

TEST(Request, APlatePairTakesRadius1ForBoth)
{
    Request plate;
    plate.select("shape", "plate");
    plate.give(fields::radius1, 7.0, "7.0");
    // Copies radius1 into radius2, so it has to follow both the shape and the number. Here radius2
    // becomes 7.0 in place of its starting 10.
    plate.apply_plate_rule();
    EXPECT_EQ(plate.parameters().radius2, Number(7.0));

    Request given_radius2;
    given_radius2.give(fields::radius2, 7.0, "7");
    given_radius2.select("shape", "plate");  // the shape may come after the number
    EXPECT_NO_THROW(given_radius2.expect_radius(fields::radius1));
    // expect_radius answers for one field before any value is handed over: on a plate pair radius1
    // passes and radius2 throws.
    EXPECT_THROW(given_radius2.expect_radius(fields::radius2), RequestError);
    try {
        // When radius2 was given no shape had been chosen, so give could not refuse it. The
        // conflict shows only once the rule is applied, which is why the rule must run after
        // everything is entered.
        given_radius2.apply_plate_rule();
        FAIL() << "radius2 of a plate pair taken";
    } catch (const RequestError& refusal) {
        EXPECT_STREQ(refusal.what(), "a plate pair has one radius: give radius1, not radius2");
    }
}

// The request's refusals, worded as the front ends show them.
struct RefusalCase {
    // The step builds a request and must end in a RequestError whose text equals message. An error
    // of another type is not caught by the loop below and fails the whole test.
    const char* name;
    std::function<void()> step;
    std::string message;
};

// Each step makes its own request, so no row depends on another. The last row needs no request at
// all: four even values from 0 to 10 are 0, 3.33, 6.67 and 10, and the two in the middle cannot be
// whole.
TEST(Request, RefusalsAreWordedForTheUser)
{
    const auto command_line = [] { return Request(); };
    const std::vector<RefusalCase> refusals = {
        {"a number given twice",
         [&] {
             Request r = command_line();
             r.give(fields::zeta, Whole{-30}, "-30");
             r.give(fields::zeta, Whole{-40}, "-40");
         },
         "zeta is given twice"},
        {"a number given and swept",
         [&] {
             Request r = command_line();
             r.give(fields::zeta, Whole{-30}, "-30");
             // A planned sweep holds a field and a count, not the values, so clashes and sizes can
             // be refused before any value is made.
             const PlannedSweep planned[] = {{&fields::zeta, 3}};
             r.plan_sweeps(planned);
         },
         "zeta is both given and swept"},
        {"a number swept twice",
         [&] {
             // The two zeta entries are kept apart by another field, so a check of neighbours
             // alone would miss the repeat.
             const PlannedSweep planned[] = {{&fields::zeta, 3}, {&fields::Hamaker, 2},
                                             {&fields::zeta, 2}};
             command_line().plan_sweeps(planned);
         },
         "zeta is swept twice"},
        {"a sweep over no values",
         [&] {
             const PlannedSweep planned[] = {{&fields::zeta, 3}, {&fields::Hamaker, 0}};
             command_line().plan_sweeps(planned);
         },
         "Hamaker is swept over no values"},
        {"a million and one sets, refused before any value is made",
         [&] {
             // The counts multiply: 1001 times 1000 is 1,001,000 sets, over the limit although
             // each sweep alone is far below it.
             const PlannedSweep planned[] = {{&fields::zeta, 1001}, {&fields::Hamaker, 1000}};
             command_line().plan_sweeps(planned);
         },
         "a sweep may have at most 1,000,000 sets"},
        {"a plate pair's radius2 swept",
         [&] {
             Request r = command_line();
             r.select("shape", "plate");
             r.add_sweep({&fields::radius2, {Number(5.0), Number(6.0)}});
             r.apply_plate_rule();
             r.ask(Output::sweep);
         },
         "a plate pair has one radius: sweep radius1"},
        {"a whole number swept to values between whole numbers",
         [&] { evenly_spaced(fields::zeta, Whole{0}, Whole{10}, 4, false); },
         "\xCE\xB6-Potential must be a whole number, and 4 evenly spaced values from 0 to 10 "
         "are not all whole"},
    };
    for (const RefusalCase& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        try {
            refusal.step();
            // ADD_FAILURE records the miss and lets the loop go on, so one missing refusal does
            // not hide the rows after it.
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& error) {
            // The message is a std::string, so this compares the characters and not two pointers.
            EXPECT_EQ(error.what(), refusal.message);
        }
    }
}

// The search for the critical concentration is refused by its rule, which each front end
// words in its own syntax; the field it concerns goes with it.
TEST(Request, TheCriticalConcentrationIsRefusedByItsRule)
{
    Request steric;
    steric.select("repulsion", "steric");
    try {
        steric.ask(Output::ccc);
        ADD_FAILURE() << "a steric case searched";
    } catch (const RefusalError& refusal) {
        EXPECT_EQ(refusal.refusal(), Refusal::ccc_needs_electrostatic);
        // The cause is a selection and not a number, so there is no field to point to and callers
        // must expect null.
        EXPECT_EQ(refusal.field(), nullptr);
    }
    Request given;
    given.select("repulsion", "both");
    given.give(fields::ion_conc, 0.01, "0.01");
    try {
        // The search's result is itself an ion concentration, so one given by the user conflicts
        // with it, and the refusal carries that field.
        given.ask(Output::ccc);
        ADD_FAILURE() << "a given concentration searched";
    } catch (const RefusalError& refusal) {
        EXPECT_EQ(refusal.refusal(), Refusal::ccc_given_ion_conc);
        EXPECT_EQ(refusal.field(), &fields::ion_conc);
    }
    // Neither rule touches the other outputs.
    EXPECT_NO_THROW(given.ask(Output::characteristics));
    // A refused ask does not spoil the request: a later one for another output is taken and
    // recorded.
    EXPECT_EQ(given.output(), Output::characteristics);
}

TEST(Request, RefusedValuesNameTheTextGivenAndTheSet)
{
    Request single;
    single.give(fields::Hamaker, 200.0, "2e2");
    single.ask(Output::characteristics);
    // The value is 200.0, but the refusal quotes 2e2, the text passed to give.
    EXPECT_EQ(single.refusals(),
              std::vector<std::string>{"Hamaker=2e2: Hamaker Const. must be from 0.1 to 100"});

    Request swept;
    swept.add_sweep({&fields::Hamaker, {Number(1.0), Number(200.0), Number(300.0)}});
    swept.ask(Output::sweep);
    // A swept value has no typed text, so it is printed from the number as 200.0. Sets are counted
    // from 1, and only the first refused set is reported: 300.0 is out of bounds too but adds no
    // line.
    EXPECT_EQ(swept.refusals(),
              std::vector<std::string>{"set 2 of 3 (Hamaker=200.0): Hamaker=200.0: Hamaker "
                                       "Const. must be from 0.1 to 100"});
}

TEST(Request, SweepsAreExpandedInOrderTheFirstOutermost)
{
    Request request;
    request.give(fields::temperature_c, 20.0, "20");
    request.add_sweep(evenly_spaced(fields::zeta, Whole{-50}, Whole{50}, 3, false));
    // The last argument selects even ratios instead of even differences: 0.001 to 0.1 in three
    // values gives 0.01 in the middle, where even differences would give 0.0505.
    request.add_sweep(evenly_spaced(fields::ion_conc, 0.001, 0.1, 3, true));
    request.ask(Output::sweep);
    ASSERT_TRUE(request.refusals().empty());

    const Sweep& sweep = request.sweep();
    ASSERT_EQ(sweep.size(), 9u);
    const Whole zetas[] = {-50, 0, 50};
    const double concentrations[] = {0.001, 0.01, 0.1};
    for (std::size_t i = 0; i < 9; ++i) {
        const ParameterSet set = sweep.set(i);
        // The first sweep changes slowest. Set 5, for example, has zeta number 5 / 3 = 1, which is
        // 0, and concentration number 5 % 3 = 2, which is 0.1.
        EXPECT_EQ(set.zeta, Number(zetas[i / 3])) << i;
        // The middle concentration is computed, so it is compared within a tolerance; the ends are
        // checked exactly below.
        EXPECT_NEAR(as_real(set.ion_conc), concentrations[i % 3], 1e-15) << i;
        EXPECT_EQ(set.temperature_c, Number(20.0)) << i;
    }
    // The ends are exactly the numbers given.
    EXPECT_EQ(as_real(sweep.axes()[1].values.front()), 0.001);
    EXPECT_EQ(as_real(sweep.axes()[1].values.back()), 0.1);
}

}  // namespace
}  // namespace veltrane::model
