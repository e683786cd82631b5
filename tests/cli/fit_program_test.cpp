// veltrane-table --fit as a user runs it: the result as text and JSON, the residuals of -o, the
// case of --save-case, and the words refused.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "case_file.h"
#include "fit.h"
#include "parameter_names.h"
#include "value_text.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;
using namespace model;

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class FitProgramTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "veltrane-fit-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        // A probe's force curve without noise, 1 to 40 nm, from the model itself.
        ParameterSet truth;
        truth.radius1 = 1000.0;
        truth.radius2 = 1000.0;
        truth.ion_conc = 0.001;
        truth.zeta = -32.4;
        truth.Hamaker = 0.83;
        MeasuredData data;
        data.unit = Unit::mN_per_m;
        for (int i = 0; i < 40; ++i) {
            data.x.push_back(1.0 + i);
        }
        data.y = model_values(truth, data);
        std::ofstream out(folder / "data.csv", std::ios::binary);
        out << "d(nm),F/R(mN/m),sigma\n";
        for (std::size_t i = 0; i < data.x.size(); ++i) {
            out << shortest_text(data.x[i]) << "," << shortest_text(data.y[i]) << ",0.01\n";
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    Outcome run(const std::vector<std::string>& words) const
    {
        const fs::path out = folder / "stdout";
        const fs::path err = folder / "stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) ||
                !freopen(err.c_str(), "w", stderr)) {
                _exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(VELTRANE_TABLE)};
            for (const std::string& word : words) {
                argv.push_back(const_cast<char*>(word.c_str()));
            }
            argv.push_back(nullptr);
            execv(VELTRANE_TABLE, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(out), file_text(err)};
    }
};

const std::vector<std::string> probe{"radius1=1000", "radius2=1000", "ion_conc=0.001",
                                     "zeta=-20", "Hamaker=2"};

std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

TEST_F(FitProgramTest, prints_the_values_found_and_writes_residuals_and_case)
{
    const Outcome outcome = run(with(probe, {"--fit", "data.csv", "--vary", "zeta,Hamaker",
                                             "-o", "residuals.csv", "--save-case", "fit.json"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n')),
              "fit of F/R(mN/m) in data.csv: 40 points, weighted by sigma");
    // Every digit of the value found, which meets the data to the last bit or two.
    const std::size_t zeta_at = outcome.out.find("\nzeta = ");
    ASSERT_NE(zeta_at, std::string::npos) << outcome.out;
    EXPECT_NEAR(std::stod(outcome.out.substr(zeta_at + 8)), -32.4, 1e-12) << outcome.out;
    EXPECT_NE(outcome.out.find("\nHamaker = 0.83"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\nstarts: 5, "), std::string::npos) << outcome.out;
    const ParameterSet fitted = read_case_file((folder / "fit.json").string());
    EXPECT_NEAR(real_value(fitted, fields::zeta), -32.4, 1e-7);
    EXPECT_NEAR(real_value(fitted, fields::Hamaker), 0.83, 1e-9);
    const std::string residuals = file_text(folder / "residuals.csv");
    EXPECT_EQ(residuals.substr(0, residuals.find('\n')),
              "d(nm),F/R(mN/m),sigma,model,residual,normalized");
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), '\n'), 41);
}

TEST_F(FitProgramTest, writes_json_with_bounds_and_names_what_it_cannot_see)
{
    const Outcome outcome =
        run(with(probe, {"--fit=data.csv", "--vary=zeta,Hamaker,radius1",
                         "--bounds", "zeta=-80:-5", "--bounds=Hamaker=0.1:", "--json"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.substr(0, 70),
              "{\"data\": \"data.csv\", \"quantity\": \"F/R(mN/m)\", \"points\": 40, \"weighted\"");
    EXPECT_NE(outcome.out.find("\"radius1\": {\"value\": 1000, \"error\": null, \"determined\": "
                               "false, \"at_bound\": false, \"log_scale\": true, \"note\": \"not "
                               "determined by the data: they do not depend on it\"}"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\"case\": {\"format\": \"veltrane-case\""), std::string::npos);
    EXPECT_EQ(outcome.out.back(), '\n');
}

// A titration's critical concentrations for z:z electrolytes of valence 1, 2 and 3, from the
// model, with sigma 5 % of each.
void write_ccc_file(const fs::path& path)
{
    ParameterSet truth;
    truth.zeta = -35.0;
    truth.Hamaker = 2.0;
    MeasuredData data;
    data.kind = MeasuredData::Kind::critical_concentration;
    data.x = {1, 2, 3};
    data.anion_valence = data.x;
    data.y = model_values(truth, data);
    std::ofstream out(path, std::ios::binary);
    out << "valence,ccc(M),sigma\n";
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        out << shortest_text(data.x[i]) << "," << shortest_text(data.y[i]) << ","
            << shortest_text(0.05 * data.y[i]) << "\n";
    }
}

TEST_F(FitProgramTest, fits_critical_concentrations_and_lists_them_beside_the_model)
{
    write_ccc_file(folder / "ccc.csv");
    const std::vector<std::string> words{"zeta=-20", "Hamaker=1", "--fit", "ccc.csv",
                                         "--vary", "zeta,Hamaker"};
    const Outcome text = run(with(words, {"-o", "residuals.csv"}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "fit of ccc(M) in ccc.csv: 3 points, weighted by sigma, fitted in log10");
    const std::size_t zeta_at = text.out.find("\nzeta = ");
    ASSERT_NE(zeta_at, std::string::npos) << text.out;
    EXPECT_NEAR(std::stod(text.out.substr(zeta_at + 8)), -35, 1e-9) << text.out;
    const std::size_t rows_at = text.out.find("\ncritical concentrations:\n  valence ccc(M) model\n  1 0.");
    ASSERT_NE(rows_at, std::string::npos) << text.out;
    EXPECT_EQ(std::count(text.out.begin() + static_cast<std::ptrdiff_t>(rows_at), text.out.end(), '\n'), 6);
    const std::string residuals = file_text(folder / "residuals.csv");
    EXPECT_EQ(residuals.substr(0, residuals.find('\n')),
              "valence,ccc(M),sigma,model,log10_residual,normalized");
    EXPECT_NE(residuals.find("\n3,"), std::string::npos) << residuals;
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), '\n'), 4);

    const Outcome json = run(with(words, {"--json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\"data\": \"ccc.csv\", \"quantity\": \"ccc(M)\", \"points\": 3, "
                             "\"weighted\": true, \"values\": {\"zeta\": {\"value\": -3",
                             0),
              0U)
        << json.out;
}

TEST_F(FitProgramTest, refuses_with_a_line_naming_the_fault)
{
    std::ofstream(folder / "bad.csv") << "d(nm),Total(kT)\n1,2\n2,x\n";
    std::ofstream(folder / "badsalt.csv") << "salt,ccc(M)\n1:1,0.1\nCaCl2,0.001\n";
    write_ccc_file(folder / "ccc.csv");
    std::ofstream(folder / "steric.csv") << "d(nm),Steric(kT)\n1,2\n2,3\n3,4\n";
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    const Case cases[] = {
        {{"--fit", "data.csv"},
         "--fit needs --vary NAMES: the fields to vary, as --vary zeta,Hamaker"},
        {{"--vary", "zeta"}, "--vary is for --fit FILE: the data to fit"},
        {{"--fit", "data.csv", "--vary", "zeta,colour"},
         "--vary zeta,colour: " + unknown_name_text("colour")},
        {{"--fit", "data.csv", "--vary", "zeta", "--bounds", "Hamaker=1:2"},
         "--bounds Hamaker=1:2: Hamaker is not one of --vary"},
        {{"--fit", "data.csv", "--vary", "zeta", "--bounds", "zeta=-80:", "--bounds=zeta=:-5"},
         "--bounds zeta=:-5: the bounds of zeta are given twice"},
        {{"--fit", "data.csv", "--vary", "zeta", "--bounds", "zeta=-80"},
         "--bounds zeta=-80: expected NAME=LOW:HIGH, either end empty where it is open"},
        {{"--fit", "data.csv", "--vary", "zeta", "--characteristics"},
         "--fit writes the fit: it does not go with --characteristics, --sweep, --ccc, --at or "
         "--digits"},
        {{"--fit", "data.csv", "--vary", "zeta", "unit=kT"},
         "the data are in mN/m: leave unit out, or give unit=mN/m"},
        {{"--fit", "bad.csv", "--vary", "zeta"},
         "bad.csv: line 3, column 2: cannot read \"x\" as a real number: it is not a number"},
        {{"--fit", "none.csv", "--vary", "zeta"}, "none.csv: No such file or directory"},
        {{"--fit", "steric.csv", "--vary", "zeta"},
         "the data give the column Steric, which this case has not"},
        {{"--fit", "badsalt.csv", "--vary", "zeta"},
         "badsalt.csv: line 3, column 1: a salt is written as its cation and anion valences, "
         "2:1, not \"CaCl2\""},
        {{"--fit", "ccc.csv", "--vary", "zeta", "repulsion=steric"},
         "critical concentrations need the electrostatic repulsion: give "
         "repulsion=electrostatic or repulsion=both"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, 2) << c.message;
        EXPECT_EQ(outcome.err, "veltrane-table: " + c.message + "\n");
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
}  // namespace veltrane::testing
