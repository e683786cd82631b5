// The input window's layout, stacking and presets.

#include <set>
#include <string>

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

#include "form_fixture.h"
#include "look.h"
#include "placed_widgets.h"

namespace veltrane::testing {
namespace {

// Checks the input window from the outside: the tests drive it through the particle, geometry and
// parameter stages, find widgets by object name and compare their places, visibility, texts and
// pixels with fixed expectations. A stage confirmed again builds its widgets anew while the
// earlier ones stay in the window, so lookups go through newest and a saved pointer can still
// reach an older build. Tests that need other stored values change parameters first and then call
// open(), which gives them a window built over those values.
struct Placement {
    const char* name;
    int x;
    int y;
    int chars;  // 0: the widget takes the size of its text
};

// Where the input window places each widget; labels are checked for their width in characters too.
void expect_placed(const QWidget* window, std::initializer_list<Placement> placements)
{
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        const QWidget* widget = newest<QWidget>(window, p.name);
        // A failed ASSERT leaves this function but not the calling test: the rest of the table
        // goes unchecked and the test carries on after the call.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), QPoint(p.x, p.y));
        EXPECT_TRUE(widget->isVisible());
        // The expected width follows the label's own font: 12 characters at an average of 7 pixels
        // make 84. The cast gives null for a widget that is not a label, so a count given for one
        // is not compared.
        if (p.chars > 0 && qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(widget->width(), p.chars * QFontMetrics(widget->font()).averageCharWidth());
        }
    }
}

using StartWindowTest = InputFormTest;

// The long-value test builds its comparison field from this spot, so it has to agree with the
// step_in row of the layout table. A field of another width would cut the text elsewhere and the
// pictures would differ.
constexpr look::Spot layout_step{430, 640, 5};  // where Step is, 5 characters wide

// The rows of `image` inside `area` that hold any pixel other than `background`: the ink of
// the text drawn there, as first and last row.
std::pair<int, int> ink_rows(const QImage& image, const QRect& area, QRgb background)
{
    // Both stay -1 when the area holds nothing but background; the caller has to test for that
    // before it compares rows.
    int first = -1;
    int last = -1;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops. The area must lie within the image, since pixel() is not valid outside it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared. The faint
            // edge tones of smoothed letters count as ink too.
            if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff)) {
                // first is set once, at the first row with ink, while last moves down with each
                // further one. Ink in rows 264 to 272 gives {264, 272}. One pixel settles a row,
                // so the scan of it stops there.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The text of a label beside an entry stands on the same line as the entry's text: both
// texts here have no descenders, so the last row of ink is the baseline.
TEST_F(StartWindowTest, labels_beside_entries_share_the_entries_baseline)
{
    reach_parameter_stage(2, 1);
    type({{"radius1_in", "10"}, {"radius2_in", "10"}});
    struct Row {
        const char* label;
        const char* entry;
    };
    // A pair added here needs texts without descenders or commas on both sides. A label with a p
    // in it would have its last row of ink below the baseline and fail although it is placed
    // correctly.
    const Row rows[] = {{"radius1_label", "radius1_in"},
                        {"radius2_label", "radius2_in"},
                        {"Hamaker_label", "Hamaker_in"},
                        {"Hamaker_unit_label", "Hamaker_in"},
                        {"cation_valence_label", "cation_valence_in"},
                        {"anion_valence_label", "anion_valence_in"},
                        {"dielectric_label", "dielectric_in"}};
    // Widget geometry is used below as image coordinates. That fits only while the widgets are
    // placed directly in the window and the picture has one pixel per layout unit, that is, a
    // device pixel ratio of 1.
    const QImage image = window()->grab().toImage();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QWidget* label = newest<QWidget>(window(), row.label);
        const QWidget* entry = newest<QWidget>(window(), row.entry);
        ASSERT_TRUE(label && entry);
        EXPECT_EQ(label->y(), entry->y());  // the places stay
        // Only the part of the label that no later widget lies over.
        QRect label_area = label->geometry();
        // For dielectric_label at x 320 and its entry at x 430, the search ends at column 429. A
        // label to the right of its entry, such as Hamaker_unit_label at 195 beside 150, keeps its
        // whole area.
        if (entry->x() > label->x()) {
            label_area.setRight(std::min(label_area.right(), entry->x() - 1));
        }
        // This has to be the window's background colour, the same one the opening test expects.
        // With any other value the plain background would count as ink and the last row would be
        // the label's bottom edge.
        const auto [label_top, label_base] =
            ink_rows(image, label_area, QColor("#dafaee").rgb());
        // Three pixels are taken off each side to keep the entry's border out of the search, and
        // the field's own fill colour serves as background.
        const auto [entry_top, entry_base] =
            ink_rows(image, entry->geometry().adjusted(3, 3, -3, -3), QColor("#ffcccc").rgb());
        // Without these two checks a label and an entry that both showed no text would agree at -1
        // and pass.
        ASSERT_GE(label_base, 0);
        ASSERT_GE(entry_base, 0);
        // One row of difference is allowed: 272 beside 273 passes, 272 beside 274 fails.
        EXPECT_NEAR(label_base, entry_base, 1) << "label ink " << label_top << ".." << label_base
                                               << ", entry ink " << entry_top << ".." << entry_base;
    }
    // The exponent still stands 5 pixels above the line it raises.
    EXPECT_EQ(newest<QWidget>(window(), "Hamaker_unit_label")->y() -
                  newest<QWidget>(window(), "Hamaker_unit_label2")->y(),
              5);
}

// A value too long for its field shows its start: when pre-filled, and once the user has
// typed it and moved on to another field.
TEST_F(StartWindowTest, a_value_too_long_for_its_field_shows_its_start)
{
    // How a 5-character field at the place of Step shows a text from its start and its end.
    const auto looks = [](const QString& text, bool from_start) {
        // The comparison field stands in a window with the same background styling and size as the
        // real one, so that the pictures differ by the part of the text shown and not by the
        // surroundings.
        QWidget other;
        look::style_background(other);
        other.resize(600, 740);
        QLineEdit* entry = look::make_entry(&other, "probe", text, layout_step);
        // Moving the cursor to the end scrolls a text that does not fit until its end is in sight;
        // false means that nothing gets selected.
        if (!from_start) {
            entry->end(false);
        }
        other.show();
        return entry->grab().toImage();
    };
    // The record a run's first window opens over.
    store(parameters, fields::max_d, 0.30000000000000004);
    // With a new memory the window opened next has no earlier field texts to show and takes max_d
    // from the record. The stored value reads as 19 characters, far more than the field can hold.
    memory = std::make_shared<input_form::FormMemory>();
    open();
    reach_parameter_stage(1, 1);
    QLineEdit* max_d = newest<QLineEdit>(window(), "max_d_in");
    ASSERT_EQ(max_d->text(), "0.30000000000000004");
    // Were the two pictures alike, the next comparison would hold whichever end the field showed.
    EXPECT_NE(looks(max_d->text(), true), looks(max_d->text(), false));  // it does not fit
    // grab() paints the field alone, so it does not matter that max_d_in stands at x 215 and the
    // comparison field at x 430. Their widths and fonts do have to match.
    EXPECT_EQ(max_d->grab().toImage(), looks(max_d->text(), true));

    // Focus moves only within the active window.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QLineEdit* step = newest<QLineEdit>(window(), "step_in");
    QTest::mouseClick(step, Qt::LeftButton);
    ASSERT_TRUE(step->hasFocus());
    type_into(step, ".000009");
    // The typed text has 7 characters, so position 7 is its end.
    EXPECT_EQ(step->cursorPosition(), 7);  // typing leaves the end in sight
    QTest::mouseClick(newest<QLineEdit>(window(), "Hamaker_in"), Qt::LeftButton);
    EXPECT_FALSE(step->hasFocus());
    EXPECT_EQ(step->grab().toImage(), looks(".000009", true));
}

TEST_F(StartWindowTest, opens_as_the_titled_window_at_its_place_and_size)
{
    EXPECT_EQ(window()->windowTitle(), "Veltrane");
    EXPECT_EQ(window()->size(), QSize(600, 740));
    // For a top-level window pos() counts the window frame, while size() leaves it out.
    EXPECT_EQ(window()->pos(), QPoint(50, 20));
    // Qt deletes a window with this attribute once its close is accepted, which lets other tests
    // recognise a finished RUN by the window's destruction.
    EXPECT_TRUE(window()->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window()->palette().color(QPalette::Window), QColor("#dafaee"));
}

TEST_F(StartWindowTest, every_stage_places_its_widgets_where_the_layout_says)
{
    // The stages are checked one after another because expect_placed wants each widget present and
    // visible, and a later stage is built only when the one before it is confirmed.
    expect_placed(window(), {{"Title_label", 170, 10, 27},
                             {"radiobuttonPT_label", 20, 50, 12},
                             {"type_button1", 40, 75, 0},
                             {"type_button2", 200, 75, 0},
                             {"type_button3", 400, 75, 0},
                             {"canvas_sphere", 30, 100, 0},
                             {"canvas_cylinder", 230, 100, 0},
                             {"canvas_plate", 425, 100, 0},
                             {"ok_button", 40, 190, 0},
                             {"type_button4", 200, 190, 0},
                             {"canvas_sphere_plate", 345, 186, 0}});
    EXPECT_EQ(newest<QWidget>(window(), "canvas_plate")->size(), QSize(80, 80));
    // The sphere-plate choice and its picture stay clear of the stage below and of each other.
    const QRect sphere_plate = newest<QWidget>(window(), "type_button4")->geometry();
    const QRect picture = newest<QWidget>(window(), "canvas_sphere_plate")->geometry();
    EXPECT_FALSE(sphere_plate.intersects(picture));
    // The geometry stage begins at y 230 with its heading and sketch. From y 186 the picture may
    // therefore be at most 44 pixels high.
    EXPECT_LE(picture.bottom(), 229);
    EXPECT_EQ(newest<QRadioButton>(window(), "type_button4")->text(), "Sphere and plate");

    // The cylinder is the shape to check here, as it has both radii, a length and a sketch; the
    // sphere lacks the last two and the plate has no second radius.
    choose_particle(2);
    expect_placed(window(), {{"particle_size_label", 20, 230, 12},
                             {"radius1_label", 40, 260, 9},
                             {"radius1_in", 120, 260, 0},
                             {"radius1_unit_label", 180, 260, 5},
                             {"radius2_label", 250, 260, 9},
                             {"radius2_in", 330, 260, 0},
                             {"radius2_unit_label", 390, 260, 5},
                             {"length_label", 40, 290, 8},
                             {"length_in", 120, 290, 0},
                             {"length_unit_label", 180, 290, 5},
                             {"canvas", 450, 230, 0},
                             {"radiobuttonI_label", 20, 330, 14},
                             {"interaction_button1", 40, 355, 0},
                             {"interaction_button2", 160, 355, 0},
                             {"radiobuttonU_label", 320, 330, 12},
                             {"unit_button1", 340, 355, 0},
                             {"unit_button2", 460, 355, 0},
                             {"ok_button2", 40, 400, 0}});
    EXPECT_EQ(newest<QWidget>(window(), "canvas")->size(), QSize(140, 110));

    confirm_geometry(1);
    expect_placed(window(), {{"Electro_param_label", 20, 445, 35},
                             {"ion_conc_label", 40, 480, 17},
                             {"ion_conc_in", 150, 480, 0},
                             {"ion_conc_unit_label", 205, 480, 5},
                             {"cation_valence_label", 40, 510, 15},
                             {"cation_valence_in", 150, 510, 0},
                             {"anion_valence_label", 40, 540, 16},
                             {"anion_valence_in", 150, 540, 0},
                             {"dielectric_label", 320, 510, 17},
                             {"dielectric_in", 430, 510, 0},
                             {"zeta_label", 320, 540, 15},
                             {"zeta_in", 430, 540, 0},
                             {"zeta_unit_label", 475, 540, 5},
                             {"Hamaker_label", 40, 580, 17},
                             {"Hamaker_in", 150, 580, 0},
                             {"Hamaker_unit_label", 195, 580, 0},
                             {"Hamaker_unit_label2", 220, 575, 0},
                             {"Hamaker_unit_label3", 234, 580, 0},
                             {"temperature_c_label", 40, 610, 15},
                             {"temperature_c_in", 150, 610, 0},
                             {"temperature_c_unit_label", 195, 610, 5},
                             {"data_range_label", 40, 640, 12},
                             {"min_d_in", 150, 640, 0},
                             {"range_label", 195, 640, 5},
                             {"max_d_in", 215, 640, 0},
                             {"range_unit_label", 260, 640, 5},
                             {"data_step_label", 380, 640, 12},
                             {"step_in", 430, 640, 0},
                             {"step_unit_label", 475, 640, 5},
                             {"run_button", 40, 685, 0}});
    EXPECT_EQ(newest<QLabel>(window(), "zeta_label")->text(), QString::fromUtf8(" ζ - Potential ="));
    EXPECT_EQ(newest<QLabel>(window(), "Hamaker_unit_label")->text(), QString::fromUtf8("× 10"));
    EXPECT_EQ(newest<QLabel>(window(), "temperature_c_unit_label")->text(),
              QString::fromUtf8("( ℃ )"));

    // The later-built entry lies over the end of the wider label on its left.
    EXPECT_EQ(reached_at(window(), newest<QWidget>(window(), "step_in")),
              newest<QWidget>(window(), "step_in"));
}

TEST_F(StartWindowTest, steric_block_and_plate_sizes_have_their_own_places)
{
    reach_parameter_stage(3, 2);
    expect_placed(window(), {{"radius1_label", 40, 260, 8},
                             {"Steric_param_label", 20, 445, 30},
                             {"solvent_MW_label", 40, 480, 15},
                             {"solvent_MW_in", 150, 480, 0},
                             {"dispersant_MW_label", 40, 510, 15},
                             {"dispersant_MW_in", 150, 510, 0},
                             {"adl_thickness_label", 320, 480, 15},
                             {"adl_thickness_in", 430, 480, 0},
                             {"adl_thickness_unit_label", 475, 480, 5},
                             {"adl_conc_label", 320, 510, 15},
                             {"adl_conc_in", 430, 510, 0},
                             {"adl_conc_unit_label", 475, 510, 5},
                             {"interaction_label", 40, 540, 15},
                             {"interaction_in", 150, 540, 0}});
    EXPECT_EQ(newest<QLabel>(window(), "radius1_label")->text(), "Radius =");
    // A count of 0 works because the plate is the first shape confirmed in this window. After a
    // cylinder, its radius2_in would still exist under the cover and be counted.
    EXPECT_EQ(count_named<QLineEdit>(window(), "radius2_in"), 0);
}

// Both repulsions: the third choice beside the other two, and both blocks one above the other,
// the common block and RUN below them in a taller window. RUN reads and stores both blocks.
TEST_F(StartWindowTest, both_repulsions_show_both_blocks_and_read_them)
{
    choose_particle(1);
    expect_placed(window(), {{"interaction_button3", 260, 355, 0}});
    EXPECT_EQ(newest<QRadioButton>(window(), "interaction_button3")->text(), "Both");
    confirm_geometry(3);
    EXPECT_EQ(parameters.repulsion, Repulsion::both);
    // The steric block moves down to make room for the electrostatic one, its heading from y 445
    // to 570. The common block and RUN move by the same 125, from 580 to 705 and from 685 to 810.
    EXPECT_GE(window()->height(), 740 + 125);
    expect_placed(window(), {{"Electro_param_label", 20, 445, 35},
                             {"ion_conc_in", 150, 480, 0},
                             {"zeta_in", 430, 540, 0},
                             {"Steric_param_label", 20, 570, 30},
                             {"solvent_MW_in", 150, 605, 0},
                             {"adl_conc_in", 430, 635, 0},
                             {"interaction_in", 150, 665, 0},
                             {"Hamaker_in", 150, 705, 0},
                             {"temperature_c_in", 150, 735, 0},
                             {"step_in", 430, 765, 0},
                             {"run_button", 40, 810, 5}});
    // One field of each block is changed, so a RUN that skipped a block would leave a starting
    // value behind: 50 for zeta or 2.5 for adl_thickness.
    type({{"zeta_in", "-30"}, {"adl_thickness_in", "3.5"}});
    click(window(), "run_button");
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(parameters.zeta, Number{Whole{-30}});
    EXPECT_EQ(parameters.adl_thickness, Number{3.5});
}

// The window is as tall as its stages need: taller for both repulsions, its own height again
// once the stages of one repulsion replace them.
TEST_F(StartWindowTest, the_window_takes_the_height_its_stages_need)
{
    reach_parameter_stage(1, 3);
    EXPECT_EQ(window()->size(), QSize(600, 740 + 125));
    click(window(), "interaction_button1");
    // The click on the radio button alone only hides the parameter stage; the button pressed here
    // builds the shorter one, so the height is measured after it.
    click(window(), "ok_button2");
    EXPECT_EQ(window()->size(), QSize(600, 740));
    EXPECT_FALSE(newest<QWidget>(window(), "form_scroll_bar")->isVisible());
}

TEST_F(StartWindowTest, sphere_stage_has_no_length_field_and_no_sketch)
{
    choose_particle(1);
    EXPECT_EQ(count_named<QLineEdit>(window(), "length_in"), 0);
    EXPECT_EQ(count_named<QWidget>(window(), "canvas"), 0);
    // The cover is laid at the first build too, when no earlier sketch lies beneath it.
    EXPECT_EQ(count_named<QWidget>(window(), "blank_canvas"), 1);
}

// The stages of a case show an entry for each field the model lists for that case, and none
// for any other.
TEST_F(StartWindowTest, the_stages_show_the_fields_of_the_case_and_no_others)
{
    for (int shape : {1, 2, 3, 4}) {
        for (int repulsion : {1, 2, 3}) {
            // Each of the 12 cases starts from a fresh record and window. isVisible() stays true
            // for a widget that is merely covered by another, so fields left over from an earlier
            // case could be counted as shown.
            parameters = ParameterSet{};
            open();
            reach_parameter_stage(shape, repulsion);
            std::set<std::string> shown;
            for (const QLineEdit* entry : window()->findChildren<QLineEdit*>()) {
                if (entry->isVisible()) {
                    shown.insert(entry->objectName().toStdString());
                }
            }
            std::set<std::string> listed;
            for (const FieldSpec* field : case_fields(Shape{shape}, Repulsion{repulsion})) {
                if (field->block != Block::model) {  // the "Model…" dialog asks for these
                    // An entry is named after its model field, as radius1_in is for radius1.
                    // Renaming one without the other breaks this comparison.
                    listed.insert(std::string(field->name) + "_in");
                }
            }
            EXPECT_EQ(shown, listed) << "shape " << shape << ", repulsion " << repulsion;
        }
    }
}

TEST_F(StartWindowTest, first_pass_shows_sphere_and_empty_size_fields)
{
    EXPECT_TRUE(newest<QRadioButton>(window(), "type_button1")->isChecked());
    choose_particle(2);
    // The record already holds starting sizes, such as 10 for radius1, but the size fields stay
    // empty until a size has been read.
    EXPECT_EQ(text_of(window(), "radius1_in"), "");
    EXPECT_EQ(text_of(window(), "radius2_in"), "");
    EXPECT_EQ(text_of(window(), "length_in"), "");
    EXPECT_TRUE(newest<QRadioButton>(window(), "interaction_button1")->isChecked());
    EXPECT_TRUE(newest<QRadioButton>(window(), "unit_button1")->isChecked());
}

TEST_F(StartWindowTest, parameter_stage_is_prefilled_with_the_starting_values)
{
    reach_parameter_stage(1, 1);
    // The first element spells out std::pair and so fixes the type for the bare braces after it;
    // an element put in front of it needs the same.
    for (auto [name, text] : {std::pair{"ion_conc_in", "0.01"}, {"cation_valence_in", "1"},
                              {"anion_valence_in", "1"}, {"dielectric_in", "80"},
                              {"zeta_in", "50"}, {"Hamaker_in", "5"}, {"temperature_c_in", "25"},
                              {"min_d_in", "0.1"}, {"max_d_in", "20"}, {"step_in", "0.1"}}) {
        EXPECT_EQ(text_of(window(), name), text) << name;
    }
    confirm_geometry(2);
    for (auto [name, text] : {std::pair{"solvent_MW_in", "72"}, {"dispersant_MW_in", "10000"},
                              {"adl_thickness_in", "2.5"}, {"adl_conc_in", "15"},
                              {"interaction_in", "0.4"}}) {
        EXPECT_EQ(text_of(window(), name), text) << name;
    }
    // alignment() also carries a vertical flag, so the horizontal one is masked out before the
    // comparison.
    EXPECT_EQ(newest<QLineEdit>(window(), "Hamaker_in")->alignment() & Qt::AlignHCenter,
              Qt::AlignHCenter);
}

TEST_F(StartWindowTest, presets_come_from_the_stored_codes_and_a_click_alone_stores_nothing)
{
    // The fixture's window already exists at this point, so the codes are written to the record
    // first and open() then builds a window that shows them.
    parameters.shape = veltrane::model::Shape{3};
    set_repulsion(parameters, 2);
    set_unit(parameters, 2);
    open();
    EXPECT_TRUE(newest<QRadioButton>(window(), "type_button3")->isChecked());

    // Clicking another shape changes only the window's choice.
    click(window(), "type_button1");
    EXPECT_EQ(static_cast<int>(parameters.shape), 3);
    click(window(), "ok_button");
    EXPECT_EQ(static_cast<int>(parameters.shape), 1);
    EXPECT_EQ(veltrane::model::caption(parameters.shape), "Sphere");
    EXPECT_TRUE(newest<QRadioButton>(window(), "interaction_button2")->isChecked());
    EXPECT_TRUE(newest<QRadioButton>(window(), "unit_button2")->isChecked());

    click(window(), "interaction_button1");
    click(window(), "unit_button1");
    // Both choices were clicked back to 1, but the geometry stage's button was not pressed, so the
    // record still holds 2.
    EXPECT_EQ(static_cast<int>(parameters.repulsion), 2);
    EXPECT_EQ(static_cast<int>(parameters.unit), 2);
}

TEST_F(StartWindowTest, each_group_of_radio_buttons_keeps_its_own_choice)
{
    reach_parameter_stage(2, 1);
    // Qt makes radio buttons with the same parent exclude each other unless they are put into
    // button groups. With two builds in one window, a click on a unit could otherwise clear the
    // repulsion or the shape.
    choose_particle(2);  // a second geometry build among the same siblings
    click(window(), "interaction_button2");
    click(window(), "unit_button2");
    EXPECT_TRUE(newest<QRadioButton>(window(), "type_button2")->isChecked());
    EXPECT_TRUE(newest<QRadioButton>(window(), "interaction_button2")->isChecked());
    EXPECT_TRUE(newest<QRadioButton>(window(), "unit_button2")->isChecked());
    EXPECT_FALSE(newest<QRadioButton>(window(), "interaction_button1")->isChecked());
}

TEST_F(StartWindowTest, covers_hide_an_earlier_build_from_the_mouse)
{
    choose_particle(2);
    // The pointers are taken before the next build, because newest would later find the plate's
    // own length_in. They stay usable since an earlier build is covered and not deleted.
    QWidget* old_length = newest<QWidget>(window(), "length_in");
    QWidget* old_sketch = newest<QWidget>(window(), "canvas");
    QWidget* old_radius2 = newest<QWidget>(window(), "radius2_in");
    choose_particle(3);
    // The plate has no Radius-2: its place now shows the cover.
    EXPECT_EQ(reached_at(window(), old_radius2)->objectName(), "blank_label");
    // The sphere has neither length nor sketch, so both places must now show a cover, each of its
    // own kind.
    choose_particle(1);
    EXPECT_EQ(reached_at(window(), old_length)->objectName(), "blank_label");
    EXPECT_EQ(reached_at(window(), old_sketch)->objectName(), "blank_canvas");

    // A real click through the window system lands on the cover, not on the hidden field.
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {},
                      old_length->geometry().center());
    EXPECT_FALSE(old_length->hasFocus());
}

TEST_F(StartWindowTest, a_steric_build_hides_the_electrostatic_fields_it_does_not_replace)
{
    reach_parameter_stage(1, 1);
    QWidget* old_zeta = newest<QWidget>(window(), "zeta_in");
    QWidget* old_heading = newest<QWidget>(window(), "Electro_param_label");
    confirm_geometry(2);
    // The steric block has no entry at the place of zeta_in, x 430 and y 540, so the cover is what
    // the mouse meets there.
    EXPECT_EQ(reached_at(window(), old_zeta)->objectName(), "blank_label");
    // dispersant_MW_in takes the place of cation_valence_in at x 150 and y 510. It has to lie
    // above the cover as well as above the old field, or it could not be clicked.
    EXPECT_EQ(reached_at(window(), newest<QWidget>(window(), "dispersant_MW_in")),
              newest<QWidget>(window(), "dispersant_MW_in"));
    EXPECT_EQ(reached_at(window(), old_heading)->objectName(), "Steric_param_label");
}

}  // namespace
}  // namespace veltrane::testing
