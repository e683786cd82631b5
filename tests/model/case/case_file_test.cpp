// Case files: the text written, the values read back to the last bit and by their kinds, every
// refusal naming its key, and the case a figure carries.

#include "case_file.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>
#include <future>

#include <sys/stat.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "support/expect_throw.h"
#include "figure_case.h"
#include "parameter_names.h"

namespace veltrane::model {
namespace {

// Equal numbers of the same kind, reals to the bit (a negative zero is not a zero).
void expect_same(const Number& read, const Number& written, std::string_view name)
{
    ASSERT_EQ(read.index(), written.index()) << name;
    if (const double* real = std::get_if<double>(&written)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(read)),
                  std::bit_cast<std::uint64_t>(*real))
            << name;
    } else {
        EXPECT_EQ(read, written) << name;
    }
}

TEST(CaseFile, StartingCaseIsWrittenAsDocumented)
{
    EXPECT_EQ(case_text(ParameterSet{}),
              "{\n"
              "  \"format\": \"veltrane-case\",\n"
              "  \"version\": 1,\n"
              "  \"shape\": \"sphere\",\n"
              "  \"repulsion\": \"electrostatic\",\n"
              "  \"unit\": \"erg\",\n"
              "  \"vdw\": \"derjaguin\",\n"
              "  \"double_layer\": \"superposition\",\n"
              "  \"electrolyte\": \"ions\",\n"
              "  \"constants\": \"classic\",\n"
              "  \"hydrodynamics\": \"none\",\n"
              "  \"radius1\": 10,\n"
              "  \"radius2\": 10,\n"
              "  \"length\": 100,\n"
              "  \"Hamaker\": 5,\n"
              "  \"temperature_c\": 25,\n"
              "  \"ion_conc\": 0.01,\n"
              "  \"cation_valence\": 1,\n"
              "  \"anion_valence\": 1,\n"
              "  \"dielectric\": 80,\n"
              "  \"zeta\": 50,\n"
              "  \"solvent_MW\": 72,\n"
              "  \"dispersant_MW\": 10000,\n"
              "  \"adl_thickness\": 2.5,\n"
              "  \"adl_conc\": 15,\n"
              "  \"interaction\": 0.4,\n"
              "  \"min_d\": 0.1,\n"
              "  \"max_d\": 20,\n"
              "  \"step\": 0.1,\n"
              "  \"wavelength\": 100\n"
              "}\n");
}

TEST(CaseFile, EveryNumberReadsBackToTheBitAndKeepsItsKind)
{
    ParameterSet written;
    set_shape(written, Shape::cylinder);
    set_repulsion(written, Repulsion::steric);
    set_unit(written, Unit::kT);
    store(written, fields::radius1, 10.0);                   // a real that is whole: "10.0"
    store(written, fields::radius2, 0.1 + 0.2);              // 0.30000000000000004
    store(written, fields::length, 1e-6);                    // exponent form
    store(written, fields::Hamaker, 2.0 / 3.0);
    store(written, fields::temperature_c, Whole{-20});       // a whole number in a real field
    store(written, fields::zeta, Whole{-35});
    store(written, fields::interaction, -0.0);
    store(written, fields::zeta2, Whole{-10});
    set_selection(written, "double_layer", "constant_charge");
    store(written, fields::dispersant_MW, 1.7976931348623157e308 / 1e300);
    store(written, fields::adl_thickness, 4.9406564584124654e-324);
    const std::string text = case_text(written);
    EXPECT_NE(text.find("\"radius1\": 10.0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"temperature_c\": -20,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"interaction\": -0.0,"), std::string::npos) << text;

    const ParameterSet read = read_case(text);
    EXPECT_EQ(read.shape, Shape::cylinder);
    EXPECT_EQ(read.repulsion, Repulsion::steric);
    EXPECT_EQ(read.unit, Unit::kT);
    EXPECT_EQ(read.double_layer, DoubleLayer::constant_charge);
    EXPECT_FALSE(read.zeta2_follows);
    for (const FieldSpec* field : fields::all) {
        expect_same(read.*field->number, written.*field->number, field->name);
    }
    EXPECT_EQ(case_text(read), text);
}

TEST(CaseFile, PlatePairHoldsOneRadius)
{
    ParameterSet plate;
    set_shape(plate, Shape::plate);
    store(plate, fields::radius1, 40.0);
    apply_plate_rule(plate);
    const std::string text = case_text(plate);
    EXPECT_EQ(text.find("radius2"), std::string::npos) << text;
    const ParameterSet read = read_case(text);
    EXPECT_EQ(read.radius2, Number(40.0));
}

TEST(CaseFile, KeysLeftOutKeepTheirStartingValuesWhateverTheOrder)
{
    const ParameterSet read = read_case(
        R"({"zeta": -30, "version": 1, "unit": "kT", "format": "veltrane-case", "shape": "plate",
            "radius1": 20.5})");
    EXPECT_EQ(read.zeta, Number(Whole{-30}));
    EXPECT_EQ(read.shape, Shape::plate);
    EXPECT_EQ(read.radius2, Number(20.5));
    EXPECT_EQ(read.Hamaker, Number(Whole{5}));
    EXPECT_EQ(read.unit, Unit::kT);
}

// A case file of the starting case with `key` set to `value` (JSON text), or added.
std::string with(const std::string& key, const std::string& value)
{
    std::string text = case_text(ParameterSet{});
    const std::string quoted = "\"" + key + "\": ";
    const std::size_t at = text.find(quoted);
    if (at == std::string::npos) {
        return text.insert(2, quoted + value + ",\n  ");
    }
    const std::size_t begin = at + quoted.size();
    return text.replace(begin, text.find_first_of(",\n", begin) - begin, value);
}

TEST(CaseFile, Zeta2FollowsZetaUnlessGiven)
{
    const std::string text = case_text(ParameterSet{});
    EXPECT_EQ(text.find("zeta2"), std::string::npos) << text;
    ParameterSet read = read_case(with("zeta", "-30"));
    EXPECT_TRUE(read.zeta2_follows);
    EXPECT_EQ(second_zeta(read), Number(Whole{-30}));
    read = read_case(with("zeta2", "20"));
    EXPECT_FALSE(read.zeta2_follows);
    EXPECT_EQ(second_zeta(read), Number(Whole{20}));
}

// A term that is off is left out with its fields, so that such a case's file is the one
// written before the term existed; one that is on reads back with them.
TEST(CaseFile, TermIsWrittenWithItsFieldsOnlyWhereItIsOn)
{
    ParameterSet p;
    store(p, fields::acid_base_energy, 12.5);
    EXPECT_EQ(case_text(p).find("acid_base"), std::string::npos) << case_text(p);
    p.acid_base = AcidBase::van_oss;
    store(p, fields::acid_base_length, 0.35);
    const std::string text = case_text(p);
    EXPECT_NE(text.find("  \"acid_base\": \"van_oss\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  \"acid_base_energy\": 12.5,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  \"acid_base_length\": 0.35\n"), std::string::npos) << text;
    const ParameterSet read = read_case(text);
    EXPECT_EQ(read.acid_base, AcidBase::van_oss);
    EXPECT_EQ(read.acid_base_energy, Number(12.5));
    EXPECT_EQ(read.acid_base_length, Number(0.35));
    EXPECT_EQ(read_case(with("acid_base", "\"none\"")).acid_base, AcidBase::none);
}

// The regulation belongs to the one double layer that regulates: written with it, left out of
// every other case, whatever it holds.
TEST(CaseFile, RegulationIsWrittenOnlyWithTheRegulatedDoubleLayer)
{
    ParameterSet p;
    store(p, fields::regulation, 1.0);
    for (DoubleLayer form : {DoubleLayer::superposition, DoubleLayer::nonlinear_potential,
                             DoubleLayer::nonlinear_charge}) {
        p.double_layer = form;
        EXPECT_EQ(case_text(p).find("regulation"), std::string::npos) << case_text(p);
    }
    p.double_layer = DoubleLayer::nonlinear_regulated;
    const std::string text = case_text(p);
    EXPECT_NE(text.find("  \"double_layer\": \"nonlinear_regulated\",\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  \"regulation\": 1.0\n"), std::string::npos) << text;
    const ParameterSet read = read_case(text);
    EXPECT_EQ(read.double_layer, DoubleLayer::nonlinear_regulated);
    EXPECT_EQ(read.regulation, Number(1.0));
}

// The concentration of particles is written only once given and reads back given; a file
// without it leaves it not given. The viscosity is written where it is not its start, and a
// file without it reads the start, as every file written before the rates existed.
TEST(CaseFile, CoagulationFieldsAreWrittenOnlyWhereTheCaseGivesThem)
{
    const std::string start = case_text(ParameterSet{});
    EXPECT_EQ(start.find("viscosity"), std::string::npos) << start;
    EXPECT_EQ(start.find("particle_conc"), std::string::npos) << start;
    const ParameterSet plain = read_case(start);
    EXPECT_FALSE(plain.particle_conc_given);
    EXPECT_EQ(plain.viscosity, Number(0.89));

    ParameterSet p;
    store(p, fields::particle_conc, 2.5e9);
    store(p, fields::viscosity, Whole{1});
    const std::string text = case_text(p);
    EXPECT_NE(text.find("  \"viscosity\": 1,\n  \"particle_conc\": 2.5e+09\n"),
              std::string::npos)
        << text;
    const ParameterSet read = read_case(text);
    EXPECT_TRUE(read.particle_conc_given);
    expect_same(read.particle_conc, Number(2.5e9), "particle_conc");
    expect_same(read.viscosity, Number(Whole{1}), "viscosity");
    EXPECT_EQ(case_text(read), text);

    // Given in a file of another shape, it is kept for when the pair is two spheres again.
    std::string cylinder_text = with("particle_conc", "1e10");
    cylinder_text.replace(cylinder_text.find("\"sphere\""), 8, "\"cylinder\"");
    const ParameterSet cylinder = read_case(cylinder_text);
    EXPECT_EQ(cylinder.shape, Shape::cylinder);
    EXPECT_TRUE(cylinder.particle_conc_given);
}

TEST(CaseFile, EveryRefusalNamesTheKeyAndTheReason)
{
    struct Refusal {
        std::string text;
        std::string message;
    };
    const std::vector<Refusal> refusals{
        {with("radius3", "5"), "no parameter is named \"radius3\"; the names are " +
                                   parameter_names()},
        {with("hamaker", "5"), "no parameter is named \"hamaker\"; did you mean Hamaker?"},
        {with("zeta", "\"50\""), "zeta: expected a number, not the text \"50\""},
        {with("anion_valence", "\"1\""), "anion_valence: expected a whole number, not the text \"1\""},
        {with("anion_valence", "1.5"), "anion_valence=1.5: Anion Valence must be a whole number"},
        {with("radius1", "true"), "radius1: expected a number, not true"},
        {with("step", "null"), "step: expected a number, not null"},
        {with("min_d", "[0.1]"), "min_d: expected a number, not a list"},
        {with("shape", "2"), "shape: expected the name of a choice, not the number 2"},
        {with("unit", "\"joule\""), "unit=\"joule\": the choices of unit are erg, kT, nN, mN/m and kPa"},
        {with("Hamaker", "200"), "Hamaker=200: Hamaker Const. must be from 0.1 to 100"},
        {with("viscosity", "0"), "viscosity=0: Viscosity must be greater than 0"},
        {with("particle_conc", "-1e10"),
         "particle_conc=-1e+10: Particle Conc. must be greater than 0"},
        {with("ion_conc", "1e999"), "ion_conc=1e999: it is beyond the largest real number"},
        {with("adl_conc", "50"), "adl_conc=50: Ad-Layer Conc. must be above 0 and below 50"},
        {with("cation_valence", "18446744073709551615"),
         "cation_valence=18446744073709551615: Cation Valence must be a whole number"},
        {with("radius1", "0"), "radius1=0: Radius-1 must be greater than 0"},
        {with("shape", "\"plate\""),
         "radius2: a plate pair has one radius, radius1; leave radius2 out"},
        {with("max_d", "20000"), "max_d=20000: Data Range (to) must be 10000 or below"},
        {with("step", "25"),
         "step=25: Step must not exceed the width of the Data Range, which the computer holds "
         "as 19.9 (20 - 0.1)"},
        {with("zeta", "1").insert(2, "\"zeta\": 2,\n  "), "zeta: the key is given twice"},
        {with("version", "2"),
         "version 2: the case was written by a newer Veltrane; this one reads case files up to "
         "version 1"},
        {with("version", "0"), "version: expected a whole number from 1, not the number 0"},
        {with("version", "\"1\""), "version: expected a whole number from 1, not the text \"1\""},
        {with("format", "\"csv\""),
         "it is not a Veltrane case: it has no \"format\": \"veltrane-case\""},
        {"[1, 2]", "it is not a Veltrane case: a case is a JSON object, not a list"},
        // A number beyond the largest double, which the JSON reader stops at, is refused as the
        // same place would be with a number that reads.
        {"1e999", "it is not a Veltrane case: a case is a JSON object, not the number 1e999"},
        {"[1e999]", "it is not a Veltrane case: a case is a JSON object, not a list"},
        {with("zeta", "[1e999]"), "zeta: expected a number, not a list"},
        {with("anion_valence", "{\"a\": -1e999}"),
         "anion_valence: expected a whole number, not an object"},
        {with("shape", "1e999"), "shape: expected the name of a choice, not the number 1e999"},
        {with("radius3", "1e999"), "no parameter is named \"radius3\"; the names are " +
                                       parameter_names()},
        // A NUL inside a key is shown, not taken for the end of the message.
        {with("radius1\\u0000", "5"), "no parameter is named \"radius1\\x00\"; the names are " +
                                          parameter_names()},
        {"{\"format\": \"veltrane-case\", \"version\": 1,}",
         "it is not JSON: parse error at line 1, column 42: syntax error while parsing object "
         "key - unexpected '}'; expected string literal"},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_THROW_MSG(read_case(refusal.text), CaseError, refusal.message);
    }
}

// The JSON reader ends the text at a NUL; what stands before it is no case of its own.
TEST(CaseFile, TextWithANulIsRefusedWhateverFollows)
{
    const std::string good = with("zeta", "30");
    EXPECT_EQ(read_case(good).zeta, Number{Whole{30}});
    const std::string cut = good.substr(0, good.size() - 2);  // without "}\n"
    for (const std::string& text : {cut + "}" + std::string(1, '\0') + ",\"zeta\": -30}\n",
                                    good + std::string(1, '\0') + "garbage{{{"}) {
        const std::size_t nul = text.find('\0');
        EXPECT_THROW_MSG(read_case(text), CaseError,
                         "it is not a Veltrane case: it holds a NUL byte (byte " +
                             std::to_string(nul + 1) + ")");
    }
    // Without the NUL the same trailing text is refused too, as it always was.
    EXPECT_THROW(read_case(good + "garbage{{{"), CaseError);
}

// A case of thousands of problems is refused in a few lines that count the rest.
TEST(CaseFile, RefusalsNameTheFirstFewAndCountTheRest)
{
    std::string text = R"({"format": "veltrane-case", "version": 1)";
    for (int i = 0; i < 20000; ++i) {
        text += ", \"unknown" + std::to_string(i) + "\": 1";
    }
    text += "}";
    try {
        read_case(text);
        ADD_FAILURE() << "nothing thrown";
    } catch (const CaseError& failure) {
        ASSERT_EQ(failure.lines().size(), 5U);
        EXPECT_TRUE(failure.lines()[0].starts_with("no parameter is named \"unknown0\";"))
            << failure.lines()[0];
        EXPECT_EQ(failure.lines()[4], "and 19996 more");
        EXPECT_LT(std::string(failure.what()).size(), 4000U);
    }
}

TEST(CaseFile, RefusalsOfKindsAreAllListedBeforeTheRangeTests)
{
    std::string text = with("zeta", "\"50\"");
    text = text.replace(text.find("\"Hamaker\": 5"), 12, "\"Hamaker\": 200");
    text = text.replace(text.find("\"unit\": \"erg\""), 13, "\"unit\": 2");
    try {
        read_case(text);
        ADD_FAILURE() << "nothing thrown";
    } catch (const CaseError& failure) {
        EXPECT_EQ(failure.lines(), (std::vector<std::string>{
                                       "unit: expected the name of a choice, not the number 2",
                                       "zeta: expected a number, not the text \"50\""}));
    }
}

TEST(CaseFile, NewerVersionIsNamedBeforeKeysThisOneDoesNotKnow)
{
    EXPECT_THROW_MSG(read_case(R"({"format": "veltrane-case", "version": 7, "vdw_model": "x"})"),
                     CaseError,
                     "version 7: the case was written by a newer Veltrane; this one reads case "
                     "files up to version 1");
}

// A PNG of the chunks given, each with its CRC, and a little-endian or big-endian TIFF whose
// one directory holds an image description.
std::string big_endian_4(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += char((value >> shift) & 0xff);
    }
    return bytes;
}

std::string chunk(const std::string& type, const std::string& data)
{
    const std::string covered = type + data;
    const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(covered.data()),
                           static_cast<uInt>(covered.size()));
    return big_endian_4(std::uint32_t(data.size())) + covered + big_endian_4(std::uint32_t(crc));
}

std::string png_with(const std::string& text_chunks)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", std::string(13, '\0')) +
           text_chunks + chunk("IDAT", "xx") + chunk("IEND", "");
}

std::string tiff_with(const std::string& description, bool little)
{
    const auto number = [little](std::uint32_t value, int size) {
        std::string bytes(std::size_t(size), '\0');
        for (int i = 0; i < size; ++i) {
            bytes[std::size_t(little ? i : size - 1 - i)] = char((value >> (8 * i)) & 0xff);
        }
        return bytes;
    };
    std::string bytes = little ? std::string("II*\0", 4) : std::string("MM\0*", 4);
    bytes += number(8, 4);
    bytes += number(2, 2);
    bytes += number(256, 2) + number(3, 2) + number(1, 4) + number(10, 4);  // width
    const std::uint32_t text_at = 8 + 2 + 24 + 4;
    bytes += number(270, 2) + number(2, 2) + number(std::uint32_t(description.size() + 1), 4) +
             number(text_at, 4);
    bytes += number(0, 4);  // no next directory
    return bytes + description + '\0';
}

TEST(FigureCase, ReadFromPngTextChunkAndTiffDescription)
{
    const std::string text = case_text(ParameterSet{});
    const std::string keyed = std::string(figure_case_keyword) + '\0' + text;
    EXPECT_EQ(case_in_figure(png_with(chunk("tEXt", "Comment\0x") + chunk("tEXt", keyed))),
              text);
    EXPECT_EQ(case_in_figure(tiff_with(text, true)), text);
    EXPECT_EQ(case_in_figure(tiff_with(text, false)), text);
    EXPECT_EQ(case_in_figure(png_with("")), std::nullopt);
    // A chunk whose length runs past the end of the file.
    std::string broken = png_with(chunk("tEXt", keyed));
    broken.resize(60);
    EXPECT_EQ(case_in_figure(broken), std::nullopt);
    EXPECT_EQ(case_in_figure(tiff_with(text, true).substr(0, 30)), std::nullopt);
    EXPECT_FALSE(is_figure(text));
}

// The case text a figure carries is held to the rules of a case file, and a damaged chunk is
// refused, as libpng refuses it.
TEST(FigureCase, DamagedOrTrailedTextIsRefused)
{
    const std::string text = case_text(ParameterSet{});
    const std::string keyed = std::string(figure_case_keyword) + '\0' + text;
    std::string damaged = png_with(chunk("tEXt", keyed));
    damaged[damaged.find("\"zeta\": 50") + 9] = '9';
    EXPECT_THROW_MSG(read_case_bytes(damaged), CaseError,
                     "the figure's case is damaged: its PNG text chunk fails its CRC");
    const std::string trailed = text + std::string(1, '\0') + "garbage{{{";
    const std::string nul = "it is not a Veltrane case: it holds a NUL byte (byte " +
                            std::to_string(text.size() + 1) + ")";
    EXPECT_THROW_MSG(read_case_bytes(png_with(chunk("tEXt", keyed + std::string(1, '\0') +
                                                                "garbage{{{"))),
                     CaseError, nul);
    EXPECT_THROW_MSG(read_case_bytes(tiff_with(trailed, true)), CaseError, nul);
    EXPECT_EQ(read_case_bytes(png_with(chunk("tEXt", keyed))).zeta, Number{Whole{50}});
}

// Files come through the one bounded reader: endless devices are refused at its limit, and
// where only regular files are read (the window) a FIFO is refused without waiting for it.
TEST(CaseFile, FilesAreReadBoundedAndAFifoNeedNotBeWaitedFor)
{
    EXPECT_THROW_MSG(read_case_file("/dev/zero"), CaseError,
                     "/dev/zero: it holds more than 256 MiB, more than Veltrane reads");
    const std::string fifo = testing::TempDir() + "case-file-fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [&fifo] {
        try {
            read_case_file(fifo, /*regular_only=*/true);
        } catch (const CaseError& failure) {
            return std::string(failure.what());
        }
        return std::string("read");
    });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the reader waits on the FIFO";
    EXPECT_EQ(opened.get(), fifo + ": it is a FIFO, not a regular file");
    std::filesystem::remove(fifo);
}

TEST(CaseFile, FileIsReadAsACaseOrAFigureAndNamedInEveryRefusal)
{
    const std::string folder = testing::TempDir();
    const auto file = [&](const std::string& name, const std::string& bytes) {
        const std::string path = folder + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    ParameterSet kT;
    set_unit(kT, Unit::kT);
    const std::string text = case_text(kT);
    EXPECT_EQ(read_case_file(file("kT.json", text)).unit, Unit::kT);
    EXPECT_EQ(read_case_file(file("kT.png", png_with(chunk(
                                                "tEXt", std::string(figure_case_keyword) +
                                                            '\0' + text))))
                  .unit,
              Unit::kT);
    const std::string bare = file("bare.png", png_with(""));
    EXPECT_THROW_MSG(read_case_file(bare), CaseError,
                     bare + ": the figure holds no Veltrane case");
    const std::string bad = file("bad.json", with("Hamaker", "200"));
    EXPECT_THROW_MSG(read_case_file(bad), CaseError,
                     bad + ": Hamaker=200: Hamaker Const. must be from 0.1 to 100");
    // In a folder that is not there, so that no file another program left in the temporary
    // folder can answer.
    const std::string missing = folder + "veltrane-no-such-folder/none.json";
    EXPECT_THROW_MSG(read_case_file(missing), CaseError, missing + ": No such file or directory");
    EXPECT_THROW_MSG(read_case_file(folder), CaseError, folder + ": it is a folder, not a file");
}

}  // namespace
}  // namespace veltrane::model
