// A file that cannot be written (missing folder, read-only folder, full disk, unknown image
// extension) gives a WriteError naming it, and leaves whatever it held untouched, with no
// partial or temporary file behind.

#include <optional>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "model/compute_energy_table.h"
#include "results/data_export.h"
#include "results/energy_plot.h"
#include "results/figure_writer.h"
#include "results/write_error.h"
#include "results_support.h"

namespace veltrane::testing {
namespace {

enum class Writer { data, figure };
enum class Failure { missing_folder, read_only_folder, disk_full, unknown_extension };

struct FailureCase {
    const char* name;
    Writer writer;
    Failure failure;
    const char* target;   // file name inside the folder
    std::size_t rows;     // of the exported table
    rlim_t disk_bytes;    // room on the "full disk"
    const char* reason;   // what the message says
};

// A table larger than the exporter's 1 MB buffer fails in the middle of writing, a small one
// only when the file is completed.
const FailureCase cases[] = {
    {"data_missing_folder", Writer::data, Failure::missing_folder, "data.csv", 200, 0,
     "No such file or directory"},
    {"data_read_only_folder", Writer::data, Failure::read_only_folder, "data.csv", 200, 0,
     "Permission denied"},
    {"data_disk_full_at_close", Writer::data, Failure::disk_full, "data.csv", 200, 4096,
     "File too large"},
    {"data_disk_full_midway", Writer::data, Failure::disk_full, "data.csv", 60000, 1 << 20,
     "File too large"},
    {"figure_missing_folder", Writer::figure, Failure::missing_folder, "fig.png", 200, 0,
     "No such file or directory"},
    {"figure_read_only_folder", Writer::figure, Failure::read_only_folder, "fig.tif", 200, 0,
     "Permission denied"},
    {"figure_disk_full", Writer::figure, Failure::disk_full, "fig.jpg", 200, 4096,
     "File too large"},
    {"figure_unknown_extension", Writer::figure, Failure::unknown_extension, "fig.bmp", 200, 0,
     "\".bmp\" names no image format"},
};

class WriteFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    static inline const QByteArray precious = "what the file held before\n";

    QTemporaryDir root;
    QString folder;

    void SetUp() override
    {
        const FailureCase& c = GetParam();
        folder = root.filePath("out");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.failure != Failure::missing_folder) {
            write_file(target(), precious);
        }
        if (c.failure == Failure::read_only_folder) {
            QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
        }
    }

    void TearDown() override
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString target() const
    {
        const FailureCase& c = GetParam();
        const QString where = c.failure == Failure::missing_folder ? root.filePath("missing")
                                                                   : folder;
        return where + "/" + c.target;
    }

    void write()
    {
        const FailureCase& c = GetParam();
        ParameterSet p = confirmed_case(1, 1, 1);
        EnergyTable data(c.rows);
        if (c.rows == 200) {
            data = compute_energy_table(p);
        } else {
            for (int col = 0; col < EnergyTable::columns; ++col) {
                for (std::size_t r = 0; r < c.rows; ++r) {
                    data.at(r, col) = -1.25e-12 * double(r + 1);
                }
            }
        }
        QCustomPlot plot;
        plot.resize(results::figure_size);
        results::setup_energy_plot(plot, data, p.interaction_type, p.unit_type, 20.0);

        std::optional<ActAsUnprivileged> unprivileged;
        std::optional<DiskFullAfter> disk_full;
        if (c.failure == Failure::read_only_folder) {
            unprivileged.emplace();
        }
        if (c.failure == Failure::disk_full) {
            disk_full.emplace(c.disk_bytes);
        }
        if (c.writer == Writer::data) {
            results::export_table(target(), data, p.interaction_No, p.unit_No);
        } else {
            results::save_figure(plot, target());
        }
    }
};

TEST_P(WriteFailureTest, fails_naming_the_file_and_leaves_it_untouched)
{
    const FailureCase& c = GetParam();
    const QStringList before = folder_listing(folder);
    try {
        write();
        ADD_FAILURE() << "the write succeeded";
    } catch (const results::WriteError& failure) {
        EXPECT_EQ(failure.path(), target());
        EXPECT_TRUE(failure.reason().contains(c.reason)) << failure.what();
        EXPECT_NE(std::string(failure.what()).find(target().toStdString()), std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(folder_listing(folder), before);
    if (c.failure == Failure::missing_folder) {
        EXPECT_FALSE(QDir(root.filePath("missing")).exists());
    } else {
        EXPECT_EQ(file_bytes(target()), precious);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFailureTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrane::testing
