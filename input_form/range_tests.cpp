#include "range_tests.h"

#include <array>
#include <charconv>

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

// The shortest text that reads back as exactly `value`: "0.19999999999999998", "0.3".
std::string exact_text(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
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
    const double width = max_d - min_d;
    if (min_d < max_d && step > width) {
        // The width may differ from the one the user works out (0.3 - 0.1 is held as
        // 0.19999999999999998, below a step of 0.2), so the message shows the computer's.
        reasons.push_back("Step must not exceed the width of the Data Range, which the computer "
                          "holds as " + exact_text(width) + " (" + exact_text(max_d) + " - " +
                          exact_text(min_d) + ")");
    }
    return reasons;
}

Reasons test_computable(const ParameterSet& parameters)
{
    return model::reasons(model::check_computable(parameters));
}

}  // namespace veltrane::input_form
