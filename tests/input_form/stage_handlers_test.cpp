// What the stage handlers read, store and test, driven through the real fields and buttons.

#include <string>
#include <vector>

#include "form_fixture.h"
#include "support/captured_stderr.h"
#include "model/value_text.h"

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
    EXPECT_EQ(parameters.interaction_No, 1);           // selections wait for the sizes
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
    EXPECT_EQ(entry_text(parameters.radius2_last), "8.0");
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

TEST_F(GeometryStageTest, a_click_on_another_shape_leaves_the_shown_stage_working_for_its_own)
{
    choose_particle(2);
    click(window(), "type_button3");  // not confirmed
    type({{"radius1_in", "4"}, {"radius2_in", "6"}, {"length_in", "50"}});
    click(window(), "ok_button2");
    EXPECT_EQ(parameters.particle_No, 2);
    EXPECT_EQ(parameters.radius2, Number{6.0});
    EXPECT_EQ(parameters.length, Number{50.0});
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), 1);
}

TEST_F(GeometryStageTest, the_newest_build_reads_its_own_fields)
{
    choose_particle(1);
    type({{"radius1_in", "1"}, {"radius2_in", "1"}});  // typed, never read
    choose_particle(1);
    EXPECT_EQ(count_named<QLineEdit>(window(), "radius1_in"), 2);
    EXPECT_EQ(text_of(window(), "radius1_in"), "");
    type({{"radius1_in", "3"}, {"radius2_in", "4"}});
    click(window(), "ok_button2");
    EXPECT_EQ(parameters.radius1, Number{3.0});
    EXPECT_EQ(parameters.radius2, Number{4.0});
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
        UnreadableCase{"decimal_in_a_whole_field", 2, false, "dielectric_in", "80.0",
                       "Dielectric Const.: 80.0 is not a whole number", "get_parameter"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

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

    confirm_geometry(1);  // rebuilt from the twins
    EXPECT_EQ(text_of(window(), "ion_conc_in"), "1e-5");
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "200.0");
    EXPECT_EQ(text_of(window(), "temperature_c_in"), "25");
}

TEST_F(ParameterStageTest, text_that_does_not_read_ends_the_handler_after_its_box)
{
    reach_parameter_stage(1, 1);
    type({{"ion_conc_in", "0"}, {"cation_valence_in", "2"}, {"dielectric_in", "80.0"},
          {"zeta_in", "7"}});
    CapturedStderr errors;
    click(window(), "run_button");
    // One box, for the text: the failed read hides the bad ion concentration.
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Not a Number");
    EXPECT_EQ(errors.lines(), 1);
    EXPECT_NE(errors.text().find("get_parameter"), std::string::npos) << errors.text();
    EXPECT_NE(errors.text().find("80.0"), std::string::npos) << errors.text();
    EXPECT_EQ(parameters.ion_conc, Number{0.0});
    EXPECT_EQ(parameters.cation_valence, Number{Whole{2}});
    EXPECT_EQ(parameters.dielectric, Number{Whole{80}});
    EXPECT_EQ(parameters.zeta, Number{Whole{50}});
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(text_of(window(), "dielectric_in"), "80.0");  // the text stays as typed
}

TEST_F(ParameterStageTest, fields_of_the_block_not_shown_are_neither_read_nor_tested)
{
    parameters.dielectric = Whole{0};
    parameters.dielectric_last = Whole{0};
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

TEST_F(ParameterStageTest, the_newest_build_reads_its_own_fields)
{
    reach_parameter_stage(1, 1);
    type({{"Hamaker_in", "300"}});  // typed into a build about to be covered
    confirm_geometry(1);
    EXPECT_EQ(count_named<QLineEdit>(window(), "Hamaker_in"), 2);
    EXPECT_EQ(text_of(window(), "Hamaker_in"), "5");
    type({{"Hamaker_in", "7"}});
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
    EXPECT_EQ(parameters.interaction_No, 1);
    EXPECT_EQ(count_named<QWidget>(window(), "run_button"), 1);
    EXPECT_EQ(count_named<QWidget>(window(), "Steric_param_label"), 0);
}

}  // namespace
}  // namespace veltrane::testing
