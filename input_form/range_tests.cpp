#include "range_tests.h"

#include "model/compute_energy_table.h"
#include "model/domain_check.h"

namespace veltrane::input_form {

namespace {

using model::at_most;
using model::FieldSpec;
using model::ParameterSet;
using model::Range;
namespace fields = model::fields;

constexpr Range Hamaker_range{model::at_least(0.1), at_most(100)};
constexpr Range max_d_range{{}, at_most(100)};

// A bound of the form's own on one field, worded as the model words its rules.
void test_bound(Reasons& reasons, const ParameterSet& p, const FieldSpec& field,
                const Range& range)
{
    if (!model::accepts(range, model::real_value(p, field))) {
        reasons.push_back(std::string(field.caption) + " " + model::requirement(range));
    }
}

}  // namespace

Reasons test_fields(const ParameterSet& parameters,
                    std::initializer_list<const FieldSpec*> tested)
{
    return model::reasons(model::check_fields(parameters, tested));
}

Reasons test_Hamaker(const ParameterSet& parameters)
{
    Reasons reasons;
    test_bound(reasons, parameters, fields::Hamaker, Hamaker_range);
    return reasons;
}

Reasons test_data_range(const ParameterSet& parameters)
{
    Reasons reasons = model::reasons(model::check_grid(parameters));
    test_bound(reasons, parameters, fields::max_d, max_d_range);
    const double min_d = model::real_value(parameters, fields::min_d);
    const double max_d = model::real_value(parameters, fields::max_d);
    const double step = model::real_value(parameters, fields::step);
    if (min_d < max_d && step > max_d - min_d) {
        reasons.emplace_back("Step must not exceed the width of the Data Range");
    }
    return reasons;
}

Reasons test_computable(const ParameterSet& parameters)
{
    return model::reasons(model::check_computable(parameters));
}

}  // namespace veltrane::input_form
