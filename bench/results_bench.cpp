// Speed of the graph window for the largest grid the model computes (1,000,001 separations
// from 0.1 to 100 nm, two spheres, electrostatic, erg): from RUN to the drawn graph window,
// exporting the table as CSV, and building the plot and saving it as a 400-dpi PNG. Then the
// graph window as a place to explore: one step of a slider of the Explore panel (the table of
// the new value, its characteristics, the summary and the redrawn plot) for 200 to 20,001
// rows, and the read-out under the mouse for the largest grid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <qcustomplot.h>

#include "pass_loop.h"
#include "start_window.h"
#include "compute_energy_table.h"
#include "data_export.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "graph_window.h"
#include "support/grids.h"

namespace veltrane::results {
namespace {

using model::EnergyTable;

// The largest grid passes every test, so a range error box means the benchmark is broken: it
// is noted, and its window closed so that the pass goes on.
class NoBox final : public input_form::RangeErrorBox {
public:
    void show(QWidget* parent, const std::string& message,
              const std::vector<std::string>&) override
    {
        failed = message;
        if (parent != nullptr) {
            parent->close();
        }
    }
    std::string failed;
};

const model::ParameterSet& largest_case()
{
    static const model::ParameterSet p = [] {
        model::ParameterSet largest;
        testing::use_largest_grid(largest);
        return largest;
    }();
    return p;
}

const EnergyTable& largest_table()
{
    static const EnergyTable data = model::compute_energy_table(largest_case());
    return data;
}

using Clock = std::chrono::steady_clock;

// Notes when a widget has been painted for the first time, and then presses it.
class FirstPaint : public QObject {
public:
    std::optional<Clock::time_point> at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !at) {
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            QApplication::sendEvent(watched, event);  // the widget paints itself
            at = Clock::now();
            auto* button = qobject_cast<QAbstractButton*>(watched);
            QTimer::singleShot(0, button, [button] { button->click(); });
            return true;
        }
        return false;
    }
};

template <typename T>
T* named(const QWidget* window, const char* name)
{
    return window->findChildren<T*>(QString::fromLatin1(name)).last();
}

// A user's RUN for the largest grid, through the real pass loop and windows, timed from the
// press of RUN to the paint of the graph window's last widget (its QUIT button): the reading
// and tests of the stage, the energy table and what the curves say, the window with its
// summary and plot, and the first drawing of it all. The input window is filled in before the
// clock starts.
void run_to_drawn_graph_window(benchmark::State& state)
{
    std::size_t rows = 0;
    for (auto _ : state) {
        Clock::time_point pressed;
        FirstPaint painted;
        app::PassWindows windows;
        windows.input = [&](model::ParameterSet& parameters, input_form::RangeErrorBox& box,
                            std::function<void()> withdraw) {
            QWidget* window = input_form::build_start_window(parameters, box, std::move(withdraw));
            QTimer::singleShot(0, window, [window, &pressed] {
                named<QAbstractButton>(window, "ok_button")->click();
                named<QLineEdit>(window, "radius1_in")->setText("10");
                named<QLineEdit>(window, "radius2_in")->setText("10");
                named<QAbstractButton>(window, "ok_button2")->click();
                named<QLineEdit>(window, "max_d_in")->setText("100");
                named<QLineEdit>(window, "step_in")->setText("0.0000999");
                pressed = Clock::now();
                named<QAbstractButton>(window, "run_button")->click();
            });
            return window;
        };
        windows.graph = [&](const model::ParameterSet& parameters, const EnergyTable& data,
                            const model::Characteristics& characteristics, PassActions actions) {
            QWidget* window =
                build_output_window(parameters, data, characteristics, std::move(actions));
            rows = data.rows();
            // Drawn last, and pressed once drawn.
            named<QAbstractButton>(window, "quit_button")->installEventFilter(&painted);
            return window;
        };
        NoBox box;
        app::PassLoop(box, std::move(windows)).run();
        if (!box.failed.empty() || !painted.at) {
            state.SkipWithError("RUN did not lead to a drawn graph window");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*painted.at - pressed).count());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(run_to_drawn_graph_window)->Unit(benchmark::kMillisecond)->UseManualTime();

void export_csv(benchmark::State& state)
{
    const EnergyTable& data = largest_table();
    QTemporaryDir folder;
    const QString path = folder.filePath("table.csv");
    for (auto _ : state) {
        export_table(path, data, model::Repulsion::electrostatic, model::Unit::erg);
    }
    state.counters["rows"] = static_cast<double>(data.rows());
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(export_csv)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the graph window does it: the plot set up from the table (what can be seen of each
// curve), then "Save Fig" drawing it anew at 400 dpi, cropping and encoding the PNG.
void figure_png(benchmark::State& state)
{
    const EnergyTable& data = largest_table();
    QTemporaryDir folder;
    const QString path = folder.filePath("figure.png");
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(figure_size);
        setup_energy_plot(plot, data, largest_case(), 100.0);
        save_figure(plot, path);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(figure_png)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of figure_png on their own.
void plot_setup(benchmark::State& state)
{
    const EnergyTable& data = largest_table();
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(figure_size);
        setup_energy_plot(plot, data, largest_case(), 100.0);
    }
}
BENCHMARK(plot_setup)->Unit(benchmark::kMillisecond)->UseRealTime();

void figure_render(benchmark::State& state)
{
    QCustomPlot plot;
    plot.resize(figure_size);
    setup_energy_plot(plot, largest_table(), largest_case(), 100.0);
    for (auto _ : state) {
        QImage image = render_figure(plot);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(figure_render)->Unit(benchmark::kMillisecond)->UseRealTime();

// Encoding the 400-dpi figure as PNG, on its own.
void figure_encode(benchmark::State& state)
{
    QCustomPlot plot;
    plot.resize(figure_size);
    setup_energy_plot(plot, largest_table(), largest_case(), 100.0);
    const QImage image = render_figure(plot);
    for (auto _ : state) {
        QByteArray encoded = encode_image(image, "png");
        benchmark::DoNotOptimize(encoded.constData());
    }
}
BENCHMARK(figure_encode)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the ζ-potential's slider in the Explore panel, as a drag moves it (the slider
// held down, the curves drawn as a draft one pixel wide) or as a key does (in full): the energy
// table of the new value, its characteristics, the summary and the plot drawn anew. The grid
// runs from 0.1 to 20 nm; the first argument is its number of rows, the second 1 for a drag.
void explore_step(benchmark::State& state)
{
    model::ParameterSet p;
    const auto rows = state.range(0);
    model::store(p, model::fields::step, 19.9 / double(rows - 1));
    const model::EnergyComputation computed = model::compute_energy(p);
    QWidget* window = build_output_window(p, computed.data, model::characterise(p, computed),
                                          {[] {}, [] {}});
    window->show();
    named<QAbstractButton>(window, "explore_button")->click();
    auto* zeta = named<QSlider>(window, "zeta_slider");
    auto* plot = named<QCustomPlot>(window, "fig");
    if (state.range(1) == 1) {
        zeta->setSliderDown(true);  // pressed: the curves are drawn as a draft
    }
    QApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        zeta->setValue(zeta->value() + direction);
        direction = -direction;
        plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["rows"] = static_cast<double>(computed.data.rows());
    delete window;
}
BENCHMARK(explore_step)
    ->ArgsProduct({{200, 2000, 20001}, {1, 0}})
    ->ArgNames({"rows", "drag"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The read-out under the mouse for the largest grid: the energies at the pointer's separation,
// from the table, into the line above the axes. The plot itself is not drawn again.
void readout_move(benchmark::State& state)
{
    model::ParameterSet p;
    testing::use_largest_grid(p);
    const EnergyTable& data = largest_table();
    QWidget* window =
        build_output_window(p, data, model::characterise(p, data), {[] {}, [] {}});
    window->show();
    auto* plot = named<QCustomPlot>(window, "fig");
    auto* readout = named<QLabel>(window, "readout_out");
    QApplication::processEvents();
    const QRect axes = plot->axisRect()->rect();
    int x = axes.left();
    for (auto _ : state) {
        x = x + 7 > axes.right() ? axes.left() : x + 7;
        const QPointF at(x, axes.center().y());
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        benchmark::DoNotOptimize(readout->text().size());
    }
    delete window;
}
BENCHMARK(readout_move)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace veltrane::results

int main(int argc, char** argv)
{
    // Widgets need an application; the benchmark needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
