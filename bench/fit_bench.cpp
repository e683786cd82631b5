// Speed of a fit: an AFM probe's force curve of 500 points with Gaussian noise (fixed seed),
// F/R in mN/m, fitted for zeta, Hamaker and ion_conc from a start away from the truth, all five
// starts; the goal is under 100 ms. And the same with zeta and Hamaker alone.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "fit.h"

namespace veltrane::model {
namespace {

ParameterSet probe(double zeta, double hamaker, double ion_conc)
{
    ParameterSet p;
    p.radius1 = 1000.0;
    p.radius2 = 1000.0;
    p.ion_conc = ion_conc;
    p.zeta = zeta;
    p.Hamaker = hamaker;
    p.unit = Unit::mN_per_m;
    return p;
}

MeasuredData noisy_curve(std::size_t points)
{
    MeasuredData data;
    data.unit = Unit::mN_per_m;
    for (std::size_t i = 0; i < points; ++i) {
        data.x.push_back(1.0 + 49.0 * static_cast<double>(i) / static_cast<double>(points - 1));
    }
    const std::vector<double> exact = model_values(probe(-32.4, 0.83, 0.001), data);
    std::mt19937_64 random(34);
    std::normal_distribution<double> normal;
    for (const double y : exact) {
        const double sigma = 0.03 * std::abs(y) + 0.002;
        data.y.push_back(y + sigma * normal(random));
        data.sigma.push_back(sigma);
    }
    return data;
}

void fit_force_curve(benchmark::State& state)
{
    const MeasuredData data = noisy_curve(static_cast<std::size_t>(state.range(0)));
    std::vector<FitParameter> vary{{&fields::zeta}, {&fields::Hamaker}};
    if (state.range(1) == 3) {
        vary.push_back({&fields::ion_conc});
    }
    const Request start(probe(-20, 2.0, 0.002), "benchmark");
    int evaluations = 0;
    for (auto _ : state) {
        const FitResult result = fit(start, data, vary);
        evaluations = result.evaluations;
        benchmark::DoNotOptimize(result.chi2);
    }
    state.counters["evaluations"] = evaluations;
}
BENCHMARK(fit_force_curve)->Args({500, 3})->Args({500, 2})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
