// A file that cannot be written (missing folder, read-only folder, full disk, unknown image
// extension, a folder or socket in its place) gives a WriteError naming it, and leaves whatever
// it held untouched, with no partial or temporary file behind. Links to regular files, devices,
// FIFOs and names as long as the folder takes are written.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "compute_energy_table.h"
#include "data_export.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "saved_file.h"
#include "results_support.h"
#include "support/write_targets.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;

enum class Writer { data, figure };
enum class Failure { missing_folder, read_only_folder, disk_full, unknown_extension };

// The table of a pass, of `rows` rows (the starting case for 200), and its figure, ready to
// be written: drawn before any failure is staged.
class PassOutput {
public:
    explicit PassOutput(std::size_t rows = 200) : p_(confirmed_case(1, 1, 1)), data_(rows)
    {
        if (rows == 200) {
            data_ = compute_energy_table(p_);
        } else {
            for (int col = 0; col < data_.columns(); ++col) {
                for (std::size_t r = 0; r < rows; ++r) {
                    data_.at(r, col) = -1.25e-12 * double(r + 1);
                }
            }
        }
        plot_.resize(results::figure_size);
        results::setup_energy_plot(plot_, data_, p_, 20.0);
    }

    void write(Writer writer, const QString& path)
    {
        if (writer == Writer::data) {
            results::export_table(path, data_, p_.repulsion, p_.unit);
        } else {
            results::save_figure(plot_, path);
        }
    }

private:
    ParameterSet p_;
    EnergyTable data_;
    QCustomPlot plot_;
};

// A name of `bytes` bytes in all, extension included.
std::string name_of_length(std::size_t bytes, const std::string& extension)
{
    return std::string(bytes - extension.size(), 'n') + extension;
}

// 255 bytes, the longest name the usual file systems take: too long for a temporary name
// made by appending to it.
const std::string longest_csv_name = name_of_length(255, ".csv");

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
    {"data_longest_name_disk_full_midway", Writer::data, Failure::disk_full,
     longest_csv_name.c_str(), 60000, 1 << 20, "File too large"},
    {"figure_missing_folder", Writer::figure, Failure::missing_folder, "fig.png", 200, 0,
     "No such file or directory"},
    {"figure_read_only_folder", Writer::figure, Failure::read_only_folder, "fig.tif", 200, 0,
     "Permission denied"},
    {"figure_disk_full", Writer::figure, Failure::disk_full, "fig.jpg", 200, 4096,
     "File too large"},
    {"pdf_read_only_folder", Writer::figure, Failure::read_only_folder, "fig.pdf", 200, 0,
     "Permission denied"},
    {"pdf_disk_full", Writer::figure, Failure::disk_full, "fig.pdf", 200, 4096,
     "File too large"},
    {"svg_missing_folder", Writer::figure, Failure::missing_folder, "fig.svg", 200, 0,
     "No such file or directory"},
    {"svg_disk_full", Writer::figure, Failure::disk_full, "fig.svg", 200, 4096,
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
        PassOutput output(c.rows);
        std::optional<ActAsUnprivileged> unprivileged;
        std::optional<DiskFullAfter> disk_full;
        if (c.failure == Failure::read_only_folder) {
            unprivileged.emplace();
        }
        if (c.failure == Failure::disk_full) {
            disk_full.emplace(c.disk_bytes);
        }
        output.write(c.writer, target());
    }
};

TEST_P(WriteFailureTest, fails_naming_the_file_and_leaves_it_untouched)
{
    const FailureCase& c = GetParam();
    const QStringList before = folder_listing(folder);
    try {
        write();
        ADD_FAILURE() << "the write succeeded";
    } catch (const base::WriteError& failure) {
        EXPECT_EQ(results::chosen_name(failure.path()), target());
        EXPECT_NE(failure.reason().find(c.reason), std::string::npos) << failure.what();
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

// The table of targets that every front end's writer is held to, for the exported table and
// the figure alike: devices and FIFOs are written as they are, folders and write-protected
// files refused, links followed. The figure is too large for a FIFO's buffer with no one
// reading it meanwhile, so it leaves that row to the table.
TEST(EveryTarget, is_written_or_refused_as_the_table_of_targets_says)
{
    PassOutput output;
    QTemporaryDir scratch;
    const fs::path root = QFile::encodeName(scratch.path()).toStdString();
    for (const Writer writer : {Writer::data, Writer::figure}) {
        // The bytes the writer writes, from a plain new file.
        const fs::path reference = root / (writer == Writer::data ? "reference.csv" : "reference.png");
        output.write(writer, QFile::decodeName(reference.c_str()));
        const std::string bytes = write_targets_detail::bytes_of(reference);
        for (const WriteTarget& target : write_targets()) {
            if (writer == Writer::figure && std::string(target.name) == "fifo_with_a_reader") {
                continue;
            }
            SCOPED_TRACE(std::string(target.name) + (writer == Writer::data ? " (data)" : " (figure)"));
            const fs::path own = root / (std::string(target.name) + (writer == Writer::data ? "-data" : "-figure"));
            fs::create_directory(own);
            const PreparedTarget prepared = target.prepare(own);
            // A name for the figure writer ends in the extension that picks the format.
            const QString path = QString::fromStdString(prepared.path);
            try {
                output.write(writer, path);
                EXPECT_EQ(prepared.refusal, "") << "written";
            } catch (const base::WriteError& failure) {
                EXPECT_EQ(failure.reason(), prepared.refusal);
                EXPECT_EQ(results::chosen_name(failure.path()), path);
            }
            prepared.verify(bytes);
        }
    }
}

// A socket is neither a file nor written as a device is.
TEST(EveryTarget, a_socket_is_refused_and_left_as_it_was)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("target.csv");
    const QByteArray path = QFile::encodeName(target);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        GTEST_SKIP() << "the folder's name is too long for a socket";
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
    PassOutput output;
    try {
        output.write(Writer::data, target);
        ADD_FAILURE() << "the write succeeded";
    } catch (const base::WriteError& failure) {
        EXPECT_EQ(failure.reason(), "it is a socket, not a file");
    }
    EXPECT_EQ(fs::symlink_status(path.toStdString()).type(), fs::file_type::socket);
}

// A FIFO that no one reads is refused at once: the window does not hang in open().
TEST(EveryTarget, a_fifo_that_no_one_reads_is_refused_without_waiting)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("fifo.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    PassOutput output;
    try {
        output.write(Writer::data, target);
        ADD_FAILURE() << "the write succeeded";
    } catch (const base::WriteError& failure) {
        EXPECT_EQ(failure.reason(), "no program reads from the FIFO");
    }
    EXPECT_EQ(folder_listing(folder.path()), QStringList{"fifo.csv"});
}

// Replacing a file goes through a temporary file beside it; neither a long name nor a
// symbolic link may change what is written where, nor leave anything else behind.
struct Replacement {
    std::size_t name_bytes;  // of the file written, extension included
    bool existing;           // whether a file of that name is there already
    bool through_link;       // whether the chosen name is a link to it
};

TEST(Replacement, writes_names_up_to_the_longest_new_or_over_a_file_or_through_a_link)
{
    PassOutput output;
    for (const Writer writer : {Writer::data, Writer::figure}) {
        const std::string extension = writer == Writer::data ? ".csv" : ".png";
        const QByteArray signature = writer == Writer::data ? QByteArray("\xEF\xBB\xBF" "d(nm),")
                                                            : QByteArray("\x89PNG\r\n");
        // The writers share the file; the figure, slow to draw, takes the longest name only.
        std::vector<Replacement> replacements{{255, true, false}};
        if (writer == Writer::data) {
            replacements = {{248, true, false}, {249, true, false}, {255, true, false},
                            {255, false, false}, {8, true, true},   {255, true, true}};
        }
        for (const Replacement r : replacements) {
            const std::string name = name_of_length(r.name_bytes, extension);
            SCOPED_TRACE(name.size());
            SCOPED_TRACE(r.existing ? "over a file" : "new");
            SCOPED_TRACE(r.through_link ? "through a link" : "");
            QTemporaryDir folder;
            const QString path = folder.filePath(QString::fromStdString(name));
            QStringList expected{QString::fromStdString(name)};
            const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read;
            if (r.existing) {
                write_file(path, "what the file held before\n");
                fs::permissions(QFile::encodeName(path).toStdString(), kept);
            }
            QString chosen = path;
            if (r.through_link) {
                chosen = folder.filePath("link" + QString::fromStdString(extension));
                ASSERT_TRUE(QFile::link(QString::fromStdString(name), chosen));
                expected.prepend(QFileInfo(chosen).fileName());
            }

            ASSERT_NO_THROW(output.write(writer, chosen));
            EXPECT_TRUE(file_bytes(path).startsWith(signature));
            EXPECT_EQ(folder_listing(folder.path()), expected);
            if (r.existing) {
                EXPECT_EQ(fs::status(QFile::encodeName(path).toStdString()).permissions(), kept);
            }
            if (r.through_link) {
                EXPECT_TRUE(QFileInfo(chosen).isSymLink());
            }
        }
    }
}

// One byte beyond the longest name: the message says why, and nothing is left behind, not even
// the file written under a short name to be renamed.
TEST(Replacement, a_name_beyond_the_longest_fails_saying_so)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromStdString(name_of_length(256, ".csv")));
    PassOutput output;
    try {
        output.write(Writer::data, path);
        ADD_FAILURE() << "the write succeeded";
    } catch (const base::WriteError& failure) {
        EXPECT_EQ(failure.reason(), "File name too long");
    }
    EXPECT_TRUE(folder_listing(folder.path()).isEmpty());
}

}  // namespace
}  // namespace veltrane::testing
