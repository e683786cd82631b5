// The rules of entered values, as every front end applies them: the fields of the chosen case
// in the form's order, the entry bounds beyond the model's, fields given for another case, and
// the model's own check last.

#include "entry_rules.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readings.h"

namespace veltrane::model {
namespace {

// Each row starts from a default ParameterSet that setup changes. The fields in entered go to
// check_entries as given by the user, so they are tested even when the chosen case does not use
// them. The reasons must match in full and in order, and an empty list means the set is accepted.
struct Case {
    const char* name;
    std::function<void(ParameterSet&)> setup;
    std::vector<const FieldSpec*> entered;
    std::vector<std::string> reasons;
};

const Case cases[] = {
    {"starting values", [](ParameterSet&) {}, {}, {}},
    {"Hamaker at the entry bounds", [](ParameterSet& p) { store(p, fields::Hamaker, 100.0); }, {}, {}},
    {"Hamaker beyond them, which the model computes",
     [](ParameterSet& p) { store(p, fields::Hamaker, 100.5); }, {},
     {"Hamaker Const. must be from 0.1 to 100"}},
    // The scripts' range reaches 10,000 nm, where the form's stops at 100.
    {"range to 10,000 nm", [](ParameterSet& p) {
         store(p, fields::max_d, 10000.0);
         // At a step of 0.01 nm this range is close to a million separations, and the row expects
         // no refusal for it.
         store(p, fields::step, 0.01);
     }, {}, {}},
    {"range beyond 10,000 nm", [](ParameterSet& p) { store(p, fields::max_d, 10000.5); }, {},
     {"Data Range (to) must be 10000 or below"}},
    {"step wider than 0.3 - 0.1 as the computer holds it",
     [](ParameterSet& p) {
         store(p, fields::min_d, 0.1);
         store(p, fields::max_d, 0.3);
         // In doubles 0.3 - 0.1 falls about 2.8e-17 short of 0.2, so a step equal to the width on
         // paper is refused. The reason prints all the digits because a rounded 0.2 would seem to
         // contradict it.
         store(p, fields::step, 0.2);
     },
     {},
     {"Step must not exceed the width of the Data Range, which the computer holds as "
      "0.19999999999999998 (0.3 - 0.1)"}},
    {"fields in the form's order: sizes, repulsion, Hamaker, temperature",
     [](ParameterSet& p) {
         // The four bad values are stored in the reverse of the expected order, so the order of
         // the reasons can only come from the check itself.
         store(p, fields::temperature_c, -300.0);
         store(p, fields::Hamaker, 0.0);
         store(p, fields::dielectric, Whole{0});
         store(p, fields::radius2, 0.0);
     },
     {},
     {"Radius-2 must be greater than 0", "Dielectric Const. must be greater than 0",
      "Hamaker Const. must be from 0.1 to 100", "Temperature must be -273 or above"}},
    {"another repulsion's stale field, not entered",
     [](ParameterSet& p) {
         set_repulsion(p, Repulsion::steric);
         // A dielectric of 0 is refused wherever it is tested, so acceptance here shows that the
         // steric case skips the field. The next row stores the same values and differs only in
         // naming the field as entered.
         store(p, fields::dielectric, Whole{0});
     },
     {},
     {}},
    {"another repulsion's field, entered",
     [](ParameterSet& p) {
         set_repulsion(p, Repulsion::steric);
         store(p, fields::dielectric, Whole{0});
     },
     {&fields::dielectric},
     {"Dielectric Const. must be greater than 0"}},
    {"a plate's radius by its own caption",
     [](ParameterSet& p) {
         set_shape(p, Shape::plate);
         store(p, fields::radius1, -1.0);
         // The rule comes after the store because it copies radius1 into radius2. Both radii are
         // then -1, yet one reason is expected, under the caption Radius instead of Radius-1.
         apply_plate_rule(p);
     },
     {},
     {"Radius must be greater than 0"}},
    {"the model's check once the fields pass",
     [](ParameterSet& p) { store(p, fields::min_d, 1e-270); },
     {},
     {"Data Range (from) of 1e-270 drives the energies beyond 1e+250, more than the program "
      "handles"}},
};

TEST(EntryRules, check_entries_gives_the_reasons_in_the_forms_order)
{
    for (const Case& c : cases) {
        // A fresh set for each row keeps one setup from leaking into the next.
        ParameterSet p;
        c.setup(p);
        EXPECT_EQ(reasons(check_entries(p, c.entered)), c.reasons) << c.name;
    }
}

// The form keeps its own bound of 100 nm; its measured values read as the scripts read them.
TEST(EntryRules, the_forms_range_stops_at_100_nm)
{
    ParameterSet p;
    store(p, fields::max_d, 100.1);
    // The same 100.1 is refused by the form's own range check and passes check_entries below,
    // whose limit is 10,000.
    EXPECT_EQ(reasons(check_data_range_entry(p)),
              std::vector<std::string>{"Data Range (to) must be 100 or below"});
    EXPECT_TRUE(check_entries(p).empty());
    read_field(p, fields::zeta, "-32.4");
    EXPECT_EQ(p.zeta, Number{-32.4});
    EXPECT_EQ(read_script_number(fields::zeta, "-32.4"), Number{-32.4});
    EXPECT_EQ(read_script_number(fields::dielectric, "78.4"), Number{78.4});
    EXPECT_EQ(read_script_number(fields::zeta2, "12.5"), Number{12.5});
    // Of the fields read here, only the valence refuses a fraction.
    EXPECT_THROW(read_script_number(fields::cation_valence, "1.5"), ReadError);
}

TEST(EntryRules, refusal_text_names_the_parameter_and_value_or_the_case)
{
    EXPECT_EQ(refusal_text({&fields::Hamaker, "Hamaker Const. must be from 0.1 to 100"}, "200"),
              "Hamaker=200: Hamaker Const. must be from 0.1 to 100");
    // With no field to name, the text opens with the case instead of a name and value.
    EXPECT_EQ(refusal_text({nullptr, "no unit has the code 3"}, ""),
              "cannot compute this case: no unit has the code 3");
}

}  // namespace
}  // namespace veltrane::model
