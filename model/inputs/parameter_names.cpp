#include "parameter_names.h"

#include <cmath>
#include <span>

#include "readings.h"

namespace veltrane::model {

namespace {

bool same_letters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// "sphere, cylinder and plate"
std::string listed(std::span<const std::string_view> choices)
{
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) {
            text += i + 1 == choices.size() ? " and " : ", ";
        }
        text += choices[i];
    }
    return text;
}

// The code of the choice named `choice` among `choices`, 1 for the first.
int code_of(std::string_view name, std::span<const std::string_view> choices,
            std::string_view choice)
{
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (same_letters(choices[i], choice)) {
            return static_cast<int>(i) + 1;
        }
    }
    throw NameError("the choices of " + std::string(name) + " are " + listed(choices));
}

}  // namespace

const FieldSpec* find_field(std::string_view name)
{
    for (const FieldSpec* field : fields::all) {
        if (field->name == name) {
            return field;
        }
    }
    return nullptr;
}

bool is_selection(std::string_view name)
{
    return name == shape_key || name == repulsion_key || name == unit_key;
}

void set_selection(ParameterSet& parameters, std::string_view name, std::string_view choice)
{
    // As a number's text is read: white space at both ends is dropped.
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!choice.empty() && space(choice.front())) {
        choice.remove_prefix(1);
    }
    while (!choice.empty() && space(choice.back())) {
        choice.remove_suffix(1);
    }
    if (name == shape_key) {
        set_particle(parameters, code_of(name, shape_choices, choice));
    } else if (name == repulsion_key) {
        set_interaction(parameters, code_of(name, repulsion_choices, choice));
    } else if (name == unit_key) {
        set_unit(parameters, code_of(name, unit_choices, choice));
    } else {
        throw NameError(unknown_name_text(name));
    }
}

std::string parameter_names()
{
    std::string text;
    for (const FieldSpec* field : fields::all) {
        text += field->name;
        text += ", ";
    }
    text += std::string(shape_key) + ", " + std::string(repulsion_key) + ", " +
            std::string(unit_key);
    return text;
}

std::string unknown_name_text(std::string_view name)
{
    // A name in the wrong letter case ("hamaker") is most likely the one that differs only so.
    std::string hint;
    for (const FieldSpec* field : fields::all) {
        if (same_letters(field->name, name)) {
            hint = std::string(field->name);
        }
    }
    for (const std::string_view selection : {shape_key, repulsion_key, unit_key}) {
        if (same_letters(selection, name)) {
            hint = std::string(selection);
        }
    }
    if (!hint.empty()) {
        return "no parameter is named \"" + std::string(name) + "\"; did you mean " + hint + "?";
    }
    return "no parameter is named \"" + std::string(name) + "\"; the names are " +
           parameter_names();
}

Number entered_number(const FieldSpec& field, double value)
{
    if (field.reading == Reading::real) {
        return value;
    }
    // Every double from -2^63 up to, not including, 2^63 that is whole fits a Whole.
    constexpr double limit = 9223372036854775808.0;
    if (!(std::trunc(value) == value && value >= -limit && value < limit)) {
        const std::string reason = std::string(field.caption) + " must be a whole number";
        throw ReadError(reason, reason);
    }
    return static_cast<Whole>(value);
}

Number entered_number(const FieldSpec& field, Whole value)
{
    if (field.reading == Reading::real) {
        return static_cast<double>(value);
    }
    return value;
}

}  // namespace veltrane::model
