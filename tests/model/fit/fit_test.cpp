// Fitting a case to measured data: known values found again from data without noise, the
// reported 95 % intervals holding the true values as often as they should over many noisy data
// sets, fields the data cannot see reported as such, and the refusals.

#include "fit.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_file.h"
#include "entry_rules.h"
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

// Data that only a Hamaker constant beyond what entries take (100) would meet: the fit stops at
// that bound and says so, so that the case it gives is one the program takes back.
TEST(Fit, keeps_the_bounds_entries_keep)
{
    const MeasuredData data = synthetic_curve(probe_case(-32.4, 150.0), 40);
    const FitResult result = fit(Request(probe_case(-32.4, 50.0), "test"), data, zeta_and_hamaker);
    EXPECT_LE(result.values[1].value, 100.0);
    EXPECT_GE(result.values[1].value, 99.9);
    EXPECT_TRUE(result.values[1].at_bound) << result.values[1].note;
    EXPECT_TRUE(check_entries(result.fitted).empty());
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

// Critical concentrations of the rows `electrolytes`, {cation, anion} valences (by salt where
// `salts`, else z:z by valence), with the model's values of `truth`.
MeasuredData synthetic_ccc(const ParameterSet& truth,
                           const std::vector<std::array<double, 2>>& electrolytes, bool salts,
                           bool log10)
{
    MeasuredData data;
    data.kind = MeasuredData::Kind::critical_concentration;
    data.salts = salts;
    data.log10 = log10;
    data.header = log10 ? "log10_ccc" : "ccc(M)";
    for (const auto& [cation, anion] : electrolytes) {
        data.x.push_back(cation);
        data.anion_valence.push_back(anion);
    }
    data.y = model_values(truth, data);
    return data;
}

// Two 100 nm spheres: the critical concentration of a pair does not depend on their size.
ParameterSet ccc_case(double zeta, double hamaker)
{
    ParameterSet p;
    p.radius1 = 100.0;
    p.radius2 = 100.0;
    p.zeta = zeta;
    p.Hamaker = hamaker;
    return p;
}

const std::vector<std::array<double, 2>> z_1_2_3{{1, 1}, {2, 2}, {3, 3}};

TEST(Fit, recovers_zeta_and_hamaker_from_critical_concentrations_without_noise)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> electrolytes;
        bool salts;
        bool log10;
    };
    const Case cases[] = {
        {"valences 1, 2, 3 in mol/L", z_1_2_3, false, false},
        {"valences 1, 2, 3 as log10", z_1_2_3, false, true},
        {"salts 1:1, 2:1, 3:1, 1:2", {{1, 1}, {2, 1}, {3, 1}, {1, 2}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasuredData data = synthetic_ccc(ccc_case(-35, 2), c.electrolytes, c.salts, c.log10);
        const FitResult result = fit(Request(ccc_case(-20, 1), "test"), data, zeta_and_hamaker);
        expect_relative(result.values[0].value, -35, 1e-8, "zeta");
        expect_relative(result.values[1].value, 2, 1e-8, "Hamaker");
        EXPECT_TRUE(result.all_determined());
        ASSERT_EQ(result.model.size(), data.y.size());
        for (std::size_t i = 0; i < data.y.size(); ++i) {
            EXPECT_LT(std::abs(result.residual[i]), 1e-12) << "row " << i;
        }
    }
}

// A ccc(M) is fitted as its log10, its sigma carried through the log at the measured value:
// the same data written as log10_ccc with sigma / (c ln 10) give the same fit.
TEST(Fit, fits_critical_concentrations_in_log10_with_sigma_carried_through_the_log)
{
    MeasuredData molar = synthetic_ccc(ccc_case(-35, 2), {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false,
                                       false);
    const double noise[] = {1.04, 0.97, 1.02, 0.98};
    MeasuredData decades = molar;
    decades.log10 = true;
    decades.header = "log10_ccc";
    for (std::size_t i = 0; i < molar.y.size(); ++i) {
        molar.y[i] *= noise[i];
        molar.sigma.push_back(0.05 * molar.y[i]);
        decades.y[i] = std::log10(molar.y[i]);
        decades.sigma.push_back(0.05 / std::log(10.0));
    }
    const Request start(ccc_case(-20, 1), "test");
    const FitResult a = fit(start, molar, zeta_and_hamaker);
    const FitResult b = fit(start, decades, zeta_and_hamaker);
    ASSERT_TRUE(a.all_determined());
    for (std::size_t j = 0; j < 2; ++j) {
        expect_relative(a.values[j].value, b.values[j].value, 1e-9, "value");
        expect_relative(a.values[j].error, b.values[j].error, 1e-6, "error");
    }
    expect_relative(a.chi2, b.chi2, 1e-6, "chi2");
    EXPECT_GT(a.chi2, 0.1);
    for (std::size_t i = 0; i < molar.y.size(); ++i) {
        // The residual in mol/L's file is log10(measured / model), normalized by the sigma of
        // the log.
        expect_relative(a.residual[i], std::log10(molar.y[i] / a.model[i]), 1e-12, "residual");
        expect_relative(a.normalized[i], a.residual[i] / (0.05 / std::log(10.0)), 1e-12,
                        "normalized");
        expect_relative(a.model[i], std::pow(10.0, b.model[i]), 1e-8, "model");
    }
}

// Between low and high potential the valences see the double layer's saturation differently,
// and zeta and Hamaker are told apart; where they cannot be, the fit says so.
TEST(Fit, reports_what_critical_concentrations_cannot_tell)
{
    const auto with_sigma = [](MeasuredData data) {
        for (const double y : data.y) {
            data.sigma.push_back(0.05 * y);
        }
        return data;
    };
    // At low potential the ccc goes as zeta^4 / (Hamaker^2 z^2): the valences scale it alike.
    const FitResult low = fit(Request(ccc_case(-20, 1), "test"),
                              with_sigma(synthetic_ccc(ccc_case(-8, 0.5), z_1_2_3, false, false)),
                              zeta_and_hamaker);
    for (const FittedValue& value : low.values) {
        EXPECT_FALSE(value.determined) << value.field->name;
        EXPECT_TRUE(std::isnan(value.error)) << value.field->name;
    }
    EXPECT_EQ(low.values[0].note.rfind("not determined separately from Hamaker", 0), 0U)
        << low.values[0].note;

    // One electrolyte measured three times sees one number.
    const FitResult one = fit(Request(ccc_case(-20, 1), "test"),
                              synthetic_ccc(ccc_case(-35, 2), {{2, 2}, {2, 2}, {2, 2}}, false,
                                            false),
                              zeta_and_hamaker);
    for (const FittedValue& value : one.values) {
        EXPECT_FALSE(value.determined) << value.field->name;
        EXPECT_EQ(value.note, "not determined by the data: only a combination of zeta and "
                              "Hamaker is");
    }

    // The pair's size cancels from the barrier's height of 0.
    const std::vector<FitParameter> with_radius{{&fields::zeta}, {&fields::Hamaker},
                                                {&fields::radius1}};
    const FitResult radius = fit(Request(ccc_case(-20, 1), "test"),
                                 synthetic_ccc(ccc_case(-35, 2), {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
                                               false, false),
                                 with_radius);
    EXPECT_TRUE(radius.values[0].determined);
    EXPECT_TRUE(radius.values[1].determined);
    EXPECT_FALSE(radius.values[2].determined);
    EXPECT_EQ(radius.values[2].value, 100.0);
    EXPECT_EQ(radius.values[2].note, "not determined by the data: they do not depend on it");

    // At high potential the double layer is saturated for every valence: the ccc goes as
    // 1 / (Hamaker^2 z^6) and zeta's error dwarfs its value, while Hamaker's stays small.
    const FitResult high = fit(Request(ccc_case(-100, 1), "test"),
                               with_sigma(synthetic_ccc(ccc_case(-400, 2), {{2, 2}, {3, 3}, {4, 4}},
                                                        false, false)),
                               zeta_and_hamaker);
    ASSERT_TRUE(high.all_determined());
    EXPECT_GT(high.values[0].error, 1e3);
    EXPECT_LT(high.values[1].error, 0.1);
}

TEST(Fit, refuses_critical_concentrations_it_cannot_fit)
{
    const MeasuredData data = synthetic_ccc(ccc_case(-35, 2), z_1_2_3, false, false);
    const std::vector<FitParameter> conc{{&fields::ion_conc}};
    EXPECT_THROW_MSG(fit(Request(ccc_case(-20, 1), "test"), data, conc), FitError,
                     "cannot vary ion_conc: the critical concentrations are concentrations "
                     "themselves");
    ParameterSet steric = ccc_case(-20, 1);
    steric.repulsion = Repulsion::steric;
    EXPECT_THROW_MSG(fit(Request(steric, "test"), data, zeta_and_hamaker), FitError,
                     "critical concentrations need the electrostatic repulsion: give "
                     "repulsion=electrostatic or repulsion=both");
    // The nonlinear double layer takes z:z electrolytes only: a salt's row of 2:1 is refused
    // before the search, not met as a fit that never computes.
    MeasuredData salts = data;
    salts.salts = true;
    salts.x = {1, 2, 3};
    salts.anion_valence = {1, 1, 3};
    ParameterSet nonlinear = ccc_case(-20, 1);
    nonlinear.double_layer = DoubleLayer::nonlinear_potential;
    EXPECT_THROW_MSG(fit(Request(nonlinear, "test"), salts, zeta_and_hamaker), FitError,
                     "the data's salt 2:1: double_layer=nonlinear_potential takes a symmetric z:z "
                     "electrolyte, cation_valence equal to anion_valence, not 2:1 salt");
}

}  // namespace
}  // namespace veltrane::model
