// Speed of the interaction model: the default table and the largest grid the model computes
// (1,000,001 separations from 0.1 to 100 nm), each shape with each repulsion and with both, in
// erg.
#include <benchmark/benchmark.h>

#include "computable.h"
#include "compute_energy_table.h"
#include "support/grids.h"

namespace veltrane::model {
namespace {

ParameterSet case_of(int particle_No, int interaction_No, bool largest_grid)
{
    ParameterSet p;
    set_shape(p, particle_No);
    set_repulsion(p, interaction_No);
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
        benchmark::DoNotOptimize(data.column(table_layout(p).total()).data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Arguments: particle_No (1 sphere, 2 cylinder, 3 plate), interaction_No (1 electrostatic,
// 2 steric, 3 both), largest grid (0 or 1).
BENCHMARK(compute)
    ->ArgsProduct({{1, 2, 3}, {1, 2, 3}, {0, 1}})
    ->ArgNames({"shape", "repulsion", "largest"})
    ->Unit(benchmark::kMillisecond);

// The double-layer forms beside superposition on the largest grid, electrostatic, erg, with a
// second potential of the other sign. Arguments: particle_No, double-layer code (2 Bell, for
// spheres only; 3 constant potential; 4 constant charge).
void compute_double_layer(benchmark::State& state)
{
    ParameterSet p = case_of(static_cast<int>(state.range(0)), 1, true);
    p.double_layer = DoubleLayer{static_cast<int>(state.range(1))};
    store(p, fields::zeta2, Whole{-20});
    p.zeta2_follows = false;
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(total).data());
    }
}

// The van der Waals choices of two spheres, electrostatic, on the largest grid: the same
// table with Hamaker's full attraction or Gregory's retarded one. Argument: the vdw code
// (1 derjaguin, 2 hamaker, 3 retarded).
void compute_attraction(benchmark::State& state)
{
    ParameterSet p = case_of(1, 1, true);
    p.vdw = static_cast<VanDerWaals>(state.range(0));
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(total).data());
    }
}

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

BENCHMARK(compute_double_layer)
    ->Args({1, 2})
    ->ArgsProduct({{1, 2, 3}, {3, 4}})
    ->ArgNames({"shape", "form"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(compute_attraction)->DenseRange(1, 3)->ArgName("vdw")->Unit(benchmark::kMillisecond);

// Argument: 1 ions, 2 salt 2:1, 3 salt 3:2, 4 ions with the CODATA constants.
BENCHMARK(compute_electrolyte)
    ->DenseRange(1, 4)
    ->ArgNames({"electrolyte"})
    ->Unit(benchmark::kMillisecond);

// The terms the cases above leave out, on the largest grid, electrostatic, erg: a sphere against
// a plate with Hamaker's full attraction (1) or the constant-potential double layer (2), and two
// spheres with the acid-base term (3).
void compute_other_terms(benchmark::State& state)
{
    ParameterSet p = case_of(1, 1, true);
    switch (state.range(0)) {
    case 1:
        set_shape(p, Shape::sphere_plate);
        p.vdw = VanDerWaals::hamaker;
        break;
    case 2:
        set_shape(p, Shape::sphere_plate);
        p.double_layer = DoubleLayer::constant_potential;
        break;
    case 3:
        p.acid_base = AcidBase::van_oss;
        break;
    }
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(table_layout(p).total()).data());
    }
}

BENCHMARK(compute_other_terms)->DenseRange(1, 3)->ArgName("case")->Unit(benchmark::kMillisecond);

// The force table beside the energy table of the same case, on the largest grid: each form
// of each term. Arguments: the form (below) and the unit (1 erg, 3 nN, 4 mN/m, 5 kPa). The
// force of a case costs at most 1.5 times its energy.
ParameterSet form_case(int form)
{
    ParameterSet p = case_of(1, 1, true);
    switch (form) {
    case 1:  // two spheres: Derjaguin, superposition
        break;
    case 2:
        set_shape(p, Shape::cylinder);
        break;
    case 3:
        set_shape(p, Shape::plate);
        apply_plate_rule(p);
        break;
    case 4:
        set_shape(p, Shape::sphere_plate);
        break;
    case 5:
        p.vdw = VanDerWaals::hamaker;
        break;
    case 6:
        p.vdw = VanDerWaals::retarded;
        break;
    case 7:
        p.double_layer = DoubleLayer::bell;
        break;
    case 8:
        p.double_layer = DoubleLayer::constant_potential;
        break;
    case 9:
        p.double_layer = DoubleLayer::constant_charge;
        break;
    case 10:
        p.electrolyte = Electrolyte::salt;
        store(p, fields::cation_valence, Whole{3});
        store(p, fields::anion_valence, Whole{2});
        break;
    case 11:
        set_repulsion(p, Repulsion::steric);
        break;
    case 12:
        set_shape(p, Shape::plate);
        apply_plate_rule(p);
        set_repulsion(p, Repulsion::steric);
        break;
    case 13:
        set_repulsion(p, Repulsion::both);
        p.acid_base = AcidBase::van_oss;
        break;
    case 14:
        set_shape(p, Shape::plate);
        apply_plate_rule(p);
        p.vdw = VanDerWaals::hamaker;
        p.double_layer = DoubleLayer::constant_charge;
        break;
    }
    return p;
}

void compute_force(benchmark::State& state)
{
    ParameterSet p = form_case(static_cast<int>(state.range(0)));
    p.unit = static_cast<Unit>(state.range(1));
    if (!check_computable(p).empty()) {
        state.SkipWithError("not computed in this unit");
        return;
    }
    for (auto _ : state) {
        EnergyTable data = compute_energy_table(p);
        benchmark::DoNotOptimize(data.column(table_layout(p).total()).data());
    }
}

// Forms: 1 spheres, 2 cylinders, 3 plates, 4 sphere-plate, 5 Hamaker, 6 retarded, 7 Bell,
// 8 constant potential, 9 constant charge, 10 a 3:2 salt, 11 steric spheres, 12 steric
// plates, 13 both with the acid-base term, 14 plates with Hamaker and constant charge.
BENCHMARK(compute_force)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 14, 1), {1, 3}})
    ->ArgNames({"form", "unit"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
