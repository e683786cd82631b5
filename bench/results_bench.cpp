// Speed of the two files of the graph window for the largest grid the model computes
// (1,000,001 separations from 0.1 to 100 nm, two spheres, electrostatic, erg): exporting the
// table as CSV, and building the plot and saving it as a 400-dpi PNG.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include "model/compute_energy_table.h"
#include "results/data_export.h"
#include "results/energy_plot.h"
#include "results/figure_writer.h"
#include "support/grids.h"

namespace veltrane::results {
namespace {

using model::EnergyTable;

const EnergyTable& largest_table()
{
    static const EnergyTable data = [] {
        model::ParameterSet p;
        testing::use_largest_grid(p);
        return model::compute_energy_table(p);
    }();
    return data;
}

void export_csv(benchmark::State& state)
{
    const EnergyTable& data = largest_table();
    QTemporaryDir folder;
    const QString path = folder.filePath("table.csv");
    for (auto _ : state) {
        export_table(path, data, 1, 1);
    }
    state.counters["rows"] = static_cast<double>(data.rows());
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(export_csv)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the graph window does it: the plot set up from the table (one copy of each curve), then
// "Save Fig" drawing it anew at 400 dpi, cropping and encoding the PNG.
void figure_png(benchmark::State& state)
{
    const EnergyTable& data = largest_table();
    QTemporaryDir folder;
    const QString path = folder.filePath("figure.png");
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(figure_size);
        setup_energy_plot(plot, data, "Electrostatic", "erg", 100.0);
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
        setup_energy_plot(plot, data, "Electrostatic", "erg", 100.0);
    }
}
BENCHMARK(plot_setup)->Unit(benchmark::kMillisecond)->UseRealTime();

void figure_render(benchmark::State& state)
{
    QCustomPlot plot;
    plot.resize(figure_size);
    setup_energy_plot(plot, largest_table(), "Electrostatic", "erg", 100.0);
    for (auto _ : state) {
        QImage image = render_figure(plot);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(figure_render)->Unit(benchmark::kMillisecond)->UseRealTime();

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
