#include "range_tests.h"

#include "model/compute_energy_table.h"
#include "model/domain_check.h"
#include "model/entry_rules.h"

namespace veltrane::input_form {

using model::ParameterSet;

Reasons test_fields(const ParameterSet& parameters,
                    std::initializer_list<const model::FieldSpec*> tested)
{
    return model::reasons(model::check_fields(parameters, tested));
}

Reasons test_Hamaker(const ParameterSet& parameters)
{
    return model::reasons(model::check_Hamaker_entry(parameters));
}

Reasons test_data_range(const ParameterSet& parameters)
{
    return model::reasons(model::check_data_range_entry(parameters));
}

Reasons test_computable(const ParameterSet& parameters)
{
    return model::reasons(model::check_computable(parameters));
}

}  // namespace veltrane::input_form
