// Whole passes through the real input and graph windows.

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <qcustomplot.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "scripted_passes.h"

namespace veltrane::testing {
namespace {

using namespace model;

QString label_text(const QWidget* window, const char* name)
{
    const QLabel* label = newest<QLabel>(window, name);
    return label ? label->text() : QString();
}

using Strings = std::vector<std::string>;

TEST(PassLoop, the_typical_run_computes_shows_exports_and_quits)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "type_button2");
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}, {"length_in", "100"}});
            click(input, "interaction_button2");
            click(input, "unit_button2");
            click(input, "ok_button2");
            EXPECT_EQ(text_of(input, "adl_thickness_in"), "2.5");
            click(input, "run_button");
        },
        [](QWidget* graph) {
            EXPECT_EQ(label_text(graph, "type_out"),
                      "Particle Type : Cylinder  -  Steric Interaction");
            click(graph, "export_button");
            quit(graph);
        },
    });
    passes.prompts.answer = folder.filePath("Cylinder-Steric(kT).csv");
    passes.run();
    EXPECT_EQ(passes.opened, (Strings{"input", "graph"}));
    EXPECT_EQ(passes.graph_rows, std::vector<std::size_t>{200});
    ASSERT_EQ(passes.prompts.requests.size(), 1u);
    EXPECT_EQ(passes.prompts.requests[0].suggested_name, "Cylinder-Steric(kT)");
    EXPECT_TRUE(QFile::exists(passes.prompts.answer));
    EXPECT_TRUE(passes.box.calls.empty());
    EXPECT_TRUE(passes.prompts.errors.empty());
}

TEST(PassLoop, retry_opens_a_new_input_window_filled_with_the_last_entries)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "ok_button2");
            click(input, "run_button");
        },
        retry,
        [](QWidget* input) {
            EXPECT_EQ(input->pos(), QPoint(50, 20));
            EXPECT_EQ(input->size(), QSize(600, 740));
            EXPECT_TRUE(newest<QRadioButton>(input, "type_button1")->isChecked());
            EXPECT_EQ(count_named<QWidget>(input, "radius1_in"), 0);  // particle stage only
            click(input, "ok_button");
            EXPECT_EQ(text_of(input, "radius1_in"), "10.0");
            EXPECT_EQ(text_of(input, "radius2_in"), "10.0");
            click(input, "ok_button2");
            for (auto [name, text] :
                 {std::pair{"ion_conc_in", "0.01"}, {"cation_valence_in", "1"},
                  {"anion_valence_in", "1"}, {"dielectric_in", "80"}, {"zeta_in", "50"},
                  {"Hamaker_in", "5.0"}, {"temperature_c_in", "25.0"}, {"min_d_in", "0.1"},
                  {"max_d_in", "20.0"}, {"step_in", "0.1"}}) {
                EXPECT_EQ(text_of(input, name), text) << name;
            }
            // The steric fields were never read: their starting values.
            click(input, "interaction_button2");
            click(input, "ok_button2");
            for (auto [name, text] :
                 {std::pair{"solvent_MW_in", "72"}, {"dispersant_MW_in", "10000"},
                  {"adl_thickness_in", "2.5"}, {"adl_conc_in", "15"}, {"interaction_in", "0.4"}}) {
                EXPECT_EQ(text_of(input, name), text) << name;
            }
            close_by_window_manager(input);
        },
        quit,
    });
    passes.run();
    EXPECT_EQ(passes.passes, 2);
    EXPECT_EQ(passes.opened, (Strings{"input", "graph", "input", "graph"}));
}

// The program's dialogs live for the run: in a later pass, Save Fig opens where the last figure
// went, not where the last table went.
TEST(PassLoop, save_dialogs_remember_their_folders_from_pass_to_pass)
{
    QTemporaryDir figures;
    QTemporaryDir tables;
    const app::PassWindows program = app::program_windows();
    model::ParameterSet parameters;
    const model::EnergyTable data = model::compute_energy_table(parameters);
    QString opened_in;
    const auto save = [&](const char* button, const QString& path) {
        QWidget* graph = program.graph(parameters, data, model::characterise(parameters, data),
                                       {[] {}, [] {}});
        graph->show();
        answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
            opened_in = dialog.directory().absolutePath();
            choose(dialog, 0, path);
        });
        click(graph, button);
        delete graph;
    };
    save("save_button", figures.filePath("fig.png"));   // first pass
    save("export_button", tables.filePath("table.csv"));
    save("save_button", figures.filePath("fig2.png"));  // a later pass
    EXPECT_EQ(opened_in.toStdString(), figures.path().toStdString());
    EXPECT_TRUE(QFile::exists(figures.filePath("fig2.png")));
}

// At the first start nothing has been entered: closing the input window before any "OK ?" ends
// the program instead of computing sizes the user never saw.
TEST(PassLoop, a_first_pass_closed_before_ok_ends_the_program)
{
    ScriptedPasses passes({[](QWidget* input) {
        click(input, "type_button2");  // a choice alone confirms nothing
        close_by_window_manager(input);
    }});
    passes.run();
    EXPECT_EQ(passes.opened, Strings{"input"});
    EXPECT_EQ(passes.passes, 1);
    EXPECT_TRUE(passes.box.calls.empty());
}

// Otherwise a close finishes the form with what the fields show, as RUN does: each value is
// read and tested, a refused one is named in its box and the window stays open to correct it.
TEST(PassLoop, a_close_computes_what_the_fields_show_or_names_what_stops_it)
{
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            close_by_window_manager(input);  // the size fields are empty
            ASSERT_TRUE(input->isVisible());
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "ok_button2");
            fill(input, {{"ion_conc_in", "0.1"}, {"Hamaker_in", "200"},
                         {"temperature_c_in", "40"}});
            close_by_window_manager(input);
            ASSERT_TRUE(input->isVisible());
            fill(input, {{"Hamaker_in", "7"}});
            close_by_window_manager(input);
        },
        [](QWidget* graph) {
            EXPECT_EQ(label_text(graph, "radius1_out"), "Radius-1 = 10.0 (nm)");
            EXPECT_EQ(label_text(graph, "ion_conc_out"), "Ion Conc. = 0.1 (M)");
            EXPECT_TRUE(label_text(graph, "hamaker_out").startsWith("Hamaker Const. = 7.0 "))
                << label_text(graph, "hamaker_out").toStdString();
            EXPECT_EQ(label_text(graph, "temperature_out"),
                      QString::fromUtf8("Temperature = 40.0 (℃)"));
            quit(graph);
        },
    });
    passes.run();
    EXPECT_EQ(passes.opened, (Strings{"input", "graph"}));
    ASSERT_EQ(passes.box.calls.size(), 2u);
    EXPECT_EQ(passes.box.calls[0].message, "Not a Number");
    EXPECT_EQ(passes.box.calls[0].reasons, Strings{"Radius-1: the field is empty"});
    EXPECT_EQ(passes.box.calls[1].message, "Out of Range");
    EXPECT_EQ(passes.box.calls[1].reasons, Strings{"Hamaker Const. must be from 0.1 to 100"});
}

// A shape clicked but not confirmed is what the close goes on with: its sizes are those its
// fields show, and a size never entered stops the close where the user can enter it.
TEST(PassLoop, a_close_goes_on_with_the_choices_shown)
{
    ScriptedPasses passes({
        run_spheres,
        retry,
        [](QWidget* input) {
            click(input, "type_button2");
            close_by_window_manager(input);
            ASSERT_TRUE(input->isVisible());
            EXPECT_TRUE(newest<QWidget>(input, "length_in")->isVisible());
            EXPECT_EQ(input->focusWidget(), newest<QWidget>(input, "length_in"));
            fill(input, {{"length_in", "100"}});
            click(input, "unit_button2");
            close_by_window_manager(input);
        },
        [](QWidget* graph) {
            EXPECT_EQ(label_text(graph, "type_out"),
                      "Particle Type : Cylinder  -  Electrostatic Interaction");
            EXPECT_EQ(label_text(graph, "length_out"), "Length = 100.0 (nm)");
            quit(graph);
        },
    });
    passes.run();
    EXPECT_EQ(passes.opened, (Strings{"input", "graph", "input", "graph"}));
    ASSERT_EQ(passes.box.calls.size(), 1u);
    EXPECT_EQ(passes.box.calls[0].reasons, Strings{"Length: the field is empty"});
}

// A set that the model refuses never reaches the graph window: a close refuses it in the input
// window, with the box RUN shows.
TEST(PassLoop, a_grid_reaching_beyond_the_largest_real_opens_no_graph_window)
{
    const Strings reasons{"Data Range (to) is too large for this Step: the last separation would "
                          "be beyond the largest real number",
                          "Data Range (to) must be 100 or below"};
    ScriptedPasses passes({
        [](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "ok_button2");
            fill(input, {{"min_d_in", "1"}, {"max_d_in", "1.7976931348623157e308"},
                         {"step_in", "1e308"}});
            click(input, "run_button");
            close_by_window_manager(input);
            ASSERT_TRUE(input->isVisible());
            fill(input, {{"max_d_in", "20"}, {"step_in", "1"}});
            close_by_window_manager(input);
        },
        [](QWidget* graph) { quit(graph); },
    });
    passes.run();
    EXPECT_EQ(passes.opened, (Strings{"input", "graph"}));
    EXPECT_EQ(passes.graph_rows, std::vector<std::size_t>{20});
    ASSERT_EQ(passes.box.calls.size(), 2u);
    EXPECT_EQ(passes.box.calls[0].reasons, reasons);
    EXPECT_EQ(passes.box.calls[1].parent, passes.box.calls[0].parent);
    EXPECT_EQ(passes.box.calls[1].reasons, reasons);
}

// A window that closes itself as soon as the event loop runs, for the stand-ins below.
QWidget* closing_window(std::function<void()> before_closing = {})
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, window, [window, before_closing] {
        if (before_closing) {
            before_closing();
        }
        window->close();
    });
    return window;
}

// A pass computes through the model's run step, which tests the set before computing it: a set
// that reaches it refused (here past a stand-in input window that stores it unchecked) is named
// in the range error box by its reason alone, and the next pass begins.
TEST(PassLoop, a_set_refused_past_the_input_window_is_named_in_the_box)
{
    RecordingRangeErrorBox box;
    int inputs = 0;
    std::vector<std::size_t> graph_rows;
    app::PassWindows windows;
    windows.input = [&](ParameterSet& parameters, input_form::RangeErrorBox&,
                        std::function<void()>) {
        ++inputs;
        store(parameters, fields::step, inputs == 1 ? 0.0 : 1.0);
        return closing_window();
    };
    windows.graph = [&](const ParameterSet&, const EnergyTable& data, const Characteristics&,
                        results::PassActions actions) {
        graph_rows.push_back(data.rows());
        return closing_window(actions.end);
    };
    app::PassLoop loop(box, std::move(windows));
    loop.run();
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(graph_rows.size(), 1u);
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, input_form::out_of_range);
    ASSERT_FALSE(box.calls[0].reasons.empty());
    EXPECT_EQ(box.calls[0].reasons.front(), "Step must be greater than 0");
}

TEST(PassLoop, closing_the_graph_window_starts_the_next_pass_as_retry_does)
{
    ScriptedPasses passes({
        run_spheres,
        close_by_window_manager,
        [](QWidget* input) {
            EXPECT_EQ(input->pos(), QPoint(50, 20));
            close_by_window_manager(input);  // a later pass: the form finished as shown
        },
        [](QWidget* graph) {
            EXPECT_EQ(graph->pos(), QPoint(60, 30));
            EXPECT_EQ(label_text(graph, "radius1_out"), "Radius-1 = 10.0 (nm)");
            quit(graph);
        },
    });
    passes.run();
    EXPECT_EQ(passes.passes, 2);
    EXPECT_EQ(passes.opened, (Strings{"input", "graph", "input", "graph"}));
}

// The names in the legends of a graph window, in order: that of the pass's curves, then that
// of the kept curves below the axes.
Strings legend_of(const QWidget* graph)
{
    const QCustomPlot* plot = newest<QCustomPlot>(graph, "fig");
    Strings names;
    std::vector<const QCPLegend*> legends{plot != nullptr ? plot->legend : nullptr};
    if (plot != nullptr && plot->plotLayout()->rowCount() > 1) {
        legends.push_back(qobject_cast<QCPLegend*>(plot->plotLayout()->element(1, 0)));
    }
    for (const QCPLegend* legend : legends) {
        for (int i = 0; legend != nullptr && i < legend->itemCount(); ++i) {
            // A grid of entries in columns may end in an empty cell.
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
                names.push_back(item->plottable()->name().toStdString());
            }
        }
    }
    return names;
}

// Keep, ReTry and RUN: the next pass draws the kept total, named by what differs; it stays
// for the passes after, until Clear drops it.
TEST(PassLoop, a_kept_total_is_drawn_in_the_passes_that_follow_until_clear)
{
    const Strings pass_curves{"vdW", "Electrostatic", "Total"};
    const auto rerun_with = [](const char* ion_conc) {
        return [ion_conc](QWidget* input) {
            click(input, "ok_button");
            click(input, "ok_button2");
            fill(input, {{"ion_conc_in", ion_conc}});
            click(input, "run_button");
        };
    };
    ScriptedPasses passes({
        run_spheres,
        [&](QWidget* graph) {
            EXPECT_EQ(legend_of(graph), pass_curves);
            click(graph, "keep_button");
            retry(graph);
        },
        rerun_with("0.05"),
        [&](QWidget* graph) {
            Strings expected = pass_curves;
            expected.push_back("Electrolyte Conc. = 0.01 M");
            expected.push_back("Electrolyte Conc. = 0.05 M (shown)");
            EXPECT_EQ(legend_of(graph), expected);
            retry(graph);
        },
        rerun_with("0.02"),
        [&](QWidget* graph) {
            Strings expected = pass_curves;
            expected.push_back("Electrolyte Conc. = 0.01 M");
            expected.push_back("Electrolyte Conc. = 0.02 M (shown)");
            EXPECT_EQ(legend_of(graph), expected);
            click(graph, "clear_button");
            EXPECT_EQ(legend_of(graph), pass_curves);
            retry(graph);
        },
        rerun_with("0.03"),
        [&](QWidget* graph) {
            EXPECT_EQ(legend_of(graph), pass_curves);
            quit(graph);
        },
    });
    passes.run();
    EXPECT_EQ(passes.passes, 4);
}

// Values explored and applied are the pass's own: the next input window shows them.
TEST(PassLoop, applied_values_are_the_entries_of_the_next_pass)
{
    ScriptedPasses passes({
        run_spheres,
        [](QWidget* graph) {
            click(graph, "explore_button");
            QTest::keyClick(newest<QSlider>(graph, "zeta_slider"), Qt::Key_Left);
            click(graph, "apply_button");
            EXPECT_EQ(label_text(graph, "zeta_out"), QString::fromUtf8("ζ-Potential = 49 (mV)"));
            retry(graph);
        },
        [](QWidget* input) {
            click(input, "ok_button");
            click(input, "ok_button2");
            EXPECT_EQ(text_of(input, "zeta_in"), "49");
            click(input, "run_button");
        },
        [](QWidget* graph) {
            EXPECT_EQ(label_text(graph, "zeta_out"), QString::fromUtf8("ζ-Potential = 49 (mV)"));
            // Explored without Apply: the next pass has the pass's own value.
            click(graph, "explore_button");
            QTest::keyClick(newest<QSlider>(graph, "zeta_slider"), Qt::Key_Left);
            retry(graph);
        },
        [](QWidget* input) {
            click(input, "ok_button");
            click(input, "ok_button2");
            EXPECT_EQ(text_of(input, "zeta_in"), "49");
            close_by_window_manager(input);
        },
        quit,
    });
    passes.run();
    EXPECT_EQ(passes.passes, 3);
}

TEST(PassLoop, quit_ends_the_run_without_another_window)
{
    ScriptedPasses passes({run_spheres, quit});
    passes.run();
    EXPECT_EQ(passes.passes, 1);
    EXPECT_EQ(passes.opened, (Strings{"input", "graph"}));
    EXPECT_TRUE(passes.prompts.requests.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

}  // namespace
}  // namespace veltrane::testing
