// The layout of the characteristics as veltrane-table writes them: text, JSON, the sweep's CSV
// and JSON rows, and the critical concentration; an absent extremum or number, and one beyond
// the range of doubles, as each form shows it.

#include "characteristics_output.h"

#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace veltrane::cli {
namespace {

// A case in kT with a barrier but no secondary minimum, a Debye length, no overlap onset, and
// a W too large for a double beside its logarithm.
model::Characteristics barrier_only()
{
    model::Characteristics c{};
    c.unit = model::Unit::kT;
    c.kT = 4.1e-14;
    c.barrier = model::Extremum{7.5, 1.25};
    c.debye_length = 3.0;
    c.stability_ratio = std::numeric_limits<double>::infinity();
    c.log10_stability_ratio = 400.5;
    return c;
}

TEST(CharacteristicsOutput, TextAndJsonNameEachCharacteristicInOrder)
{
    EXPECT_EQ(characteristics_text(barrier_only()), "unit: kT\n"
                                                    "barrier: 7.5 kT at 1.25 nm\n"
                                                    "secondary_minimum: none\n"
                                                    "debye_length: 3 nm\n"
                                                    "overlap_onset: none\n"
                                                    "stability_ratio: inf\n"
                                                    "log10_stability_ratio: 400.5\n"
                                                    "fast_rate: none\n"
                                                    "rate: none\n"
                                                    "half_life: none\n");
    EXPECT_EQ(characteristics_json(barrier_only()),
              "{\"unit\": \"kT\", \"barrier\": {\"energy\": 7.5, \"separation\": 1.25}, "
              "\"secondary_minimum\": null, \"debye_length\": 3, \"overlap_onset\": null, "
              "\"stability_ratio\": null, \"log10_stability_ratio\": 400.5, "
              "\"fast_rate\": null, \"rate\": null, \"half_life\": null}");
}

// The rates of coagulation in m³/s and the half-life in s, each a number of its own.
TEST(CharacteristicsOutput, RatesAndHalfLifeCarryTheirUnits)
{
    model::Characteristics c = barrier_only();
    c.stability_ratio = 2.5;
    c.log10_stability_ratio = 0.3979400086720376;
    c.fast_rate = 1.2336e-17;
    c.rate = 4.9344e-18;
    c.half_life = 40.5;
    const std::string text = characteristics_text(c);
    EXPECT_NE(text.find("stability_ratio: 2.5\nlog10_stability_ratio: 0.3979400086720376\n"
                        "fast_rate: 1.2336e-17 m\u00B3/s\nrate: 4.9344e-18 m\u00B3/s\n"
                        "half_life: 40.5 s\n"),
              std::string::npos)
        << text;
    const std::string json = characteristics_json(c);
    EXPECT_NE(json.find("\"fast_rate\": 1.2336e-17, \"rate\": 4.9344e-18, \"half_life\": 40.5}"),
              std::string::npos)
        << json;
}

TEST(CharacteristicsOutput, SweepRowsLeadWithTheSweptValues)
{
    const model::Sweep sweep(model::ParameterSet{},
                             {{&model::fields::zeta, {model::Number(model::Whole{-30}),
                                                      model::Number(model::Whole{40})}}});
    EXPECT_EQ(sweep_csv_header(sweep, model::Unit::erg),
              "zeta,barrier_energy(erg),barrier_separation(nm),secondary_minimum_energy(erg),"
              "secondary_minimum_separation(nm),debye_length(nm),overlap_onset(nm),"
              "stability_ratio,log10_stability_ratio,fast_rate(m\u00B3/s),rate(m\u00B3/s),"
              "half_life(s)");
    EXPECT_EQ(sweep_csv_row(sweep, 1, barrier_only()), "40,7.5,1.25,,,3,,,400.5,,,");
    EXPECT_EQ(sweep_json_row(sweep, 0, barrier_only()),
              "{\"set\": {\"zeta\": -30}, \"unit\": \"kT\", \"barrier\": {\"energy\": 7.5, "
              "\"separation\": 1.25}, \"secondary_minimum\": null, \"debye_length\": 3, "
              "\"overlap_onset\": null, \"stability_ratio\": null, "
              "\"log10_stability_ratio\": 400.5, \"fast_rate\": null, \"rate\": null, "
              "\"half_life\": null}");
}

// A case in nN: its energy characteristics in erg, the energy's, and its largest repulsive
// force beside no attractive one.
model::Characteristics in_newtons()
{
    model::Characteristics c = barrier_only();
    c.unit = model::Unit::nN;
    c.barrier = model::Extremum{3e-13, 1.25};
    c.force_maximum = model::Extremum{0.25, 0.5};
    return c;
}

TEST(CharacteristicsOutput, ForceUnitGivesTheEnergiesInErgAndTheForcesInItsOwn)
{
    EXPECT_EQ(characteristics_text(in_newtons()), "unit: erg\n"
                                                  "force_unit: nN\n"
                                                  "barrier: 3e-13 erg at 1.25 nm\n"
                                                  "secondary_minimum: none\n"
                                                  "debye_length: 3 nm\n"
                                                  "overlap_onset: none\n"
                                                  "stability_ratio: inf\n"
                                                  "log10_stability_ratio: 400.5\n"
                                                  "fast_rate: none\n"
                                                  "rate: none\n"
                                                  "half_life: none\n"
                                                  "force_maximum: 0.25 nN at 0.5 nm\n"
                                                  "force_minimum: none\n");
    EXPECT_EQ(characteristics_json(in_newtons()),
              "{\"unit\": \"erg\", \"force_unit\": \"nN\", \"barrier\": {\"energy\": 3e-13, "
              "\"separation\": 1.25}, \"secondary_minimum\": null, \"debye_length\": 3, "
              "\"overlap_onset\": null, \"stability_ratio\": null, \"log10_stability_ratio\": "
              "400.5, \"fast_rate\": null, \"rate\": null, \"half_life\": null, "
              "\"force_maximum\": {\"force\": 0.25, \"separation\": 0.5}, "
              "\"force_minimum\": null}");
    const model::Sweep sweep(model::ParameterSet{},
                             {{&model::fields::zeta, {model::Number(model::Whole{-30})}}});
    // The force columns in every force unit, each by its own unit, and in none of the others.
    for (const auto& [unit, caption] :
         {std::pair{model::Unit::nN, "nN"}, {model::Unit::mN_per_m, "mN/m"},
          {model::Unit::kPa, "kPa"}}) {
        EXPECT_EQ(sweep_csv_header(sweep, unit),
                  "zeta,barrier_energy(erg),barrier_separation(nm),secondary_minimum_energy(erg),"
                  "secondary_minimum_separation(nm),debye_length(nm),overlap_onset(nm),"
                  "stability_ratio,log10_stability_ratio,fast_rate(m\xC2\xB3/s),rate(m\xC2\xB3/s),"
                  "half_life(s),force_maximum_force(" +
                      std::string(caption) + "),force_maximum_separation(nm),force_minimum_force(" +
                      caption + "),force_minimum_separation(nm)");
    }
    EXPECT_EQ(sweep_csv_header(sweep, model::Unit::kT).find("force"), std::string::npos);
    EXPECT_EQ(sweep_csv_row(sweep, 0, in_newtons()), "-30,3e-13,1.25,,,3,,,400.5,,,,0.25,0.5,,");
}

TEST(CharacteristicsOutput, CriticalConcentrationAloneOrAsJson)
{
    const model::CriticalConcentration found{0.0675, std::nullopt};
    EXPECT_EQ(ccc_text(found), "0.0675");
    EXPECT_EQ(ccc_json(found), "{\"ccc\": 0.0675, \"barrier_separation\": null}");
}

}  // namespace
}  // namespace veltrane::cli
