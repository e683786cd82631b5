// A pass is the case the window shows: whatever the fields, the stages and the sliders show is
// what RUN computes and what Save…, Save Fig and Export Data write. Each case is driven through
// the real windows of the pass loop with clicks and keys, and the exported table is compared
// byte for byte with veltrane-table's for the case the window showed.

#include <string>
#include <vector>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include "case_file.h"
#include "figure_case.h"
#include "scripted_passes.h"

namespace veltrane::testing {
namespace {

using namespace model;

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Runs veltrane-table with `arguments`, failing the test where it does not end with status 0.
void table_program(const QStringList& arguments)
{
    QProcess process;
    process.start(VELTRANE_TABLE, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The CSV file veltrane-table writes for the case of `arguments`.
QByteArray table_of(const QTemporaryDir& folder, QStringList arguments)
{
    const QString path = folder.filePath("veltrane-table.csv");
    QFile::remove(path);
    arguments << "-o" << path;
    table_program(arguments);
    return file_bytes(path);
}

// Exports the table the graph window shows into `path`, with Ctrl+E.
void export_with_keys(QWidget* graph, RecordingPrompts& prompts, const QString& path)
{
    prompts.answer = path;
    graph->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
    QTest::keyClick(graph, Qt::Key_E, Qt::ControlModifier);
}

class ShownCaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const char* name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

// A case whose Radius-2 differs from its Radius-1, saved by veltrane-table, opened and run: the
// window computes both radii, and Save… right after Open writes them back unchanged.
TEST_F(ShownCaseTest, open_then_run_keeps_radius2)
{
    struct Case {
        const char* name;
        QStringList words;
        const char* radius2_shown;
    };
    const Case cases[] = {
        {"spheres", {"radius1=10", "radius2=50", "unit=kT"}, "50.0"},
        {"cylinders",
         {"shape=cylinder", "radius1=10", "radius2=20", "length=100", "unit=kT"},
         "20.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table_program(QStringList(c.words) << "--save-case" << path("r.json"));
        const QByteArray expected = table_of(folder, QStringList{"--case", path("r.json")});
        ScriptedPasses passes({
            [&](QWidget* input) {
                passes.case_dialogs->open_answer = path("r.json");
                click(input, "open_button");
                EXPECT_EQ(text_of(input, "radius2_in"), c.radius2_shown);
                passes.case_dialogs->save_answer = path("saved.json");
                click(input, "save_button");
                click(input, "run_button");
            },
            [&](QWidget* graph) {
                export_with_keys(graph, passes.prompts, path("window.csv"));
                quit(graph);
            },
        });
        passes.run();
        ASSERT_TRUE(passes.box.calls.empty()) << passes.box.calls[0].reasons.at(0);
        EXPECT_EQ(read_case_file(path("saved.json").toStdString()).radius2,
                  read_case_file(path("r.json").toStdString()).radius2);
        EXPECT_EQ(file_bytes(path("window.csv")), expected);
    }
}

// A size typed at the geometry stage while every stage is open is read by RUN, with its test.
TEST_F(ShownCaseTest, run_reads_the_sizes_the_geometry_stage_shows)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "100"}, {"radius2_in", "30"}});
            click(input, "ok_button2");
            fill(input, {{"radius1_in", "10"}});  // typed, no "OK ?"
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            export_with_keys(graph, passes.prompts, path("window.csv"));
            retry(graph);
        },
        [](QWidget* input) {
            click(input, "ok_button");
            EXPECT_EQ(text_of(input, "radius1_in"), "10.0");
            click(input, "ok_button2");
            fill(input, {{"radius2_in", "-1"}});  // refused by RUN as by "OK ?"
            click(input, "run_button");
            close_by_window_manager(input);  // refused again: the window stays
            fill(input, {{"radius2_in", "30"}});
            click(input, "run_button");
        },
        quit,
    });
    passes.run();
    EXPECT_EQ(file_bytes(path("window.csv")),
              table_of(folder, {"radius1=10", "radius2=30"}));
    ASSERT_EQ(passes.box.calls.size(), 2u);
    for (const auto& call : passes.box.calls) {
        EXPECT_EQ(call.reasons, std::vector<std::string>{"Radius-2 must be greater than 0"});
    }
    EXPECT_EQ(passes.opened, (std::vector<std::string>{"input", "graph", "input", "graph"}));
}

// While exploring, Save Fig and Export Data write the case the sliders show; Esc first closes
// the panel, so that the explored values are seen to go, and only then is ReTry.
TEST_F(ShownCaseTest, exploring_saves_and_exports_the_values_shown)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "interaction_button3");
            click(input, "unit_button2");
            click(input, "ok_button2");
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            click(graph, "explore_button");
            auto* slider = newest<QSlider>(graph, "adl_thickness_slider");
            ASSERT_NE(slider, nullptr);
            slider->setFocus();
            for (int i = 0; i < 10; ++i) {  // 2.5 nm up in steps of 0.1 nm
                QTest::keyClick(slider, Qt::Key_Right);
            }
            EXPECT_EQ(newest<QLabel>(graph, "adl_thickness_value_out")->text(),
                      "Ad-Layer Thick. = 3.5 nm");
            passes.prompts.answer = path("figure.png");
            graph->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
            QTest::keyClick(graph, Qt::Key_S, Qt::ControlModifier);
            export_with_keys(graph, passes.prompts, path("window.csv"));

            QTest::keyClick(graph, Qt::Key_Escape);  // closes the panel
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(count_named<QWidget>(graph, "explore_panel"), 0);
            EXPECT_TRUE(graph->isVisible());
            export_with_keys(graph, passes.prompts, path("pass.csv"));
            QTest::keyClick(graph, Qt::Key_Escape);  // ReTry
        },
        [](QWidget* input) {
            click(input, "ok_button");
            click(input, "ok_button2");
            EXPECT_EQ(text_of(input, "adl_thickness_in"), "2.5");
            close_by_window_manager(input);
        },
        quit,
    });
    passes.run();
    const QStringList both{"repulsion=both", "unit=kT"};
    EXPECT_EQ(file_bytes(path("window.csv")),
              table_of(folder, QStringList(both) << "adl_thickness=3.5"));
    EXPECT_EQ(file_bytes(path("pass.csv")), table_of(folder, both));
    const std::optional<std::string> carried =
        case_in_figure(file_bytes(path("figure.png")).toStdString());
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(read_case(*carried).adl_thickness, Number{3.5});
    EXPECT_EQ(passes.opened, (std::vector<std::string>{"input", "graph", "input", "graph"}));
}

// The acid-base term switched on in the "Model…" dialog, with its fields typed there, runs:
// the graph names it under the headline and draws its curve, and Export Data writes what
// veltrane-table writes for the same case.
TEST_F(ShownCaseTest, the_acid_base_term_chosen_in_the_model_dialog_is_exported_as_on_the_command_line)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "unit_button2");
            click(input, "ok_button2");
            click(input, "model_button");
            QWidget* dialog = input->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
            click(dialog, "acid_base_van_oss");
            fill(dialog, {{"acid_base_energy_in", "-35"}, {"acid_base_length_in", "1"}});
            click(dialog, "model_ok_button");
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            EXPECT_TRUE(newest<QLabel>(graph, "model_out")->text().contains("van Oss acid-base"));
            export_with_keys(graph, passes.prompts, path("window.csv"));
            quit(graph);
        },
    });
    passes.run();
    ASSERT_TRUE(passes.box.calls.empty()) << passes.box.calls[0].reasons.at(0);
    const QByteArray exported = file_bytes(path("window.csv"));
    EXPECT_TRUE(exported.contains("d(nm),vdW(kT),Electrostatic(kT),AcidBase(kT),Total(kT)"));
    EXPECT_EQ(exported, table_of(folder, {"acid_base=van_oss", "acid_base_energy=-35",
                                          "acid_base_length=1", "unit=kT"}));
}

// F/R chosen below the energy units: the axis is titled by it, the read-out and the line of
// characteristics speak in it, Explore moves the curve of forces, Keep keeps it and Fit frames
// it; Export Data writes what veltrane-table writes for the case.
TEST_F(ShownCaseTest, a_force_unit_is_plotted_read_out_explored_kept_and_exported)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "100"}, {"radius2_in", "100"}});
            // A sphere pair has nN and mN/m; kPa is the plates' alone.
            EXPECT_EQ(count_named<QWidget>(input, "unit_button5"), 0);
            click(input, "unit_button4");
            click(input, "ok_button2");
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            auto* plot = newest<QCustomPlot>(graph, "fig");
            ASSERT_NE(plot, nullptr);
            EXPECT_EQ(plot->yAxis->label(), "F/R (mN/m)");
            const QPoint at(plot->xAxis->coordToPixel(5.0), plot->yAxis->coordToPixel(0.0));
            QTest::mouseMove(plot, at);
            auto* readout = plot->findChild<QLabel*>("readout_out");
            ASSERT_NE(readout, nullptr);
            EXPECT_TRUE(readout->isVisible());
            EXPECT_TRUE(readout->text().endsWith("(mN/m)")) << readout->text().toStdString();
            EXPECT_TRUE(readout->text().contains("Electrostatic ")) << readout->text().toStdString();
            bool pull_off = false;
            for (QLabel* label : graph->findChildren<QLabel*>()) {
                pull_off = pull_off || label->text().contains("Pull-off force -");
            }
            EXPECT_TRUE(pull_off);

            click(graph, "keep_button");
            click(graph, "explore_button");
            auto* slider = newest<QSlider>(graph, "zeta_slider");
            ASSERT_NE(slider, nullptr);
            slider->setFocus();
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(slider, Qt::Key_Right);
            }
            EXPECT_EQ(plot->yAxis->label(), "F/R (mN/m)");
            click(graph, "fit_button");
            EXPECT_LT(plot->yAxis->range().lower, 0.0);
            EXPECT_GT(plot->yAxis->range().upper, 0.0);
            QTest::keyClick(graph, Qt::Key_Escape);  // closes the panel
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            export_with_keys(graph, passes.prompts, path("window.csv"));
            quit(graph);
        },
    });
    passes.run();
    ASSERT_TRUE(passes.box.calls.empty()) << passes.box.calls[0].reasons.at(0);
    const QByteArray exported = file_bytes(path("window.csv"));
    EXPECT_TRUE(exported.contains("d(nm),vdW(mN/m),Electrostatic(mN/m),Total(mN/m)"));
    EXPECT_EQ(exported, table_of(folder, {"radius1=100", "radius2=100", "unit=mN/m"}));
}

// A case of measured values, saved by veltrane-table, opens and runs in the window; values
// typed with a point are taken as measured, whole ones stay whole.
TEST_F(ShownCaseTest, measured_values_run_in_the_window)
{
    table_program({"zeta=-32.4", "dielectric=78.4", "unit=kT", "--save-case", path("m.json")});
    ScriptedPasses passes({
        [&](QWidget* input) {
            passes.case_dialogs->open_answer = path("m.json");
            click(input, "open_button");
            EXPECT_EQ(text_of(input, "zeta_in"), "-32.4");
            EXPECT_EQ(text_of(input, "dielectric_in"), "78.4");
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            export_with_keys(graph, passes.prompts, path("measured.csv"));
            EXPECT_EQ(newest<QLabel>(graph, "dielectric_out")->text(), "Dielectric Const. = 78.4");
            retry(graph);
        },
        [](QWidget* input) {
            click(input, "ok_button");
            click(input, "ok_button2");
            fill(input, {{"zeta_in", "-40"}, {"dielectric_in", "80"}});
            click(input, "run_button");
        },
        [&](QWidget* graph) {
            EXPECT_EQ(newest<QLabel>(graph, "dielectric_out")->text(), "Dielectric Const. = 80");
            quit(graph);
        },
    });
    passes.run();
    ASSERT_TRUE(passes.box.calls.empty()) << passes.box.calls[0].reasons.at(0);
    EXPECT_EQ(file_bytes(path("measured.csv")),
              table_of(folder, {"zeta=-32.4", "dielectric=78.4", "unit=kT"}));
}

}  // namespace
}  // namespace veltrane::testing
