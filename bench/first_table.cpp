// Time of the energy table of 1,000,001 rows as a fresh process computes it in its first pass
// (compute_energy, as the pass loop calls it), page faults of the new table included; with a
// count of further tables, also their median (the steady state).
//
// usage: first_table SHAPE REPULSION [FURTHER_TABLES]
//   SHAPE 1 sphere, 2 cylinder, 3 plate; REPULSION 1 electrostatic, 2 steric, 3 both.
// Prints "table 0.0061 s" on stderr, the way the numpy script prints its own table time, and
// "steady 0.0042 s" after it when further tables are asked for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "compute_energy_table.h"
#include "support/grids.h"

namespace {

using namespace veltrane::model;

double seconds_for_one_table(const ParameterSet& p)
{
    const auto start = std::chrono::steady_clock::now();
    const EnergyComputation computed = compute_energy(p);
    const auto end = std::chrono::steady_clock::now();
    // Reading a cell keeps the computation from being optimised away.
    if (computed.data.at(computed.data.rows() - 1, table_layout(p).total()) == 1.0) {
        std::fputs("", stderr);
    }
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: first_table SHAPE(1-3) REPULSION(1-3) [FURTHER_TABLES]\n", stderr);
        return 2;
    }
    const int particle_No = std::atoi(argv[1]);
    const int interaction_No = std::atoi(argv[2]);
    const int further = argc > 3 ? std::atoi(argv[3]) : 0;
    if (particle_No < 1 || particle_No > 3 || interaction_No < 1 || interaction_No > 3 ||
        further < 0) {
        std::fputs("first_table: SHAPE must be 1 to 3, REPULSION 1 to 3\n", stderr);
        return 2;
    }
    ParameterSet p;
    set_shape(p, particle_No);
    set_repulsion(p, interaction_No);
    veltrane::testing::use_largest_grid(p);

    std::fprintf(stderr, "table %.4f s", seconds_for_one_table(p));
    if (further > 0) {
        std::vector<double> times;
        for (int i = 0; i < further; ++i) {
            times.push_back(seconds_for_one_table(p));
        }
        std::nth_element(times.begin(), times.begin() + further / 2, times.end());
        std::fprintf(stderr, ", steady %.4f s", times[further / 2]);
    }
    std::fputs("\n", stderr);
    return 0;
}
