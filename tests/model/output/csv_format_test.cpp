// The data file's format: numbers exactly as C's "%.4e" prints them or in their shortest
// round-trip form, the header by repulsion and unit, and every line of a table.

#include "csv_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "parameter_names.h"
#include "work_pool.h"

namespace veltrane::model::csv {
namespace {

std::string number(double value, Digits digits = Digits::five)
{
    char text[max_number_chars];
    return std::string(text, write_number(text, value, digits));
}

std::string printf_scientific(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4e", value);
    return text;
}

TEST(WriteScientific, writes_what_printf_writes_for_the_cases_that_matter)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "1.0000e-01"},
        {-4.1666666666666667e-12, "-4.1667e-12"},
        {0.0, "0.0000e+00"},
        {-0.0, "-0.0000e+00"},              // a zero that carries a sign keeps it
        {1e-100, "1.0000e-100"},            // three exponent digits in full
        {-1.7976931348623157e308, "-1.7977e+308"},
        {4.9406564584124654e-324, "4.9407e-324"},  // the smallest subnormal
        {9.99995, "1.0000e+01"},            // stored just above ...95: rounds up, exponent moves
        {2.00005, "2.0000e+00"},            // stored just below ...05: rounds down
        {2.5e-5, "2.5000e-05"},
        {-101.2, "-1.0120e+02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(c.value), c.text) << "value " << printf_scientific(c.value);
        EXPECT_EQ(number(c.value), printf_scientific(c.value));
    }
}

// Random bit patterns reach every exponent, subnormals and both signs.
TEST(WriteNumber, agrees_with_printf_and_reads_back_over_every_range_of_doubles)
{
    std::mt19937_64 bits(20240601);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const auto pattern = bits();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(number(value), printf_scientific(value)) << "bits " << pattern;
        const std::string full = number(value, Digits::full);
        double back = 0;
        std::from_chars(full.data(), full.data() + full.size(), back);
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << full;
        ++compared;
    }
    EXPECT_GT(compared, 190000);
    EXPECT_EQ(number(0.1, Digits::full), "0.1");
    EXPECT_EQ(number(-2.2250738585072014e-308, Digits::full), "-2.2250738585072014e-308");
}

TEST(HeaderText, names_the_repulsion_and_the_unit)
{
    EXPECT_EQ(header_text(Repulsion::electrostatic, Unit::erg), "d(nm),vdW(erg),Electrostatic(erg),Total(erg)");
    EXPECT_EQ(header_text(Repulsion::electrostatic, Unit::kT), "d(nm),vdW(kT),Electrostatic(kT),Total(kT)");
    EXPECT_EQ(header_text(Repulsion::steric, Unit::erg), "d(nm),vdW(erg),Steric(erg),Total(erg)");
    EXPECT_EQ(header_text(Repulsion::steric, Unit::kT), "d(nm),vdW(kT),Steric(kT),Total(kT)");
    EXPECT_EQ(header_text(Repulsion::both, Unit::erg),
              "d(nm),vdW(erg),Electrostatic(erg),Steric(erg),Total(erg)");
    EXPECT_EQ(header_text(Repulsion::both, Unit::kT),
              "d(nm),vdW(kT),Electrostatic(kT),Steric(kT),Total(kT)");
}

// Both repulsions: five numbers a line, in the columns' order.
TEST(WriteTable, writes_the_five_columns_of_both_repulsions)
{
    EnergyTable data(2, 5);
    const double rows[2][5] = {{0.1, -4.1667e-12, 9.2778e-13, 1.5332e-12, -1.7057e-12},
                               {5.1, -8.1699e-14, 1.4384e-15, 0.0, -8.0261e-14}};
    for (std::size_t r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            data.at(r, c) = rows[r][c];
        }
    }
    std::string file;
    write_table(data, Repulsion::both, Unit::erg, Digits::five,
                [&file](std::string_view chunk) { file += chunk; });
    EXPECT_EQ(file, "\xEF\xBB\xBF"
                    "d(nm),vdW(erg),Electrostatic(erg),Steric(erg),Total(erg)\n"
                    "1.0000e-01,-4.1667e-12,9.2778e-13,1.5332e-12,-1.7057e-12\n"
                    "5.1000e+00,-8.1699e-14,1.4384e-15,0.0000e+00,-8.0261e-14\n");
}

std::string written(const EnergyTable& data, Digits digits)
{
    std::string file;
    write_table(data, Repulsion::steric, Unit::kT, digits, [&file](std::string_view chunk) { file += chunk; });
    return file;
}

TEST(WriteTable, writes_every_row_beyond_max_d_and_signed_zeros)
{
    EnergyTable data(3);
    const double rows[3][4] = {{19.9, -0.0, 0.0, -0.0},
                               {20.000000000000004, 1e-100, -1e-100, 0.0},
                               {20.1, 1e+100, 5e-324, 1e+100}};
    for (std::size_t r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            data.at(r, c) = rows[r][c];
        }
    }
    EXPECT_EQ(written(data, Digits::five), "\xEF\xBB\xBF"
                                           "d(nm),vdW(kT),Steric(kT),Total(kT)\n"
                                           "1.9900e+01,-0.0000e+00,0.0000e+00,-0.0000e+00\n"
                                           "2.0000e+01,1.0000e-100,-1.0000e-100,0.0000e+00\n"
                                           "2.0100e+01,1.0000e+100,4.9407e-324,1.0000e+100\n");
    EXPECT_EQ(written(data, Digits::full), "\xEF\xBB\xBF"
                                           "d(nm),vdW(kT),Steric(kT),Total(kT)\n"
                                           "19.9,-0,0,-0\n"
                                           "20.000000000000004,1e-100,-1e-100,0\n"
                                           "20.1,1e+100,5e-324,1e+100\n");
}

// A table larger than one chunk arrives whole and in order, each chunk ending with a line.
TEST(WriteTable, hands_a_large_table_over_in_whole_lines)
{
    constexpr std::size_t rows = 60'000;
    EnergyTable data(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            data.at(r, c) = static_cast<double>(r);
        }
    }
    std::string file;
    int chunks = 0;
    write_table(data, Repulsion::electrostatic, Unit::erg, Digits::five, [&](std::string_view chunk) {
        ++chunks;
        ASSERT_EQ(chunk.back(), '\n');
        file += chunk;
    });
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(file.size(), 3 + 45 + rows * 4 * 11);
    EXPECT_EQ(file.substr(file.size() - 44), "5.9999e+04,5.9999e+04,5.9999e+04,5.9999e+04\n");
}

// A long table is formatted on every core in blocks and handed over in order: the bytes are
// those of one thread, for tables around the sizes where the blocks and rounds of blocks end,
// the sink is called on the calling thread alone, and no chunk is much larger than a block.
TEST(WriteTable, a_table_written_on_every_core_is_the_file_of_one_thread)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-300, 300);
    const auto file_of = [](const EnergyTable& data, const TableLayout& layout, Digits digits,
                            std::size_t* largest) {
        std::string file;
        const std::thread::id caller = std::this_thread::get_id();
        write_table(data, layout, Unit::kT, digits, [&](std::string_view chunk) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            *largest = std::max(*largest, chunk.size());
            file += chunk;
        });
        return file;
    };
    ParameterSet both;
    both.repulsion = Repulsion::both;
    const TableLayout layout = table_layout(both);
    constexpr std::size_t block = 8192;
    for (const std::size_t rows : {2 * block - 1, 2 * block, 2 * block + 1, 4 * block - 1,
                                   4 * block + 1, 9 * block, 9 * block + 7}) {
        EnergyTable data(rows, layout.count());
        for (int c = 0; c < layout.count(); ++c) {
            for (double& cell : data.column(c)) {
                cell = (random() % 2 != 0 ? -1 : 1) * std::pow(10.0, exponent(random));
            }
        }
        for (const Digits digits : {Digits::five, Digits::full}) {
            std::size_t largest_alone = 0;
            std::size_t largest = 0;
            std::string alone;
            {
                const base::work_pool::Busy one_thread;
                alone = file_of(data, layout, digits, &largest_alone);
            }
            const std::string split = file_of(data, layout, digits, &largest);
            EXPECT_TRUE(split == alone) << rows << " rows";
            EXPECT_EQ(std::count(split.begin(), split.end(), '\n'), rows + 1);
            EXPECT_LE(largest, std::size_t{2} << 20) << rows << " rows";
        }
    }
}

// A table computed block by block as it is written is the file of the whole table, to the
// byte, for each shape and form (the work table of the steric terms and acid-base included),
// on one thread and on every core, for sizes around the ends of blocks and of rounds.
TEST(WriteComputedTable, is_the_file_of_the_whole_table)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
        {},
        {{"repulsion", "both"}, {"unit", "kT"}},
        {{"vdw", "retarded"}, {"double_layer", "constant_potential"}},
        {{"shape", "sphere-plate"}, {"repulsion", "steric"}},
        {{"shape", "cylinder"}, {"double_layer", "constant_charge"}, {"acid_base", "van_oss"}},
        {{"shape", "plate"}, {"repulsion", "both"}, {"vdw", "hamaker"}},
    };
    constexpr std::size_t block = 8192;
    for (const auto& choices : cases) {
        for (const std::size_t rows : {std::size_t{2}, block - 1, 2 * block + 1, 8 * block + 5}) {
            ParameterSet p;
            for (const auto& [name, choice] : choices) {
                set_selection(p, name, choice);
            }
            store(p, fields::min_d, 0.01);
            store(p, fields::step, 0.002);
            store(p, fields::max_d, 0.01 + 0.002 * static_cast<double>(rows - 1));
            for (const Digits digits : {Digits::five, Digits::full}) {
                std::string whole;
                write_table(compute_energy_table(p), table_layout(p), p.unit, digits,
                            [&](std::string_view chunk) { whole += chunk; });
                std::string computed;
                write_computed_table(p, digits, [&](std::string_view chunk) { computed += chunk; });
                std::string alone;
                {
                    const base::work_pool::Busy one_thread;
                    write_computed_table(p, digits, [&](std::string_view chunk) { alone += chunk; });
                }
                EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), rows + 1);
                EXPECT_TRUE(computed == whole) << rows << " rows, case " << &choices - &cases[0];
                EXPECT_TRUE(alone == whole) << rows << " rows, case " << &choices - &cases[0];
            }
        }
    }
}

// A case the domain refuses is refused before anything is handed on.
TEST(WriteComputedTable, refuses_a_case_out_of_its_domain_before_writing)
{
    ParameterSet p;
    store(p, fields::max_d, 0.05);  // below min_d
    bool written = false;
    EXPECT_THROW(write_computed_table(p, Digits::five, [&](std::string_view) { written = true; }),
                 DomainError);
    EXPECT_FALSE(written);
}

}  // namespace
}  // namespace veltrane::model::csv
