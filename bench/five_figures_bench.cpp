// Speed of the five-figure writer of the CSV tables, the fast one beside the standard
// library's std::to_chars it falls back on, over the numbers of a real energy table: the
// default case on its largest grid, every column row by row as the CSV writes them.
#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "compute_energy_table.h"
#include "support/grids.h"
#include "value_text.h"

namespace veltrane::model {
namespace {

const std::vector<double>& table_numbers()
{
    static const std::vector<double> numbers = [] {
        ParameterSet p;
        testing::use_largest_grid(p);
        const EnergyTable data = compute_energy_table(p);
        std::vector<double> all;
        all.reserve(data.rows() * static_cast<std::size_t>(data.columns()));
        for (std::size_t r = 0; r < data.rows(); ++r) {
            for (int c = 0; c < data.columns(); ++c) {
                all.push_back(data.column(c)[r]);
            }
        }
        return all;
    }();
    return numbers;
}

template <char* (*write)(char*, double)>
void write_numbers(benchmark::State& state)
{
    const std::vector<double>& numbers = table_numbers();
    std::array<char, max_number_chars> buffer{};
    for (auto _ : state) {
        for (const double value : numbers) {
            benchmark::DoNotOptimize(write(buffer.data(), value));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
    state.counters["ns_per_number"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(numbers.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(write_numbers<write_five_figures_exactly>)
    ->Name("to_chars")->Unit(benchmark::kMillisecond);
BENCHMARK(write_numbers<write_five_figures>)->Name("five_figures")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::model

BENCHMARK_MAIN();
