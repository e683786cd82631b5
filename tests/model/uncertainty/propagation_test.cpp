// Studies of uncertain numbers: each field's distribution, the draws of a sample, the spread's
// statistics on hand-made values, the same study on any number of threads and in blocks, and
// the refusals of the uncertain numbers; the spread of a case's curve, row by row.

#include "propagation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "compute_energy_table.h"
#include "value_text.h"
#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Distribution, fields_that_must_be_above_zero_are_log_normal)
{
    for (const FieldSpec* field : {&fields::radius1, &fields::ion_conc, &fields::Hamaker,
                                   &fields::adl_conc, &fields::dielectric, &fields::step}) {
        EXPECT_EQ(distribution_of(*field), Distribution::log_normal) << field->name;
    }
    for (const FieldSpec* field : {&fields::zeta, &fields::zeta2, &fields::temperature_c,
                                   &fields::interaction, &fields::acid_base_energy,
                                   &fields::max_d}) {
        EXPECT_EQ(distribution_of(*field), Distribution::normal) << field->name;
    }
}

TEST(Draws, each_number_follows_its_distribution_from_its_own_standard_normal)
{
    const Draws draws({{&fields::zeta, -32, 3}, {&fields::ion_conc, 0.01, 0.002},
                       {&fields::radius1, 120, 0}},
                      42);
    for (const std::size_t index : {0UL, 1UL, 999'999UL}) {
        const double z0 = draws.standard_normal(index, 0);
        EXPECT_EQ(draws.value(index, 0), -32 + 3 * z0);
        const double s2 = std::log1p(0.2 * 0.2);
        EXPECT_DOUBLE_EQ(std::log(draws.value(index, 1)),
                         std::log(0.01) - s2 / 2 + std::sqrt(s2) * draws.standard_normal(index, 1));
        // A spread of 0 is the mean itself, not exp(log(mean)).
        EXPECT_EQ(draws.value(index, 2), 120);
        EXPECT_NE(draws.standard_normal(index, 0), draws.standard_normal(index, 1));
    }
    // A sample depends on the seed and its index alone.
    EXPECT_EQ(Draws(draws.inputs(), 42).value(7, 0), draws.value(7, 0));
    EXPECT_NE(Draws(draws.inputs(), 43).value(7, 0), draws.value(7, 0));
    EXPECT_NE(draws.value(8, 0), draws.value(7, 0));

    const ParameterSet set = draws.set(ParameterSet{}, 5);
    EXPECT_EQ(set.zeta, Number{draws.value(5, 0)});
    EXPECT_TRUE(set.zeta2_follows);  // the second surface's potential follows the sample's
    EXPECT_EQ(set.radius1, Number{120.0});
}

TEST(Draws, a_plate_pairs_radius2_follows_the_drawn_radius)
{
    ParameterSet plates;
    set_shape(plates, Shape::plate);
    const ParameterSet set = Draws({{&fields::radius1, 50, 5}}, 1).set(plates, 3);
    EXPECT_EQ(set.radius2, set.radius1);
    EXPECT_NE(set.radius1, Number{50.0});
}

TEST(Spread, statistics_of_the_values_that_are_there)
{
    // 10 is refused and NaN is missing: the spread is that of 3, 1, 2, 4.
    const std::vector<double> values{3, nan, 1, 2, 10, 4};
    const std::vector<std::uint8_t> refused{0, 0, 0, 0, 1, 0};
    const Spread spread = spread_of(values, refused);
    EXPECT_EQ(spread.count, 4U);
    EXPECT_EQ(spread.missing, 1U);
    EXPECT_EQ(spread.mean, 2.5);
    EXPECT_DOUBLE_EQ(*spread.sd, std::sqrt(5.0 / 3));
    // Linear between the sorted values 1 2 3 4 at p (n - 1): 0.075, 1.5 and 2.925.
    EXPECT_DOUBLE_EQ(*spread.q2_5, 1.075);
    EXPECT_EQ(spread.q50, 2.5);
    EXPECT_DOUBLE_EQ(*spread.q97_5, 3.925);

    const Spread one = spread_of(std::vector<double>{7}, std::vector<std::uint8_t>{0});
    EXPECT_EQ(one.mean, 7);
    EXPECT_FALSE(one.sd);
    EXPECT_EQ(one.q2_5, 7);
    EXPECT_EQ(one.q97_5, 7);

    const Spread none = spread_of(std::vector<double>{nan, 5},
                                  std::vector<std::uint8_t>{0, 1});
    EXPECT_EQ(none.count, 0U);
    EXPECT_EQ(none.missing, 1U);
    EXPECT_FALSE(none.mean || none.sd || none.q50);
}

TEST(Spread, equal_values_have_their_value_as_mean_and_no_deviation)
{
    const std::vector<double> values(100'000, 3.0760668704122676);
    const Spread spread = spread_of(values, std::vector<std::uint8_t>(values.size(), 0));
    EXPECT_EQ(spread.mean, 3.0760668704122676);
    EXPECT_EQ(spread.sd, 0);
}

Request study_request(Output output = Output::characteristics)
{
    Request request;
    request.select("unit", "kT");
    request.give(fields::zeta, -32.0, "-32");
    request.give(fields::Hamaker, 1.0, "1");
    request.apply_plate_rule();
    request.ask(output);
    return request;
}

// The same numbers to the last bit, NaN where the other has NaN.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Propagate, a_study_is_the_same_on_any_number_of_threads_and_in_blocks)
{
    const Study study{{{&fields::zeta, -32, 3}, {&fields::Hamaker, 1, 0.2}}, 1000, 9, 0};
    std::vector<StudyResult> results;
    for (const unsigned threads : {1U, 2U, 5U}) {
        Request request = study_request();
        results.push_back(propagate(request, study, {{}, threads}));
    }
    const StudyResult& one = results.front();
    ASSERT_EQ(one.numbers.front().name, "barrier_energy");
    ASSERT_EQ(one.numbers.front().unit, "kT");
    for (const StudyResult& other : results) {
        ASSERT_EQ(other.values.size(), one.values.size());
        for (std::size_t n = 0; n < one.values.size(); ++n) {
            EXPECT_TRUE(same_bits(other.values[n], one.values[n])) << one.numbers[n].name;
            EXPECT_EQ(other.spreads[n].mean, one.spreads[n].mean);
            EXPECT_EQ(other.spreads[n].q97_5, one.spreads[n].q97_5);
        }
    }
    // A block of the study holds the study's samples at its indices.
    Request request = study_request();
    Study block = study;
    block.first = 600;
    block.samples = 150;
    const StudyResult part = propagate(request, block);
    for (std::size_t n = 0; n < one.values.size(); ++n) {
        EXPECT_TRUE(same_bits(part.values[n],
                              std::vector<double>(one.values[n].begin() + 600,
                                                  one.values[n].begin() + 750)));
    }
    EXPECT_TRUE(same_bits(part.inputs[0], std::vector<double>(one.inputs[0].begin() + 600,
                                                              one.inputs[0].begin() + 750)));
}

TEST(Propagate, each_sample_is_the_case_computed_alone)
{
    Request request = study_request();
    const Study study{{{&fields::zeta, -32, 3}}, 5, 1, 0};
    const StudyResult result = propagate(request, study);
    const Draws draws(study.inputs, study.seed);
    for (std::size_t i = 0; i < 5; ++i) {
        const Characteristics alone = characterise(draws.set(request.parameters(), i));
        EXPECT_EQ(result.inputs[0][i], draws.value(i, 0));
        EXPECT_EQ(result.values[0][i], alone.barrier->energy);
    }
}

TEST(Propagate, samples_beyond_a_bound_are_refused_and_counted)
{
    Request request;
    request.select("repulsion", "steric");
    request.give(fields::adl_conc, 45.0, "45");
    request.ask(Output::characteristics);
    const StudyResult result = propagate(request, {{{&fields::adl_conc, 45, 5}}, 400, 1, 0});
    std::size_t beyond = 0;
    for (std::size_t i = 0; i < 400; ++i) {
        const bool refused = result.inputs[0][i] >= 50;
        beyond += refused ? 1 : 0;
        EXPECT_EQ(result.refused[i], refused ? 1 : 0);
    }
    EXPECT_GT(beyond, 0U);
    EXPECT_EQ(result.refused_count, beyond);
    EXPECT_EQ(result.spreads.front().count + result.spreads.front().missing, 400 - beyond);
    EXPECT_NE(result.first_refusal.find(": adl_conc="), std::string::npos);
}

TEST(Propagate, refusals_name_the_uncertain_number)
{
    EXPECT_THROW_MSG(check_uncertainties(std::vector<Uncertainty>{{&fields::zeta, -32, -1}}),
                     RequestError, "zeta: the standard deviation must be 0 or above, not -1");
    EXPECT_THROW_MSG(check_uncertainties(std::vector<Uncertainty>{{&fields::cation_valence, 2, 1}}),
                     RequestError, "cation_valence takes whole numbers only: it cannot be uncertain");
    EXPECT_THROW_MSG(
        check_uncertainties(std::vector<Uncertainty>{{&fields::zeta, -32, 1}, {&fields::zeta, 3, 1}}),
        RequestError, "zeta is uncertain twice");
    EXPECT_THROW_MSG(check_uncertainties(std::vector<Uncertainty>{{&fields::zeta, nan, 1}}),
                     RequestError,
                     "zeta: the mean and the standard deviation must be finite numbers");
    Request request = study_request();
    EXPECT_THROW_MSG(propagate(request, {{{&fields::zeta, -32, 3}}, 0, 1, 0}), RequestError,
                     "a study has from 1 to 1,000,000 samples");
    Request table;
    table.ask(Output::table);
    EXPECT_THROW_MSG(propagate(table, {{{&fields::zeta, -32, 3}}, 10, 1, 0}), RequestError,
                     "a study computes the characteristics or the critical coagulation "
                     "concentration");
}

// The total of each sample's case at `d`, computed alone, in rows of the samples' values;
// NaN in a refused sample.
std::vector<std::vector<double>> totals_alone(const Request& request, const Study& study,
                                              const std::vector<double>& d,
                                              const std::vector<std::uint8_t>& refused)
{
    const Draws draws(study.inputs, study.seed);
    std::vector<std::vector<double>> rows(d.size(), std::vector<double>(study.samples, nan));
    for (std::size_t i = 0; i < study.samples; ++i) {
        if (refused[i] != 0) {
            continue;
        }
        const EnergyTable table = compute_energies_at(draws.set(request.parameters(), i), d);
        const auto total = table.column(table_layout(request.parameters()).total());
        for (std::size_t r = 0; r < d.size(); ++r) {
            rows[r][i] = total[r];
        }
    }
    return rows;
}

TEST(PropagateCurve, edges_are_the_quantiles_of_each_samples_own_curve_on_any_threads)
{
    const std::vector<double> d{0.3, 0.5, 1, 2, 3.7, 5, 8, 13, 20};
    // Energies in kT and a force over the radius, whose unit divides by each sample's radius.
    struct Case {
        const char* unit;
        Study study;
    };
    const Case cases[] = {
        {"kT", {{{&fields::zeta, -32, 3}, {&fields::Hamaker, 1, 0.2}}, 301, 7, 0}},
        {"mN/m", {{{&fields::zeta, -32, 3}, {&fields::radius1, 100, 20}}, 200, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Request request;
        request.select("unit", c.unit);
        for (const Uncertainty& input : c.study.inputs) {
            request.give(*input.field, input.mean, shortest_text(input.mean));
        }
        request.apply_plate_rule();
        request.ask(Output::characteristics);
        const CurveSpread one = propagate_curve(request, c.study, d, {{}, 1});
        ASSERT_EQ(one.q2_5.size(), d.size());
        EXPECT_EQ(one.samples, c.study.samples);
        EXPECT_EQ(one.refused_count, 0U);
        const std::vector<std::vector<double>> rows =
            totals_alone(request, c.study, d, std::vector<std::uint8_t>(c.study.samples, 0));
        for (std::size_t r = 0; r < d.size(); ++r) {
            const Spread alone = spread_of(rows[r], std::vector<std::uint8_t>(c.study.samples, 0));
            EXPECT_EQ(one.q2_5[r], alone.q2_5) << "d = " << d[r];
            EXPECT_EQ(one.q97_5[r], alone.q97_5) << "d = " << d[r];
            EXPECT_LT(*alone.q2_5, *alone.q97_5);
        }
        for (const unsigned threads : {2U, 5U}) {
            const CurveSpread other = propagate_curve(request, c.study, d, {{}, threads});
            EXPECT_TRUE(same_bits(other.q2_5, one.q2_5)) << threads;
            EXPECT_TRUE(same_bits(other.q97_5, one.q97_5)) << threads;
        }
    }
}

TEST(PropagateCurve, a_study_from_a_later_sample_takes_those_samples)
{
    const std::vector<double> d{1, 4, 9};
    Request request = study_request();
    const Study study{{{&fields::zeta, -32, 3}}, 50, 5, 30};
    const CurveSpread spread = propagate_curve(request, study, d);
    const Draws draws(study.inputs, study.seed);
    std::vector<double> row(study.samples);
    for (std::size_t i = 0; i < study.samples; ++i) {
        row[i] = compute_energies_at(draws.set(request.parameters(), 30 + i), d)
                     .column(table_layout(request.parameters()).total())[1];
    }
    const Spread alone = spread_of(row, std::vector<std::uint8_t>(study.samples, 0));
    EXPECT_EQ(spread.q2_5[1], alone.q2_5);
    EXPECT_EQ(spread.q97_5[1], alone.q97_5);
}

TEST(PropagateCurve, samples_beyond_a_bound_are_left_out_and_counted)
{
    Request request;
    request.select("repulsion", "steric");
    request.give(fields::adl_conc, 45.0, "45");
    request.ask(Output::characteristics);
    const Study study{{{&fields::adl_conc, 45, 5}}, 400, 1, 0};
    const StudyResult numbers = propagate(request, study);
    const std::vector<double> d{1, 2, 4, 6};
    const CurveSpread spread = propagate_curve(request, study, d);
    ASSERT_GT(numbers.refused_count, 0U);
    // The same samples as the characteristics' study refuses, with the same first line.
    EXPECT_EQ(spread.refused_count, numbers.refused_count);
    EXPECT_EQ(spread.first_refusal, numbers.first_refusal);
    const auto rows = totals_alone(request, study, d, numbers.refused);
    for (std::size_t r = 0; r < d.size(); ++r) {
        const Spread alone = spread_of(rows[r], numbers.refused);
        EXPECT_EQ(alone.count, 400 - numbers.refused_count);
        EXPECT_EQ(spread.q2_5[r], alone.q2_5);
        EXPECT_EQ(spread.q97_5[r], alone.q97_5);
    }
}

TEST(PropagateCurve, refuses_studies_it_cannot_hold)
{
    Request request = study_request();
    const std::vector<double> d(100'001, 1.0);
    EXPECT_THROW_MSG(propagate_curve(request, {{{&fields::zeta, -32, 3}}, 201, 1, 0}, d),
                     RequestError,
                     "a curve's study holds at most 20,000,000 values, samples times "
                     "separations: 201 samples of 100001 separations are too many");
    EXPECT_THROW_MSG(propagate_curve(request, {{{&fields::zeta, -32, 3}}, 0, 1, 0}, d),
                     RequestError, "a study has from 1 to 1,000,000 samples");
    EXPECT_THROW_MSG(propagate_curve(request, {{{&fields::zeta, -32, -3}}, 10, 1, 0}, d),
                     RequestError, "zeta: the standard deviation must be 0 or above, not -3");
}

// The regulation may be 0, where no log-normal number has its mean: refused by name before any
// sample, by the study and the curve's alike; a mean below 0 gets the rule's own message, and
// a normal number or one without a spread may be 0.
TEST(Propagate, a_log_normal_number_about_zero_is_refused)
{
    const auto regulated = [](double regulation) {
        Request request;
        request.select("double_layer", "nonlinear_regulated");
        request.give(fields::regulation, regulation, shortest_text(regulation));
        request.ask(Output::characteristics);
        return request;
    };
    const std::vector<double> d{1, 2};
    const Study about_zero{{{&fields::regulation, 0, 0.1}}, 10, 1, 0};
    Request request = regulated(0);
    EXPECT_THROW_MSG(propagate(request, about_zero), RequestError,
                     "regulation is log-normal: its mean must be above 0, not 0");
    EXPECT_THROW_MSG(propagate_curve(request, about_zero, d), RequestError,
                     "regulation is log-normal: its mean must be above 0, not 0");
    Request below = regulated(-0.5);
    EXPECT_THROW(propagate(below, {{{&fields::regulation, -0.5, 0.1}}, 10, 1, 0}), RefusedError);
    EXPECT_NO_THROW(check_uncertainties(std::vector<Uncertainty>{{&fields::zeta, 0, 1}}));
    const CurveSpread exact = propagate_curve(request, {{{&fields::regulation, 0, 0}}, 3, 1, 0}, d);
    EXPECT_EQ(exact.refused_count, 0U);
    EXPECT_EQ(exact.q2_5, exact.q97_5);
}

}  // namespace
}  // namespace veltrane::model
