// A long table is filled in blocks on every core; each row must come out as it does in one
// table on one thread, to the last bit, and so must the turns of the total.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "parameter_names.h"
#include "work_pool.h"

namespace veltrane::model {
namespace {

// Each shape with each form of each term, the steric overlap and acid-base included.
const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
    {},
    {{"unit", "kT"}},
    {{"vdw", "hamaker"}, {"double_layer", "bell"}},
    {{"vdw", "retarded"}, {"double_layer", "constant_potential"}, {"unit", "kT"}},
    {{"double_layer", "constant_charge"}, {"repulsion", "both"}},
    {{"repulsion", "steric"}},
    {{"acid_base", "van_oss"}, {"repulsion", "both"}},
    {{"shape", "sphere-plate"}, {"vdw", "retarded"}, {"double_layer", "bell"}},
    {{"shape", "sphere-plate"}, {"vdw", "hamaker"}, {"repulsion", "both"}},
    {{"shape", "cylinder"}, {"repulsion", "both"}, {"acid_base", "van_oss"}},
    {{"shape", "cylinder"}, {"double_layer", "constant_potential"}},
    {{"shape", "plate"}, {"repulsion", "both"}, {"unit", "kT"}},
    {{"shape", "plate"}, {"double_layer", "constant_charge"}, {"acid_base", "van_oss"}},
};

ParameterSet case_of(const std::vector<std::pair<const char*, const char*>>& choices)
{
    ParameterSet p;
    for (const auto& [name, choice] : choices) {
        set_selection(p, name, choice);
    }
    return p;
}

std::string name_of(const std::vector<std::pair<const char*, const char*>>& choices)
{
    std::string name = "defaults";
    for (const auto& [key, choice] : choices) {
        name += std::string(" ") + key + "=" + choice;
    }
    return name;
}

// A grid of exactly `rows` rows from `first` nm, `step` nm apart.
void set_grid(ParameterSet& p, std::size_t rows, double first = 0.001, double step = 0.001)
{
    store(p, fields::min_d, first);
    store(p, fields::step, step);
    store(p, fields::max_d, first + step * static_cast<double>(rows - 1));
}

bool same_bits(const EnergyTable& a, const EnergyTable& b, int from_column = 0)
{
    if (a.rows() != b.rows() || a.columns() != b.columns()) {
        return false;
    }
    for (int c = from_column; c < a.columns(); ++c) {
        if (!a.empty() &&
            std::memcmp(a.column(c).data(), b.column(c).data(), a.rows() * sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

EnergyComputation on_one_thread(const ParameterSet& p)
{
    const base::work_pool::Busy one_thread;
    return compute_energy(p);
}

// Sizes around the threshold and around the edges of the blocks: a last block of one row, of
// a whole block, and one row short.
std::vector<std::size_t> sizes()
{
    std::vector<std::size_t> n = {parallel_rows - 1, parallel_rows, parallel_rows + 1};
    for (const std::size_t rows : {std::size_t{40'000}, std::size_t{300'000}}) {
        const std::size_t block = table_blocks(rows, 2).rows;
        for (const std::size_t edge : {block * 2, block * 3}) {
            n.insert(n.end(), {edge - 1, edge, edge + 1});
        }
    }
    return n;
}

TEST(TableBlocks, blocks_begin_at_aligned_rows_and_cover_the_table)
{
    EXPECT_EQ(table_blocks(parallel_rows - 1, 2).count, 1u);
    EXPECT_EQ(table_blocks(1'000'001, 1).count, 1u);
    for (const std::size_t rows : {parallel_rows, std::size_t{1'000'001}}) {
        for (const unsigned threads : {2U, 3U, 8U}) {
            const TableBlocks blocks = table_blocks(rows, threads);
            EXPECT_GE(blocks.count, 2u) << rows << " rows, " << threads << " threads";
            EXPECT_EQ(blocks.rows % block_alignment, 0u);
            EXPECT_GE(blocks.rows * blocks.count, rows);
            EXPECT_LT(blocks.rows * (blocks.count - 1), rows);
        }
    }
}

TEST(TableBlocks, every_case_and_size_matches_one_thread_to_the_bit)
{
    for (const auto& choices : cases) {
        for (const std::size_t rows : sizes()) {
            ParameterSet p = case_of(choices);
            set_grid(p, rows);
            const EnergyComputation alone = on_one_thread(p);
            ASSERT_EQ(alone.data.rows(), rows);
            const EnergyComputation split = compute_energy(p);
            const std::string what = name_of(choices) + ", " + std::to_string(rows) + " rows";
            EXPECT_TRUE(same_bits(split.data, alone.data)) << what;
            // A sphere against a plate leaves the work table's centre distance unwritten.
            const int first_written = p.shape == Shape::sphere_plate ? h1 : centre_distance;
            EXPECT_TRUE(same_bits(split.v_d, alone.v_d, first_written)) << what;
            EXPECT_EQ(split.turns.rows, alone.turns.rows) << what;
            EXPECT_EQ(split.turns.complete, alone.turns.complete) << what;
        }
    }
}

TEST(TableBlocks, energies_at_separations_match_one_thread_to_the_bit)
{
    // Separations out of order, so that no row's value follows from its place.
    std::vector<double> d(table_blocks(100'000, 2).rows * 3 + 1);
    for (std::size_t i = 0; i < d.size(); ++i) {
        d[i] = 0.05 + static_cast<double>((i * 7919) % d.size()) * 0.0007;
    }
    for (const auto& choices : cases) {
        const ParameterSet p = case_of(choices);
        EnergyTable alone;
        {
            const base::work_pool::Busy one_thread;
            alone = compute_energies_at(p, d);
        }
        EXPECT_TRUE(same_bits(compute_energies_at(p, d), alone)) << name_of(choices);
    }
}

// The turns on either side of a seam between two blocks are found once both blocks are
// filled: the grid is moved so that a turn falls on the last row of a block, then on the first
// row of the next.
TEST(TableBlocks, a_turn_at_a_seam_is_found_once)
{
    // Fine steps, so that the first turn of most cases lies beyond the first seam.
    const std::size_t rows = 40'000;
    const double step = 0.0001;
    const std::size_t seam = table_blocks(rows, 2).rows;
    int moved = 0;
    for (const auto& choices : cases) {
        ParameterSet p = case_of(choices);
        set_grid(p, rows, step, step);
        const std::vector<std::size_t> found = on_one_thread(p).turns.rows;
        if (found.empty() || found.front() <= seam) {
            continue;
        }
        ++moved;
        for (const std::size_t at : {seam - 1, seam, seam + 1}) {
            // The turn's separation stays; rows before it are taken off at the start.
            set_grid(p, rows, step * static_cast<double>(found.front() - at + 1), step);
            const EnergyComputation alone = on_one_thread(p);
            const EnergyComputation split = compute_energy(p);
            const std::string what = name_of(choices) + ", turn at row " + std::to_string(at);
            ASSERT_FALSE(alone.turns.rows.empty()) << what;
            EXPECT_EQ(split.turns.rows, alone.turns.rows) << what;
            EXPECT_TRUE(same_bits(split.data, alone.data)) << what;
        }
    }
    EXPECT_GE(moved, 8);
}

TEST(TableBlocks, energies_are_written_into_the_columns_given)
{
    const ParameterSet p = case_of({{"repulsion", "both"}});
    const std::vector<double> d = {0.5, 2.0, 1.0};
    const EnergyTable table = compute_energies_at(p, d);
    std::vector<std::vector<double>> cells(4, std::vector<double>(d.size(), -1.0));
    std::vector<std::span<double>> columns(cells.begin(), cells.end());
    compute_energies_at(p, d, columns);
    for (int c = 1; c < table.columns(); ++c) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(cells[c - 1][i], table.at(i, c)) << "column " << c << ", row " << i;
        }
    }
    columns.pop_back();
    EXPECT_THROW(compute_energies_at(p, d, columns), std::invalid_argument);
}

}  // namespace
}  // namespace veltrane::model
