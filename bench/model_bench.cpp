// Speed of the interaction model: the default table and the largest grid the model computes
// (1,000,001 separations from 0.1 to 100 nm), each shape with each repulsion and with both, in
// erg.
#include <benchmark/benchmark.h>

#include "compute_energy_table.h"
#include "support/grids.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(int particle_No, int interaction_No, bool largest_grid)
{
    ParameterSet p;
    set_particle(p, particle_No);
    set_interaction(p, interaction_No);
    if (largest_grid) {
        testing::use_largest_grid(p);
    }
    return p;
}

void compute(benchmark::State& state)
{
    const ParameterSet p = case_of(static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)), state.range(2) != 0);
    std::size_t rows = 0;
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        rows = data.rows();
        benchmark::DoNotOptimize(data.column(total_column(data)).data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Arguments: particle_No (1 sphere, 2 cylinder, 3 plate), interaction_No (1 electrostatic,
// 2 steric, 3 both), largest grid (0 or 1).
BENCHMARK(compute)
    ->ArgsProduct({{1, 2, 3}, {1, 2, 3}, {0, 1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
