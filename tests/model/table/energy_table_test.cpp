#include "energy_table.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "large_blocks.h"

namespace veltrane::model {
namespace {

constexpr std::size_t large_rows = 1'000'001;  // 32 MB: a block of huge pages

TEST(EnergyTable, columns_are_separate_runs_of_one_block)
{
    EnergyTable table(3);
    ASSERT_EQ(table.rows(), 3u);
    for (int c = 0; c < table.columns(); ++c) {
        for (std::size_t r = 0; r < 3; ++r) {
            table.at(r, c) = 10.0 * c + static_cast<double>(r);
        }
    }
    EXPECT_EQ(table.column(1)[2], 12.0);
    EXPECT_EQ(table.column(1).data() + 3, table.column(2).data());
    EXPECT_EQ(table.column(total)[0], 30.0);
    EXPECT_TRUE(EnergyTable().empty());
}

TEST(LargeBlocks, kept_blocks_go_to_one_live_table_at_a_time)
{
    std::set<const double*> live;
    std::vector<EnergyTable> tables;
    // Free two large tables so that their blocks are kept, then ask for three at once: each
    // must get a block of its own.
    {
        EnergyTable a(large_rows);
        EnergyTable b(large_rows);
    }
    for (int i = 0; i < 3; ++i) {
        tables.emplace_back(large_rows);
        tables.back().column(total)[large_rows - 1] = i;
        EXPECT_TRUE(live.insert(tables.back().column(0).data()).second) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tables[i].column(total)[large_rows - 1], i);
    }
}

TEST(LargeBlocks, a_kept_block_serves_only_a_table_of_its_own_size)
{
    const double* first = nullptr;
    {
        EnergyTable a(large_rows);
        first = a.column(0).data();
    }
    EnergyTable smaller(large_rows / 2);
    EXPECT_NE(smaller.column(0).data(), first);
    EnergyTable same(large_rows);
    EXPECT_EQ(same.column(0).data(), first);  // reused: no fresh pages to fault in
}

TEST(LargeBlocks, large_blocks_are_aligned_to_a_huge_page)
{
    void* block = base::large_blocks::allocate(base::large_blocks::threshold + 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % base::large_blocks::threshold, 0u);
    base::large_blocks::release(block, base::large_blocks::threshold + 1);
}

}  // namespace
}  // namespace veltrane::model
