// Takes the README's pictures of the graph window: a family of curves kept over four passes,
// and the Explore panel; then the "Model…" dialog with other choices and the acid-base term,
// and the graph window of that pass. Drives the real windows as a user would, on the offscreen platform,
// and saves what each window shows. Not a test: run it by hand when the windows change,
//
//   QT_QPA_PLATFORM=offscreen build/tests/app/readme_pictures docs

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <qcustomplot.h>

#include "scripted_passes.h"
#include "support/offscreen_screen.h"

namespace veltrane::testing {
namespace {

// Spheres of 10 nm in kT at the electrolyte concentration given.
ScriptedPasses::Step first_pass(const char* ion_conc)
{
    return [ion_conc](QWidget* input) {
        click(input, "ok_button");
        fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
        click(input, "unit_button2");
        click(input, "ok_button2");
        fill(input, {{"ion_conc_in", ion_conc}});
        click(input, "run_button");
    };
}

ScriptedPasses::Step next_pass(const char* ion_conc)
{
    return [ion_conc](QWidget* input) {
        click(input, "ok_button");
        click(input, "ok_button2");
        fill(input, {{"ion_conc_in", ion_conc}});
        click(input, "run_button");
    };
}

void keep_and_retry(QWidget* graph)
{
    click(graph, "keep_button");
    click(graph, "retry_button");
}

void save(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    if (!window->grab().save(path)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

}  // namespace
}  // namespace veltrane::testing

int main(int argc, char** argv)
{
    using namespace veltrane::testing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    configure_offscreen_screen();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    ScriptedPasses passes({
        first_pass("0.003"),
        keep_and_retry,
        next_pass("0.01"),
        keep_and_retry,
        next_pass("0.02"),
        keep_and_retry,
        next_pass("0.04"),
        [&folder](QWidget* graph) {
            click(graph, "fit_button");
            // The read-out at 4 nm.
            auto* plot = newest<QCustomPlot>(graph, "fig");
            QTest::mouseMove(plot, QPoint(int(plot->xAxis->coordToPixel(4.0)),
                                          int(plot->yAxis->coordToPixel(0.0))));
            save(graph, folder + "/kept-curves.png");
            click(graph, "explore_button");
            auto* zeta = newest<QSlider>(graph, "zeta_slider");
            for (int i = 0; i < 10; ++i) {
                QTest::keyClick(zeta, Qt::Key_Left);
            }
            save(graph, folder + "/explore-panel.png");
            quit(graph);
        },
    });
    passes.run();

    ScriptedPasses choices({
        [&folder](QWidget* input) {
            click(input, "ok_button");
            fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
            click(input, "unit_button2");
            click(input, "ok_button2");
            fill(input, {{"ion_conc_in", "0.01"}});
            click(input, "model_button");
            QWidget* dialog = input->findChildren<QDialog*>(QStringLiteral("model_dialog")).last();
            click(dialog, "vdw_hamaker");
            click(dialog, "double_layer_bell");
            click(dialog, "acid_base_van_oss");
            save(dialog, folder + "/model-dialog.png");
            click(dialog, "model_ok_button");
            click(input, "run_button");
        },
        [&folder](QWidget* graph) {
            save(graph, folder + "/graph-window-choices.png");
            quit(graph);
        },
    });
    choices.run();
    return ::testing::UnitTest::GetInstance()->Failed() ? 1 : 0;
}
