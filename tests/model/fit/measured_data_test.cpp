// Measured data files: the headers taken, the values read, and every refusal naming its line
// and, where one cell is at fault, its column.

#include "measured_data.h"

#include <string>

#include <gtest/gtest.h>

#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

TEST(MeasuredData, reads_a_force_curve_with_sigma)
{
    const MeasuredData data =
        read_measured_data("\xEF\xBB\xBF" "d(nm),F/R(mN/m),sigma\r\n1,0.5,0.01\r\n\r\n2.5, -1e-2 ,0.02\r\n");
    EXPECT_EQ(data.kind, MeasuredData::Kind::curve);
    EXPECT_EQ(data.unit, Unit::mN_per_m);
    EXPECT_EQ(data.term, nullptr);
    EXPECT_EQ(data.header, "F/R(mN/m)");
    EXPECT_EQ(data.x, (std::vector<double>{1, 2.5}));
    EXPECT_EQ(data.y, (std::vector<double>{0.5, -0.01}));
    EXPECT_EQ(data.sigma, (std::vector<double>{0.01, 0.02}));
    EXPECT_TRUE(data.weighted());
}

TEST(MeasuredData, takes_the_headers_of_the_exports)
{
    struct Case {
        std::string header;
        MeasuredData::Kind kind;
        Unit unit;
        const EnergyTerm* term;
        bool log10;
    };
    const Case cases[] = {
        {"d(nm),Total(kT)", MeasuredData::Kind::curve, Unit::kT, nullptr, false},
        {"d(nm),Total(erg)", MeasuredData::Kind::curve, Unit::erg, nullptr, false},
        {"d(nm),Energy(kT)", MeasuredData::Kind::curve, Unit::kT, nullptr, false},
        {"d(nm),Force(nN)", MeasuredData::Kind::curve, Unit::nN, nullptr, false},
        {"d(nm),Pressure(kPa)", MeasuredData::Kind::curve, Unit::kPa, nullptr, false},
        {"d(nm),Total(mN/m)", MeasuredData::Kind::curve, Unit::mN_per_m, nullptr, false},
        {"d(nm),Electrostatic(kT)", MeasuredData::Kind::curve, Unit::kT, &terms::electrostatic,
         false},
        {"d(nm),vdW(nN)", MeasuredData::Kind::curve, Unit::nN, &terms::van_der_waals, false},
        {"d(nm),Steric(erg)", MeasuredData::Kind::curve, Unit::erg, &terms::steric, false},
        {"d(nm),AcidBase(kT)", MeasuredData::Kind::curve, Unit::kT, &terms::acid_base, false},
        {"ion_conc(M),W", MeasuredData::Kind::stability_ratio, Unit::erg, nullptr, false},
        {"ion_conc(M),log10_W", MeasuredData::Kind::stability_ratio, Unit::erg, nullptr, true},
        {"ion_conc(M),stability_ratio", MeasuredData::Kind::stability_ratio, Unit::erg, nullptr,
         false},
        {"ion_conc(M),log10_stability_ratio", MeasuredData::Kind::stability_ratio, Unit::erg,
         nullptr, true},
    };
    for (const Case& c : cases) {
        const MeasuredData data = read_measured_data(c.header + "\n0.1,2\n0.2,3\n");
        EXPECT_EQ(data.kind, c.kind) << c.header;
        EXPECT_EQ(data.unit, c.unit) << c.header;
        EXPECT_EQ(data.term, c.term) << c.header;
        EXPECT_EQ(data.log10, c.log10) << c.header;
        EXPECT_FALSE(data.weighted()) << c.header;
    }
}

TEST(MeasuredData, refuses_bad_files_with_their_line_and_column)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1: the file is empty: expected the header " +
                 std::string(data_headers_text)},
        {"x(nm),Total(kT)\n1,2\n",
         "line 1, column 1: unknown column \"x(nm)\": expected d(nm), ion_conc(M), valence or "
         "salt; the header is " + std::string(data_headers_text)},
        {"d(nm),Total(J)\n1,2\n", "line 1, column 2: no quantity of a curve: \"Total(J)\"; a "
                                  "curve is headed " + std::string(data_headers_text)},
        {"d(nm),F/R(kT)\n1,2\n", "line 1, column 2: no quantity of a curve: \"F/R(kT)\"; a "
                                 "curve is headed " + std::string(data_headers_text)},
        {"ion_conc(M),CCC\n1,2\n",
         "line 1, column 2: no stability ratio: \"CCC\"; expected W or log10_W"},
        {"d(nm),Total(kT),err\n1,2,3\n",
         "line 1, column 3: unknown column \"err\": the third column, where there is one, is "
         "sigma"},
        {"d(nm)\n1\n", "line 1: expected 2 or 3 columns, not 1: the header is " +
                           std::string(data_headers_text)},
        {"d(nm),Total(kT)\n1,2\n2,abc\n3,4\n",
         "line 3, column 2: cannot read \"abc\" as a real number: it is not a number"},
        {"d(nm),Total(kT)\n1,2\n2,nan\n",
         "line 3, column 2: cannot read \"nan\" as a real number: it is not a number"},
        {"d(nm),Total(kT)\n1,2\n2,3,4\n",
         "line 3: expected 2 numbers, as the header has columns, not 3"},
        {"d(nm),Total(kT),sigma\n1,2,0.1\n2,3,-0.1\n",
         "line 3, column 3: sigma must be above 0, not -0.1"},
        {"d(nm),Total(kT),sigma\n1,2,0\n2,3,1\n", "line 2, column 3: sigma must be above 0, not 0"},
        {"d(nm),Total(kT)\n0,2\n2,3\n", "line 2, column 1: a separation must be above 0, not 0"},
        {"ion_conc(M),W\n0.1,-2\n0.2,3\n",
         "line 2, column 2: a stability ratio must be above 0, not -2"},
        {"d(nm),Total(kT)\n1,2\n", "line 2: the file holds 1 row of data; at least 2 are needed"},
        {"d(nm),Total(kT)\n", "line 1: the file holds 0 rows of data; at least 2 are needed"},
        {"\nd(nm),Total(kT)\n1,2\n", "line 2: the header is to be the first line"},
        // Critical concentrations.
        {"valence,W\n1,2\n2,3\n",
         "line 1, column 2: no critical concentration: \"W\"; expected ccc(M) or log10_ccc"},
        {"salt,ccc(mM)\n1:1,2\n2:1,3\n", "line 1, column 2: no critical concentration: "
                                         "\"ccc(mM)\"; expected ccc(M) or log10_ccc"},
        {"valence,ccc(M)\n1,0.1\n2.0,0.01\n",
         "line 3, column 1: cannot read \"2.0\" as a whole number: it is not a whole number"},
        {"valence,ccc(M)\n0,0.1\n2,0.01\n",
         "line 2, column 1: a valence is a whole number of at least 1, not 0"},
        {"valence,ccc(M)\n2:1,0.1\n2,0.01\n",
         "line 2, column 1: cannot read \"2:1\" as a whole number: it is not a whole number"},
        {"salt,ccc(M)\n1:1,0.1\n2,0.01\n",
         "line 3, column 1: a salt is written as its cation and anion valences, 2:1, not \"2\""},
        {"salt,ccc(M)\n1:1,0.1\n2:-1,0.01\n",
         "line 3, column 1: a valence is a whole number of at least 1, not -1"},
        {"salt,ccc(M)\n1:1,0.1\nCaCl2,0.01\n",
         "line 3, column 1: a salt is written as its cation and anion valences, 2:1, not "
         "\"CaCl2\""},
        {"valence,ccc(M)\n1,0.1\n2,0\n",
         "line 3, column 2: a critical concentration must be above 0, not 0"},
        {"valence,ccc(M),sigma\n1,0.1,0.01\n2,0.01,-1e-3\n",
         "line 3, column 3: sigma must be above 0, not -1e-3"},
        {"valence,ccc(M)\n1,0.1\n", "line 2: the file holds 1 row of data; at least 2 are needed"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(read_measured_data(c.text), DataError, c.message);
    }
}

TEST(MeasuredData, reads_critical_concentrations_by_valence_and_by_salt)
{
    const MeasuredData z = read_measured_data("valence,ccc(M),sigma\n1,0.1,0.01\n3, 4e-4 ,1e-5\n");
    EXPECT_EQ(z.kind, MeasuredData::Kind::critical_concentration);
    EXPECT_FALSE(z.salts);
    EXPECT_FALSE(z.log10);
    EXPECT_EQ(z.header, "ccc(M)");
    EXPECT_EQ(z.x, (std::vector<double>{1, 3}));
    EXPECT_EQ(z.anion_valence, (std::vector<double>{1, 3}));
    EXPECT_EQ(z.y, (std::vector<double>{0.1, 4e-4}));
    EXPECT_EQ(z.sigma, (std::vector<double>{0.01, 1e-5}));
    EXPECT_EQ(z.x_header(), "valence");
    EXPECT_EQ(z.x_text(1), "3");

    // A log10 may be below 0; the salt's cell may have spaces about its colon.
    const MeasuredData salts = read_measured_data("salt,log10_ccc\r\n2:1,-2.5\r\n 1 : 2 ,-0.7\r\n");
    EXPECT_TRUE(salts.salts);
    EXPECT_TRUE(salts.log10);
    EXPECT_EQ(salts.x, (std::vector<double>{2, 1}));
    EXPECT_EQ(salts.anion_valence, (std::vector<double>{1, 2}));
    EXPECT_EQ(salts.y, (std::vector<double>{-2.5, -0.7}));
    EXPECT_FALSE(salts.weighted());
    EXPECT_EQ(salts.x_header(), "salt");
    EXPECT_EQ(salts.x_text(0), "2:1");
    EXPECT_EQ(salts.x_text(1), "1:2");
}

TEST(MeasuredData, names_the_file_in_front)
{
    EXPECT_THROW_MSG(read_measured_data_file("/nonexistent/data.csv"), DataError,
                     "/nonexistent/data.csv: No such file or directory");
}

}  // namespace
}  // namespace veltrane::model
