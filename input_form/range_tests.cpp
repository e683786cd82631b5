#include "range_tests.h"

#include "compute_energy_table.h"
#include "entry_rules.h"

namespace veltrane::input_form {

using model::ParameterSet;

Problems test_fields(const ParameterSet& parameters,
                     std::initializer_list<const model::FieldSpec*> tested)
{
    return model::check_fields(parameters, tested);
}

Problems test_fields(const ParameterSet& parameters,
                     std::span<const model::FieldSpec* const> tested)
{
    return model::check_fields(parameters, tested);
}

Problems test_Hamaker(const ParameterSet& parameters)
{
    return model::check_Hamaker_entry(parameters);
}

Problems test_data_range(const ParameterSet& parameters)
{
    return model::check_data_range_entry(parameters);
}

Problems test_computable(const ParameterSet& parameters)
{
    return model::check_computable(parameters);
}

}  // namespace veltrane::input_form
