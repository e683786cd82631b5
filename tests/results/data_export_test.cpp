// The data file: numbers exactly as C's "%.4e" prints them, the header by repulsion and unit,
// and the bytes of the worked examples.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/compute_energy_table.h"
#include "results/data_export.h"
#include "results_support.h"

namespace veltrane::testing {
namespace {

using results::export_table;
using results::header_text;
using results::write_scientific;

std::string scientific(double value)
{
    char text[results::scientific_max_chars];
    return std::string(text, write_scientific(text, value));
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
        {4.9406564584124654e-324, "4.9407e-324"},  // the smallest subnormal: longest form
        {9.99995, "1.0000e+01"},            // stored just above ...95: rounds up, exponent moves
        {2.00005, "2.0000e+00"},            // stored just below ...05: rounds down
        {2.5e-5, "2.5000e-05"},
        {-101.2, "-1.0120e+02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scientific(c.value), c.text) << "value " << printf_scientific(c.value);
        EXPECT_EQ(scientific(c.value), printf_scientific(c.value));
    }
}

TEST(WriteScientific, agrees_with_printf_over_every_range_of_doubles)
{
    // Random bit patterns reach every exponent, subnormals and both signs.
    std::mt19937_64 bits(20240601);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const auto pattern = bits();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(scientific(value), printf_scientific(value)) << "bits " << pattern;
        ++compared;
    }
    EXPECT_GT(compared, 190000);
}

TEST(HeaderText, names_the_repulsion_and_the_unit)
{
    EXPECT_EQ(header_text(1, 1), "d(nm),vdW(erg),Electrostatic(erg),Total(erg)");
    EXPECT_EQ(header_text(1, 2), "d(nm),vdW(kT),Electrostatic(kT),Total(kT)");
    EXPECT_EQ(header_text(2, 1), "d(nm),vdW(erg),Steric(erg),Total(erg)");
    EXPECT_EQ(header_text(2, 2), "d(nm),vdW(kT),Steric(kT),Total(kT)");
}

class ExportTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // The file `export` writes for `p`, as bytes.
    QByteArray exported(const ParameterSet& p)
    {
        const EnergyTable data = compute_energy_table(p);
        const QString path = folder.filePath("data.csv");
        export_table(path, data, p.interaction_No, p.unit_No);
        return file_bytes(path);
    }

    static QList<QByteArray> lines_of(const QByteArray& bytes)
    {
        QList<QByteArray> lines = bytes.split('\n');
        return lines;
    }
};

TEST_F(ExportTest, default_case_is_byte_for_byte_the_worked_example)
{
    const QByteArray bytes = exported(confirmed_case(1, 1, 1));

    EXPECT_EQ(bytes.size(), 9159);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("efbbbf64286e6d292c")));
    EXPECT_TRUE(bytes.endsWith("\n"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.contains(' '));

    const QList<QByteArray> lines = lines_of(bytes.mid(3));
    ASSERT_EQ(lines.size(), 1 + 200 + 1);  // header, 200 rows, nothing after the last feed
    EXPECT_EQ(lines[0], "d(nm),vdW(erg),Electrostatic(erg),Total(erg)");
    EXPECT_EQ(lines[1], "1.0000e-01,-4.1667e-12,9.2778e-13,-3.2389e-12");
    EXPECT_EQ(lines[2], "2.0000e-01,-2.0833e-12,8.9811e-13,-1.1852e-12");
    EXPECT_EQ(lines[200], "2.0000e+01,-2.0833e-14,1.4384e-15,-1.9395e-14");
    EXPECT_EQ(lines[201], "");
}

TEST_F(ExportTest, kT_case_writes_its_header_and_energies_in_kT)
{
    const QList<QByteArray> lines = lines_of(exported(confirmed_case(1, 1, 2)).mid(3));
    EXPECT_EQ(lines[0], "d(nm),vdW(kT),Electrostatic(kT),Total(kT)");
    EXPECT_EQ(lines[1], "1.0000e-01,-1.0120e+02,2.2533e+01,-7.8662e+01");
}

TEST_F(ExportTest, steric_case_writes_zero_beyond_the_layers_overlap)
{
    const QList<QByteArray> lines = lines_of(exported(confirmed_case(1, 2, 1)).mid(3));
    EXPECT_EQ(lines[0], "d(nm),vdW(erg),Steric(erg),Total(erg)");
    EXPECT_TRUE(lines.contains("5.1000e+00,-8.1699e-14,0.0000e+00,-8.1699e-14"));
}

TEST_F(ExportTest, writes_every_row_even_beyond_max_d_and_signed_zeros)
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
    const QString path = folder.filePath("edge.csv");
    export_table(path, data, 2, 2);

    EXPECT_EQ(file_bytes(path), QByteArray("\xEF\xBB\xBF"
                                           "d(nm),vdW(kT),Steric(kT),Total(kT)\n"
                                           "1.9900e+01,-0.0000e+00,0.0000e+00,-0.0000e+00\n"
                                           "2.0000e+01,1.0000e-100,-1.0000e-100,0.0000e+00\n"
                                           "2.0100e+01,1.0000e+100,4.9407e-324,1.0000e+100\n"));
}

TEST_F(ExportTest, replaces_an_existing_file_whole)
{
    const QString path = folder.filePath("data.csv");
    write_file(path, QByteArray(20000, 'x'));  // longer than what replaces it
    const QByteArray bytes = exported(confirmed_case(1, 1, 1));
    EXPECT_EQ(bytes.size(), 9159);
    EXPECT_EQ(folder_listing(folder.path()), QStringList{"data.csv"});
}

}  // namespace
}  // namespace veltrane::testing
