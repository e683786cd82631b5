// The graph window as the user sees it: summary labels by shape and repulsion, their texts,
// places, widths and fonts; the plot's place; the four buttons and what they do.

#include <memory>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "characteristics.h"
#include "characteristics_text.h"
#include "compute_energy_table.h"
#include "csv_format.h"
#include "graph_window.h"
#include "save_actions.h"
#include "results_support.h"

namespace veltrane::testing {
namespace {

const QColor background(0xda, 0xfa, 0xee);
const QColor label_text(0x07, 0x38, 0xdb);
const QColor button_text(0xff, 0x03, 0x35);
const QColor button_face(0x8c, 0xff, 0xa5);

class GraphWindowTest : public ::testing::Test {
protected:
    ParameterSet parameters = confirmed_case(1, 1, 1);
    EnergyTable data;
    std::shared_ptr<RecordingPrompts> prompts = std::make_shared<RecordingPrompts>();
    int retries = 0;
    int ends = 0;
    QPointer<QWidget> window;
    QTemporaryDir folder;

    void TearDown() override { delete window.data(); }

    // The window of `parameters`, its table computed from `computed` where given: the summary
    // shows values that need not be computable.
    void open(const ParameterSet* computed = nullptr)
    {
        const ParameterSet& source = computed != nullptr ? *computed : parameters;
        data = compute_energy_table(source);
        window = build_output_window(parameters, data, characterise(source, data),
                                     {[this] { ++retries; }, [this] { ++ends; }}, prompts);
        window->show();
    }

    template <typename Widget = QWidget>
    Widget* find(const char* name) const
    {
        return window->findChild<Widget*>(name);
    }

    void click(const char* button)
    {
        QPushButton* target = find<QPushButton>(button);
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // Deletion on close is deferred to the event loop; this lets it happen.
    bool window_destroyed() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
};

struct Expected {
    const char* name;
    const char* text;
    int x;
    int y;
    int chars;
    int pixel_size;
};

std::vector<Expected> size_row(int particle_No)
{
    switch (particle_No) {
    case 1:
        return {{"radius1_out", "Radius-1 = 10.0 (nm)", 60, 50, 18, 12},
                {"radius2_out", "Radius-2 = 10.0 (nm)", 280, 50, 18, 12}};
    case 2:
        return {{"radius1_out", "Radius-1 = 10.0 (nm)", 60, 50, 18, 12},
                {"radius2_out", "Radius-2 = 10.0 (nm)", 280, 50, 18, 12},
                {"length_out", "Length = 100.0 (nm)", 480, 50, 18, 12}};
    default:
        return {{"radius1_out", "Radius = 10.0 (nm)", 60, 50, 18, 12},
                {"length_out", "Length = 100.0 (nm)", 280, 50, 18, 12}};
    }
}

std::vector<Expected> repulsion_rows(int interaction_No)
{
    if (interaction_No == 1) {
        return {{"ion_conc_out", "Ion Conc. = 0.01 (M)", 60, 70, 20, 12},
                {"cation_out", "Cation Valence = 1", 280, 70, 20, 12},
                {"anion_out", "Anion Valence = 1", 480, 70, 20, 12},
                {"dielectric_out", "Dielectric Const. = 80", 60, 90, 20, 12},
                {"zeta_out", "\u03B6-Potential = 50 (mV)", 280, 90, 20, 12}};
    }
    return {{"solvent_out", "Solvent MW = 72.0", 60, 70, 20, 12},
            {"dispersant_out", "Dispersant MW = 10000.0", 280, 70, 25, 12},
            {"ad_thickness_out", "Ad-Layer Thick. = 2.5", 60, 90, 20, 12},
            {"ad_conc_out", "Ad-Layer Conc. = 15.0", 280, 90, 20, 12},
            {"interaction_out", "Interaction Coeff. = 0.4", 480, 90, 20, 12}};
}

struct SummaryCase {
    int particle_No;
    int interaction_No;
    const char* headline;
};

class SummaryTest : public GraphWindowTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryTest, shows_the_labels_of_its_shape_and_repulsion_and_no_others)
{
    const SummaryCase& c = GetParam();
    parameters = confirmed_case(c.particle_No, c.interaction_No, 1);
    open();

    std::vector<Expected> expected{{"type_out", c.headline, 60, 10, 50, 14}};
    for (const Expected& e : size_row(c.particle_No)) {
        expected.push_back(e);
    }
    for (const Expected& e : repulsion_rows(c.interaction_No)) {
        expected.push_back(e);
    }
    // The exponent and the unit follow the value text (x of -1 here: checked elsewhere).
    expected.push_back({"hamaker_out", "Hamaker Const. = 5.0 \u00D7 10", 60, 120, 30, 12});
    expected.push_back({"hamaker_unit_out", "-13", -1, 115, 3, 9});
    expected.push_back({"hamaker_unit2_out", " (erg)", -1, 120, 0, 12});
    expected.push_back({"temperature_out", "Temperature = 25.0 (\u2103)", 280, 120, 21, 12});

    // Exactly these labels, in this order of creation, which is their stacking order, and last
    // the line of what the curves say.
    const QList<QLabel*> labels = window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), qsizetype(expected.size() + 1));
    const QLabel& line = *labels.back();
    EXPECT_EQ(line.objectName(), "characteristics_out");
    // One line where it fits (in kT), else two: the phrases in order either way.
    QString joined = line.text();
    joined.replace(QLatin1Char('\n'), QString::fromUtf8(model::summary_separator));
    EXPECT_EQ(joined.toStdString(), model::summary_line(model::characterise(parameters, data)));
    EXPECT_EQ(line.x(), 60);
    EXPECT_GT(line.y(), 140);
    EXPECT_EQ(line.font(), labels[1]->font());  // the summary's own font and colours
    EXPECT_EQ(line.palette(), labels[1]->palette());
    // Whole, between the summary and the plot, within the window.
    for (const QString& text : line.text().split(QLatin1Char('\n'))) {
        EXPECT_GE(line.width(), line.fontMetrics().horizontalAdvance(text));
    }
    EXPECT_LE(line.geometry().right(), window->width());
    EXPECT_GT(line.geometry().top(), labels[qsizetype(expected.size()) - 1]->geometry().bottom());
    EXPECT_LT(line.geometry().bottom(), 170);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const QLabel& label = *labels[qsizetype(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(label.objectName(), e.name);
        EXPECT_EQ(label.text(), QString::fromUtf8(e.text));
        if (e.x >= 0) {
            EXPECT_EQ(label.pos(), QPoint(e.x, e.y));
        } else {
            EXPECT_EQ(label.y(), e.y);
        }
        if (e.chars > 0) {
            EXPECT_EQ(label.width(), label.fontMetrics().averageCharWidth() * e.chars);
        }
        EXPECT_TRUE(label.toolTip().isEmpty());  // nothing is cut
        EXPECT_EQ(label.font().family(), "Times New Roman");
        EXPECT_TRUE(label.font().bold());
        EXPECT_EQ(label.font().pixelSize(), e.pixel_size);
        EXPECT_FALSE(label.font().underline());
        EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), label_text);
        EXPECT_EQ(label.palette().color(QPalette::Window), background);
        EXPECT_TRUE(label.autoFillBackground());
    }
}

std::string case_name(const ::testing::TestParamInfo<SummaryCase>& info)
{
    const char* shapes[] = {"", "sphere", "cylinder", "plate"};
    const char* repulsions[] = {"", "electrostatic", "steric"};
    return std::string(shapes[info.param.particle_No]) + "_" +
           repulsions[info.param.interaction_No];
}

INSTANTIATE_TEST_SUITE_P(
    EveryShapeAndRepulsion, SummaryTest,
    ::testing::Values(
        SummaryCase{1, 1, "Particle Type : Sphere  -  Electrostatic Interaction"},
        SummaryCase{2, 1, "Particle Type : Cylinder  -  Electrostatic Interaction"},
        SummaryCase{3, 1, "Particle Type : Plate  -  Electrostatic Interaction"},
        SummaryCase{1, 2, "Particle Type : Sphere  -  Steric Interaction"},
        SummaryCase{2, 2, "Particle Type : Cylinder  -  Steric Interaction"},
        SummaryCase{3, 2, "Particle Type : Plate  -  Steric Interaction"}),
    case_name);

// In kT the energies' phrases are short enough for one line in the middle of the band above
// the plot; a pair of spheres adds W and its rates of coagulation, and the phrases then fill
// the band in two lines.
TEST_F(GraphWindowTest, characteristics_in_kT_fit_one_line)
{
    parameters = confirmed_case(2, 1, 2);
    open();
    const QLabel* line = find<QLabel>("characteristics_out");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->text().contains(QLatin1Char('\n')));
    EXPECT_TRUE(line->text().startsWith("Barrier ")) << line->text().toStdString();
    EXPECT_EQ(line->pos(), QPoint(60, 148));
    EXPECT_LE(line->geometry().bottom(), 170);

    parameters = confirmed_case(1, 1, 2);
    open();
    line = find<QLabel>("characteristics_out");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith("Barrier 7.55 kT at 1.47 nm")) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("Rate ")) << line->text().toStdString();
    EXPECT_EQ(line->pos(), QPoint(60, 141));
    EXPECT_LE(line->geometry().bottom(), 170);
}

// The longest lines of characteristics, energies in erg and kT, both repulsions' lengths, W
// with Honig's drag, the rates and the half-life, still fit the band in two lines.
TEST_F(GraphWindowTest, the_longest_characteristics_fill_two_lines_at_most)
{
    for (const int repulsion : {1, 3}) {
        SCOPED_TRACE(repulsion);
        parameters = confirmed_case(1, repulsion, 1);
        parameters.hydrodynamics = HydrodynamicDrag::honig;
        store(parameters, fields::particle_conc, 1e10);
        open();
        const QLabel* line = find<QLabel>("characteristics_out");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->text().contains(QString::fromUtf8("t\u00BD = "))) << line->text().toStdString();
        EXPECT_LE(line->text().count(QLatin1Char('\n')), 1) << line->text().toStdString();
        EXPECT_LE(line->geometry().bottom(), 170);
    }
    // W beyond the range of doubles: its logarithm, and the fast rate alone.
    parameters = confirmed_case(1, 3, 1);
    parameters.hydrodynamics = HydrodynamicDrag::honig;
    store(parameters, fields::radius1, 5000.0);
    store(parameters, fields::radius2, 5000.0);
    store(parameters, fields::zeta, Whole{100});
    open();
    const QLabel* line = find<QLabel>("characteristics_out");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains(QString::fromUtf8("log\u2081\u2080 W (Honig) = ")))
        << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("Fast rate ")) << line->text().toStdString();
    EXPECT_LE(line->text().count(QLatin1Char('\n')), 1) << line->text().toStdString();
    EXPECT_LE(line->geometry().bottom(), 170);
}

TEST_F(GraphWindowTest, opens_as_graph_at_its_size_and_place)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Graph");
    EXPECT_EQ(window->size(), QSize(700, 740));
    EXPECT_EQ(window->pos(), QPoint(60, 30));
    EXPECT_EQ(window->palette().color(QPalette::Window), background);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(GraphWindowTest, values_keep_the_form_they_were_stored_in)
{
    parameters = ParameterSet{};  // never read back from the form: whole starting values
    read_field(parameters, fields::ion_conc, "0.00001");
    open();
    EXPECT_EQ(find<QLabel>("hamaker_out")->text(),
              QString::fromUtf8("Hamaker Const. = 5 \u00D7 10"));
    EXPECT_EQ(find<QLabel>("radius1_out")->text(), "Radius-1 = 10 (nm)");
    EXPECT_EQ(find<QLabel>("temperature_out")->text(),
              QString::fromUtf8("Temperature = 25 (\u2103)"));
    EXPECT_EQ(find<QLabel>("ion_conc_out")->text(), "Ion Conc. = 1e-05 (M)");
}

// The raised "-13" stands right after the drawn "× 10" of whatever value is shown, and the
// unit right after it, whole.
TEST_F(GraphWindowTest, the_hamaker_exponent_and_unit_follow_the_value)
{
    for (const char* value : {"5", "5.0", "0.1", "200.0", "12.3456789"}) {
        SCOPED_TRACE(value);
        delete window.data();
        parameters = confirmed_case(1, 1, 1);
        read_field(parameters, fields::Hamaker, value);
        if (std::string(value) == "5") {
            parameters.Hamaker = Whole{5};  // never read back from the form: shown as "5"
        }
        open();
        QLabel& hamaker = *find<QLabel>("hamaker_out");
        QLabel& exponent = *find<QLabel>("hamaker_unit_out");
        QLabel& unit = *find<QLabel>("hamaker_unit2_out");
        const int ten_ends =
            60 + hamaker.fontMetrics().horizontalAdvance(
                     QString::fromUtf8("Hamaker Const. = ") + value + QString::fromUtf8(" \u00D7 10"));
        EXPECT_GE(exponent.x(), ten_ends);
        EXPECT_LE(exponent.x(), ten_ends + 2);
        EXPECT_EQ(exponent.y(), hamaker.y() - 5);
        const int exponent_ends = exponent.x() + exponent.fontMetrics().horizontalAdvance("-13");
        EXPECT_GE(unit.x(), exponent_ends);
        EXPECT_LE(unit.x(), exponent_ends + 2);
        EXPECT_EQ(unit.text().trimmed(), "(erg)");
        EXPECT_LE(unit.x() + unit.fontMetrics().horizontalAdvance(unit.text()), 280);
        // Each lies above the one before it.
        EXPECT_EQ(window->childAt(exponent.geometry().center()), &exponent);
        EXPECT_EQ(window->childAt(QPoint(unit.x() + 2, unit.y() + 8)), &unit);
    }
}

// The model's choices that are not the start stand under the headline, between it and the
// sizes; with the starting choices there is no such line (the summary test above).
TEST_F(GraphWindowTest, the_choices_of_formula_other_than_the_start_are_named_under_the_headline)
{
    parameters = confirmed_case(1, 1, 2);
    parameters.vdw = VanDerWaals::retarded;
    parameters.double_layer = DoubleLayer::constant_charge;
    store(parameters, fields::zeta2, Whole{-30});
    parameters.constant_set = ConstantSet::codata2018;
    open();
    const QLabel& choices = *find<QLabel>("model_out");
    EXPECT_EQ(choices.text(),
              QString::fromUtf8("Model: retarded van der Waals (\u03BB = 100 nm) \u00B7 "
                                "constant-charge double layer \u00B7 \u03B6\u2082 = -30 mV "
                                "\u00B7 CODATA 2018 constants"));
    EXPECT_EQ(choices.pos(), QPoint(60, 31));
    EXPECT_TRUE(choices.toolTip().isEmpty());  // whole within the window
    const QLabel& headline = *find<QLabel>("type_out");
    const QLabel& size = *find<QLabel>("radius1_out");
    EXPECT_GE(choices.y() + 2, headline.y() + headline.fontMetrics().height());
    EXPECT_LE(choices.y() + choices.fontMetrics().height(), size.y());
}

// A further term that is on is named there by its choice, with its fields' values and units.
TEST_F(GraphWindowTest, a_term_switched_on_is_named_under_the_headline_with_its_fields)
{
    parameters = confirmed_case(1, 1, 2);
    parameters.acid_base = AcidBase::van_oss;
    store(parameters, fields::acid_base_energy, Number{-35.5});
    open();
    const QLabel& choices = *find<QLabel>("model_out");
    EXPECT_EQ(choices.text(),
              QString::fromUtf8("Model: van Oss acid-base (-35.5 mJ/m\u00B2, 0.6 nm)"));
    EXPECT_TRUE(choices.toolTip().isEmpty());  // whole within the window
}

// No value is cut without a way to read it: a label widens as far as its row has room, and a
// label still cut has its whole line as its tooltip.
TEST_F(GraphWindowTest, long_values_widen_their_labels_or_show_whole_in_a_tooltip)
{
    parameters = confirmed_case(2, 1, 1);
    const ParameterSet computable = parameters;
    read_field(parameters, fields::radius1, "-0.00012345678901234567");  // up to x = 280
    read_field(parameters, fields::radius2, "123.456789");                // fits before x = 480
    read_field(parameters, fields::cation_valence, "9223372036854775807"); // cut at x = 480
    read_field(parameters, fields::temperature_c, "25.123456789");        // room up to the edge
    read_field(parameters, fields::Hamaker, "12345678.12345679");         // runs under Temperature
    open(&computable);

    const auto whole = [](const QLabel& label) {
        return label.width() >= label.fontMetrics().horizontalAdvance(label.text());
    };
    QLabel& cation = *find<QLabel>("cation_out");
    EXPECT_FALSE(whole(cation));
    EXPECT_EQ(cation.x() + cation.width(), 480);
    EXPECT_EQ(cation.toolTip().toStdString(), "Cation Valence = 9223372036854775807");

    for (const char* name : {"radius1_out", "radius2_out", "temperature_out"}) {
        SCOPED_TRACE(name);
        QLabel& label = *find<QLabel>(name);
        EXPECT_TRUE(whole(label)) << label.width();
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
    EXPECT_EQ(find<QLabel>("radius1_out")->text(), "Radius-1 = -0.00012345678901234567 (nm)");
    EXPECT_EQ(find<QLabel>("temperature_out")->text(),
              QString::fromUtf8("Temperature = 25.123456789 (\u2103)"));
    EXPECT_LE(find<QLabel>("radius2_out")->geometry().right(), 480);

    // The Hamaker line runs under the temperature label; each of its three labels tells it all.
    const QString line = QString::fromUtf8("Hamaker Const. = 12345678.12345679 \u00D7 10\u207B\u00B9\u00B3 (erg)");
    for (const char* name : {"hamaker_out", "hamaker_unit_out", "hamaker_unit2_out"}) {
        EXPECT_EQ(find<QLabel>(name)->toolTip().toStdString(), line.toStdString()) << name;
    }
}

TEST_F(GraphWindowTest, plot_fills_its_area_between_the_labels_and_the_buttons)
{
    open();
    auto* plot = find<QCustomPlot>("fig");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->geometry(), QRect(50, 170, 600, 500));
    EXPECT_EQ(plot->focusPolicy(), Qt::NoFocus);

    // Created after the labels and before the buttons.
    const QObjectList children = window->children();
    const qsizetype plot_at = children.indexOf(plot);
    EXPECT_GT(plot_at, children.indexOf(find("temperature_out")));
    EXPECT_LT(plot_at, children.indexOf(find("save_button")));
}

// The plot follows the window's size between the summary, which keeps its place at the top,
// and the buttons, which keep theirs at the bottom right; the window does not shrink below what
// these need.
TEST_F(GraphWindowTest, the_plot_follows_the_window_size)
{
    open();
    const QRect headline = find("type_out")->geometry();
    struct Resize {
        QSize asked;
        QSize got;
    };
    for (const Resize& r : {Resize{{1000, 900}, {1000, 900}}, Resize{{300, 300}, {700, 540}},
                            Resize{{700, 740}, {700, 740}}}) {
        SCOPED_TRACE(r.asked.width());
        window->resize(r.asked);
        EXPECT_EQ(window->size(), r.got);
        auto* plot = find<QCustomPlot>("fig");
        EXPECT_EQ(plot->geometry(), QRect(50, 170, r.got.width() - 100, r.got.height() - 240));
        // Drawn at that size, not only placed: the axes keep their margins and grow.
        EXPECT_EQ(plot->axisRect()->rect().size(),
                  QSize(r.got.width() - 100 - 135, r.got.height() - 240 - 115));
        EXPECT_EQ(find("quit_button")->pos(), QPoint(r.got.width() - 90, r.got.height() - 50));
        EXPECT_EQ(find("save_button")->pos(), QPoint(r.got.width() - 376, r.got.height() - 50));
        EXPECT_GT(find("save_button")->y(), plot->geometry().bottom());
        EXPECT_LE(find("quit_button")->geometry().right(), r.got.width());
        EXPECT_LE(find("quit_button")->geometry().bottom(), r.got.height());
        EXPECT_EQ(find("type_out")->geometry(), headline);
    }
}

// The saved figure is the 6 x 5 inch figure at 400 dots per inch whatever the window's size.
TEST_F(GraphWindowTest, a_saved_figure_does_not_depend_on_the_window_size)
{
    open();
    QByteArray as_opened;
    for (const QSize size : {QSize(700, 740), QSize(1200, 1000), QSize(700, 540)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        prompts->answer = folder.filePath(QStringLiteral("fig-%1.png").arg(size.width()));
        click("save_button");
        const QByteArray saved = file_bytes(prompts->answer);
        ASSERT_FALSE(saved.isEmpty());
        if (as_opened.isEmpty()) {
            as_opened = saved;
        }
        EXPECT_TRUE(saved == as_opened);
    }
    EXPECT_TRUE(prompts->errors.empty());
}

// The window's keys: Ctrl+S is Save Fig, Ctrl+E Export Data, Esc ReTry.
TEST_F(GraphWindowTest, keys_press_its_buttons)
{
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    prompts->answer.clear();  // each dialog is cancelled
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(prompts->requests.size(), 2u);
    EXPECT_EQ(prompts->requests[0].title, "Save Fig");
    EXPECT_EQ(prompts->requests[1].title, "Export Data");
    EXPECT_EQ(retries, 0);

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(window_destroyed());
}

TEST_F(GraphWindowTest, buttons_sit_along_the_bottom_in_their_colours)
{
    open();
    struct Button {
        const char* name;
        const char* text;
        int x;
        int chars;
    };
    const Button buttons[] = {{"save_button", "Save Fig", 324, 8},
                              {"export_button", "Export Data", 424, 9},
                              {"retry_button", "ReTry", 530, 5},
                              {"quit_button", "QUIT", 610, 5}};
    const QObjectList children = window->children();
    qsizetype previous = -1;
    int previous_right = 0;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        QPushButton* button = find<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->pos(), QPoint(b.x, 690));
        EXPECT_GE(button->width(), button->fontMetrics().averageCharWidth() * b.chars);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
        EXPECT_LT(previous_right, b.x);  // no button covers the next
        previous_right = button->geometry().right();
        EXPECT_LT(previous_right, 700);
        EXPECT_EQ(button->font().pixelSize(), 12);
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), button_text);
        EXPECT_EQ(button->palette().color(QPalette::Button), button_face);
        EXPECT_GT(children.indexOf(button), previous);
        previous = children.indexOf(button);
    }
}

TEST_F(GraphWindowTest, retry_tells_the_pass_loop_and_destroys_the_window)
{
    open();
    click("retry_button");
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(window_destroyed());
}

TEST_F(GraphWindowTest, quit_tells_the_pass_loop_and_destroys_the_window)
{
    open();
    click("quit_button");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(window_destroyed());
}

TEST_F(GraphWindowTest, window_manager_close_destroys_the_window_without_an_action)
{
    open();
    window->close();
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(ends, 0);
}

TEST_F(GraphWindowTest, save_asks_with_its_dialog_and_writes_the_figure)
{
    parameters = confirmed_case(2, 2, 2);
    open();
    prompts->answer = folder.filePath("Cylinder-Steric(kT).png");
    click("save_button");

    ASSERT_EQ(prompts->requests.size(), 1u);
    const results::SaveRequest& asked = prompts->requests[0];
    EXPECT_EQ(asked.title, "Save Fig");
    EXPECT_EQ(asked.suggested_name, "Cylinder-Steric(kT)");
    EXPECT_EQ(asked.default_suffix, "png");
    EXPECT_EQ(asked.filters, QStringList({"PNG files (*.png)", "JPEG files (*.jpg)",
                                          "TIFF files (*.tif)", "PDF files (*.pdf)",
                                          "SVG files (*.svg)", "All files (*.*)"}));
    EXPECT_TRUE(file_bytes(prompts->answer).startsWith("\x89PNG"));
    EXPECT_TRUE(prompts->errors.empty());
    EXPECT_FALSE(window_destroyed());
}

TEST_F(GraphWindowTest, export_asks_with_its_dialog_and_writes_the_table)
{
    open();
    prompts->answer = folder.filePath("Sphere-Electrostatic(erg).csv");
    click("export_button");
    click("export_button");  // any number of times

    ASSERT_EQ(prompts->requests.size(), 2u);
    const results::SaveRequest& asked = prompts->requests[0];
    EXPECT_EQ(asked.title, "Export Data");
    EXPECT_EQ(asked.suggested_name, "Sphere-Electrostatic(erg)");
    EXPECT_EQ(asked.default_suffix, "csv");
    EXPECT_EQ(asked.filters, QStringList({"CSV files (*.csv)"}));
    const QByteArray bytes = file_bytes(prompts->answer);
    EXPECT_EQ(bytes.size(), 9159);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "d(nm),vdW(erg),Electrostatic(erg),Total(erg)\n"));
    EXPECT_FALSE(window_destroyed());
}

// Both repulsions: every number of both blocks in its own place, none over another, and the
// export's five columns.
TEST_F(GraphWindowTest, both_repulsions_show_every_number_apart_and_export_five_columns)
{
    parameters = confirmed_case(1, 3, 1);
    open();
    EXPECT_EQ(find<QLabel>("type_out")->text(), "Particle Type : Sphere  -  Both Interaction");
    const char* names[] = {"ion_conc_out", "cation_out",   "anion_out",
                           "dielectric_out", "zeta_out",   "solvent_out",
                           "dispersant_out", "ad_thickness_out", "ad_conc_out",
                           "interaction_out", "hamaker_out", "temperature_out"};
    std::vector<QRect> texts;
    for (const char* name : names) {
        const QLabel* label = find<QLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        texts.push_back(QRect(label->pos(), QSize(label->fontMetrics().horizontalAdvance(
                                                      label->text()),
                                                  label->fontMetrics().ascent())));
    }
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            EXPECT_FALSE(texts[a].intersects(texts[b])) << names[a] << " over " << names[b];
        }
    }
    EXPECT_EQ(find<QLabel>("interaction_out")->text(), "Interaction Coeff. = 0.4");
    prompts->answer = folder.filePath("both.csv");
    click("export_button");
    ASSERT_EQ(prompts->requests.size(), 1u);
    EXPECT_EQ(prompts->requests[0].suggested_name, "Sphere-Both(erg)");
    const QByteArray bytes = file_bytes(prompts->answer);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "d(nm),vdW(erg),Electrostatic(erg),Steric(erg),Total(erg)\n"
                                 "1.0000e-01,-4.1667e-12,9.2778e-13,1.5332e-12,-1.7057e-12\n"));
}

// A set from a script that the window's entries cannot give (a measured potential and
// permittivity, a range to 10,000 nm) is shown, computed, plotted and exported all the same;
// W with the drag says so.
TEST_F(GraphWindowTest, a_set_the_entries_cannot_give_is_shown_plotted_and_exported)
{
    store(parameters, fields::zeta, -32.4);
    store(parameters, fields::dielectric, 78.4);
    store(parameters, fields::radius1, 500.0);
    store(parameters, fields::radius2, 500.0);
    store(parameters, fields::ion_conc, 0.0001);
    store(parameters, fields::max_d, 10000.0);
    store(parameters, fields::step, 1.0);
    parameters.hydrodynamics = HydrodynamicDrag::honig;
    open();
    EXPECT_EQ(find<QLabel>("zeta_out")->text(), "\u03B6-Potential = -32.4 (mV)");
    EXPECT_EQ(find<QLabel>("dielectric_out")->text(), "Dielectric Const. = 78.4");
    EXPECT_TRUE(find<QLabel>("characteristics_out")->text().contains("W (Honig) = "));
    auto* plot = find<QCustomPlot>("fig");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->xAxis->range().upper, 10000.0);
    ASSERT_EQ(data.rows(), 10001u);  // 0.1 to 10000.1 nm
    prompts->answer = folder.filePath("measured.csv");
    click("export_button");
    std::string expected;
    model::csv::write_table(data, Repulsion::electrostatic, Unit::erg, model::csv::Digits::five,
                            [&expected](std::string_view chunk) { expected += chunk; });
    const QByteArray bytes = file_bytes(prompts->answer);
    EXPECT_EQ(std::string(bytes.constData(), std::size_t(bytes.size())), expected);
    EXPECT_NE(expected.rfind("\n1.0000e+04,"), std::string::npos);
}

TEST_F(GraphWindowTest, cancelled_dialogs_write_nothing_and_show_nothing)
{
    open();
    prompts->answer.clear();
    CapturedStderr error_stream;
    click("save_button");
    click("export_button");
    EXPECT_EQ(prompts->requests.size(), 2u);
    EXPECT_TRUE(folder_listing(folder.path()).isEmpty());
    EXPECT_TRUE(prompts->errors.empty());
    EXPECT_EQ(error_stream.text(), "");
}

TEST_F(GraphWindowTest, write_failure_is_one_line_on_stderr_and_an_error_box)
{
    open();
    struct Case {
        const char* button;
        const char* handler;
        const char* file;
    };
    for (const Case& c : {Case{"save_button", "save", "missing/fig.png"},
                          Case{"export_button", "export", "missing/data.csv"},
                          Case{"save_button", "save", "fig.gif"}}) {
        SCOPED_TRACE(c.file);
        prompts->errors.clear();
        prompts->answer = folder.filePath(c.file);
        CapturedStderr error_stream;
        click(c.button);

        const std::string line = error_stream.text();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.rfind(std::string("veltrane: ") + c.handler + ": could not write \"" +
                                 prompts->answer.toStdString() + "\": ",
                             0),
                  0u)
            << line;
        ASSERT_EQ(prompts->errors.size(), 1u);
        EXPECT_EQ(prompts->errors[0].first, "Error");
        // The box gives the same reason as the stream.
        const QString reason = QString::fromStdString(line).section("\": ", 1).trimmed();
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(prompts->errors[0].second.contains(prompts->answer));
        EXPECT_TRUE(prompts->errors[0].second.endsWith(reason)) << prompts->errors[0].second.toStdString();
        EXPECT_EQ(prompts->errors[0].second,
                  "Could not write \"" + prompts->answer + "\": " + reason);
    }
    // The window stays as it was, ready for another try.
    EXPECT_TRUE(folder_listing(folder.path()).isEmpty());
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(find<QLabel>("type_out")->text(),
              "Particle Type : Sphere  -  Electrostatic Interaction");
}

TEST(SaveDialog, is_set_up_as_the_request_asks_without_being_opened)
{
    const ParameterSet p = confirmed_case(1, 1, 1);
    struct Case {
        results::SaveRequest request;
        const char* suffix;
        QStringList filters;
    };
    for (const Case& c :
         {Case{results::figure_request(p), "png",
               {"PNG files (*.png)", "JPEG files (*.jpg)", "TIFF files (*.tif)",
                "PDF files (*.pdf)", "SVG files (*.svg)", "All files (*.*)"}},
          Case{results::data_request(p), "csv", {"CSV files (*.csv)"}}}) {
        QFileDialog dialog;
        results::prepare_save_dialog(dialog, c.request);
        EXPECT_EQ(dialog.windowTitle(), c.request.title);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog.nameFilters(), c.filters);
        // The suggested name comes without an extension; the dialog adds the default one.
        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog.selectedFiles().first()).fileName(),
                  QString("Sphere-Electrostatic(erg).") + c.suffix);
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace veltrane::testing
