// Fitting a case to measured data: known values found again from data without noise, the
// reported 95 % intervals holding the true values as often as they should over many noisy data
// sets, fields the data cannot see reported as such, and the refusals.

#include "fit.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_file.h"
#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

// Two spheres of 1 um against each other in 1 mM of a 1:1 salt: an AFM probe's force curve.
ParameterSet probe_case(double zeta, double hamaker)
{
    ParameterSet p;
    p.radius1 = 1000.0;
    p.radius2 = 1000.0;
    p.ion_conc = 0.001;
    p.zeta = zeta;
    p.Hamaker = hamaker;
    p.unit = Unit::mN_per_m;
    return p;
}

// A curve of `points` separations from 1 to 40 nm with the model's values of `truth`.
MeasuredData synthetic_curve(const ParameterSet& truth, std::size_t points)
{
    MeasuredData data;
    data.kind = MeasuredData::Kind::curve;
    data.unit = Unit::mN_per_m;
    for (std::size_t i = 0; i < points; ++i) {
        data.x.push_back(1.0 + 39.0 * static_cast<double>(i) / static_cast<double>(points - 1));
    }
    data.y = model_values(truth, data);
    return data;
}

void expect_relative(double got, double expected, double tolerance, const std::string& what)
{
    EXPECT_LE(std::abs(got - expected), tolerance * std::abs(expected))
        << what << ": got " << std::setprecision(15) << got << ", expected " << expected;
}

const std::vector<FitParameter> zeta_and_hamaker{{&fields::zeta}, {&fields::Hamaker}};

TEST(Fit, recovers_zeta_and_hamaker_from_a_force_curve_without_noise)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 0.83), 60);
    const FitResult result = fit(Request(probe_case(-20, 2.5), "test"), data, zeta_and_hamaker);
    ASSERT_EQ(result.values.size(), 2U);
    expect_relative(result.values[0].value, -32.4, 1e-8, "zeta");
    expect_relative(result.values[1].value, 0.83, 1e-8, "Hamaker");
    EXPECT_TRUE(result.all_determined());
    EXPECT_FALSE(result.values[0].log_scale);
    EXPECT_TRUE(result.values[1].log_scale);
    EXPECT_FALSE(result.weighted);
    EXPECT_EQ(result.dof, 58U);
    EXPECT_LT(result.chi2_per_dof, 1e-20);
    // The fitted case holds the values and reads back from its file.
    expect_relative(real_value(result.fitted, fields::zeta), -32.4, 1e-8, "fitted zeta");
    const ParameterSet read = read_case(case_text(result.fitted));
    EXPECT_EQ(real_value(read, fields::Hamaker), real_value(result.fitted, fields::Hamaker));
    EXPECT_EQ(result.residual.size(), 60U);
    EXPECT_EQ(result.correlation.size(), 2U);
    EXPECT_EQ(result.correlation[0][0], 1.0);
    EXPECT_EQ(result.correlation[0][1], result.correlation[1][0]);
    EXPECT_LT(std::abs(result.correlation[0][1]), 1.0);
}

TEST(Fit, recovers_three_fields_from_a_force_curve_in_kt_without_noise)
{
    ParameterSet truth = probe_case(-41.0, 1.2);
    truth.ion_conc = 0.0023;
    MeasuredData data = synthetic_curve(truth, 80);
    ParameterSet start = probe_case(-30, 0.5);
    start.ion_conc = 0.004;
    const std::vector<FitParameter> vary{{&fields::zeta}, {&fields::Hamaker}, {&fields::ion_conc}};
    const FitResult result = fit(Request(start, "test"), data, vary);
    expect_relative(result.values[0].value, -41.0, 1e-8, "zeta");
    expect_relative(result.values[1].value, 1.2, 1e-8, "Hamaker");
    expect_relative(result.values[2].value, 0.0023, 1e-8, "ion_conc");
}

TEST(Fit, recovers_zeta_and_hamaker_from_stability_ratios_without_noise)
{
    ParameterSet truth;
    truth.radius1 = 100.0;
    truth.radius2 = 100.0;
    truth.zeta = -24.0;
    truth.Hamaker = 0.9;
    truth.max_d = Whole{60};
    MeasuredData data;
    data.kind = MeasuredData::Kind::stability_ratio;
    data.log10 = true;
    data.x = {0.005, 0.01, 0.02, 0.04, 0.06, 0.08};
    data.y = model_values(truth, data);
    ParameterSet start = truth;
    start.zeta = -30.0;
    start.Hamaker = 0.6;
    const FitResult result = fit(Request(start, "test"), data, zeta_and_hamaker);
    expect_relative(result.values[0].value, -24.0, 1e-8, "zeta");
    expect_relative(result.values[1].value, 0.9, 1e-8, "Hamaker");
    EXPECT_TRUE(result.all_determined());
}

// Over 200 curves with Gaussian noise of known sigma, the reported 95 % intervals hold the true
// values in 90 to 98 % of them.
TEST(Fit, intervals_hold_the_true_values_as_often_as_they_say)
{
    const ParameterSet truth = probe_case(-32.4, 0.83);
    const MeasuredData exact = synthetic_curve(truth, 40);
    std::mt19937_64 random(20261218);
    std::normal_distribution<double> normal;
    int held[2] = {0, 0};
    constexpr int sets = 200;
    const auto began = std::chrono::steady_clock::now();
    for (int s = 0; s < sets; ++s) {
        MeasuredData data = exact;
        data.sigma.assign(data.x.size(), 0);
        for (std::size_t i = 0; i < data.x.size(); ++i) {
            // 3 % of the value, and a floor where the curve crosses 0.
            data.sigma[i] = 0.03 * std::abs(exact.y[i]) + 0.002;
            data.y[i] = exact.y[i] + data.sigma[i] * normal(random);
        }
        const FitResult result =
            fit(Request(probe_case(-25, 1.5), "test"), data, zeta_and_hamaker);
        ASSERT_TRUE(result.all_determined());
        const double true_values[2] = {-32.4, 0.83};
        for (int j = 0; j < 2; ++j) {
            held[j] += std::abs(result.values[j].value - true_values[j]) <=
                               1.959964 * result.values[j].error
                           ? 1
                           : 0;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("200 fits in %.2f s; held: zeta %d, Hamaker %d\n", seconds, held[0], held[1]);
    for (int j = 0; j < 2; ++j) {
        EXPECT_GE(held[j], 180) << j;
        EXPECT_LE(held[j], 196) << j;
    }
}

// From zeta = 0 the repulsion's slope in zeta is 0 and the search cannot leave it; the other
// starts, a step to either side, find the curve's potential (whose sign a curve of two like
// surfaces cannot tell).
TEST(Fit, further_starts_leave_a_start_that_cannot_move)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 0.83), 40);
    const FitResult result = fit(Request(probe_case(0, 0.83), "test"), data, zeta_and_hamaker);
    expect_relative(std::abs(result.values[0].value), 32.4, 1e-8, "|zeta|");
    expect_relative(result.values[1].value, 0.83, 1e-8, "Hamaker");
    EXPECT_EQ(result.starts, 5);
    EXPECT_LT(result.starts_at_best, 5);
}

TEST(Fit, errors_without_sigma_are_scaled_by_the_reduced_chi2)
{
    const MeasuredData exact = synthetic_curve(probe_case(-32.4, 0.83), 40);
    MeasuredData weighted = exact;
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal;
    for (double& y : weighted.y) {
        y += 0.01 * normal(random);
    }
    weighted.sigma.assign(weighted.x.size(), 0.01);
    MeasuredData unweighted = weighted;
    unweighted.sigma.clear();
    const FitResult a = fit(Request(probe_case(-25, 1.5), "test"), weighted, zeta_and_hamaker);
    const FitResult b = fit(Request(probe_case(-25, 1.5), "test"), unweighted, zeta_and_hamaker);
    // Equal sigma: the same best values; the errors differ by sqrt(chi2/dof) of the unweighted
    // fit over sigma, that is by sqrt(chi2/dof) of the weighted one.
    for (int j = 0; j < 2; ++j) {
        expect_relative(b.values[j].value, a.values[j].value, 1e-7, "value");
        expect_relative(b.values[j].error, a.values[j].error * std::sqrt(a.chi2_per_dof), 1e-5,
                        "error");
    }
    expect_relative(b.chi2_per_dof, a.chi2_per_dof * 1e-4, 1e-7, "chi2 per dof");
    EXPECT_EQ(a.normalized.size(), a.residual.size());
    EXPECT_TRUE(b.normalized.empty());
}

TEST(Fit, reports_fields_the_data_cannot_see)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 0.83), 40);
    // F/R of two spheres by Derjaguin's approximation does not depend on their size.
    {
        const std::vector<FitParameter> vary{{&fields::zeta}, {&fields::radius1}};
        const FitResult result = fit(Request(probe_case(-25, 0.83), "test"), data, vary);
        EXPECT_TRUE(result.values[0].determined);
        expect_relative(result.values[0].value, -32.4, 1e-8, "zeta");
        EXPECT_FALSE(result.values[1].determined);
        EXPECT_TRUE(std::isnan(result.values[1].error));
        EXPECT_EQ(result.values[1].note, "not determined by the data: they do not depend on it");
        // The case's own value, not wherever the search wandered along the flat direction.
        EXPECT_EQ(result.values[1].value, 1000.0);
        EXPECT_EQ(real_value(result.fitted, fields::radius1), 1000.0);
        EXPECT_FALSE(result.all_determined());
    }
    // The superposition's repulsion depends on the product of two potentials' functions only.
    {
        const std::vector<FitParameter> vary{{&fields::zeta}, {&fields::zeta2}, {&fields::Hamaker}};
        ParameterSet start = probe_case(-25, 0.83);
        start.zeta2 = -40.0;
        start.zeta2_follows = false;
        const FitResult result = fit(Request(start, "test"), data, vary);
        EXPECT_FALSE(result.values[0].determined);
        EXPECT_FALSE(result.values[1].determined);
        EXPECT_TRUE(std::isnan(result.values[0].error));
        EXPECT_EQ(result.values[0].note.substr(0, 44), "not determined by the data: only a combinati")
            << result.values[0].note;
        EXPECT_TRUE(std::isnan(result.correlation[0][1]));
    }
}

TEST(Fit, keeps_bounds)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 0.83), 40);
    const std::vector<FitParameter> vary{{&fields::zeta, {-30.0, -5.0}}, {&fields::Hamaker}};
    const FitResult result = fit(Request(probe_case(-20, 1.0), "test"), data, vary);
    EXPECT_GE(result.values[0].value, -30.0);
    EXPECT_LE(result.values[0].value, -29.99);
    EXPECT_TRUE(result.values[0].at_bound) << result.values[0].note;
    EXPECT_FALSE(result.values[0].determined);
    // A start outside its bounds begins in their middle, and the answer inside them is found.
    const std::vector<FitParameter> wide{{&fields::zeta, {-80.0, -31.0}}, {&fields::Hamaker, {0.1, 10.0}}};
    const FitResult inside = fit(Request(probe_case(-20, 1.0), "test"), data, wide);
    expect_relative(inside.values[0].value, -32.4, 1e-8, "zeta");
    expect_relative(inside.values[1].value, 0.83, 1e-8, "Hamaker");
}

TEST(Fit, refuses_what_cannot_be_fitted)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 0.83), 3);
    const Request probe(probe_case(-25, 0.83), "test");
    struct Case {
        std::vector<FitParameter> vary;
        std::string message;
    };
    const Case cases[] = {
        {{}, "name at least one field to vary"},
        {{{&fields::zeta}, {&fields::zeta}}, "cannot vary zeta: it is named twice"},
        {{{&fields::cation_valence}}, "cannot vary cation_valence: it is a whole number"},
        {{{&fields::step}}, "cannot vary step: the separation grid is no property of the pair"},
        {{{&fields::adl_thickness}}, "cannot vary adl_thickness: this case has no value of it"},
        {{{&fields::zeta, {-10.0, -50.0}}}, "cannot vary zeta: the lower bound -10 is to be below the upper -50"},
        {{{&fields::ion_conc, {std::nullopt, -0.1}}}, "cannot vary ion_conc: its bounds are to be above 0"},
        {{{&fields::zeta}, {&fields::Hamaker}, {&fields::ion_conc}},
         "the data hold 3 points: varying 3 fields needs at least 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THROW_MSG(fit(probe, data, c.vary), FitError, c.message);
    }
    Request in_kt(probe_case(-25, 0.83), "test");
    in_kt.select("unit", "kT");
    EXPECT_THROW_MSG(fit(in_kt, data, zeta_and_hamaker), FitError,
                     "the data are in mN/m: leave unit out, or give unit=mN/m");
    MeasuredData w;
    w.kind = MeasuredData::Kind::stability_ratio;
    w.x = {0.01, 0.02, 0.03};
    w.y = {10, 5, 2};
    const std::vector<FitParameter> conc{{&fields::ion_conc}};
    EXPECT_THROW_MSG(fit(probe, w, conc), FitError,
                     "cannot vary ion_conc: the stability ratios are measured at the data's "
                     "concentrations");
}

}  // namespace
}  // namespace veltrane::model
