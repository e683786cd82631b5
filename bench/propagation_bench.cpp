// Speed of a study of uncertain numbers as veltrane-table --uncertain and veltrane.propagate()
// compute it: 10,000 samples of the default case in kT with zeta and the Hamaker constant
// uncertain, each sample drawn, tested, computed and characterised (barrier, secondary
// minimum, Debye length, W and the rates), then the spreads summed up; on every core and on
// one. A study of the critical coagulation concentration beside it, of 1,000 samples, and the
// band of the graph window: the totals of 200 and of 1,000 samples (the window's first choice
// for the linearised double layer; 100 for a nonlinear one) at 2,000 separations and their
// 2.5 and 97.5 % quantiles row by row.
#include <benchmark/benchmark.h>

#include <vector>

#include "propagation.h"

namespace veltrane::model {
namespace {

Request uncertain_case(Output output)
{
    Request request;
    request.select("unit", "kT");
    if (output == Output::ccc) {
        // A 2:2 salt, whose critical concentration lies well inside the range searched.
        request.give(fields::cation_valence, Whole{2}, "2");
        request.give(fields::anion_valence, Whole{2}, "2");
    }
    request.give(fields::zeta, -32.0, "-32");
    request.give(fields::Hamaker, 1.0, "1");
    request.apply_plate_rule();
    request.ask(output);
    return request;
}

void study(benchmark::State& state, Output output, std::size_t samples)
{
    const Study asked{{{&fields::zeta, -32, 3}, {&fields::Hamaker, 1, 0.2}}, samples, 1, 0};
    for (auto _ : state) {
        Request request = uncertain_case(output);
        const StudyResult result =
            propagate(request, asked, {{}, static_cast<unsigned>(state.range(0))});
        if (result.refused_count != 0) {
            state.SkipWithError("a sample was refused");
            break;
        }
        benchmark::DoNotOptimize(result.spreads.front().mean);
    }
    state.counters["samples"] = static_cast<double>(samples);
}

void characteristics_of_10000_samples(benchmark::State& state)
{
    study(state, Output::characteristics, 10'000);
}

void ccc_of_1000_samples(benchmark::State& state) { study(state, Output::ccc, 1'000); }

// The window's grid of 2,000 rows, 0.01 to 20 nm.
std::vector<double> window_rows()
{
    std::vector<double> d;
    for (int i = 1; i <= 2000; ++i) {
        d.push_back(0.01 * i);
    }
    return d;
}

void curve_of_samples(benchmark::State& state, bool nonlinear)
{
    const Study asked{{{&fields::zeta, -32, 3}, {&fields::Hamaker, 1, 0.2}},
                      static_cast<std::size_t>(state.range(1)), 1, 0};
    const std::vector<double> d = window_rows();
    for (auto _ : state) {
        Request request;
        request.select("unit", "kT");
        if (nonlinear) {
            request.select("double_layer", "nonlinear_potential");
        }
        request.give(fields::zeta, -32.0, "-32");
        request.give(fields::Hamaker, 1.0, "1");
        request.apply_plate_rule();
        request.ask(Output::characteristics);
        const CurveSpread band =
            propagate_curve(request, asked, d, {{}, static_cast<unsigned>(state.range(0))});
        if (band.refused_count != 0) {
            state.SkipWithError("a sample was refused");
            break;
        }
        benchmark::DoNotOptimize(band.q97_5.front());
    }
}

void band_of_2000_rows(benchmark::State& state) { curve_of_samples(state, false); }
void nonlinear_band_of_2000_rows(benchmark::State& state) { curve_of_samples(state, true); }

// Argument: threads (0: one per core).
// Arguments: threads (0: one per core) and samples.
BENCHMARK(band_of_2000_rows)
    ->Args({0, 200})->Args({1, 200})->Args({0, 1000})->ArgNames({"threads", "samples"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(nonlinear_band_of_2000_rows)
    ->Args({0, 100})->Args({0, 200})->ArgNames({"threads", "samples"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(characteristics_of_10000_samples)
    ->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ccc_of_1000_samples)
    ->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
