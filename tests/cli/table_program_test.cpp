// veltrane-table as a user runs it: the program itself, its output, its messages and exit
// status, and the files it leaves.

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "case_file.h"
#include "characteristics.h"
#include "compute_energy_table.h"
#include "hamaker_from_materials.h"
#include "value_text.h"
#include "support/write_targets.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;
using namespace model;

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// How the program is started: limits on its resources, and an ordinary user to run it as.
struct Start {
    rlim_t file_size_limit = 0;    // the most it may write to any one file, if not 0
    rlim_t address_space = 0;      // bytes of memory, if not 0
    rlim_t processes = 0;          // processes and threads of its user, if not 0
    std::optional<uid_t> user;     // run as this user (the test must be root)
    std::optional<std::string> input;  // a file for the standard input, if given
};

// A copy of the program that any user may run, in a folder of its own that any user may enter:
// the build folder itself may lie where an ordinary user cannot reach (under /root, say).
class ProgramForAnyone {
public:
    ProgramForAnyone()
    {
        std::string name = (fs::temp_directory_path() / "veltrane-table-program-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            return;
        }
        folder_ = name;
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        path_ = folder_ / "veltrane-table";
        fs::copy_file(VELTRANE_TABLE, path_);
    }
    ~ProgramForAnyone()
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }
    const fs::path& path() const { return path_; }

private:
    fs::path folder_;
    fs::path path_;
};

const fs::path& program_for_anyone()
{
    static const ProgramForAnyone copy;
    return copy.path();
}

// A scratch folder of the test's own, and the program run with its output captured there.
class TableProgramTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "veltrane-table-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts veltrane-table with `words`, its output and messages going to files of the folder.
    pid_t start(const std::vector<std::string>& words, const Start& how = {}) const
    {
        // Another user runs a copy that user can reach.
        const std::string program = how.user ? program_for_anyone().string() : VELTRANE_TABLE;
        const fs::path out = folder / "stdout";
        const fs::path err = folder / "stderr";
        const pid_t child = fork();
        if (child == 0) {
            if (how.input) {
                const int in_fd = open(how.input->c_str(), O_RDONLY);
                dup2(in_fd, STDIN_FILENO);
            }
            const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out_fd, STDOUT_FILENO);
            dup2(err_fd, STDERR_FILENO);
            const auto limit = [](int resource, rlim_t value) {
                const rlimit l{value, value};
                if (value != 0 && setrlimit(resource, &l) != 0) {
                    _exit(126);
                }
            };
            // The signals' usual actions, whatever the test was started with (a background
            // job ignores SIGINT).
            for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
                signal(signal_number, SIG_DFL);
            }
            if (how.file_size_limit != 0) {
                // A write beyond the limit then fails with EFBIG instead of ending the program.
                signal(SIGXFSZ, SIG_IGN);
            }
            limit(RLIMIT_FSIZE, how.file_size_limit);
            limit(RLIMIT_AS, how.address_space);
            if (how.user && (setgid(*how.user) != 0 || setuid(*how.user) != 0)) {
                _exit(126);
            }
            if (how.processes != 0) {
                // LeakSanitizer, where the program is built with it, needs a thread at exit.
                setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            }
            limit(RLIMIT_NPROC, how.processes);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& word : words) {
                argv.push_back(const_cast<char*>(word.c_str()));
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        return child;
    }

    // Waits for a program that start() started: its exit status (-1 if a signal ended it, the
    // signal then in `signal_number`), its output and its messages.
    Outcome finish(pid_t child, int* signal_number = nullptr) const
    {
        const fs::path out = folder / "stdout";
        const fs::path err = folder / "stderr";
        int status = 0;
        waitpid(child, &status, 0);
        if (signal_number != nullptr) {
            *signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        Outcome result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(out), file_text(err)};
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    Outcome run(const std::vector<std::string>& words, const Start& how = {}) const
    {
        return finish(start(words, how));
    }

    // The files of the folder, so that a test can see that nothing was left behind.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The lines of a text, without their line feeds.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> cells_of(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

double number(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << text;
    return value;
}

std::optional<double> cell_number(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(number(text));
}

TEST_F(TableProgramTest, default_case_is_the_windows_export_byte_for_byte)
{
    const std::string golden = file_text(VELTRANE_GOLDEN_DIR "/Sphere-Electrostatic(erg).csv");
    ASSERT_EQ(golden.size(), 9159U);

    const Outcome to_stdout = run({});
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.err, "");
    EXPECT_EQ(to_stdout.out, golden);

    const fs::path file = folder / "default.csv";
    const Outcome to_file = run({"-o", file.string()});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(file_text(file), golden);
    EXPECT_EQ(files(), std::vector<std::string>{"default.csv"});
}

// Each kind of refusal: one line naming the parameter, the value and the reason, status 2,
// and the output file neither created nor touched.
struct Refusal {
    const char* kind;
    std::vector<std::string> words;
    const char* message;
};

const char* const names = "radius1, radius2, length, Hamaker, temperature_c, ion_conc, "
                          "cation_valence, anion_valence, dielectric, zeta, solvent_MW, "
                          "dispersant_MW, adl_thickness, adl_conc, interaction, min_d, max_d, "
                          "step, zeta2, wavelength, acid_base_energy, acid_base_length, "
                          "viscosity, particle_conc, regulation, shape, repulsion, unit, vdw, double_layer, "
                          "electrolyte, constants, hydrodynamics, acid_base, material1, material2, "
                          "medium";

const Refusal refusals[] = {
    // A Hamaker constant and the materials that give one are two answers: neither is taken.
    {"Hamaker beside the materials", {"material1=mica", "medium=water", "Hamaker=5"},
     "Hamaker=5: the Hamaker constant is worked out from material1, material2 and medium; give "
     "either Hamaker or the materials, not both"},
    {"Hamaker swept beside the materials",
     {"material1=mica", "medium=water", "--sweep", "Hamaker=1:2:2"},
     "set 1 of 2 (Hamaker=1.0): Hamaker=1.0: the Hamaker constant is worked out from material1, "
     "material2 and medium; give either Hamaker or the materials, not both"},
    {"a material without a medium", {"material1=mica"},
     "cannot compute this case: material1=mica needs the medium between the particles: "
     "medium=water, for one"},
    {"a second material without a first", {"material2=mica", "medium=water"},
     "cannot compute this case: material2=mica needs material1, the material of particle 1"},
    {"unreadable", {"cation_valence=1.5"},
     "cation_valence=1.5: cannot read \"1.5\" as a whole number: it is not a whole number"},
    {"out of range", {"unit=kT", "Hamaker=200"},
     "Hamaker=200: Hamaker Const. must be from 0.1 to 100"},
    {"out of range through a starting value", {"max_d=0.15"},
     "step=0.1 (starting value): Step must not exceed the width of the Data Range, which the "
     "computer holds as 0.04999999999999999 (0.15 - 0.1)"},
    {"unknown name", {"radius=5"}, "\"radius=5\": no parameter is named \"radius\"; the names are "},
    {"malformed word", {"radius1:5"}, "\"radius1:5\": parameters are given as name=value; the names are "},
    {"unknown choice", {"shape=ball"}, "shape=ball: the choices of shape are sphere, cylinder, plate and sphere-plate"},
    {"uncomputable", {"min_d=1e-270"},
     "min_d=1e-270: Data Range (from) of 1e-270 drives the energies beyond 1e+250, more than the "
     "program handles"},
    {"a sweep's set out of range", {"--sweep", "ion_conc=0:0.02:3"},
     "set 1 of 3 (ion_conc=0.0): ion_conc=0.0: Electrolyte Conc. must be greater than 0"},
    // Bytes of the words that would end the line or act on a terminal are shown escaped.
    {"a line feed in a choice", {"shape=pl\nate"},
     "shape=pl\\nate: the choices of shape are sphere, cylinder, plate and sphere-plate"},
    {"an escape sequence in a number", {"radius1=5\x1b[2J"},
     "radius1=5\\e[2J: cannot read \"5\\e[2J\" as a real number: it is not a decimal number"},
    {"a control character in a name", {"\x7f\x01=1"},
     "\"\\x7f\\x01=1\": no parameter is named \"\\x7f\\x01\"; the names are "},
    {"a C1 control in UTF-8", {"unit=k\xc2\x9bT"},
     "unit=k\\xc2\\x9bT: the choices of unit are erg, kT, nN, mN/m and kPa"},
    {"a name in the wrong case", {"hamaker=5"},
     "\"hamaker=5\": no parameter is named \"hamaker\"; did you mean Hamaker?"},
    {"a sweep's name in the wrong case", {"--sweep", "Radius1=1:2:3"},
     "--sweep Radius1=1:2:3: no parameter is named \"Radius1\"; did you mean radius1?"},
    // The search's rules, which the model names and the command line words in its options.
    {"the search without the electrostatic repulsion", {"--ccc", "repulsion=steric"},
     "--ccc needs repulsion=electrostatic or repulsion=both"},
    {"the search with its concentration given", {"ion_conc=0.01", "--ccc"},
     "--ccc searches the concentration itself: leave out ion_conc"},
    // The number given is blamed, not one it makes too small.
    {"a range beyond its bound", {"max_d=1e6"},
     "max_d=1e6: Data Range (to) must be 10000 or below"},
    {"one value from two ends", {"--sweep", "radius1=1:2:1"},
     "--sweep radius1=1:2:1: one value cannot go from 1 to 2; give FROM and TO alike, or a count "
     "of 2 or more"},
    {"whole values that a sweep would miss",
     {"--sweep", "cation_valence=9223372036854775806:9223372036854775807:3"},
     "--sweep cation_valence=9223372036854775806:9223372036854775807:3: Cation Valence must be "
     "a whole number, and 3 evenly spaced values from 9223372036854775806 to 9223372036854775807 are not "
     "all whole"},
};

TEST_F(TableProgramTest, refuses_with_one_line_and_status_2_and_touches_no_file)
{
    const fs::path kept = folder / "kept.csv";
    const fs::path absent = folder / "absent.csv";
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.kind);
        write_text(kept, "kept\n");
        const fs::file_time_type written = fs::last_write_time(kept);
        for (const fs::path& target : {kept, absent}) {
            std::vector<std::string> words = refusal.words;
            words.insert(words.end(), {"-o", target.string()});
            const Outcome result = run(words);
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.out, "");
            std::string expected = "veltrane-table: " + std::string(refusal.message);
            if (expected.ends_with("the names are ")) {
                expected += names;
            }
            EXPECT_EQ(result.err, expected + "\n");
        }
        EXPECT_EQ(file_text(kept), "kept\n");
        EXPECT_EQ(fs::last_write_time(kept), written);
        EXPECT_EQ(files(), std::vector<std::string>{"kept.csv"});  // no temporary file either
    }
}

TEST_F(TableProgramTest, output_file_is_written_whole_or_not_at_all)
{
    // A write that fails half-way, as on a full disk: the old file stays as it was.
    const fs::path kept = folder / "kept.csv";
    write_text(kept, "kept\n");
    const Outcome failed =
        run({"--digits=full", "step=0.001", "-o", kept.string()}, {.file_size_limit = 4096});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "veltrane-table: cannot write " + kept.string() + ": File too large\n");
    EXPECT_EQ(file_text(kept), "kept\n");
    EXPECT_EQ(files(), std::vector<std::string>{"kept.csv"});

    // A target that is no regular file is refused before anything is computed.
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    const Outcome folder_target = run({"-o", sub.string()});
    EXPECT_EQ(folder_target.status, 1);
    EXPECT_EQ(folder_target.err, "veltrane-table: cannot write " + sub.string() +
                                     ": it is a folder, not a file\n");
    EXPECT_TRUE(fs::is_empty(sub));

    // A link to a file: the file is replaced and the link stays.
    const fs::path link = folder / "link.csv";
    fs::create_symlink(kept, link);
    EXPECT_EQ(run({"-o", link.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(file_text(kept).size(), 9159U);
}

// The shortest round-trip digits read back to exactly the doubles of the model's table, on a
// grid whose separations the export's five digits cannot tell apart.
TEST_F(TableProgramTest, full_digits_read_back_to_the_models_doubles)
{
    const Outcome result = run({"shape=cylinder", "repulsion=steric", "unit=kT", "min_d=4.9",
                            "max_d=5.1", "step=0.0001", "--digits=full"});
    ASSERT_EQ(result.status, 0) << result.err;

    ParameterSet p;
    set_shape(p, Shape::cylinder);
    set_repulsion(p, Repulsion::steric);
    set_unit(p, Unit::kT);
    store(p, fields::min_d, 4.9);
    store(p, fields::max_d, 5.1);
    store(p, fields::step, 0.0001);
    const EnergyTable data = compute_energy_table(p);

    ASSERT_TRUE(result.out.starts_with("\xEF\xBB\xBF"));
    const std::vector<std::string> lines = lines_of(result.out.substr(3));
    ASSERT_EQ(lines.size(), data.rows() + 1);
    EXPECT_EQ(lines[0], "d(nm),vdW(kT),Steric(kT),Total(kT)");
    std::size_t differing = 0;
    for (std::size_t i = 0; i < data.rows(); ++i) {
        const std::vector<std::string> cells = cells_of(lines[i + 1]);
        ASSERT_EQ(cells.size(), 4U) << lines[i + 1];
        for (int c = 0; c < 4; ++c) {
            // Bit for bit: a negative zero must come back negative.
            const double back = number(cells[c]);
            const double model = data.at(i, c);
            differing += std::memcmp(&back, &model, sizeof back) != 0;
        }
    }
    EXPECT_EQ(differing, 0U);
    // Five digits would have merged neighbouring separations: 4.90000 and 4.90010 both 4.9000e+00.
    EXPECT_EQ(cells_of(lines[1])[0], "4.9");
    EXPECT_EQ(cells_of(lines[2])[0], "4.9001");
}

// Both repulsions, and values as measured: real potentials and permittivity, a range to
// 10,000 nm. Each table is the model's, read back bit for bit.
TEST_F(TableProgramTest, both_repulsions_and_measured_values_are_the_models_tables)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::function<void(ParameterSet&)> setup;
        const char* header;
    };
    const auto measured = [](ParameterSet& p) {
        store(p, fields::zeta, -32.4);
        store(p, fields::dielectric, 78.4);
    };
    const Case cases[] = {
        {"both in kT, zeta2 given",
         {"repulsion=both", "zeta=-32.4", "dielectric=78.4", "zeta2=-12.5", "unit=kT"},
         [&](ParameterSet& p) {
             set_repulsion(p, Repulsion::both);
             set_unit(p, Unit::kT);
             measured(p);
             store(p, fields::zeta2, -12.5);
         },
         "d(nm),vdW(kT),Electrostatic(kT),Steric(kT),Total(kT)"},
        {"micron spheres at low salt to 10,000 nm",
         {"zeta=-32.4", "dielectric=78.4", "radius1=500", "radius2=500", "ion_conc=0.0001",
          "max_d=10000", "step=0.01"},
         [&](ParameterSet& p) {
             measured(p);
             store(p, fields::radius1, 500.0);
             store(p, fields::radius2, 500.0);
             store(p, fields::ion_conc, 0.0001);
             store(p, fields::max_d, 10000.0);
             store(p, fields::step, 0.01);
         },
         "d(nm),vdW(erg),Electrostatic(erg),Total(erg)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back("--digits=full");
        const Outcome result = run(words);
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        ParameterSet p;
        c.setup(p);
        const EnergyTable data = compute_energy_table(p);
        const std::vector<std::string> lines = lines_of(result.out.substr(3));
        ASSERT_EQ(lines.size(), data.rows() + 1) << c.name;
        EXPECT_EQ(lines[0], c.header) << c.name;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < data.rows(); ++i) {
            const std::vector<std::string> cells = cells_of(lines[i + 1]);
            ASSERT_EQ(cells.size(), std::size_t(data.columns())) << lines[i + 1];
            for (int col = 0; col < data.columns(); ++col) {
                const double back = number(cells[col]);
                const double model = data.at(i, col);
                differing += std::memcmp(&back, &model, sizeof back) != 0;
            }
        }
        EXPECT_EQ(differing, 0U) << c.name;
        // The grid reaches the range's end: 20 nm, or 10,000 nm in 999,991 rows.
        EXPECT_NEAR(number(cells_of(lines.back())[0]), as_real(p.max_d), as_real(p.step) / 2)
            << c.name;
    }
}

// The acid-base term: its own column before the total, which adds it last; acid_base=none is
// the table without it, byte for byte.
TEST_F(TableProgramTest, acid_base_term_has_its_column_in_the_total_and_none_changes_nothing)
{
    const Outcome plain = run({"shape=plate", "repulsion=both", "unit=kT"});
    const Outcome none = run({"shape=plate", "repulsion=both", "unit=kT", "acid_base=none",
                              "acid_base_energy=35", "acid_base_length=1.5"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(none.out, plain.out);

    const Outcome with = run({"shape=plate", "repulsion=both", "unit=kT", "acid_base=van_oss",
                              "acid_base_energy=35", "acid_base_length=1.5", "--digits=full"});
    ASSERT_EQ(with.status, 0) << with.err;
    const std::vector<std::string> lines = lines_of(with.out.substr(3));
    EXPECT_EQ(lines[0], "d(nm),vdW(kT),Electrostatic(kT),Steric(kT),AcidBase(kT),Total(kT)");
    ParameterSet p;
    set_shape(p, Shape::plate);
    apply_plate_rule(p);
    set_repulsion(p, Repulsion::both);
    set_unit(p, Unit::kT);
    p.acid_base = AcidBase::van_oss;
    store(p, fields::acid_base_energy, Whole{35});
    store(p, fields::acid_base_length, 1.5);
    const EnergyTable data = compute_energy_table(p);
    ASSERT_EQ(lines.size(), data.rows() + 1);
    for (std::size_t i = 0; i < data.rows(); ++i) {
        const std::vector<std::string> cells = cells_of(lines[i + 1]);
        ASSERT_EQ(cells.size(), 6U) << lines[i + 1];
        const double sum = ((number(cells[1]) + number(cells[2])) + number(cells[3])) +
                           number(cells[4]);
        ASSERT_EQ(number(cells[5]), sum) << lines[i + 1];
        ASSERT_EQ(number(cells[4]), data.at(i, 4)) << lines[i + 1];
        // 35 mJ/m^2 over the face pi 10^2 nm^2 at contact, e^((0.158 - d)/1.5) of it at d.
        const double expected = std::numbers::pi * 100 * 35 * 1e-14 *
                                std::exp((0.158 - data.at(i, separation)) / 1.5) /
                                derive_quantities(p).kT;
        ASSERT_NEAR(number(cells[4]) / expected, 1.0, 1e-13) << lines[i + 1];
    }
}

// The rates of coagulation and the half-life, in full digits with their units, as the model
// gives them; a concentration given to cylinders is taken but gives them no rates; one out of
// its domain is refused.
TEST_F(TableProgramTest, rates_of_coagulation_and_the_half_life_are_characteristics)
{
    const Outcome text = run({"radius1=100", "radius2=100", "particle_conc=1e10",
                              "viscosity=1.0", "--characteristics"});
    ASSERT_EQ(text.status, 0) << text.err;
    ParameterSet p;
    store(p, fields::radius1, 100.0);
    store(p, fields::radius2, 100.0);
    store(p, fields::particle_conc, 1e10);
    store(p, fields::viscosity, 1.0);
    const Characteristics c = characterise(p);
    ASSERT_TRUE(c.fast_rate && c.rate && c.half_life);
    EXPECT_NE(text.out.find("fast_rate: " + shortest_text(*c.fast_rate) +
                            " m\u00B3/s\nrate: " + shortest_text(*c.rate) +
                            " m\u00B3/s\nhalf_life: " + shortest_text(*c.half_life) + " s\n"),
              std::string::npos)
        << text.out;
    const Outcome json = run({"radius1=100", "radius2=100", "particle_conc=1e10",
                              "viscosity=1.0", "--characteristics", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"fast_rate\": " + shortest_text(*c.fast_rate) + ", \"rate\": " +
                            shortest_text(*c.rate) + ", \"half_life\": " +
                            shortest_text(*c.half_life) + "}"),
              std::string::npos)
        << json.out;

    const Outcome cylinder =
        run({"shape=cylinder", "particle_conc=1e10", "--characteristics"});
    ASSERT_EQ(cylinder.status, 0) << cylinder.err;
    EXPECT_NE(cylinder.out.find("fast_rate: none\nrate: none\nhalf_life: none\n"),
              std::string::npos)
        << cylinder.out;

    const Outcome refused = run({"viscosity=0", "--characteristics"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "veltrane-table: viscosity=0: Viscosity must be greater than 0\n");
}

// Two swept numbers: every combination, the first sweep outermost, each row the
// characteristics that the model gives that set alone.
TEST_F(TableProgramTest, two_parameter_sweep_has_every_set_in_order)
{
    const Outcome result = run({"unit=kT", "radius1=20", "--sweep", "ion_conc=0.001:0.1:3:log",
                            "--sweep=zeta=20:60:3"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 1U + 9U);
    EXPECT_EQ(lines[0], "ion_conc,zeta,barrier_energy(kT),barrier_separation(nm),"
                        "secondary_minimum_energy(kT),secondary_minimum_separation(nm),"
                        "debye_length(nm),overlap_onset(nm),stability_ratio,"
                        "log10_stability_ratio,fast_rate(m\u00B3/s),rate(m\u00B3/s),half_life(s)");
    const double concentrations[] = {0.001, 0.01, 0.1};
    const Whole zetas[] = {20, 40, 60};
    int barriers = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const std::vector<std::string> cells = cells_of(lines[1 + 3 * i + j]);
            ASSERT_EQ(cells.size(), 13U);
            EXPECT_EQ(number(cells[0]), concentrations[i]);
            EXPECT_EQ(cells[1], std::to_string(zetas[j]));

            ParameterSet p;
            set_unit(p, Unit::kT);
            store(p, fields::radius1, 20.0);
            store(p, fields::ion_conc, concentrations[i]);
            store(p, fields::zeta, zetas[j]);
            const Characteristics c = characterise(p);
            const auto energy = [](const std::optional<Extremum>& e) {
                return e ? std::optional(e->energy) : std::nullopt;
            };
            const auto separation = [](const std::optional<Extremum>& e) {
                return e ? std::optional(e->separation) : std::nullopt;
            };
            EXPECT_EQ(cell_number(cells[2]), energy(c.barrier));
            EXPECT_EQ(cell_number(cells[3]), separation(c.barrier));
            EXPECT_EQ(cell_number(cells[4]), energy(c.secondary_minimum));
            EXPECT_EQ(cell_number(cells[5]), separation(c.secondary_minimum));
            EXPECT_EQ(cell_number(cells[6]), c.debye_length);
            EXPECT_EQ(cells[7], "");
            EXPECT_EQ(cell_number(cells[8]), c.stability_ratio);
            EXPECT_EQ(cell_number(cells[9]), c.log10_stability_ratio);
            EXPECT_EQ(cell_number(cells[10]), c.fast_rate);
            EXPECT_EQ(cell_number(cells[11]), c.rate);
            EXPECT_EQ(cells[12], "");  // no particle_conc, no half-life
            barriers += c.barrier.has_value();
        }
    }
    EXPECT_GT(barriers, 0);
    EXPECT_LT(barriers, 9);  // the cases differ in kind, not only in their numbers
}

// The force units through the program: the table in each, refused for a shape without a
// meaning for it, kept by a case file, and a sweep's force columns the model's numbers.
TEST_F(TableProgramTest, force_units_give_the_models_forces_and_refuse_what_has_no_meaning)
{
    const Outcome table = run({"shape=sphere-plate", "radius1=500", "unit=mN/m", "--digits=full"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> lines = lines_of(table.out);
    EXPECT_EQ(lines[0], "\xEF\xBB\xBF" "d(nm),vdW(mN/m),Electrostatic(mN/m),Total(mN/m)");
    ParameterSet p;
    p.shape = Shape::sphere_plate;
    p.unit = Unit::mN_per_m;
    store(p, fields::radius1, Whole{500});
    const EnergyTable forces = compute_energy_table(p);
    ASSERT_EQ(lines.size(), forces.rows() + 1);
    for (const std::size_t row : {std::size_t{0}, forces.rows() / 2, forces.rows() - 1}) {
        const std::vector<std::string> cells = cells_of(lines[row + 1]);
        EXPECT_EQ(number(cells[1]), forces.at(row, van_der_waals));
        EXPECT_EQ(number(cells[3]), forces.at(row, total));
    }
    // Derjaguin's van der Waals force of a sphere and a plate over the radius: -H / (6 d^2).
    EXPECT_NEAR(number(cells_of(lines[1])[1]), -5e-13 / (6 * 0.01) * 1e14, 1e-9);

    for (const auto& [words, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"shape=cylinder", "unit=mN/m"},
              "unit=mN/m has no meaning for two cylinders, which take unit=erg, kT or nN"},
             {{"unit=kPa", "--characteristics"},
              "unit=kPa has no meaning for two spheres, which take unit=erg, kT, nN or mN/m"},
             {{"shape=plate", "unit=mN/m", "--sweep", "zeta=20:40:2"},
              "unit=mN/m has no meaning for two plates, which take unit=erg, kT, nN or kPa"}}) {
        const Outcome refused = run(words);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
    }

    const fs::path saved = folder / "plates.json";
    const Outcome first = run({"shape=plate", "unit=kPa", "--digits=full", "--save-case", saved.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(file_text(saved).find("\"unit\": \"kPa\","), std::string::npos);
    EXPECT_EQ(run({"--case", saved.string(), "--digits=full"}).out, first.out);

    const Outcome swept = run({"shape=plate", "unit=kPa", "--sweep", "zeta=30:50:2"});
    ASSERT_EQ(swept.status, 0) << swept.err;
    const std::vector<std::string> rows = lines_of(swept.out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0], "zeta,barrier_energy(erg),barrier_separation(nm),"
                       "secondary_minimum_energy(erg),secondary_minimum_separation(nm),"
                       "debye_length(nm),overlap_onset(nm),stability_ratio,"
                       "log10_stability_ratio,fast_rate(m\xC2\xB3/s),rate(m\xC2\xB3/s),half_life(s),"
                       "force_maximum_force(kPa),"
                       "force_maximum_separation(nm),force_minimum_force(kPa),"
                       "force_minimum_separation(nm)");
    ParameterSet plates;
    plates.shape = Shape::plate;
    plates.unit = Unit::kPa;
    apply_plate_rule(plates);
    store(plates, fields::zeta, Whole{50});
    const Characteristics c = characterise(plates);
    ASSERT_TRUE(c.force_maximum && c.force_minimum);
    const std::vector<std::string> cells = cells_of(rows[2]);
    ASSERT_EQ(cells.size(), 16U);
    EXPECT_EQ(number(cells[12]), c.force_maximum->energy);
    EXPECT_EQ(number(cells[13]), c.force_maximum->separation);
    EXPECT_EQ(number(cells[14]), c.force_minimum->energy);
    EXPECT_EQ(number(cells[15]), c.force_minimum->separation);
}

// Thick plates: the attraction per area -A / (12 pi d^2) and the repulsion B exp(-kappa d) with
// B = 64 gamma^2 n kT / kappa. The barrier vanishes where V = 0 and dV/dd = 0 at once, which
// gives d = 2 / kappa and kappa^3 / c = 48 pi 64 gamma^2 N0 kT 1e-24 exp(-2) / A ... solved
// here for c with the program's rounded constants (k, N0, e, epsilon0 as the model has them).
TEST_F(TableProgramTest, ccc_of_thick_plates_is_the_classical_closed_form)
{
    struct Case {
        int valence;
        int zeta;
    };
    for (const Case& c : {Case{1, 50}, Case{2, 50}, Case{1, 30}}) {
        SCOPED_TRACE(c.valence);
        SCOPED_TRACE(c.zeta);
        const std::string z = std::to_string(c.valence);
        const Outcome result = run({"shape=plate", "length=1000000", "cation_valence=" + z,
                                "anion_valence=" + z, "zeta=" + std::to_string(c.zeta), "--ccc",
                                "--json"});
        ASSERT_EQ(result.status, 0) << result.err;

        const double k = 1.381e-23, N0 = 6.02e23, eps0 = 8.854e-12, e = 1.6e-19;
        const double kT = k * 298.15 * 1e7;  // erg
        const double H = 5e-13;               // erg
        const double gamma = std::tanh(c.valence * e * (c.zeta / 1000.0) / (4 * kT / 1e7));
        // kappa^2 = K c, kappa in 1/nm, c in mol/L.
        const double K = N0 * 1000 * e * e * 2 * c.valence * c.valence / (80 * eps0 * kT / 1e7) *
                         1e-18;
        const double root_c = 48 * std::numbers::pi * 64 * gamma * gamma * N0 * kT * 1e-24 /
                              (std::pow(K, 1.5) * H * std::exp(2.0));
        const double ccc = root_c * root_c;
        const double separation = 2 / std::sqrt(K * ccc);

        // {"ccc": C, "barrier_separation": D}
        const std::string& out = result.out;
        const std::size_t c_at = out.find("\"ccc\": ") + 7;
        const std::size_t d_at = out.find("\"barrier_separation\": ") + 22;
        const double found_c = number(out.substr(c_at, out.find(',', c_at) - c_at));
        const double found_d = number(out.substr(d_at, out.find('}', d_at) - d_at));
        EXPECT_NEAR(found_c / ccc, 1.0, 1e-9) << found_c << " " << ccc;
        EXPECT_NEAR(found_d / separation, 1.0, 1e-8) << found_d << " " << separation;
    }
}

// The whole file list of the folder but the given ones: hidden temporary files included.
bool only(const std::vector<std::string>& names, std::vector<std::string> expected)
{
    std::sort(expected.begin(), expected.end());
    return names == expected;
}

#if defined(VELTRANE_SANITIZED)
constexpr bool sanitized = true;  // the program under AddressSanitizer reserves more than a limit
#else
constexpr bool sanitized = false;
#endif

// The user "nobody", as whom a test that root runs can run the program as an ordinary user.
std::optional<uid_t> ordinary_user()
{
    if (geteuid() != 0) {
        return std::nullopt;
    }
    return uid_t{65534};
}

TEST_F(TableProgramTest, out_of_memory_ends_with_status_1_a_message_and_no_file)
{
    if (sanitized) {
        GTEST_SKIP() << "a limit on address space cannot hold under AddressSanitizer";
    }
    // The characteristics of 1,000,000 rows need the whole table, some 100 MB; 40 MB start
    // the program and no more.
    const fs::path big = folder / "big.txt";
    const Outcome result =
        run({"min_d=0.0001", "max_d=100", "step=0.0001", "--characteristics", "-o", big.string()},
            {.address_space = 40'000'000});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "veltrane-table: out of memory\n");
    EXPECT_TRUE(only(files(), {}));  // neither the file nor a temporary one

    // The table itself, written to a file, is never held whole: its rows go to the file block
    // by block as they are computed, and the same 40 MB are enough.
    const fs::path table = folder / "big.csv";
    const Outcome written = run({"min_d=0.0001", "max_d=100", "step=0.0001", "-o", table.string()},
                                {.address_space = 40'000'000});
    EXPECT_EQ(written.status, 0) << written.err;
    const std::string text = file_text(table);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1'000'001);
}

TEST_F(TableProgramTest, sweep_runs_on_the_calling_thread_where_no_thread_can_start)
{
    const std::optional<uid_t> user = ordinary_user();
    if (!user) {
        GTEST_SKIP() << "a limit on threads binds only an ordinary user; the test must be root "
                        "to run the program as nobody";
    }
    const std::vector<std::string> words{"--sweep", "radius1=10:50:5"};
    const Outcome all_cores = run(words);
    ASSERT_EQ(all_cores.status, 0) << all_cores.err;
    const Outcome one_thread = run(words, {.processes = 1, .user = user});
    EXPECT_EQ(one_thread.status, 0);
    EXPECT_EQ(one_thread.err, "");
    EXPECT_EQ(one_thread.out, all_cores.out);
}

TEST_F(TableProgramTest, write_protected_targets_are_refused_before_computing)
{
    // A file that no one may write, even when root runs the program: the shell's > as an
    // ordinary user would refuse it too.
    const fs::path mine = folder / "mine.csv";
    write_text(mine, "kept\n");
    fs::permissions(mine, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome protected_file = run({"-o", mine.string()});
    EXPECT_EQ(protected_file.status, 1);
    EXPECT_EQ(protected_file.err,
              "veltrane-table: cannot write " + mine.string() + ": it is write-protected\n");
    EXPECT_EQ(file_text(mine), "kept\n");
    EXPECT_TRUE(only(files(), {"mine.csv"}));

    const std::optional<uid_t> user = ordinary_user();
    if (!user) {
        GTEST_SKIP() << "a file of another owner needs root to make and an ordinary user to run "
                        "the program";
    }
    // The sweep whose computing would show: it takes some ten times as long as its tests.
    const std::vector<std::string> sweep{"--sweep", "ion_conc=0.001:0.1:20000:log"};
    std::vector<std::string> to_null = sweep;
    to_null.insert(to_null.end(), {"-o", "/dev/null"});
    const auto computing_begun = std::chrono::steady_clock::now();
    ASSERT_EQ(run(to_null).status, 0);
    const auto computing = std::chrono::steady_clock::now() - computing_begun;

    // root's files in folders that nobody may write into: one sticky (as /tmp), one not.
    fs::permissions(folder, fs::perms::all);
    for (const bool sticky : {true, false}) {
        SCOPED_TRACE(sticky);
        const fs::path shared = folder / (sticky ? "sticky" : "open");
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms::all | (sticky ? fs::perms::sticky_bit : fs::perms::none));
        const fs::path theirs = shared / "theirs.csv";
        write_text(theirs, "kept\n");
        // In the sticky folder anyone may write the file, yet only its owner replace it.
        fs::permissions(theirs, sticky ? fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::group_write |
                                             fs::perms::others_read | fs::perms::others_write
                                       : fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read);
        std::vector<std::string> words = sweep;
        words.insert(words.end(), {"-o", theirs.string()});
        const auto begun = std::chrono::steady_clock::now();
        const Outcome result = run(words, {.user = user});
        EXPECT_LT(std::chrono::steady_clock::now() - begun, computing / 2);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "veltrane-table: cannot write " + theirs.string() + ": " +
                                  (sticky ? "Operation not permitted" : "Permission denied") +
                                  "\n");
        EXPECT_EQ(file_text(theirs), "kept\n");
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"theirs.csv"});
    }
}

TEST_F(TableProgramTest, signals_while_writing_remove_the_temporary_file)
{
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        const fs::path kept = folder / "kept.csv";
        write_text(kept, "kept\n");
        // Some 60 MB: long enough to be caught while it is being written.
        const pid_t child = start({"min_d=0.0001", "max_d=100", "step=0.0001", "--digits=full",
                                   "-o", kept.string()});
        bool caught = false;
        for (int i = 0; i < 20'000 && !caught; ++i) {
            for (const std::string& name : files()) {
                caught = caught || name.starts_with(".veltrane-");
            }
            if (!caught) {
                usleep(500);
            }
        }
        ASSERT_TRUE(caught) << "the temporary file never appeared";
        kill(child, signal_number);
        int ended_by = 0;
        finish(child, &ended_by);
        EXPECT_EQ(ended_by, signal_number);
        EXPECT_EQ(file_text(kept), "kept\n");
        EXPECT_TRUE(only(files(), {"kept.csv"}));
    }
}

// A search without an answer is no refusal of a word: status 1, its reason, and no file.
TEST_F(TableProgramTest, a_search_without_an_answer_ends_with_status_1_and_no_file)
{
    const fs::path target = folder / "ccc.json";
    const Outcome none =
        run({"Hamaker=0.1", "zeta=40", "--ccc", "--json", "-o", target.string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "veltrane-table: no critical coagulation concentration: the barrier "
                        "stays above 0 up to the highest concentration searched, 10 mol/L\n");
    EXPECT_TRUE(files().empty());
}

TEST_F(TableProgramTest, limits_are_checked_before_any_value_is_made)
{
    std::vector<std::string> words;
    for (int i = 0; i < 100; ++i) {
        words.insert(words.end(), {"--sweep", "radius1=1:2:1000000"});
    }
    const auto begun = std::chrono::steady_clock::now();
    const Outcome twice = run(words);
    EXPECT_EQ(twice.err, "veltrane-table: radius1 is swept twice\n");
    const Outcome too_many = run({"--sweep", "radius1=1:2:1000", "--sweep", "zeta=1:1001:1001"});
    EXPECT_EQ(too_many.err, "veltrane-table: a sweep may have at most 1,000,000 sets\n");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(too_many.status, 2);
}

TEST_F(TableProgramTest, standard_names_of_the_output_mean_what_they_mean_to_scripts)
{
    const Outcome reference = run({});
    ASSERT_EQ(reference.status, 0);

    // -o - is the standard output, not a file named "-".
    const Outcome dash = run({"-o", "-"});
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, reference.out);
    EXPECT_TRUE(only(files(), {}));

    // Devices and FIFOs are written as they are: nothing there to replace.
    const Outcome null = run({"-o", "/dev/null"});
    EXPECT_EQ(null.status, 0) << null.err;
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing, so that neither end waits for the other; the table
    // fits the FIFO's buffer, and is read once the program has ended.
    const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Outcome fifo_result = run({"-o", fifo.string()});
    std::string through_fifo;
    char buffer[4096];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) {
        through_fifo.append(buffer, static_cast<std::size_t>(got));
    }
    close(reader);
    EXPECT_EQ(fifo_result.status, 0) << fifo_result.err;
    EXPECT_EQ(through_fifo, reference.out);
    EXPECT_TRUE(only(files(), {"fifo"}));

    // Help that cannot be written is a failure.
    const pid_t helper = fork();
    if (helper == 0) {
        const int full = open("/dev/full", O_WRONLY);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(full, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(VELTRANE_TABLE, VELTRANE_TABLE, "--help", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(helper, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A whole field's sweep is worked out in whole numbers: its ends are the numbers given, even
// where a double cannot hold them.
TEST_F(TableProgramTest, whole_sweeps_keep_the_numbers_given)
{
    const Outcome result =
        run({"--sweep", "cation_valence=9223372036854775806:9223372036854775807:2"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(cells_of(lines[1])[0], "9223372036854775806");
    EXPECT_EQ(cells_of(lines[2])[0], "9223372036854775807");
}

TEST_F(TableProgramTest, choices_are_trimmed_as_numbers_are)
{
    const Outcome trimmed = run({"shape=plate ", "unit=\tkT\n", "radius1= 5 "});
    const Outcome plain = run({"shape=plate", "unit=kT", "radius1=5"});
    EXPECT_EQ(trimmed.status, 0) << trimmed.err;
    EXPECT_EQ(trimmed.out, plain.out);
}

// The van der Waals choices reach the model: the table of vdw=hamaker and of vdw=retarded with
// its wavelength is the model's to the bit; a shape without the form is refused, naming those
// it has.
TEST_F(TableProgramTest, attraction_choices_give_the_models_table)
{
    const struct {
        std::vector<std::string> words;
        VanDerWaals form;
        double wavelength;
    } cases[] = {
        {{"vdw=hamaker", "radius2=3", "min_d=0.001", "max_d=100", "step=0.5"},
         VanDerWaals::hamaker, 100},
        {{"vdw=retarded", "wavelength=37.5", "radius2=3", "min_d=0.001", "max_d=100",
          "step=0.5"},
         VanDerWaals::retarded, 37.5},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back("--digits=full");
        const Outcome result = run(words);
        ASSERT_EQ(result.status, 0) << result.err;
        ParameterSet p;
        p.vdw = c.form;
        store(p, fields::wavelength, c.wavelength);
        store(p, fields::radius2, 3.0);
        store(p, fields::min_d, 0.001);
        store(p, fields::max_d, 100.0);
        store(p, fields::step, 0.5);
        const EnergyTable data = compute_energy_table(p);
        const std::vector<std::string> lines = lines_of(result.out.substr(3));
        ASSERT_EQ(lines.size(), data.rows() + 1);
        for (std::size_t i = 0; i < data.rows(); ++i) {
            ASSERT_EQ(number(cells_of(lines[i + 1])[1]), data.at(i, van_der_waals)) << i;
        }
    }
    const Outcome refused = run({"shape=plate", "vdw=retarded", "wavelength=50"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "veltrane-table: cannot compute this case: vdw=retarded has no form "
                           "for two plates, which take vdw=derjaguin or hamaker\n");
}

// --at: the table at the separations a file lists. At the grid's own separations, written in
// full digits, it is the table itself byte for byte, from a file and from the standard input.
TEST_F(TableProgramTest, at_separations_read_from_a_file_or_the_standard_input)
{
    const Outcome table = run({"shape=cylinder", "repulsion=steric", "unit=kT", "--digits=full"});
    ASSERT_EQ(table.status, 0) << table.err;
    std::string separations = "\n";  // a blank line is passed over
    for (const std::string& line : lines_of(table.out)) {
        if (line.find(',') != std::string::npos && line.front() != '\xef') {
            separations += " " + line.substr(0, line.find(',')) + "\r\n";
        }
    }
    const fs::path listed = folder / "separations.txt";
    write_text(listed, separations);
    for (const bool from_stdin : {false, true}) {
        SCOPED_TRACE(from_stdin);
        const Outcome at = from_stdin
                               ? run({"shape=cylinder", "repulsion=steric", "unit=kT",
                                      "--digits=full", "--at", "-"},
                                     {.input = listed.string()})
                               : run({"shape=cylinder", "repulsion=steric", "unit=kT",
                                      "--digits=full", "--at=" + listed.string()});
        EXPECT_EQ(at.status, 0) << at.err;
        EXPECT_EQ(at.out, table.out);
    }

    struct Refusal {
        const char* text;
        const char* message;
    };
    for (const Refusal& r :
         {Refusal{"1\nfive\n", "line 2: cannot read \"five\" as a real number: it is not a number"},
          Refusal{"1\n-2\n", "separation 2 of 2 is -2: a separation must be above 0"},
          Refusal{"0\n", "separation 1 of 1 is 0: a separation must be above 0"}}) {
        SCOPED_TRACE(r.text);
        write_text(listed, r.text);
        const Outcome refused = run({"--at", listed.string(), "-o", (folder / "out.csv").string()});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(r.message), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(folder / "out.csv"));
    }
    EXPECT_EQ(run({"--at", (folder / "none.txt").string()}).status, 2);
    EXPECT_EQ(run({"--at", listed.string(), "--characteristics"}).status, 2);
}

// The table of targets that every front end's writer is held to, for the table (-o) and the
// case (--save-case) alike; a name with a NUL cannot be given on a command line.
TEST_F(TableProgramTest, every_target_of_the_table_is_written_or_refused_as_it_says)
{
    const Outcome reference = run({});
    ASSERT_EQ(reference.status, 0);
    const fs::path scratch = folder / "targets";
    fs::create_directory(scratch);
    for (const bool saving_case : {false, true}) {
        for (const WriteTarget& target : write_targets()) {
            if (target.nul_in_name) {
                continue;
            }
            SCOPED_TRACE(std::string(target.name) + (saving_case ? " (--save-case)" : " (-o)"));
            const fs::path own = scratch / (std::string(target.name) + (saving_case ? "-case" : ""));
            fs::create_directory(own);
            const PreparedTarget prepared = target.prepare(own);
            const Outcome result =
                saving_case ? run({"--save-case", prepared.path, "-o", "/dev/null"})
                            : run({"-o", prepared.path});
            if (prepared.refusal.empty()) {
                EXPECT_EQ(result.status, 0) << result.err;
                EXPECT_EQ(result.err, "");
            } else {
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.err, "veltrane-table: cannot write " + prepared.path + ": " +
                                          prepared.refusal + "\n");
            }
            prepared.verify(saving_case ? case_text(ParameterSet{}) : reference.out);
        }
    }
}

// The outputs of one command are written all or none, never the one over the other; "-" is
// the standard output for the case as for the table.
TEST_F(TableProgramTest, outputs_of_one_command_are_written_all_or_none)
{
    const fs::path out = folder / "out.csv";
    write_text(out, "kept\n");
    fs::create_symlink("out.csv", folder / "link.csv");
    const std::string here = "./" + fs::relative(out).string();
    for (const std::string& other : {here, (folder / "link.csv").string(),
                                     (folder / "." / "out.csv").string()}) {
        SCOPED_TRACE(other);
        const Outcome same = run({"-o", out.string(), "--save-case", other});
        EXPECT_EQ(same.status, 2);
        EXPECT_EQ(same.err, "veltrane-table: --save-case and -o name the same file, " +
                                out.string() + "\n");
        EXPECT_EQ(file_text(out), "kept\n");
    }

    // The case cannot be written: the table is not written either.
    const Outcome full = run({"-o", out.string(), "--save-case", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "veltrane-table: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(file_text(out), "kept\n");
    EXPECT_TRUE(only(files(), {"out.csv", "link.csv"}));

    const Outcome to_stdout = run({"-o", out.string(), "--save-case", "-"});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, case_text(ParameterSet{}));
    EXPECT_EQ(file_text(out), run({}).out);
    EXPECT_TRUE(only(files(), {"out.csv", "link.csv"}));  // no file named "-"
    const Outcome both = run({"--save-case", "-"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out, "");
}

// A choice given twice is refused as a number given twice is.
TEST_F(TableProgramTest, a_choice_given_twice_is_refused_as_a_number_is)
{
    const Outcome unit = run({"unit=kT", "unit=erg"});
    EXPECT_EQ(unit.status, 2);
    EXPECT_EQ(unit.err, "veltrane-table: unit=erg: unit is given twice\n");
    const Outcome zeta = run({"zeta=30", "zeta=-30"});
    EXPECT_EQ(zeta.status, 2);
    EXPECT_EQ(zeta.err, "veltrane-table: zeta=-30: zeta is given twice\n");
    // Over a case, a word overrides the case's choice once.
    const fs::path saved = folder / "c.json";
    ASSERT_EQ(run({"unit=kT", "--save-case", saved.string(), "-o", "/dev/null"}).status, 0);
    EXPECT_EQ(run({"--case", saved.string(), "unit=erg"}).out, run({}).out);
}

// --at reads through the one bounded reader, and its refusals say what is wrong in a line of
// readable length.
TEST_F(TableProgramTest, at_files_are_read_bounded_and_refused_in_plain_words)
{
    const fs::path listed = folder / "at.txt";
    // The byte-order mark that an exported CSV begins with is passed over.
    write_text(listed, "\xef\xbb\xbf" "0.5\n1\n");
    const Outcome bom = run({"--at", listed.string()});
    EXPECT_EQ(bom.status, 0) << bom.err;
    EXPECT_EQ(bom.out, run({"--at", "-"}, {.input = listed.string()}).out);
    EXPECT_EQ(lines_of(bom.out).size(), 3U);

    struct Refusal {
        std::string text;
        std::string message;
    };
    const std::string where = "veltrane-table: --at " + listed.string();
    for (const Refusal& r : std::vector<Refusal>{
             {std::string("0.5\0\n", 5),
              where + ", line 1: cannot read \"0.5\\x00\" as a real number: it is not a "
                      "decimal number"},
             {"1\n1e-400\n", where + ", line 2: 1e-400 is below the smallest positive real number"},
             {std::string(1 << 20, '7') + "x\n",
              where + ", line 1: cannot read \"" + std::string(80, '7') +
                  "\xe2\x80\xa6 (1048497 more bytes)\" as a real number: it is not a decimal "
                  "number"}}) {
        write_text(listed, r.text);
        const Outcome refused = run({"--at", listed.string()});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, r.message + "\n");
    }
    const Outcome on_folder = run({"--at", folder.string()});
    EXPECT_EQ(on_folder.err,
              "veltrane-table: --at " + folder.string() + ": it is a folder, not a file\n");
    const auto begun = std::chrono::steady_clock::now();
    const Outcome endless = run({"--at", "/dev/zero"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.err,
              "veltrane-table: --at /dev/zero: it holds more than 256 MiB, more than Veltrane "
              "reads\n");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
}

// --save-case writes the case computed; --case reads it back, or the case a saved figure
// carries, and the name=value words override it wherever they stand.
TEST_F(TableProgramTest, case_saved_and_opened_computes_the_same_table)
{
    const std::vector<std::string> words{"shape=plate", "radius1=30.5", "repulsion=steric",
                                         "unit=kT", "adl_conc=12.25", "--digits=full"};
    const fs::path saved = folder / "plate.json";
    std::vector<std::string> saving = words;
    saving.insert(saving.end(), {"--save-case", saved.string()});
    const Outcome first = run(saving);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(file_text(saved).find("\"adl_conc\": 12.25,"), std::string::npos);
    EXPECT_EQ(file_text(saved).find("radius2"), std::string::npos);  // a plate has one radius

    const Outcome opened = run({"--case", saved.string(), "--digits=full"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, first.out);

    // Words before and after --case override it alike; what they leave is the case's.
    const Outcome overridden = run({"zeta=-20", "--case=" + saved.string(), "unit=erg"});
    const Outcome spelled = run({"shape=plate", "radius1=30.5", "repulsion=steric", "unit=erg",
                                 "adl_conc=12.25", "zeta=-20"});
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_EQ(overridden.out, spelled.out);
    // A shape that a word changes takes its sizes from the case; ion_conc that --ccc searches
    // is not the case's to give.
    EXPECT_EQ(run({"--case", saved.string(), "shape=sphere", "repulsion=electrostatic", "--ccc"})
                  .status,
              0);

    // A value of the case that a word makes wrong is named with where it came from.
    const Outcome clash = run({"--case", saved.string(), "max_d=0.15"});
    EXPECT_EQ(clash.status, 2);
    EXPECT_NE(clash.err.find("step=0.1 (from " + saved.string() + ")"), std::string::npos)
        << clash.err;
}

TEST_F(TableProgramTest, bad_case_files_are_refused_by_key_and_nothing_is_written)
{
    const fs::path bad = folder / "bad.json";
    write_text(bad, "{\"format\": \"veltrane-case\", \"version\": 1, \"Hamaker\": 200,"
                    " \"anion_valence\": 1.5}");
    const fs::path out = folder / "out.csv";
    struct Refusal {
        std::vector<std::string> words;
        std::string message;
    };
    for (const Refusal& r : std::vector<Refusal>{
             {{"--case", bad.string()},
              "--case " + bad.string() + ": anion_valence=1.5: Anion Valence must be a whole number"},
             {{"--case", (folder / "none.json").string()},
              "--case " + (folder / "none.json").string() + ": No such file or directory"},
             {{"--save-case", (folder / "c.json").string(), "--sweep", "zeta=1:2:2"},
              "--save-case writes one case: it does not go with --sweep"},
             {{"--case", bad.string(), "--case", bad.string()}, "one --case only"},
             {{"--save-case", out.string()},
              "--save-case and -o name the same file, " + out.string()}}) {
        std::vector<std::string> words = r.words;
        words.insert(words.end(), {"-o", out.string()});
        const Outcome refused = run(words);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "veltrane-table: " + r.message + "\n");
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(folder / "c.json"));
    }
    write_text(bad, "{\"format\": \"veltrane-case\", \"version\": 1, \"Hamaker\": 200}");
    const Outcome range = run({"--case", bad.string()});
    EXPECT_EQ(range.err, "veltrane-table: --case " + bad.string() +
                             ": Hamaker=200: Hamaker Const. must be from 0.1 to 100\n");
}

}  // namespace
}  // namespace veltrane::testing

namespace veltrane::testing {
namespace {

// Each double-layer form with a second potential, as a script asks for it: the table in full
// digits is the model's table of that set, bit for bit, and a sweep of zeta2 gives each set's
// characteristics.
TEST_F(TableProgramTest, double_layer_forms_and_zeta2_reach_the_table_and_the_sweep)
{
    const struct {
        const char* shape;
        Shape code;
        DoubleLayer form;
        const char* name;
    } cases[] = {
        {"sphere", Shape::sphere, DoubleLayer::bell, "bell"},
        {"sphere", Shape::sphere, DoubleLayer::constant_potential, "constant_potential"},
        {"cylinder", Shape::cylinder, DoubleLayer::constant_charge, "constant_charge"},
        {"plate", Shape::plate, DoubleLayer::constant_potential, "constant_potential"},
        {"plate", Shape::plate, DoubleLayer::superposition, "superposition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.name);
        const Outcome result =
            run({std::string("shape=") + c.shape, std::string("double_layer=") + c.name,
                 "zeta2=-20", "unit=kT", "min_d=0.001", "max_d=40", "step=0.3", "--digits=full"});
        ASSERT_EQ(result.status, 0) << result.err;
        ParameterSet p;
        set_shape(p, c.code);
        p.double_layer = c.form;
        store(p, fields::zeta2, Whole{-20});
        p.zeta2_follows = false;
        set_unit(p, Unit::kT);
        store(p, fields::min_d, 0.001);
        store(p, fields::max_d, 40.0);
        store(p, fields::step, 0.3);
        if (c.code == Shape::plate) {
            apply_plate_rule(p);
        }
        const EnergyTable data = compute_energy_table(p);
        const std::vector<std::string> lines = lines_of(result.out.substr(3));
        ASSERT_EQ(lines.size(), data.rows() + 1);
        // The header stays that of the repulsion, whatever the form.
        EXPECT_EQ(lines[0], "d(nm),vdW(kT),Electrostatic(kT),Total(kT)");
        std::size_t differing = 0;
        for (std::size_t i = 0; i < data.rows(); ++i) {
            const std::vector<std::string> cells = cells_of(lines[i + 1]);
            ASSERT_EQ(cells.size(), 4U);
            for (int column = 0; column < 4; ++column) {
                const double back = number(cells[column]);
                const double model = data.at(i, column);
                differing += std::memcmp(&back, &model, sizeof back) != 0;
            }
        }
        EXPECT_EQ(differing, 0U);
        // A second potential of the other sign pulls: the repulsion column is negative.
        EXPECT_LT(data.at(data.rows() / 2, first_repulsion), 0.0);
    }

    const Outcome refused = run({"shape=plate", "double_layer=bell"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "veltrane-table: cannot compute this case: double_layer=bell has no "
                           "form for two plates, which take double_layer=superposition, "
                           "constant_potential, constant_charge, nonlinear_potential, "
                           "nonlinear_charge or nonlinear_regulated\n");

    const Outcome swept =
        run({"double_layer=constant_charge", "unit=kT", "--sweep", "zeta2=-40:40:5"});
    ASSERT_EQ(swept.status, 0) << swept.err;
    const std::vector<std::string> rows = lines_of(swept.out);
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_TRUE(rows[0].starts_with("zeta2,barrier_energy(kT),"));
    std::vector<double> log_w;
    for (int i = 0; i < 5; ++i) {
        const std::vector<std::string> cells = cells_of(rows[1 + i]);
        ParameterSet p;
        p.double_layer = DoubleLayer::constant_charge;
        set_unit(p, Unit::kT);
        store(p, fields::zeta2, Whole{-40 + 20 * i});
        p.zeta2_follows = false;
        EXPECT_EQ(cells[0], std::to_string(-40 + 20 * i));
        EXPECT_EQ(cell_number(cells[8]), characterise(p).log10_stability_ratio);
        log_w.push_back(number(cells[8]));
    }
    // The more alike the two surfaces, the more stable the pair.
    EXPECT_TRUE(std::is_sorted(log_w.begin(), log_w.end()));
    EXPECT_LT(log_w.front(), 0.0);
    EXPECT_GT(log_w.back(), 1.0);
}

// Materials in place of the Hamaker constant: the table is the one of the numbers they give
// entered by hand, to the last byte; the characteristics name the constant; --materials lists
// the table with its sources.
TEST_F(TableProgramTest, materials_give_the_table_of_the_constant_they_work_out)
{
    ParameterSet p;
    set_unit(p, Unit::kT);
    p.material1 = MaterialCode{material_code("polystyrene")};
    p.medium = MaterialCode{material_code("water")};
    const std::string Hamaker = shortest_text(as_real(hamaker_of(p)));
    const std::string dielectric = shortest_text(as_real(dielectric_of(p)));
    EXPECT_EQ(dielectric, shortest_text(water_dielectric(25)));

    const Outcome chosen =
        run({"material1=polystyrene", "medium=water", "unit=kT", "--digits=full"});
    const Outcome entered = run({"Hamaker=" + Hamaker, "dielectric=" + dielectric, "unit=kT",
                                 "--digits=full"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    ASSERT_EQ(entered.status, 0) << entered.err;
    EXPECT_EQ(chosen.out, entered.out);

    // A dielectric constant given is kept: water's follows the temperature only until then.
    const Outcome given = run({"material1=polystyrene", "medium=water", "dielectric=80",
                               "unit=kT", "--digits=full"});
    const Outcome by_hand = run({"Hamaker=" + Hamaker, "unit=kT", "--digits=full"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out, by_hand.out);

    const Outcome characteristics =
        run({"material1=polystyrene", "medium=water", "unit=kT", "--characteristics"});
    ASSERT_EQ(characteristics.status, 0) << characteristics.err;
    EXPECT_NE(characteristics.out.find("\nhamaker: " + Hamaker + " 1e-13 erg\n"),
              std::string::npos)
        << characteristics.out;
    const Outcome json = run({"material1=polystyrene", "medium=water", "unit=kT",
                              "--characteristics", "--json"});
    EXPECT_NE(json.out.find(", \"hamaker\": " + Hamaker + "}"), std::string::npos) << json.out;
    // Without materials nothing names a constant that was entered.
    const Outcome plain = run({"unit=kT", "--characteristics", "--json"});
    EXPECT_EQ(plain.out.find("hamaker"), std::string::npos) << plain.out;

    // A sweep of the temperature works the constant out anew for each set, in its column.
    const Outcome swept = run({"material1=polystyrene", "material2=mica", "medium=water",
                               "unit=kT", "--sweep", "temperature_c=5:45:3"});
    ASSERT_EQ(swept.status, 0) << swept.err;
    const std::vector<std::string> rows = lines_of(swept.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_TRUE(rows[0].ends_with(",hamaker(1e-13 erg)")) << rows[0];
    for (int i = 0; i < 3; ++i) {
        ParameterSet set = p;
        set.material2 = MaterialCode{material_code("mica")};
        set.temperature_c = Whole{5 + 20 * i};
        const Characteristics expected = characterise(set);
        const std::vector<std::string> cells = cells_of(rows[1 + i]);
        EXPECT_EQ(cell_number(cells.back()), expected.hamaker);
        // The coagulation rates stand between W and the constant.
        EXPECT_EQ(cell_number(cells[cells.size() - 5]), expected.log10_stability_ratio);
    }

    const Outcome listed = run({"--materials"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> lines = lines_of(listed.out);
    ASSERT_EQ(lines.size(), materials.size() + 1);
    EXPECT_TRUE(lines[0].starts_with("name")) << lines[0];
    for (std::size_t i = 0; i < materials.size(); ++i) {
        std::istringstream row(lines[i + 1]);
        std::string name, epsilon, n, nu;
        row >> name >> epsilon >> n >> nu;
        EXPECT_EQ(name, materials[i].name);
        EXPECT_EQ(number(epsilon), materials[i].dielectric);
        EXPECT_EQ(number(n), materials[i].refractive_index);
        EXPECT_EQ(number(nu), materials[i].absorption_frequency);
        EXPECT_TRUE(lines[i + 1].ends_with(materials[i].source)) << lines[i + 1];
    }
}

// A case of materials saved and opened: the file shows the constant they give and leaves out
// the dielectric constant that follows the water; read back, the case is the same.
TEST_F(TableProgramTest, case_of_materials_is_saved_with_its_constant_and_read_back)
{
    const fs::path saved = folder / "materials.json";
    const Outcome first = run({"material1=alumina", "material2=mica", "medium=water", "unit=kT",
                               "--save-case", saved.string(), "-o", (folder / "a.csv").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string text = file_text(saved);
    EXPECT_NE(text.find("\"material1\": \"alumina\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"medium\": \"water\""), std::string::npos) << text;
    EXPECT_EQ(text.find("dielectric"), std::string::npos) << text;
    const ParameterSet opened = read_case(text);
    EXPECT_NE(text.find("\"Hamaker\": " + shortest_text(as_real(hamaker_of(opened)))),
              std::string::npos)
        << text;
    const Outcome again = run({"--case", saved.string(), "-o", (folder / "b.csv").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(file_text(folder / "a.csv"), file_text(folder / "b.csv"));
    // A warmer case from the file: the constant and the water's dielectric follow.
    const Outcome warmer = run({"--case", saved.string(), "temperature_c=60",
                                "--characteristics"});
    ASSERT_EQ(warmer.status, 0) << warmer.err;
    ParameterSet hot = opened;
    hot.temperature_c = Whole{60};
    EXPECT_NE(warmer.out.find("hamaker: " + shortest_text(as_real(hamaker_of(hot)))),
              std::string::npos);
}

TEST_F(TableProgramTest, uncertain_numbers_give_the_spread_of_each_characteristic)
{
    const std::vector<std::string> words{"unit=kT", "--uncertain", "zeta=-32:3", "Hamaker=1:0.2",
                                         "--samples", "300", "--seed", "4"};
    const Outcome study = run(words);
    ASSERT_EQ(study.status, 0) << study.err;
    const std::vector<std::string> lines = lines_of(study.out);
    ASSERT_GT(lines.size(), 7U);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"unit: kT", "samples: 300", "seed: 4", "refused: 0",
                                        "zeta: normal, mean -32, sd 3",
                                        "Hamaker: log-normal, mean 1, sd 0.2"}));
    EXPECT_TRUE(lines[6].starts_with("barrier_energy: mean ")) << lines[6];
    EXPECT_TRUE(lines[6].ends_with(" kT, missing 0")) << lines[6];
    EXPECT_NE(study.out.find("\noverlap_onset: none, missing 300\n"), std::string::npos);

    // The same seed, the same study, to a file as to the standard output; another seed,
    // another.
    const fs::path target = folder / "study.txt";
    std::vector<std::string> to_file = words;
    to_file.insert(to_file.end(), {"-o", target.string()});
    EXPECT_EQ(run(to_file).status, 0);
    EXPECT_EQ(file_text(target), study.out);
    std::vector<std::string> other = words;
    other.back() = "5";
    EXPECT_NE(run(other).out.substr(study.out.find("barrier_energy")),
              study.out.substr(study.out.find("barrier_energy")));
}

TEST_F(TableProgramTest, a_study_without_spread_is_the_case_itself)
{
    const Outcome alone = run({"unit=kT", "zeta=-32.5", "--characteristics"});
    const std::string barrier = lines_of(alone.out).at(1);  // "barrier: E kT at d nm"
    const std::string energy = barrier.substr(9, barrier.find(" kT at ") - 9);
    const Outcome study = run({"unit=kT", "--uncertain", "zeta=-32.5:0", "--samples", "3"});
    EXPECT_NE(study.out.find("\nbarrier_energy: mean " + energy + " kT, sd 0 kT, q2.5 " + energy +
                             " kT, q50 " + energy + " kT, q97.5 " + energy + " kT, missing 0\n"),
              std::string::npos)
        << study.out;
    const Outcome json = run({"unit=kT", "--uncertain", "zeta=-32.5:0", "--samples", "3",
                              "--json"});
    EXPECT_TRUE(json.out.starts_with("{\"unit\": \"kT\", \"samples\": 3, \"seed\": 1, "
                                     "\"refused\": 0, \"first_refusal\": null, \"uncertain\": "
                                     "{\"zeta\": {\"distribution\": \"normal\", \"mean\": "
                                     "-32.5, \"sd\": 0}}, \"characteristics\": "
                                     "{\"barrier_energy\": {\"unit\": \"kT\", \"mean\": " +
                                     energy + ", "))
        << json.out;
}

TEST_F(TableProgramTest, uncertain_words_are_refused_with_one_line)
{
    const struct {
        std::vector<std::string> words;
        std::string_view message;
    } cases[] = {
        {{"--uncertain", "zeta"}, "--uncertain zeta: expected NAME=MEAN:SD"},
        {{"--uncertain", "zeta=1:2:3"}, "--uncertain zeta=1:2:3: expected NAME=MEAN:SD"},
        {{"--uncertain", "shape=1:2"},
         "--uncertain shape=1:2: only numbers can be uncertain, not shape"},
        {{"--uncertain", "Zeta=1:2"},
         "--uncertain Zeta=1:2: no parameter is named \"Zeta\"; did you mean zeta?"},
        {{"--uncertain", "zeta=-32:-3"},
         "--uncertain zeta=-32:-3: zeta: the standard deviation must be 0 or above, not -3"},
        {{"--uncertain", "zeta=-32:x"},
         "--uncertain zeta=-32:x: cannot read \"x\" as a real number: it is not a number"},
        {{"--uncertain", "cation_valence=2:1"},
         "--uncertain cation_valence=2:1: cation_valence takes whole numbers only: it cannot "
         "be uncertain"},
        {{"--uncertain", "zeta=-1:2", "zeta=3:4"}, "--uncertain: zeta is uncertain twice"},
        {{"--uncertain", "zeta=-32:3", "zeta=-30"}, "zeta is both given and uncertain"},
        {{"--uncertain", "radius1=-5:1"}, "radius1=-5: Radius-1 must be greater than 0"},
        {{"shape=plate", "--uncertain", "radius2=3:1"},
         "a plate pair has one radius: give radius1, not radius2"},
        {{"--samples", "10"}, "--samples and --seed go with --uncertain"},
        {{"--uncertain", "zeta=-32:3", "--samples", "0"}, "--samples=0: must be from 1 to 1000000"},
        {{"--uncertain", "zeta=-32:3", "--seed=-1"},
         "--seed=-1: must be from 0 to 9223372036854775807"},
        {{"--uncertain", "zeta=-32:3", "--sweep", "ion_conc=0.001:0.1:3"},
         "--uncertain gives the spread of the characteristics: it does not go with --sweep, "
         "--at or --save-case"},
        {{"--uncertain", "ion_conc=0.01:0.001", "--ccc"},
         "--ccc searches the concentration itself: leave out ion_conc"},
    };
    for (const auto& refused : cases) {
        const Outcome result = run(refused.words);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "veltrane-table: " + std::string(refused.message) + "\n");
    }
}

}  // namespace
}  // namespace veltrane::testing
