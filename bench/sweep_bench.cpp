// Speed of a sweep as veltrane-table --sweep and veltrane.sweep() compute it: 10,000 sets of
// 2,000 rows each (100 electrolyte concentrations by 100 zeta potentials, two spheres, kT),
// every set tested, computed and characterised (barrier, secondary minimum, Debye length and
// the stability ratio W), on every core. bench/numpy_sweep.py does the same work in a numpy
// loop.
#include <benchmark/benchmark.h>

#include "compute_energy_table.h"
#include "sweep.h"
#include "sweep_check.h"

namespace veltrane::model {
namespace {

Sweep ten_thousand_sets()
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    // 2,000 separations: 0.01 to 20 nm by 0.01 nm.
    store(p, fields::min_d, 0.01);
    store(p, fields::max_d, 20.0);
    store(p, fields::step, 0.01);
    SweepAxis concentrations{&fields::ion_conc, {}};
    for (const double c : sweep_values(1e-4, 1e-1, 100, true)) {
        concentrations.values.emplace_back(c);
    }
    SweepAxis zetas{&fields::zeta, {}};
    for (Whole zeta = 1; zeta <= 100; ++zeta) {
        zetas.values.emplace_back(zeta);
    }
    return Sweep(p, {concentrations, zetas});
}

void sweep(benchmark::State& state)
{
    const Sweep sets = ten_thousand_sets();
    for (auto _ : state) {
        if (check_sweep(sets)) {
            state.SkipWithError("a set was refused");
            break;
        }
        // Each set handed on as the front ends take them, in order, none kept.
        std::size_t barriers = 0;
        characterise_each(
            sets, [&](std::size_t, const Characteristics& c) { barriers += c.barrier ? 1 : 0; },
            {}, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(barriers);
    }
    state.counters["sets"] = static_cast<double>(sets.size());
    state.counters["rows"] = static_cast<double>(compute_energy_table(sets.set(0)).rows());
}

// Argument: threads (0: one per core).
BENCHMARK(sweep)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
