// Speed of the characteristics of a pass (barrier, secondary minimum, Debye length, stability
// ratio) beside the table they are read from: the default 200-row pass and the largest grid
// (1,000,001 separations), spheres in both repulsions and the electrostatic cylinders; and the
// same through the run step, to show that it adds nothing.
#include <benchmark/benchmark.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "run.h"
#include "support/grids.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(const benchmark::State& state)
{
    ParameterSet p;
    set_shape(p, static_cast<int>(state.range(0)));
    set_repulsion(p, static_cast<int>(state.range(1)));
    if (state.range(2) != 0) {
        testing::use_largest_grid(p);
    }
    return p;
}

// The characteristics alone, from a table computed once with the turns of its total.
void characteristics(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    const EnergyComputation computed = compute_energy(p);
    for (auto _ : state) {
        const Characteristics c = characterise(p, computed);
        benchmark::DoNotOptimize(c.barrier);
    }
    state.counters["rows"] = static_cast<double>(computed.data.rows());
}

// The same for spheres with the particles' concentration given, so that the rates of
// coagulation and the half-life are worked out too, with Fuchs' W or with Honig's drag
// (second argument 1 or 2).
void characteristics_with_half_life(benchmark::State& state)
{
    ParameterSet p = case_of(state);
    store(p, fields::particle_conc, 1e10);
    p.hydrodynamics = HydrodynamicDrag{static_cast<int>(state.range(3))};
    const EnergyComputation computed = compute_energy(p);
    for (auto _ : state) {
        const Characteristics c = characterise(p, computed);
        benchmark::DoNotOptimize(c.half_life);
    }
    state.counters["rows"] = static_cast<double>(computed.data.rows());
}

// The table alone, as compute_energy_table gives it ...
void table(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    for (auto _ : state) {
        const EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(total).data());
    }
}

// ... and the table with its turns and characteristics, as a pass computes them.
void table_and_characteristics(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    for (auto _ : state) {
        const EnergyComputation computed = compute_energy(p);
        const Characteristics c = characterise(p, computed);
        benchmark::DoNotOptimize(c.barrier);
    }
}

// The same two through the run step the front ends take, the request made and tested each
// time: the table moved into the result, never copied.
void run_table(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    for (auto _ : state) {
        Request request(p, "benchmark");
        request.ask(Output::table);
        const Result result = run(request);
        benchmark::DoNotOptimize(result.energies.data.column(total).data());
    }
}

void run_pass(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    for (auto _ : state) {
        Request request(p, "benchmark");
        request.ask(Output::pass);
        const Result result = run(request);
        benchmark::DoNotOptimize(result.characteristics->barrier);
    }
}

// What the run step adds to the computation: the request made and tested.
void run_tests(benchmark::State& state)
{
    const ParameterSet p = case_of(state);
    for (auto _ : state) {
        Request request(p, "benchmark");
        request.ask(Output::table);
        check(request);
        benchmark::DoNotOptimize(request.parameters());
    }
}

// Arguments: particle_No (1 sphere, 2 cylinder), interaction_No (1 electrostatic, 2 steric),
// largest grid (0 or 1).
BENCHMARK(characteristics)
    ->ArgsProduct({{1, 2}, {1, 2}, {0, 1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(characteristics_with_half_life)
    ->ArgsProduct({{1}, {1, 2}, {0}, {1, 2}})
    ->ArgNames({"shape", "repulsion", "largest", "hydrodynamics"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(table)
    ->ArgsProduct({{1, 2}, {1, 2}, {1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(table_and_characteristics)
    ->ArgsProduct({{1, 2}, {1, 2}, {1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_tests)
    ->ArgsProduct({{1, 2}, {1, 2}, {1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(run_table)
    ->ArgsProduct({{1, 2}, {1, 2}, {1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_pass)
    ->ArgsProduct({{1, 2}, {1, 2}, {1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
