#include "input_form/form_memory.h"

#include <algorithm>
#include <cstddef>

namespace veltrane::input_form {

namespace {

std::size_t index_of(const model::FieldSpec& field)
{
    return static_cast<std::size_t>(
        std::find(model::fields::all.begin(), model::fields::all.end(), &field) -
        model::fields::all.begin());
}

}  // namespace

FormMemory::FormMemory()
{
    for (const model::FieldSpec* field : model::fields::all) {
        if (field->block != model::Block::size) {
            twins_[index_of(*field)] = left_.*field->number;
        }
    }
}

const model::Twin& FormMemory::twin(const model::FieldSpec& field) const
{
    return twins_.at(index_of(field));
}

void FormMemory::entered(const model::ParameterSet& parameters, const model::FieldSpec& field)
{
    twins_.at(index_of(field)) = parameters.*field.number;
}

void FormMemory::catch_up(const model::ParameterSet& parameters)
{
    for (const model::FieldSpec* field : model::fields::all) {
        if (!(parameters.*field->number == left_.*field->number) &&
            !model::plate_pair_lacks(*field, parameters.particle)) {
            entered(parameters, *field);
        }
    }
    left_ = parameters;
}

}  // namespace veltrane::input_form
