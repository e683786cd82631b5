// Speed of a study of uncertain numbers as veltrane-table --uncertain and veltrane.propagate()
// compute it: 10,000 samples of the default case in kT with zeta and the Hamaker constant
// uncertain, each sample drawn, tested, computed and characterised (barrier, secondary
// minimum, Debye length, W and the rates), then the spreads summed up; on every core and on
// one. A study of the critical coagulation concentration beside it, of 1,000 samples.
#include <benchmark/benchmark.h>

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

// Argument: threads (0: one per core).
BENCHMARK(characteristics_of_10000_samples)
    ->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ccc_of_1000_samples)
    ->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
