#include "model/energy_table.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace veltrane {
namespace {

constexpr std::size_t large_rows = 1'000'001;  // 32 MB: a block of huge pages

TEST(Table, columns_are_separate_runs_of_one_block)
{
    Table table(3);
    ASSERT_EQ(table.rows(), 3u);
    table.clear();
    table.at(2, 1) = 7.0;
    EXPECT_EQ(table.column(1)[2], 7.0);
    EXPECT_EQ(table.column(1).data() + 3, table.column(2).data());
    EXPECT_EQ(table.at(0, 2), 0.0);
    EXPECT_TRUE(Table().empty());
}

TEST(Table, kept_blocks_go_to_one_live_table_at_a_time)
{
    std::set<const double*> live;
    std::vector<Table> tables;
    // Free two large tables so that their blocks are kept, then ask for three at once: each
    // must get a block of its own.
    {
        Table a(large_rows);
        Table b(large_rows);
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

TEST(Table, a_kept_block_serves_only_a_table_of_its_own_size)
{
    const double* first = nullptr;
    {
        Table a(large_rows);
        first = a.column(0).data();
    }
    Table smaller(large_rows / 2);
    EXPECT_NE(smaller.column(0).data(), first);
    Table same(large_rows);
    EXPECT_EQ(same.column(0).data(), first);  // reused: no fresh pages to fault in
}

}  // namespace
}  // namespace veltrane
