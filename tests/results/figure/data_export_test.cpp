// The data file as "Export Data" writes it: the bytes of the worked examples, whole files
// replacing old ones.

#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "data_export.h"
#include "energy_curves.h"
#include "results_support.h"

namespace veltrane::testing {
namespace {

using results::export_table;

class ExportTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // The file `export` writes for `p`, as bytes.
    QByteArray exported(const ParameterSet& p)
    {
        const EnergyTable data = compute_energy_table(p);
        const QString path = folder.filePath("data.csv");
        export_table(path, data, model::table_layout(p), p.unit);
        return file_bytes(path);
    }

    static QList<QByteArray> lines_of(const QByteArray& bytes)
    {
        QList<QByteArray> lines = bytes.split('\n');
        return lines;
    }
};

// A case with the acid-base term: its column in the file and a curve of its own in the plot,
// between the repulsion and the total, both read from the case's layout.
TEST_F(ExportTest, acid_base_term_has_its_column_and_its_curve)
{
    ParameterSet p;
    p.acid_base = AcidBase::van_oss;
    set_unit(p, Unit::kT);
    const QList<QByteArray> lines = lines_of(exported(p).mid(3));
    EXPECT_EQ(lines[0], "d(nm),vdW(kT),Electrostatic(kT),AcidBase(kT),Total(kT)");
    EXPECT_EQ(lines[1].count(','), 4);
    const std::vector<results::EnergyCurve> curves =
        results::energy_curves(model::table_layout(p));
    ASSERT_EQ(curves.size(), 4U);
    EXPECT_EQ(curves[2].name, "AcidBase");
    EXPECT_EQ(curves[2].column, 3);
    EXPECT_EQ(curves[2].colour, QColor(0, 139, 139));  // its own: dark cyan
    EXPECT_EQ(curves[3].name, "Total");
    EXPECT_EQ(curves[3].column, 4);
}

// The golden file was written by an independent script that evaluates the same formulas in
// Python and prints each number with "%.4e"; its worked lines are those users compare against.
TEST_F(ExportTest, default_case_is_byte_for_byte_the_worked_example)
{
    const QByteArray golden =
        file_bytes(QStringLiteral(VELTRANE_GOLDEN_DIR "/Sphere-Electrostatic(erg).csv"));
    ASSERT_EQ(golden.size(), 9159);
    const QList<QByteArray> lines = lines_of(golden.mid(3));
    ASSERT_EQ(lines.size(), 1 + 200 + 1);  // header, 200 rows, nothing after the last feed
    ASSERT_EQ(lines[1], "1.0000e-01,-4.1667e-12,9.2778e-13,-3.2389e-12");
    ASSERT_EQ(lines[200], "2.0000e+01,-2.0833e-14,1.4384e-15,-1.9395e-14");

    const QByteArray bytes = exported(confirmed_case(1, 1, 1));
    EXPECT_EQ(bytes, golden);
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
