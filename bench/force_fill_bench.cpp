// Speed of each force fill beside the energy fill of the same term and case, over the largest
// grid (1,000,001 separations from 0.1 to 100 nm), in erg: the time per row of each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "derived_quantities.h"
#include "energy_table.h"
#include "energy_terms.h"
#include "force_columns.h"
#include "van_der_waals.h"

namespace veltrane::model {
namespace {

using Fill = void (*)(const TermInput&, std::span<double>);

struct Case {
    const char* name;
    Shape shape;
    VanDerWaals vdw;
    double adl_thickness;
    Fill energy;
    Fill force;
};

constexpr Case cases[] = {
    {"vdW sphere Derjaguin", Shape::sphere, VanDerWaals::derjaguin, 2.5,
     fill_van_der_waals_term, fill_van_der_waals_force},
    {"vdW sphere Hamaker", Shape::sphere, VanDerWaals::hamaker, 2.5, fill_van_der_waals_term,
     fill_van_der_waals_force},
    {"vdW sphere retarded", Shape::sphere, VanDerWaals::retarded, 2.5, fill_van_der_waals_term,
     fill_van_der_waals_force},
    {"vdW sphere-plate Hamaker", Shape::sphere_plate, VanDerWaals::hamaker, 2.5,
     fill_van_der_waals_term, fill_van_der_waals_force},
    {"vdW cylinder", Shape::cylinder, VanDerWaals::derjaguin, 2.5, fill_van_der_waals_term,
     fill_van_der_waals_force},
    {"vdW plate", Shape::plate, VanDerWaals::derjaguin, 2.5, fill_van_der_waals_term,
     fill_van_der_waals_force},
    {"steric sphere", Shape::sphere, VanDerWaals::derjaguin, 2.5, fill_steric_term,
     fill_steric_force},
    {"steric sphere, layers to 60 nm", Shape::sphere, VanDerWaals::derjaguin, 30,
     fill_steric_term, fill_steric_force},
    {"steric cylinder", Shape::cylinder, VanDerWaals::derjaguin, 2.5, fill_steric_term,
     fill_steric_force},
    {"steric cylinder, layers to 60 nm", Shape::cylinder, VanDerWaals::derjaguin, 30,
     fill_steric_term, fill_steric_force},
    {"steric plate", Shape::plate, VanDerWaals::derjaguin, 2.5, fill_steric_term,
     fill_steric_force},
    {"steric sphere-plate", Shape::sphere_plate, VanDerWaals::derjaguin, 2.5, fill_steric_term,
     fill_steric_force},
    {"acid-base sphere", Shape::sphere, VanDerWaals::derjaguin, 2.5, fill_acid_base_term,
     fill_acid_base_force},
};

constexpr std::size_t rows = 1'000'001;

// Arguments: the case, and 0 for the energy fill or 1 for the force fill.
void fill(benchmark::State& state)
{
    const Case& c = cases[state.range(0)];
    const bool force = state.range(1) != 0;
    ParameterSet p;
    set_shape(p, c.shape);
    set_repulsion(p, Repulsion::steric);
    p.vdw = c.vdw;
    p.acid_base = AcidBase::van_oss;
    store(p, fields::adl_thickness, c.adl_thickness);
    const DerivedQuantities q = derive_quantities(p);
    const double S = c.shape == Shape::plate ? plate_face_area(as_real(p.radius1)) : 0.0;
    std::vector<double> d(rows), out(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        d[i] = 0.1 + static_cast<double>(i) * ((100.0 - 0.1) / 1'000'000);
    }
    EnergyTable work(rows);
    const TermInput input{p, q, S, d, 1.0, &work};
    for (auto _ : state) {
        (force ? c.force : c.energy)(input, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(c.name) + (force ? ", force" : ", energy"));
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

BENCHMARK(fill)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(cases) - 1, 1), {0, 1}})
    ->ArgNames({"case", "force"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
