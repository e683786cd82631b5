#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fields.h"
#include "measured_data.h"
#include "parameter_set.h"
#include "request.h"

// Fitting a case to measured data: the fields named are varied, every other value stays as the
// case gives it, and the weighted sum of squares of the residuals is made least by GSL's
// trust-region Levenberg-Marquardt (gsl_multifit_nlinear).
//
// - A residual is (measured - model) / sigma, or measured - model where the data give no sigma.
//   A curve's model values are the case's energies (or forces) at the data's separations, in the
//   data's unit, of the column the data name; stability ratios are the case's W (or log10 W) at
//   each concentration, with ion_conc set to it.
// - Critical concentrations are the case's critical coagulation concentration with each row's
//   electrolyte (its valences, and electrolyte=salt for a salt's row), the case's ion_conc not
//   looked at. They are fitted in log10: a residual of ccc(M) is log10(measured / model), over
//   sigma / (measured ln 10) where the data give sigma; a log10_ccc's is the difference as it
//   stands. (At high potential the ccc goes as 1 / (Hamaker^2 z^6) whatever zeta, and at low
//   potential as zeta^4 / (Hamaker^2 z^2): zeta and Hamaker are told apart only between, where
//   the valences see the double layer's saturation differently.)
// - A field whose values must be above 0 (a radius, ion_conc, adl_thickness, ...) is fitted in
//   its logarithm, and so is a positive Hamaker constant whose bounds, if any, are positive: a
//   step never leaves the field's domain, and a change by a factor costs the same at every size.
//   Bounds (and the ends of a field's domain, such as adl_conc's 50 %) are kept by a smooth
//   change of variable: the logistic function between two bounds, an exponential beyond one.
// - The fit starts from the case's values and from fit_starts - 1 more points about them, each
//   field moved by a fixed pattern of signs (all up, all down, alternating one way and the
//   other): by a factor 4 in a logarithm, by half its value (1 where it is 0) otherwise, and by
//   1.5 in the logistic variable between two bounds. The start of least chi^2 is kept; of equal
//   ones the first, so that a curve that cannot tell the sign of zeta keeps the case's.
// - The standard errors are the square roots of the covariance's diagonal, (J^T W J)^-1 at the
//   best values, scaled by chi^2 per degree of freedom where the data give no sigma, and carried
//   from the fitted variable to the field's value by its derivative.
// - A field the data cannot see is reported as such, never with a value that looks sure: a
//   column of the Jacobian that is (next to) zero ("the data do not depend on it"), or one of a
//   near-singular set, whose combination the data see but not each one ("not determined
//   separately from ..."). Such a field has no error; one the data do not depend on keeps the
//   case's value.
namespace veltrane::model {

// A fit that cannot be made as asked: a field that cannot be varied, bounds out of order, more
// fields than data, a unit at odds with the data's.
class FitError : public RequestError {
public:
    using RequestError::RequestError;
};

struct FitBounds {
    std::optional<double> lower;
    std::optional<double> upper;
};

struct FitParameter {
    const FieldSpec* field;
    FitBounds bounds = {};
};

inline constexpr int fit_starts = 5;

// The smallest singular value of the Jacobian with its columns scaled to length 1, relative to
// the largest, below which its fields are not determined separately; and the correlation beyond
// which two fields are not either. A column whose length is below min_column_norm times the
// longest is one the data do not depend on.
inline constexpr double min_singular_ratio = 1e-6;
inline constexpr double max_correlation = 0.9995;
inline constexpr double min_column_norm = 1e-9;

struct FittedValue {
    const FieldSpec* field;
    double value;       // the best value (the starting value where not determined)
    double error;       // its standard error; NaN where not determined
    bool log_scale;     // fitted in its logarithm
    bool determined;
    bool at_bound;      // the best value lies at a bound, where the error says nothing
    std::string note;   // why it is not determined (or lies at a bound); empty otherwise
};

struct FitResult {
    std::vector<FittedValue> values;
    // correlation[i][j] of the fitted values; NaN beside a value that is not determined.
    std::vector<std::vector<double>> correlation;
    double chi2 = 0;             // the sum of the squared residuals
    std::size_t dof = 0;         // points less fields varied
    double chi2_per_dof = 0;
    bool weighted = false;       // whether the data give sigma
    // Per point, in the data's order: where it is, the value measured, its sigma (empty
    // without), the model's value, measured - model, and that over sigma (empty without).
    std::vector<double> x, y, sigma, model, residual, normalized;
    ParameterSet fitted;         // the case with the best values
    int starts = 0;              // starts tried
    int starts_at_best = 0;      // starts that ended at the least chi^2 (within a part in 1e6)
    int evaluations = 0;         // model evaluations in all

    bool all_determined() const;
};

// The fit of the case `request` holds (read as for any output, its own refusals and all) to
// `data`, varying `vary`. A curve computes in the data's unit: a unit given otherwise is
// refused. Throws FitError, and what check() throws for the case.
FitResult fit(Request request, const MeasuredData& data, std::span<const FitParameter> vary);

// The model's values at the data's points for the case `parameters` (in the data's unit).
// Throws DomainError where the case cannot be computed, NoCriticalConcentration where a row of
// critical concentrations has none.
std::vector<double> model_values(const ParameterSet& parameters, const MeasuredData& data);

}  // namespace veltrane::model
