// Speed of the double layer without linearisation: a pass of 2,000 rows with its
// characteristics, the plates' interpolants sampled anew each time as a new pass samples them
// (the slider's case), and the largest grid of 1,000,001 rows on every core, for each shape.
// What the plate solution costs a call decides the first; the rows, the second.
#include <benchmark/benchmark.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "nonlinear_double_layer.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(int shape, double max_d, double step)
{
    ParameterSet p;
    set_shape(p, shape);
    p.double_layer = DoubleLayer::nonlinear_potential;
    p.zeta = Whole{-80};
    p.zeta2 = Whole{-80};
    p.unit = Unit::kT;
    p.min_d = 0.01;
    p.max_d = max_d;
    p.step = step;
    if (p.shape == Shape::plate) {
        apply_plate_rule(p);
    }
    return p;
}

// 2,000 rows from 0.01 to 20 nm, the table and its characteristics, from the parameters; each
// pass at a potential of its own, as a slider gives them, so that each samples the plates.
// `form`: 0 constant potential, 1 the same with the second surface at half the first's
// potential, 2 constant charge, 3 regulated (0.5).
void slider_pass(benchmark::State& state)
{
    ParameterSet p = case_of(static_cast<int>(state.range(0)), 20, 0.01);
    const long form = state.range(1);
    const double ratio = form == 1 ? 0.5 : 1.0;
    if (form == 2) {
        p.double_layer = DoubleLayer::nonlinear_charge;
    } else if (form == 3) {
        p.double_layer = DoubleLayer::nonlinear_regulated;
    }
    double zeta = -80;
    for (auto _ : state) {
        zeta -= 1e-6;
        p.zeta = zeta;
        p.zeta2 = ratio * zeta;
        const EnergyComputation computed = compute_energy(p);
        const Characteristics c = characterise(p, computed);
        benchmark::DoNotOptimize(c.barrier);
    }
    state.counters["rows"] = static_cast<double>(rows_of(p));
}

// 1,000,001 rows from 0.01 to 100.01 nm.
void largest_table(benchmark::State& state)
{
    const ParameterSet p = case_of(static_cast<int>(state.range(0)), 100.01, 0.0001);
    for (auto _ : state) {
        const EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(total).data());
    }
    state.counters["rows"] = static_cast<double>(rows_of(p));
}

// The interpolants alone: sampling the plates and certifying the pieces.
void plate_integrals(benchmark::State& state)
{
    const NonlinearPlates plates{3.0, 3.0, 0.0};
    for (auto _ : state) {
        const PlateIntegrals integrals(
            [&](double X) { return nonlinear_plates_at(plates, X); });
        benchmark::DoNotOptimize(integrals.energy(1.0));
        if (state.range(0) != 0) {
            benchmark::DoNotOptimize(integrals.cylinder_integral(1.0));
        }
    }
}

BENCHMARK(slider_pass)->ArgNames({"shape", "form"})->ArgsProduct({{1, 2, 3, 4}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(largest_table)->ArgName("shape")->DenseRange(1, 4)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(plate_integrals)->ArgName("cylinders")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
