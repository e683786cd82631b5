#include "form_memory.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace veltrane::input_form {

namespace {

std::size_t index_of(const model::FieldSpec& field)
{
    return static_cast<std::size_t>(
        std::find(model::fields::all.begin(), model::fields::all.end(), &field) -
        model::fields::all.begin());
}

// Whether two numbers are the same to the bit, their kind included: -0.0 and 0.0 differ, as
// their entry texts do.
bool same(const model::Number& a, const model::Number& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* real = std::get_if<double>(&a)) {
        return std::bit_cast<std::uint64_t>(*real) ==
               std::bit_cast<std::uint64_t>(std::get<double>(b));
    }
    return a == b;
}

}  // namespace

FormMemory::FormMemory()
{
    for (const model::FieldSpec* field : model::fields::all) {
        // The sizes, and a number without a starting value, are empty until entered.
        if (field->block != model::Block::size && field->given == nullptr) {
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
        if (!same(parameters.*field->number, left_.*field->number) &&
            !model::plate_pair_lacks(*field, parameters.shape)) {
            entered(parameters, *field);
        }
    }
    left_ = parameters;
}

}  // namespace veltrane::input_form
