// Speed of one evaluation of the nonlinear plates (energy and pressure together): 300
// separations from X = 1e-4 to 100, evenly in ln X as a table of the solution samples them,
// for each regulation with equal, unequal and opposite potentials. The time is per evaluation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "nonlinear_plates.h"

namespace veltrane::model {
namespace {

constexpr int samples = 300;

void evaluate(benchmark::State& state, NonlinearPlates plates)
{
    double X[samples];
    for (int i = 0; i < samples; ++i) {
        X[i] = 1e-4 * std::pow(1e6, i / (samples - 1.0));
    }
    for (auto _ : state) {
        for (const double x : X) {
            const PlateEnergy e = nonlinear_plates_at(plates, x);
            benchmark::DoNotOptimize(e);
        }
    }
    state.SetItemsProcessed(state.iterations() * samples);
    state.counters["per evaluation"] = benchmark::Counter(
        static_cast<double>(state.iterations() * samples),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 100 mV and 50 mV for z = 1 at 25 C, and 300 mV against 0.1 mV.
BENCHMARK_CAPTURE(evaluate, potential_equal, NonlinearPlates{3.892, 3.892, 0});
BENCHMARK_CAPTURE(evaluate, potential_opposite, NonlinearPlates{3.892, -1.946, 0});
BENCHMARK_CAPTURE(evaluate, charge_equal, NonlinearPlates{3.892, 3.892, 1});
BENCHMARK_CAPTURE(evaluate, charge_opposite, NonlinearPlates{3.892, -1.946, 1});
BENCHMARK_CAPTURE(evaluate, regulated_equal, NonlinearPlates{3.892, 3.892, 0.5});
BENCHMARK_CAPTURE(evaluate, regulated_opposite, NonlinearPlates{3.892, -1.946, 0.5});
BENCHMARK_CAPTURE(evaluate, regulated_unequal, NonlinearPlates{11.677, 0.003892, 0.3});

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
