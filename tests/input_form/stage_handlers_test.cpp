// What the stage handlers read, store and test, driven through the real fields and buttons.

#include <string>
#include <vector>

#include <QPushButton>
#include <QRadioButton>

#include "form_fixture.h"
#include "support/captured_stderr.h"
#include "value_text.h"

namespace veltrane::testing {
namespace {

using Reasons = std::vector<std::string>;

std::string entry_text(const Twin& twin) { return value_text(twin, Place::entry_field); }

using GeometryStageTest = InputFormTest;

TEST_F(GeometryStageTest, cylinder_radius_of_zero_fails_before_the_length_is_read)
{
    choose_particle(2);
    type({{"radius1_in", "0"}, {"radius2_in", "10"}, {"length_in", "5"}});
    click(window(), "interaction_button2");
    click(window(), "ok_button2");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].reasons, Reasons{"Radius-1 must be greater than 0"});
    EXPECT_EQ(box.calls[0].parent, window());
    EXPECT_EQ(parameters.radius1, Number{0.0});
    EXPECT_EQ(parameters.radius2, Number{10.0});
    EXPECT_EQ(parameters.length, Number{Whole{100}});  // not read
    EXPECT_EQ(static_cast<int>(parameters.repulsion), 1);           // selections wait for the sizes
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), 0);
}

TEST_F(GeometryStageTest, plate_reads_its_length_before_its_radius)
{
    choose_particle(3);
    type({{"radius1_in", "0"}, {"length_in", "0"}});
    click(window(), "ok_button2");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].reasons, Reasons{"Length must be greater than 0"});
    EXPECT_EQ(parameters.length, Number{0.0});
    EXPECT_EQ(parameters.radius1, Number{Whole{10}});  // not read

    type({{"length_in", "3"}, {"radius1_in", "-2"}});
    click(window(), "ok_button2");
    ASSERT_EQ(box.calls.size(), 2u);
    EXPECT_EQ(box.calls[1].reasons, Reasons{"Radius must be greater than 0"});
}

TEST_F(GeometryStageTest, plate_radius_sets_both_radii_but_not_the_second_twin)
{
    choose_particle(2);
    type({{"radius1_in", "7"}, {"radius2_in", "8"}, {"length_in", "100"}});
    click(window(), "ok_button2");
    choose_particle(3);
    EXPECT_EQ(text_of(window(), "radius1_in"), "7.0");
    type({{"radius1_in", "5"}, {"length_in", "2"}});
    click(window(), "ok_button2");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(parameters.radius1, Number{5.0});
    EXPECT_EQ(parameters.radius2, Number{5.0});
    EXPECT_EQ(entry_text(memory->twin(fields::radius2)), "8.0");
    choose_particle(1);
    EXPECT_EQ(text_of(window(), "radius1_in"), "5.0");
    EXPECT_EQ(text_of(window(), "radius2_in"), "8.0");
}

TEST_F(GeometryStageTest, a_rebuilt_stage_shows_the_stored_sizes_as_reals)
{
    choose_particle(2);
    type({{"radius1_in", "-5"}, {"radius2_in", "10"}, {"length_in", "1e2"}});
    click(window(), "ok_button2");
    type({{"radius1_in", "10"}});
    click(window(), "ok_button2");
    choose_particle(2);
    EXPECT_EQ(text_of(window(), "radius1_in"), "10.0");
    EXPECT_EQ(text_of(window(), "length_in"), "100.0");
    EXPECT_EQ(box.calls.size(), 1u);
}

// A choice shown is a choice made: a shape or a unit clicked but not confirmed hides the
// stages below it, so that no RUN can compute the stored choice under the shown one. A user's
// click at RUN's place then reaches nothing, and Return in a hidden field presses nothing.
struct PendingCase {
    const char* name;
    std::vector<const char*> clicked;  // radio buttons clicked at the parameter stage
    bool geometry_hidden;              // a shape was clicked: the geometry stage is hidden too
    int particle_No;                   // stored once the changed stage is confirmed and RUN
    int unit_No;
};

class PendingChoiceTest : public InputFormTest,
                          public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingChoiceTest, hides_the_later_stages_until_its_ok_is_pressed)
{
    const PendingCase& c = GetParam();
    reach_parameter_stage(1, 1, 1);  // Sphere, Electrostatic, erg
    type({{"Hamaker_in", "7"}});
    for (const char* radio : c.clicked) {
        click(window(), radio);
    }
    QPushButton* run = newest<QPushButton>(window(), "run_button");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isVisible());
    EXPECT_FALSE(newest<QWidget>(window(), "Hamaker_in")->isVisible());
    EXPECT_EQ(newest<QWidget>(window(), "ok_button2")->isVisible(), !c.geometry_hidden);
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, run->geometry().center());
    QTest::keyClick(newest<QLineEdit>(window(), "Hamaker_in"), Qt::Key_Return);
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(static_cast<int>(parameters.shape), 1);
    EXPECT_EQ(static_cast<int>(parameters.unit), 1);

    // Each stage's "OK ?" shows the next one; the stages further down wait for theirs.
    if (c.geometry_hidden) {
        click(window(), "ok_button");
        EXPECT_TRUE(newest<QWidget>(window(), "ok_button2")->isVisible());
        EXPECT_FALSE(newest<QWidget>(window(), "run_button")->isVisible());
        confirm_geometry(1, c.unit_No);
    } else {
        click(window(), "ok_button2");
    }
    ASSERT_TRUE(newest<QWidget>(window(), "run_button")->isVisible());
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "7");  // typed before, still there
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(static_cast<int>(parameters.shape), c.particle_No);
    EXPECT_EQ(static_cast<int>(parameters.unit), c.unit_No);
    EXPECT_EQ(parameters.Hamaker, Number{7.0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingChoiceTest,
    ::testing::Values(
        PendingCase{"cylinder_and_kT", {"type_button2", "unit_button2"}, true, 2, 2},
        PendingCase{"plate", {"type_button3"}, true, 3, 1},
        PendingCase{"kT", {"unit_button2"}, false, 1, 2},
        PendingCase{"steric_and_back_then_kT",
                    {"interaction_button2", "interaction_button1", "unit_button2"}, false, 1, 2}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

// Clicking the stored choice again takes the hiding back: nothing is pending any more.
TEST_F(GeometryStageTest, the_stored_choice_clicked_again_shows_the_later_stages_again)
{
    reach_parameter_stage(2, 1);
    click(window(), "type_button3");
    click(window(), "interaction_button2");  // hidden with its stage: the click reaches nothing
    click(window(), "type_button2");
    EXPECT_TRUE(newest<QWidget>(window(), "ok_button2")->isVisible());
    EXPECT_TRUE(newest<QWidget>(window(), "run_button")->isVisible());
    EXPECT_TRUE(newest<QRadioButton>(window(), "interaction_button1")->isChecked());
    click(window(), "unit_button2");
    click(window(), "unit_button1");
    EXPECT_TRUE(newest<QWidget>(window(), "run_button")->isVisible());
}

// Text typed into a field and not yet read stays when an earlier stage's "OK ?" builds the
// field's stage again; a field the rebuilt stage does not have takes its stored value.
TEST_F(GeometryStageTest, a_rebuild_keeps_the_sizes_typed_but_not_yet_read)
{
    choose_particle(1);
    type({{"radius1_in", "3"}, {"radius2_in", "4"}});
    choose_particle(2);
    EXPECT_EQ(count_named<QLineEdit>(window(), "radius1_in"), 2);
    EXPECT_EQ(text_of(window(), "radius1_in"), "3");
    EXPECT_EQ(text_of(window(), "radius2_in"), "4");
    EXPECT_EQ(text_of(window(), "length_in"), "");
    type({{"length_in", "50"}});
    click(window(), "ok_button2");
    EXPECT_EQ(parameters.radius1, Number{3.0});
    EXPECT_EQ(parameters.radius2, Number{4.0});
    // Read now: a rebuild shows the stored values as read. A repulsion or unit clicked and
    // not yet confirmed stays shown too, and hides the parameter stage until "OK ?".
    click(window(), "unit_button2");
    choose_particle(2);
    EXPECT_EQ(text_of(window(), "radius1_in"), "3.0");
    EXPECT_EQ(text_of(window(), "length_in"), "50.0");
    EXPECT_TRUE(newest<QRadioButton>(window(), "unit_button2")->isChecked());
    EXPECT_EQ(static_cast<int>(parameters.unit), 1);
    EXPECT_FALSE(newest<QWidget>(window(), "run_button")->isVisible());
    click(window(), "ok_button2");
    EXPECT_EQ(static_cast<int>(parameters.unit), 2);
    EXPECT_TRUE(newest<QWidget>(window(), "run_button")->isVisible());
}

using ParameterStageTest = InputFormTest;

struct RunCase {
    const char* name;
    int interaction;  // 1 electrostatic, 2 steric
    std::vector<std::pair<const char*, const char*>> typed;
    Reasons reasons;  // none: RUN closes the window
};

class RunTest : public InputFormTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, tests_what_it_reads)
{
    const RunCase& c = GetParam();
    reach_parameter_stage(2, c.interaction);
    ASSERT_TRUE(box.calls.empty());
    for (const auto& [entry, text] : c.typed) {
        type_into(window(), entry, QString::fromUtf8(text));
    }
    click(window(), "run_button");
    if (c.reasons.empty()) {
        EXPECT_TRUE(box.calls.empty()) << box.calls[0].reasons[0];
        EXPECT_TRUE(window_destroyed());
    } else {
        ASSERT_EQ(box.calls.size(), 1u);
        EXPECT_EQ(box.calls[0].reasons, c.reasons);
        EXPECT_FALSE(window_destroyed());
    }
}

const Reasons pass{};
const char* const hamaker_range = "Hamaker Const. must be from 0.1 to 100";
// The width as the computer holds it, which is what the test compares.
const char* const step_width =
    "Step must not exceed the width of the Data Range, which the computer holds as "
    "0.19999999999999998 (0.3 - 0.1)";

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTest,
    ::testing::Values(
        RunCase{"electrostatic_starting_values", 1, {}, pass},
        RunCase{"steric_starting_values", 2, {}, pass},
        RunCase{"hamaker_lowest", 1, {{"Hamaker_in", "0.1"}}, pass},
        RunCase{"hamaker_highest", 1, {{"Hamaker_in", "100"}}, pass},
        RunCase{"hamaker_too_low", 1, {{"Hamaker_in", "0.09"}}, {hamaker_range}},
        RunCase{"hamaker_too_high", 1, {{"Hamaker_in", "100.5"}}, {hamaker_range}},
        RunCase{"coldest", 1, {{"temperature_c_in", "-273"}}, pass},
        RunCase{"too_cold", 1, {{"temperature_c_in", "-273.5"}}, {"Temperature must be -273 or above"}},
        RunCase{"range_from_zero", 1, {{"min_d_in", "0"}}, {"Data Range (from) must be greater than 0"}},
        RunCase{"empty_range", 1, {{"min_d_in", "5"}, {"max_d_in", "5"}},
                {"Data Range must end above its start"}},
        RunCase{"range_to_100", 1, {{"max_d_in", "100"}}, pass},
        RunCase{"range_beyond_100", 1, {{"max_d_in", "100.1"}}, {"Data Range (to) must be 100 or below"}},
        RunCase{"step_as_wide_as_the_range", 1, {{"min_d_in", "1"}, {"max_d_in", "3"}, {"step_in", "2"}}, pass},
        // 0.3 - 0.1 is slightly below 0.2 in double precision.
        RunCase{"step_beyond_the_range_by_rounding", 1,
                {{"min_d_in", "0.1"}, {"max_d_in", "0.3"}, {"step_in", "0.2"}}, {step_width}},
        RunCase{"step_beyond_the_range", 1, {{"min_d_in", "1"}, {"max_d_in", "3"}, {"step_in", "5"}},
                {"Step must not exceed the width of the Data Range, which the computer holds as 2 "
                 "(3 - 1)"}},
        RunCase{"step_zero", 1, {{"step_in", "0"}}, {"Step must be greater than 0"}},
        RunCase{"step_negative", 1, {{"step_in", "-1"}}, {"Step must be greater than 0"}},
        RunCase{"grid_of_a_million_rows", 1, {{"max_d_in", "100"}, {"step_in", "0.0001"}}, pass},
        RunCase{"grid_beyond_a_million_rows", 1, {{"step_in", "0.00001"}},
                {"Step is too small: the grid would have more than 1,000,001 rows"}},
        RunCase{"joint_electrostatic_test_names_each_field", 1,
                {{"ion_conc_in", "0"}, {"cation_valence_in", "2"}, {"dielectric_in", "0"}},
                {"Electrolyte Conc. must be greater than 0", "Dielectric Const. must be greater than 0"}},
        RunCase{"valences_of_zero", 1, {{"cation_valence_in", "0"}, {"anion_valence_in", "-1"}},
                {"Cation Valence must be greater than 0", "Anion Valence must be greater than 0"}},
        RunCase{"zeta_is_not_tested", 1, {{"zeta_in", "-50"}}, pass},
        RunCase{"zeta_of_zero", 1, {{"zeta_in", "0"}}, pass},
        RunCase{"solvent_fails_before_the_layer_is_read", 2,
                {{"solvent_MW_in", "0"}, {"adl_conc_in", "abc"}}, {"Solvent MW must be greater than 0"}},
        RunCase{"layer_thickness_zero", 2, {{"adl_thickness_in", "0"}},
                {"Ad-Layer Thick. must be greater than 0"}},
        RunCase{"layer_conc_just_below_50", 2, {{"adl_conc_in", "49.9"}}, pass},
        RunCase{"layer_conc_50", 2, {{"adl_conc_in", "50"}}, {"Ad-Layer Conc. must be above 0 and below 50"}},
        RunCase{"layer_conc_100", 2, {{"adl_conc_in", "100"}}, {"Ad-Layer Conc. must be above 0 and below 50"}},
        RunCase{"layer_conc_zero", 2, {{"adl_conc_in", "0"}}, {"Ad-Layer Conc. must be above 0 and below 50"}},
        RunCase{"negative_interaction_coefficient", 2, {{"interaction_in", "-3"}}, pass}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    int shape;        // 1 sphere, 2 cylinder, 3 plate
    bool geometry;    // the geometry stage's "OK ?", else RUN
    const char* entry;
    const char* text;
    const char* reason;
    const char* handler;
};

class UnreadableTest : public InputFormTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Text that does not read is shown in the box "Not a Number" with the field's caption and the
// reader's reason, still reported in one line on the standard error stream; the field is then
// focused with its text selected, ready to be typed over.
TEST_P(UnreadableTest, shows_the_box_and_selects_the_field)
{
    const UnreadableCase& c = GetParam();
    choose_particle(c.shape);
    if (!c.geometry) {
        confirm_geometry(1);
    } else if (c.shape != 1) {
        type({{"length_in", "10"}});  // read first for a plate, after the radii for a cylinder
    }
    ASSERT_TRUE(box.calls.empty());
    type_into(window(), c.entry, QString::fromUtf8(c.text));
    CapturedStderr errors;
    click(window(), c.geometry ? "ok_button2" : "run_button");

    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Not a Number");
    EXPECT_EQ(box.calls[0].parent, window());
    EXPECT_EQ(box.calls[0].reasons, Reasons{c.reason});
    EXPECT_EQ(errors.lines(), 1);
    EXPECT_EQ(errors.text().rfind(std::string("veltrane: ") + c.handler + ": ", 0), 0u)
        << errors.text();
    QLineEdit* entry = newest<QLineEdit>(window(), c.entry);
    EXPECT_EQ(window()->focusWidget(), entry);
    EXPECT_EQ(entry->selectedText(), entry->text());
    EXPECT_EQ(entry->text(), QString::fromUtf8(c.text));
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), c.geometry ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTest,
    ::testing::Values(
        UnreadableCase{"empty_radius", 1, true, "radius1_in", "", "Radius-1: the field is empty",
                       "get_basic_parameter"},
        UnreadableCase{"plate_radius_with_a_unit", 3, true, "radius1_in", "10 nm",
                       "Radius: 10 nm is not a decimal number", "get_basic_parameter"},
        UnreadableCase{"step_beyond_the_largest_real", 2, false, "step_in", "1e999",
                       "Step: 1e999 is beyond the largest real number", "get_parameter"},
        UnreadableCase{"decimal_comma", 2, false, "temperature_c_in", "1,5",
                       "Temperature: 1,5 is not a decimal number", "get_parameter"},
        UnreadableCase{"letters", 2, false, "Hamaker_in", "abc",
                       "Hamaker Const.: abc is not a number", "get_parameter"},
        UnreadableCase{"decimal_in_a_whole_field", 2, false, "anion_valence_in", "1.5",
                       "Anion Valence: 1.5 is not a whole number", "get_parameter"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

struct NamedFieldCase {
    const char* name;
    int interaction;  // the parameter stage's block; 0: test at the geometry stage
    std::vector<std::pair<const char*, const char*>> typed;
    const char* last_used;  // Return is pressed here
    const char* named;      // the field the box names first
    const char* pressed_before = nullptr;  // a button pressed after typing, before Return
};

class NamedFieldTest : public InputFormTest,
                       public ::testing::WithParamInterface<NamedFieldCase> {};

// After "Out of Range" the field the box names first has the focus with its text selected,
// whichever field was used last, in whichever stage shown it lies.
TEST_P(NamedFieldTest, out_of_range_moves_the_focus_to_the_field_named)
{
    const NamedFieldCase& c = GetParam();
    choose_particle(2);
    if (c.interaction != 0) {
        confirm_geometry(c.interaction);
    } else {
        type({{"radius2_in", "10"}});
    }
    ASSERT_TRUE(box.calls.empty());
    for (const auto& [name, text] : c.typed) {
        type_into(window(), name, QString::fromUtf8(text));
    }
    if (c.pressed_before != nullptr) {
        click(window(), c.pressed_before);
    }
    QLineEdit* last = newest<QLineEdit>(window(), c.last_used);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);

    ASSERT_GE(box.calls.size(), 1u);
    EXPECT_EQ(box.calls.back().message, "Out of Range");
    QLineEdit* named = newest<QLineEdit>(window(), c.named);
    EXPECT_EQ(window()->focusWidget(), named);
    EXPECT_FALSE(named->text().isEmpty());
    EXPECT_EQ(named->selectedText(), named->text());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedFieldTest,
    ::testing::Values(
        NamedFieldCase{"radius_of_zero", 0, {{"radius1_in", "0"}, {"length_in", "5"}},
                       "length_in", "radius1_in"},
        NamedFieldCase{"hamaker", 1, {{"Hamaker_in", "200"}}, "step_in", "Hamaker_in"},
        NamedFieldCase{"joint_test_names_the_first", 1,
                       {{"ion_conc_in", "0"}, {"dielectric_in", "0"}}, "zeta_in", "ion_conc_in"},
        NamedFieldCase{"steric_layer", 2, {{"adl_conc_in", "50"}}, "interaction_in",
                       "adl_conc_in"},
        NamedFieldCase{"step", 1, {{"min_d_in", "1"}, {"max_d_in", "3"}, {"step_in", "5"}},
                       "min_d_in", "step_in"},
        // Refused by RUN's last test, in the stage above.
        NamedFieldCase{"size_stored_by_a_failed_ok", 1,
                       {{"length_in", "-5"}, {"Hamaker_in", "6"}}, "Hamaker_in", "length_in",
                       "ok_button2"}),
    [](const ::testing::TestParamInfo<NamedFieldCase>& info) { return std::string(info.param.name); });

// Alt with a stage button's underlined letter presses it: O the particle stage's "OK ?", K the
// geometry stage's, R RUN. A hidden stage's letter presses nothing.
TEST_F(ParameterStageTest, alt_with_the_underlined_letter_presses_the_stage_button)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    const auto alt = [this](Qt::Key letter) {
        QTest::keyClick(window(), letter, Qt::AltModifier);
        QTest::qWait(150);  // the button shows itself pressed before it clicks
    };
    click(window(), "type_button2");
    alt(Qt::Key_O);
    ASSERT_EQ(count_named<QWidget>(window(), "radius1_in"), 1);
    EXPECT_EQ(static_cast<int>(parameters.shape), 2);
    type({{"radius1_in", "10"}, {"radius2_in", "10"}, {"length_in", "100"}});
    alt(Qt::Key_K);
    ASSERT_EQ(count_named<QWidget>(window(), "run_button"), 1);
    EXPECT_EQ(parameters.length, Number{100.0});

    alt(Qt::Key_O);  // a second geometry build: its K is the one that counts
    click(window(), "unit_button2");
    alt(Qt::Key_R);  // the parameter stage is hidden: nothing happens
    EXPECT_FALSE(window_destroyed());
    alt(Qt::Key_K);
    EXPECT_EQ(static_cast<int>(parameters.unit), 2);
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), 2);
    alt(Qt::Key_R);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
}

// Return in an entry presses the button of its stage.
TEST_F(ParameterStageTest, return_in_an_entry_presses_its_stages_button)
{
    choose_particle(1);
    type({{"radius1_in", "10"}, {"radius2_in", "10"}});
    QTest::keyClick(newest<QLineEdit>(window(), "radius2_in"), Qt::Key_Return);
    ASSERT_EQ(count_named<QWidget>(window(), "run_button"), 1);  // "OK ?" ran
    EXPECT_EQ(parameters.radius2, Number{10.0});

    type({{"Hamaker_in", "7"}});
    QTest::keyClick(newest<QLineEdit>(window(), "step_in"), Qt::Key_Enter);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(parameters.Hamaker, Number{7.0});
    EXPECT_TRUE(window_destroyed());  // RUN ran
}

TEST_F(ParameterStageTest, values_read_before_a_failed_test_stay_stored)
{
    reach_parameter_stage(1, 1);
    type({{"ion_conc_in", "0.00001"}, {"zeta_in", "-30"}, {"Hamaker_in", "200"},
          {"temperature_c_in", "30"}});
    click(window(), "run_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(parameters.ion_conc, Number{0.00001});
    EXPECT_EQ(parameters.zeta, Number{Whole{-30}});
    EXPECT_EQ(parameters.Hamaker, Number{200.0});
    EXPECT_EQ(parameters.temperature_c, Number{Whole{25}});  // read after the failed test

    confirm_geometry(1);  // rebuilt: values read show as stored, text not read as typed
    EXPECT_EQ(text_of(window(), "ion_conc_in"), "1e-5");
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "200.0");
    EXPECT_EQ(text_of(window(), "temperature_c_in"), "30");
}

TEST_F(ParameterStageTest, text_that_does_not_read_ends_the_handler_after_its_box)
{
    reach_parameter_stage(1, 1);
    type({{"ion_conc_in", "0"}, {"cation_valence_in", "2"}, {"anion_valence_in", "2.0"},
          {"dielectric_in", "78.4"}, {"zeta_in", "7"}});
    CapturedStderr errors;
    click(window(), "run_button");
    // One box, for the text: the failed read hides the bad ion concentration.
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Not a Number");
    EXPECT_EQ(errors.lines(), 1);
    EXPECT_NE(errors.text().find("get_parameter"), std::string::npos) << errors.text();
    EXPECT_NE(errors.text().find("2.0"), std::string::npos) << errors.text();
    EXPECT_EQ(parameters.ion_conc, Number{0.0});
    EXPECT_EQ(parameters.cation_valence, Number{Whole{2}});
    EXPECT_EQ(parameters.anion_valence, Number{Whole{1}});
    EXPECT_EQ(parameters.dielectric, Number{Whole{80}});  // read after the failure
    EXPECT_EQ(parameters.zeta, Number{Whole{50}});
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(text_of(window(), "anion_valence_in"), "2.0");  // the text stays as typed
}

TEST_F(ParameterStageTest, fields_of_the_block_not_shown_are_neither_read_nor_tested)
{
    // A run that starts over a record with a dielectric constant of 0.
    parameters.dielectric = Whole{0};
    memory = std::make_shared<input_form::FormMemory>();
    open();
    reach_parameter_stage(1, 2);
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(parameters.dielectric, Number{Whole{0}});
}

TEST_F(ParameterStageTest, a_size_refused_above_is_refused_again_by_run)
{
    reach_parameter_stage(2, 1);
    type({{"radius1_in", "-5"}});
    click(window(), "ok_button2");
    ASSERT_EQ(box.calls.size(), 1u);
    // The parameter stage built earlier is still shown and its RUN still works, but the set
    // it would hand on cannot be computed.
    click(window(), "run_button");
    ASSERT_EQ(box.calls.size(), 2u);
    EXPECT_EQ(box.calls[1].reasons, Reasons{"Radius-1 must be greater than 0"});
    EXPECT_FALSE(window_destroyed());

    type({{"radius1_in", "5"}});
    click(window(), "ok_button2");
    click(window(), "run_button");
    EXPECT_EQ(box.calls.size(), 2u);
    EXPECT_TRUE(window_destroyed());
}

// The geometry stage confirmed again, by Return in a size field or its "OK ?", rebuilds the
// parameter stage: what was typed there and not yet read stays, in every field the new build
// has; the fields of a block that took the other's place show their stored values.
TEST_F(ParameterStageTest, a_rebuild_keeps_the_text_typed_but_not_yet_read)
{
    reach_parameter_stage(1, 1);
    type({{"ion_conc_in", "0.05"}, {"Hamaker_in", "300"}});
    QTest::keyClick(newest<QLineEdit>(window(), "radius1_in"), Qt::Key_Return);
    EXPECT_EQ(count_named<QLineEdit>(window(), "ion_conc_in"), 2);
    EXPECT_EQ(text_of(window(), "ion_conc_in"), "0.05");
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "300");

    click(window(), "interaction_button2");
    click(window(), "ok_button2");
    EXPECT_EQ(text_of(window(), "solvent_MW_in"), "72");
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "300");
    type({{"Hamaker_in", "7"}});
    click(window(), "interaction_button1");
    click(window(), "ok_button2");
    // The electrostatic fields were closed by the steric block: their stored values.
    EXPECT_EQ(text_of(window(), "ion_conc_in"), "0.01");
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "7");
    click(window(), "run_button");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(parameters.Hamaker, Number{7.0});
    EXPECT_TRUE(window_destroyed());
}

TEST_F(ParameterStageTest, a_failed_size_test_keeps_the_shown_stage_and_the_stored_choices)
{
    reach_parameter_stage(1, 1);
    click(window(), "interaction_button2");
    type({{"radius2_in", "0"}});
    click(window(), "ok_button2");
    EXPECT_EQ(static_cast<int>(parameters.repulsion), 1);
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), 1);
    EXPECT_EQ(count_named<QWidget>(window(), "Steric_param_label"), 0);
}

}  // namespace
}  // namespace veltrane::testing
