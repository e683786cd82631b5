// Speed of the interaction model: the default table and the largest grid the model computes
// (1,000,001 separations from 0.1 to 100 nm), each shape with each repulsion, in erg.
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
        benchmark::DoNotOptimize(data.column(total).data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Arguments: particle_No (1 sphere, 2 cylinder, 3 plate), interaction_No (1 electrostatic,
// 2 steric), largest grid (0 or 1).
BENCHMARK(compute)
    ->ArgsProduct({{1, 2, 3}, {1, 2}, {0, 1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);

// The largest grid of two spheres with electrostatic repulsion in each electrolyte and
// constant set: ions, a 2:1 salt (Ohshima's closed form), a 3:2 salt (the quadrature), and
// ions with the CODATA constants. They differ only once per table, before the rows.
void compute_electrolyte(benchmark::State& state)
{
    ParameterSet p = case_of(1, 1, true);
    switch (state.range(0)) {
    case 1:
        break;
    case 2:
        p.electrolyte = Electrolyte::salt;
        store(p, fields::cation_valence, Whole{2});
        break;
    case 3:
        p.electrolyte = Electrolyte::salt;
        store(p, fields::cation_valence, Whole{3});
        store(p, fields::anion_valence, Whole{2});
        break;
    case 4:
        p.constant_set = ConstantSet::codata2018;
        break;
    }
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(total).data());
    }
}

// Argument: 1 ions, 2 salt 2:1, 3 salt 3:2, 4 ions with the CODATA constants.
BENCHMARK(compute_electrolyte)
    ->DenseRange(1, 4)
    ->ArgNames({"electrolyte"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
