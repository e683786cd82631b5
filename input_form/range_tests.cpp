#include "range_tests.h"

#include <string_view>

#include "model/domain_check.h"
#include "model/separation_grid.h"

namespace veltrane::form {

namespace {

constexpr double Hamaker_min = 0.1;
constexpr double Hamaker_max = 100.0;
constexpr double temperature_min = -273.0;
constexpr double adl_conc_limit = 50.0;  // per cent, excluded
constexpr double max_d_limit = 100.0;    // nm, included

std::string caption(const FieldSpec& field) { return std::string(field.caption); }

}  // namespace

Reasons test_above_zero(const ParameterSet& parameters,
                        std::initializer_list<const FieldSpec*> tested)
{
    Reasons reasons;
    for (const FieldSpec* field : tested) {
        if (real_value(parameters, *field) <= 0.0) {
            reasons.push_back(caption(*field) + " must be greater than 0");
        }
    }
    return reasons;
}

Reasons test_plate_radius(const ParameterSet& parameters)
{
    if (real_value(parameters, fields::radius1) <= 0.0) {
        return {"Radius must be greater than 0"};
    }
    return {};
}

Reasons test_adl_conc(const ParameterSet& parameters)
{
    const double adl_conc = real_value(parameters, fields::adl_conc);
    if (adl_conc <= 0.0 || adl_conc >= adl_conc_limit) {
        return {caption(fields::adl_conc) + " must be above 0 and below 50"};
    }
    return {};
}

Reasons test_Hamaker(const ParameterSet& parameters)
{
    const double Hamaker = real_value(parameters, fields::Hamaker);
    if (Hamaker < Hamaker_min || Hamaker > Hamaker_max) {
        return {caption(fields::Hamaker) + " must be from 0.1 to 100"};
    }
    return {};
}

Reasons test_temperature(const ParameterSet& parameters)
{
    if (real_value(parameters, fields::temperature_c) < temperature_min) {
        return {caption(fields::temperature_c) + " must be -273 or above"};
    }
    return {};
}

Reasons test_data_range(const ParameterSet& parameters)
{
    const double min_d = real_value(parameters, fields::min_d);
    const double max_d = real_value(parameters, fields::max_d);
    const double step = real_value(parameters, fields::step);
    Reasons reasons;
    if (min_d <= 0.0) {
        reasons.emplace_back("Data Range must start above 0");
    }
    const bool ordered = min_d < max_d;
    if (!ordered) {
        reasons.emplace_back("Data Range must end above its start");
    }
    if (max_d > max_d_limit) {
        reasons.emplace_back("Data Range must end at 100 or below");
    }
    if (step <= 0.0) {
        reasons.emplace_back("Step must be greater than 0");
    } else if (ordered && step > max_d - min_d) {
        reasons.emplace_back("Step must not exceed the width of the Data Range");
    } else if (ordered) {
        // Rows are the rounded quotient plus one; the bound is taken on the quotient itself,
        // as the model takes it, which also refuses a quotient too large to round.
        const double divisions = grid_divisions_exact(min_d, max_d, step);
        if (!(divisions < static_cast<double>(max_grid_rows) - 0.5)) {
            reasons.emplace_back("Step is too small: the grid would have more than 1,000,001 rows");
        }
    }
    return reasons;
}

Reasons test_domain(const ParameterSet& parameters)
{
    Reasons reasons;
    for (const DomainProblem& problem : check_domain(parameters)) {
        reasons.push_back(problem.reason);
    }
    return reasons;
}

}  // namespace veltrane::form
