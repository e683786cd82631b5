// The Explore panel: its sliders offer only values the form accepts, a step redraws the curves
// and the summary from the table of the new values, Apply makes them the pass's own, and
// closing the panel without it shows the pass as it was.

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "entry_rules.h"
#include "support/widget_driver.h"
#include "graph_window_fixture.h"
#include "characteristics_text.h"
#include "csv_format.h"
#include "explore_panel.h"
#include "explore_sliders.h"
#include "material_table.h"

namespace veltrane::testing {
namespace {

using Strings = std::vector<std::string>;

Strings slider_names(const std::vector<results::Slider>& sliders)
{
    Strings names;
    for (const results::Slider& slider : sliders) {
        names.emplace_back(slider.field->name);
    }
    return names;
}

// Every position of every slider is a set that the form's tests let through, for every case.
TEST(ExploreSliders, offer_only_values_the_form_accepts_and_start_at_the_pass)
{
    struct Case {
        int particle_No;
        int interaction_No;
        Strings sliders;
    };
    const Case cases[] = {
        {1, 1, {"zeta", "ion_conc", "Hamaker", "radius1", "radius2"}},
        {2, 1, {"zeta", "ion_conc", "Hamaker", "radius1", "radius2"}},
        {3, 1, {"zeta", "ion_conc", "Hamaker", "radius1"}},
        {1, 2, {"Hamaker", "radius1", "radius2", "adl_thickness", "interaction"}},
        {3, 2, {"Hamaker", "radius1", "adl_thickness", "interaction"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particle_No * 10 + c.interaction_No);
        ParameterSet p = confirmed_case(c.particle_No, c.interaction_No, 2);
        read_field(p, fields::ion_conc, "0.0123");  // a value of no slider's own spread
        const auto sliders = results::explore_sliders(p);
        EXPECT_EQ(slider_names(sliders), c.sliders);
        for (const results::Slider& slider : sliders) {
            SCOPED_TRACE(slider.field->name);
            ASSERT_GE(slider.values.size(), 100u);
            // The pass's own value, in its own form ("10.0" stays a real, "50" whole).
            EXPECT_EQ(slider.values[std::size_t(slider.start)], p.*slider.field->number);
            for (std::size_t i = 0; i < slider.values.size(); ++i) {
                const ParameterSet set = results::with_slider_value(p, slider, int(i));
                const auto problems = check_entries(set);
                ASSERT_TRUE(problems.empty())
                    << model::shortest_text(slider.values[i]) << ": " << problems[0].reason;
                if (i > 0) {
                    ASSERT_LT(as_real(slider.values[i - 1]), as_real(slider.values[i]));
                }
            }
        }
    }
}

TEST(ExploreSliders, spread_the_concentration_by_decades_and_stay_within_the_entry_bounds)
{
    const ParameterSet p = confirmed_case(1, 1, 1);
    const auto sliders = results::explore_sliders(p);
    const results::Slider& conc = sliders[1];
    ASSERT_EQ(conc.field, &fields::ion_conc);
    EXPECT_EQ(as_real(conc.values.front()), 1e-5);
    EXPECT_EQ(as_real(conc.values.back()), 1.0);
    // 40 a decade, three figures each: 1e-5, 1.06e-5, 1.12e-5 ...
    EXPECT_EQ(as_real(conc.values[1]), 1.06e-5);
    EXPECT_EQ(conc.values.size(), 201u);
    const results::Slider& hamaker = sliders[2];
    EXPECT_EQ(as_real(hamaker.values.front()), 0.1);
    EXPECT_EQ(as_real(hamaker.values.back()), 100.0);
    // Whole fields keep whole values: the ζ-potential's read back as whole numbers.
    EXPECT_TRUE(is_whole(sliders[0].values[7]));
}

// The ζ slider keeps the sign of the pass's potential: a short drag does not cross zero.
TEST(ExploreSliders, the_zeta_slider_keeps_the_sign_of_the_pass)
{
    for (const int zeta : {50, -37}) {
        SCOPED_TRACE(zeta);
        ParameterSet p = confirmed_case(1, 1, 1);
        store(p, fields::zeta, Whole{zeta});
        const std::vector<results::Slider> sliders = results::explore_sliders(p);
        const results::Slider& slider = sliders.at(0);
        ASSERT_EQ(slider.field, &fields::zeta);
        EXPECT_EQ(slider.values.size(), 151u);
        EXPECT_EQ(as_real(slider.values[std::size_t(slider.start)]), zeta);
        for (const Number& value : slider.values) {
            EXPECT_GE(as_real(value) * zeta, 0.0);
        }
    }
}

// With the materials chosen the Hamaker constant is theirs, so no slider offers to move it.
TEST(ExploreSliders, offer_no_hamaker_slider_where_the_materials_give_the_constant)
{
    ParameterSet p = confirmed_case(1, 1, 1);
    const Strings entered = slider_names(results::explore_sliders(p));
    ASSERT_NE(std::find(entered.begin(), entered.end(), "Hamaker"), entered.end());
    p.material1 = MaterialCode{material_code("polystyrene")};
    p.medium = MaterialCode{material_code("water")};
    const Strings chosen = slider_names(results::explore_sliders(p));
    EXPECT_EQ(std::find(chosen.begin(), chosen.end(), "Hamaker"), chosen.end());
    EXPECT_EQ(chosen.size(), entered.size() - 1);
}

// The regulation moves only the double layer that regulates: a slider there and nowhere else.
TEST(ExploreSliders, offer_a_regulation_slider_where_the_double_layer_regulates)
{
    ParameterSet p = confirmed_case(1, 1, 1);
    for (DoubleLayer form : {DoubleLayer::superposition, DoubleLayer::nonlinear_potential}) {
        p.double_layer = form;
        const Strings names = slider_names(results::explore_sliders(p));
        EXPECT_EQ(std::find(names.begin(), names.end(), "regulation"), names.end());
    }
    p.double_layer = DoubleLayer::nonlinear_regulated;
    const std::vector<results::Slider> sliders = results::explore_sliders(p);
    ASSERT_EQ(sliders.back().field, &fields::regulation);
    EXPECT_EQ(sliders.back().values.size(), 21u);  // 0 to 1 by 0.05
    EXPECT_EQ(as_real(sliders.back().values[std::size_t(sliders.back().start)]), 0.5);
}

class ExploreTest : public GraphWindowFixture {
protected:
    QSlider* slider(const char* name) const
    {
        return window->findChild<QSlider*>(QString(name) + "_slider");
    }

    // The values of a curve as the plot holds them, against the table's rows.
    void expect_curves_of(const EnergyTable& table)
    {
        for (int g = 0; g < 3; ++g) {
            const QCPGraphDataContainer& drawn = *plot().graph(g)->data();
            ASSERT_EQ(std::size_t(drawn.size()), table.rows()) << g;
            for (std::size_t r = 0; r < table.rows(); ++r) {
                ASSERT_EQ(drawn.at(int(r))->key, table.at(r, separation));
                ASSERT_EQ(drawn.at(int(r))->value, table.at(r, g + 1)) << g << " row " << r;
            }
        }
    }

    QString label(const char* name) const { return find<QLabel>(name)->text(); }

    QString label_of_slider(const char* field) const
    {
        const auto* line = window->findChild<QLabel*>(QString(field) + "_value_out");
        return line != nullptr ? line->text() : QString("missing");
    }
};

TEST_F(ExploreTest, the_panel_opens_beside_the_plot_and_everything_else_keeps_its_place)
{
    open();
    std::vector<std::pair<QWidget*, QRect>> before;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        before.emplace_back(child, child->geometry());
    }
    click("explore_button");
    auto* panel = find("explore_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->size(), QSize(700 + 280, 740));
    EXPECT_EQ(panel->geometry(), QRect(700, 0, 280, 740));
    for (const auto& [child, geometry] : before) {
        EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
    }
    EXPECT_EQ(label_of_slider("zeta"), QString::fromUtf8("\u03B6-Potential = 50 mV"));

    click("close_button");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find("explore_panel"), nullptr);
    EXPECT_EQ(window->size(), QSize(700, 740));
    for (const auto& [child, geometry] : before) {
        EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
    }
}

TEST_F(ExploreTest, a_slider_step_shows_exactly_the_table_of_the_new_value)
{
    parameters = confirmed_case(1, 1, 2);
    open();
    click("explore_button");
    QSlider* zeta = slider("zeta");
    ASSERT_NE(zeta, nullptr);
    QTest::keyClick(zeta, Qt::Key_Left);  // 50 mV to 49 mV
    ParameterSet expected = parameters;
    read_field(expected, fields::zeta, "49");
    const EnergyTable table = compute_energy_table(expected);
    expect_curves_of(table);
    EXPECT_EQ(label("zeta_out"), QString::fromUtf8("\u03B6-Potential = 49 (mV)"));
    // The phrases in one line or two, as they fit.
    QString line = label("characteristics_out");
    line.replace(QLatin1Char('\n'), QString::fromUtf8(model::summary_separator));
    EXPECT_EQ(line.toStdString(), model::summary_line(characterise(expected, table)));
    EXPECT_EQ(label_of_slider("zeta"), QString::fromUtf8("\u03B6-Potential = 49 mV"));

    // Two fields moved: both values hold.
    QSlider* conc = slider("ion_conc");
    conc->setValue(conc->value() + 40);  // a decade up: 0.1 M
    read_field(expected, fields::ion_conc, "0.1");
    expect_curves_of(compute_energy_table(expected));
    EXPECT_EQ(label("ion_conc_out"), "Ion Conc. = 0.1 (M)");
}

// Dragged, the curves are drawn one pixel wide so that each step takes no longer than a
// frame; released, they have their widths in points again.
TEST_F(ExploreTest, a_dragged_slider_draws_a_draft_until_released)
{
    open();
    std::vector<QPen> pens;
    for (int g = 0; g < 3; ++g) {
        pens.push_back(plot().graph(g)->pen());
    }
    click("explore_button");
    QSlider* zeta = slider("zeta");
    zeta->setSliderDown(true);
    zeta->setValue(zeta->value() + 5);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(plot().graph(g)->pen().widthF(), 1.0);
        EXPECT_EQ(plot().graph(g)->pen().color(), pens[std::size_t(g)].color());
    }
    zeta->setSliderDown(false);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(plot().graph(g)->pen(), pens[std::size_t(g)]);
    }
}

TEST_F(ExploreTest, closing_without_apply_shows_the_pass_as_it_was)
{
    open();
    const QString line = label("characteristics_out");
    click("explore_button");
    slider("radius1")->setValue(0);
    ASSERT_EQ(label("radius1_out"), "Radius-1 = 1.0 (nm)");
    click("explore_button");  // the same button closes it
    expect_curves_of(data);
    EXPECT_EQ(label("radius1_out"), "Radius-1 = 10.0 (nm)");
    EXPECT_EQ(label("characteristics_out"), line);
    EXPECT_TRUE(applied.empty());

    // Export Data wrote the pass's own table all along.
    prompts->answer = folder.filePath("pass.csv");
    click("export_button");
    EXPECT_EQ(file_bytes(prompts->answer).size(), 9159);
}

TEST_F(ExploreTest, apply_makes_the_values_the_pass_own_for_export_and_the_next_pass)
{
    open();
    click("explore_button");
    QSlider* zeta = slider("zeta");
    QTest::keyClick(zeta, Qt::Key_Right);
    QTest::keyClick(zeta, Qt::Key_Right);  // 52 mV
    ParameterSet expected = parameters;
    read_field(expected, fields::zeta, "52");
    const EnergyTable table = compute_energy_table(expected);
    std::string csv;
    model::csv::write_table(table, Repulsion::electrostatic, Unit::erg, model::csv::Digits::five,
                            [&csv](std::string_view chunk) { csv.append(chunk); });
    // Before Apply the export is already the table shown.
    prompts->answer = folder.filePath("before.csv");
    click("export_button");
    EXPECT_EQ(file_bytes(prompts->answer).toStdString(), csv);

    click("apply_button");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].zeta, Number{Whole{52}});

    prompts->answer = folder.filePath("after.csv");
    click("export_button");
    EXPECT_EQ(file_bytes(prompts->answer).toStdString(), csv);

    // Closed after Apply, the window shows the applied pass.
    click("close_button");
    expect_curves_of(table);
    EXPECT_EQ(label("zeta_out"), QString::fromUtf8("\u03B6-Potential = 52 (mV)"));
}

// A value of one's own is typed into the box beside its slider and taken with Return, by the
// rules of the input form: 0.05 M, which no position of the slider holds, is had exactly, and
// Export Data writes its table. A value refused is said in the panel and changes nothing.
TEST_F(ExploreTest, a_value_typed_beside_a_slider_is_taken_by_the_forms_rules)
{
    open();
    click("explore_button");
    auto* box = find<QLineEdit>("ion_conc_value_in");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "0.01");

    const struct {
        const char* text;
        const char* problem;
    } refused[] = {{"-1", "Electrolyte Conc. must be greater than 0"},
                   {"0.05 M", "Electrolyte Conc.: 0.05 M is not a decimal number"}};
    for (const auto& c : refused) {
        type_into(box, c.text);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(label("explore_problem_out"), c.problem);
        EXPECT_EQ(label_of_slider("ion_conc"), "Electrolyte Conc. = 0.01 M");
        EXPECT_EQ(box->selectedText(), c.text);
    }
    const int position = slider("ion_conc")->value();
    type_into(box, "0.05");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(label("explore_problem_out").isEmpty());
    EXPECT_EQ(label_of_slider("ion_conc"), "Electrolyte Conc. = 0.05 M");
    EXPECT_GT(slider("ion_conc")->value(), position);  // moved to the nearest position

    ParameterSet expected = parameters;
    read_field(expected, fields::ion_conc, "0.05");
    std::string csv;
    model::csv::write_table(compute_energy_table(expected), Repulsion::electrostatic, Unit::erg,
                            model::csv::Digits::five,
                            [&csv](std::string_view chunk) { csv.append(chunk); });
    prompts->answer = folder.filePath("typed.csv");
    click("export_button");
    EXPECT_EQ(file_bytes(prompts->answer).toStdString(), csv);

    // The slider moved afterwards shows its value in the box too.
    slider("zeta")->setValue(slider("zeta")->value() + 3);
    EXPECT_EQ(find<QLineEdit>("zeta_value_in")->text(), "53");
}

// Apply says that it took the values and stays off until a value changes.
TEST_F(ExploreTest, apply_shows_that_it_took_effect)
{
    open();
    click("explore_button");
    auto* apply = find<QPushButton>("apply_button");
    EXPECT_FALSE(apply->isEnabled());  // nothing to apply yet
    QTest::keyClick(slider("zeta"), Qt::Key_Right);
    EXPECT_TRUE(apply->isEnabled());
    click("apply_button");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(label("explore_problem_out").startsWith("Applied"))
        << label("explore_problem_out").toStdString();
    EXPECT_FALSE(apply->isEnabled());
    QTest::keyClick(slider("zeta"), Qt::Key_Right);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(label("explore_problem_out").isEmpty());
}

}  // namespace
}  // namespace veltrane::testing
