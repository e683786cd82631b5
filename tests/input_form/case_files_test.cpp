// "Open…" and "Save…" of the input window, beside veltrane-table and the Python module: a case
// written by any of the three opens in the others and computes the same table byte for byte;
// a figure saved by the graph window opens as its case; a refused file names its key.

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include "case_file.h"
#include "compute_energy_table.h"
#include "csv_format.h"
#include "start_window.h"
#include "energy_plot.h"
#include "figure_writer.h"
#include "shown_text.h"
#include "support/recording_doubles.h"
#include "support/write_targets.h"
#include "support/widget_driver.h"
#include "value_text.h"

namespace veltrane::testing {
namespace {

using namespace model;

// What a program printed, failing the test where it did not end with status 0.
QByteArray output_of(const QString& program, const QStringList& arguments,
                     const QStringList& environment = {})
{
    QProcess process;
    QStringList env = QProcess::systemEnvironment();
    env << environment;
    process.setEnvironment(env);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The table of a case as veltrane-table --digits=full writes it.
QByteArray full_digits(const ParameterSet& parameters)
{
    QByteArray text;
    csv::write_table(compute_energy_table(parameters), parameters.repulsion, parameters.unit,
                     csv::Digits::full, [&](std::string_view chunk) {
                         text.append(chunk.data(), qsizetype(chunk.size()));
                     });
    return text;
}

// The table of a case as the raw doubles of its columns, as numpy's tobytes(order='F') gives
// an energy_table().
QByteArray column_bytes(const ParameterSet& parameters)
{
    const EnergyTable table = compute_energy_table(parameters);
    QByteArray bytes;
    for (int column = 0; column < 4; ++column) {
        const std::span<const double> values = table.column(column);
        bytes.append(reinterpret_cast<const char*>(values.data()),
                     qsizetype(values.size_bytes()));
    }
    return bytes;
}

#ifdef VELTRANE_PYTHON_MODULE_DIR
// The Python module run by Debian's python3 on one script, `path` as its argument.
QByteArray python(const char* script, const QString& path)
{
    return output_of(VELTRANE_PYTHON, {"-c", script, path},
                     {"PYTHONPATH=" VELTRANE_PYTHON_MODULE_DIR});
}
#endif

class CaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = input_form::build_start_window(parameters, box, {}, dialogs);
        window_->show();
    }
    void TearDown() override { delete window_.data(); }

    QWidget* window() const { return window_; }
    bool window_destroyed() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_.isNull();
    }
    QString path(const char* name) const { return folder.filePath(name); }

    ParameterSet parameters;
    RecordingRangeErrorBox box;
    std::shared_ptr<RecordingCaseDialogs> dialogs = std::make_shared<RecordingCaseDialogs>();
    QTemporaryDir folder;

private:
    QPointer<QWidget> window_;
};

TEST_F(CaseFilesTest, save_reads_every_stage_as_run_does_and_stays_open)
{
    click(window(), "type_button2");
    click(window(), "ok_button");
    type_into(window(), "radius1_in", "12.5");
    type_into(window(), "radius2_in", "10");
    type_into(window(), "length_in", "80");
    click(window(), "interaction_button2");
    click(window(), "unit_button2");
    click(window(), "ok_button2");
    type_into(window(), "adl_conc_in", "12.25");  // typed, not yet read by RUN
    dialogs->save_answer = path("window.json");
    click(window(), "save_button");

    ASSERT_TRUE(box.calls.empty()) << box.calls[0].reasons.at(0);
    EXPECT_EQ(dialogs->suggested, std::vector<QString>{"Cylinder-Steric(kT)"});
    EXPECT_FALSE(window_destroyed());
    EXPECT_EQ(parameters.adl_conc, Number(12.25));
    const ParameterSet saved = read_case_file(path("window.json").toStdString());
    EXPECT_EQ(case_text(saved), case_text(parameters));

    // It opens in veltrane-table and in Python, which compute the window's table.
    EXPECT_EQ(output_of(VELTRANE_TABLE, {"--case", path("window.json"), "--digits=full"}),
              full_digits(parameters));
#ifdef VELTRANE_PYTHON_MODULE_DIR
    EXPECT_EQ(python("import sys, veltrane\n"
                     "table = veltrane.energy_table(**veltrane.load_case(sys.argv[1]))\n"
                     "sys.stdout.buffer.write(table.tobytes(order='F'))",
                     path("window.json")),
              column_bytes(parameters));
#endif
}

TEST_F(CaseFilesTest, save_refuses_what_run_refuses_and_writes_nothing)
{
    click(window(), "ok_button");
    type_into(window(), "radius1_in", "10");
    type_into(window(), "radius2_in", "10");
    click(window(), "ok_button2");
    type_into(window(), "Hamaker_in", "200");
    dialogs->save_answer = path("refused.json");
    click(window(), "save_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].reasons,
              std::vector<std::string>{"Hamaker Const. must be from 0.1 to 100"});
    EXPECT_TRUE(dialogs->suggested.empty());
    EXPECT_FALSE(QFile::exists(path("refused.json")));
}

// A case written by veltrane-table or by Python fills every stage; RUN then hands on that
// case, whose table is the other front end's byte for byte.
TEST_F(CaseFilesTest, open_fills_every_stage_with_a_case_from_the_other_front_ends)
{
    struct Written {
        const char* by;
        QString file;
    };
    std::vector<Written> cases;
    const QByteArray table = output_of(
        VELTRANE_TABLE, {"shape=plate", "radius1=30.5", "length=7", "repulsion=steric",
                         "unit=kT", "adl_conc=12.25", "interaction=-0.1", "constants=codata2018",
                         "--digits=full",
                         "--save-case", path("command-line.json")});
    cases.push_back({"veltrane-table", path("command-line.json")});
#ifdef VELTRANE_PYTHON_MODULE_DIR
    python("import sys, veltrane\n"
           "veltrane.save_case(sys.argv[1], shape='plate', radius1=30.5, length=7,\n"
           "                   repulsion='steric', unit='kT', adl_conc=12.25, interaction=-0.1,\n"
           "                   constants='codata2018')",
           path("python.json"));
    cases.push_back({"python", path("python.json")});
#endif
    for (const Written& written : cases) {
        SCOPED_TRACE(written.by);
        delete window();
        parameters = ParameterSet{};
        SetUp();
        // Something typed before the case is opened does not stay.
        click(window(), "ok_button");
        type_into(window(), "radius1_in", "99");
        dialogs->open_answer = written.file;
        click(window(), "open_button");
        ASSERT_TRUE(box.calls.empty()) << box.calls[0].reasons.at(0);

        EXPECT_TRUE(newest<QAbstractButton>(window(), "type_button3")->isChecked());
        EXPECT_TRUE(newest<QAbstractButton>(window(), "interaction_button2")->isChecked());
        EXPECT_TRUE(newest<QAbstractButton>(window(), "unit_button2")->isChecked());
        EXPECT_EQ(text_of(window(), "radius1_in"), "30.5");
        EXPECT_EQ(text_of(window(), "length_in"), "7.0");
        EXPECT_EQ(text_of(window(), "adl_conc_in"), "12.25");
        EXPECT_EQ(text_of(window(), "interaction_in"), "-0.1");
        EXPECT_TRUE(newest<QWidget>(window(), "run_button")->isVisible());

        click(window(), "run_button");
        EXPECT_TRUE(window_destroyed());
        EXPECT_EQ(parameters.constant_set, ConstantSet::codata2018);
        EXPECT_EQ(full_digits(parameters), table);
    }
}

// The figure of the graph window, PNG or TIFF, opens as the case it shows.
TEST_F(CaseFilesTest, figure_saved_by_the_graph_window_opens_as_its_case)
{
    ParameterSet shown;
    set_shape(shown, Shape::cylinder);
    set_unit(shown, Unit::kT);
    store(shown, fields::zeta, Whole{-35});
    store(shown, fields::ion_conc, 0.003);
    store(shown, fields::zeta2, Whole{-20});
    QCustomPlot plot;
    plot.resize(results::figure_size);
    results::setup_energy_plot(plot, compute_energy_table(shown), shown, 20.0);
    for (const char* name : {"figure.png", "figure.tif"}) {
        SCOPED_TRACE(name);
        results::save_figure(plot, path(name), case_text(shown));
        dialogs->open_answer = path(name);
        click(window(), "open_button");
        ASSERT_TRUE(box.calls.empty()) << box.calls[0].reasons.at(0);
        EXPECT_EQ(text_of(window(), "zeta_in"), "-35");
        EXPECT_EQ(text_of(window(), "ion_conc_in"), "0.003");
        EXPECT_EQ(case_text(parameters), case_text(shown));
    }
}

TEST_F(CaseFilesTest, a_refused_file_names_its_key_and_changes_nothing)
{
    QFile bad(path("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format": "veltrane-case", "version": 1, "shape": "plate", "zeta": "40",
                  "Hamaker": 0})");
    bad.close();
    const std::string before = case_text(parameters);
    dialogs->open_answer = path("bad.json");
    click(window(), "open_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Cannot Open");
    const std::string file = path("bad.json").toStdString();
    EXPECT_EQ(box.calls[0].reasons,
              std::vector<std::string>{file + ": zeta: expected a number, not the text "
                                              "\"40\""});
    EXPECT_EQ(case_text(parameters), before);
    EXPECT_FALSE(newest<QAbstractButton>(window(), "type_button3")->isChecked());
    EXPECT_EQ(count_named<QWidget>(window(), "ok_button2"), 0);

    // A cancelled dialog does nothing either.
    dialogs->open_answer.clear();
    click(window(), "open_button");
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(dialogs->opened, 2);
}

// Open… on a FIFO is refused before it is opened: the window never waits in open() for a
// writer. Should it wait all the same, a writer comes after ten seconds and the test fails
// instead of hanging.
TEST_F(CaseFilesTest, open_refuses_a_fifo_without_waiting_for_a_writer)
{
    const QByteArray fifo = QFile::encodeName(path("case.json"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread rescue([&] {
        const auto begun = std::chrono::steady_clock::now();
        while (!done && std::chrono::steady_clock::now() - begun < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!done) {
            const int fd = ::open(fifo.constData(), O_RDWR);
            (void)::write(fd, "{}", 2);
            ::close(fd);
        }
    });
    const auto begun = std::chrono::steady_clock::now();
    dialogs->open_answer = path("case.json");
    click(window(), "open_button");
    done = true;
    rescue.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Cannot Open");
    EXPECT_EQ(box.calls[0].reasons,
              std::vector<std::string>{fifo.toStdString() + ": it is a FIFO, not a regular file"});
}

// Save… writes through the one writer of every front end: the table of targets holds for it.
TEST_F(CaseFilesTest, save_is_held_to_the_table_of_targets)
{
    click(window(), "ok_button");
    type_into(window(), "radius1_in", "10");
    type_into(window(), "radius2_in", "10");
    click(window(), "ok_button2");
    const std::filesystem::path root = QFile::encodeName(folder.path()).toStdString();
    for (const WriteTarget& target : write_targets()) {
        SCOPED_TRACE(target.name);
        const std::filesystem::path own = root / target.name;
        std::filesystem::create_directory(own);
        const PreparedTarget prepared = target.prepare(own);
        box.calls.clear();
        dialogs->save_answer = QString::fromStdString(prepared.path);
        click(window(), "save_button");
        if (prepared.refusal.empty()) {
            EXPECT_TRUE(box.calls.empty()) << box.calls.at(0).reasons.at(0);
        } else {
            ASSERT_EQ(box.calls.size(), 1u);
            EXPECT_EQ(box.calls[0].message, "Cannot Save");
            EXPECT_EQ(box.calls[0].reasons,
                      std::vector<std::string>{"cannot write " + base::escaped(prepared.path) +
                                               ": " + prepared.refusal});
        }
        prepared.verify(case_text(parameters));
    }
}

TEST_F(CaseFilesTest, ctrl_o_and_ctrl_s_press_open_and_save)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    dialogs->open_answer.clear();
    QTest::keyClick(window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs->opened, 1);
    // Save first reads the form: the size fields of the first pass are empty.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].message, "Not a Number");
}

}  // namespace
}  // namespace veltrane::testing
