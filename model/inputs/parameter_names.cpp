#include "parameter_names.h"

#include <cmath>
#include <span>

#include "readings.h"
#include "value_text.h"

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
template <class Code, std::size_t count>
std::string listed(const Selection<Code, count>& selection)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += i + 1 == count ? " and " : ", ";
        }
        text += selection.choices[i].name;
    }
    return text;
}

// The code of the choice named `choice` in `selection`.
template <class Code, std::size_t count>
Code code_of(std::string_view name, const Selection<Code, count>& selection,
             std::string_view choice)
{
    for (const Choice<Code>& offered : selection.choices) {
        if (same_letters(offered.name, choice)) {
            return offered.code;
        }
    }
    throw NameError("the choices of " + std::string(name) + " are " + listed(selection));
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
        parameters.particle = code_of(name, shapes, choice);
    } else if (name == repulsion_key) {
        parameters.repulsion = code_of(name, repulsions, choice);
    } else if (name == unit_key) {
        parameters.unit = code_of(name, units, choice);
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

namespace {

std::string padded(std::string text, std::size_t width)
{
    // Counted in characters, not bytes: a unit may be "\u2103".
    std::size_t shown = 0;
    for (char c : text) {
        shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (shown < width) {
        text.append(width - shown, ' ');
    }
    return text + " ";
}

template <class Code, std::size_t count>
std::string choices_of(std::string_view key, const Selection<Code, count>& selection,
                       Quoting quoting)
{
    const std::string quote = quoting == Quoting::python ? "'" : "";
    std::string text = std::string(key) + "=";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i > 0 ? "|" : "") + quote + std::string(selection.choices[i].name) + quote;
    }
    return text;
}

// The values an entry of the field takes: "whole, greater than 0", "from 0.1 to 100".
std::string accepted(const FieldSpec& field)
{
    const Range& range = field.entry_bound.lower || field.entry_bound.upper ? field.entry_bound
                                                                            : field.domain;
    std::string text = requirement(range);
    constexpr std::string_view must = "must be ";
    if (text.starts_with(must)) {
        text.erase(0, must.size());
    }
    if (field.reading == Reading::whole) {
        text = text.empty() ? "whole" : "whole, " + text;
    }
    return text.empty() ? "any" : text;
}

// The cases that read the field, where not all do: "cylinder, plate", "steric".
std::string readers(const FieldSpec& field)
{
    std::vector<std::string_view> names;
    if (field.cases.shapes != every_shape) {
        for (const auto& choice : shapes.choices) {
            if ((field.cases.shapes & bit(choice.code)) != 0) {
                names.push_back(choice.name);
            }
        }
    }
    if (field.cases.repulsions != every_repulsion) {
        for (const auto& choice : repulsions.choices) {
            if ((field.cases.repulsions & bit(choice.code)) != 0) {
                names.push_back(choice.name);
            }
        }
    }
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

}  // namespace

std::string parameter_table(std::string_view indent, Quoting quoting)
{
    std::string text = std::string(indent) + choices_of(shape_key, shapes, quoting) + "  " +
                       choices_of(repulsion_key, repulsions, quoting) + "  " +
                       choices_of(unit_key, units, quoting) + "\n";
    text += std::string(indent) + padded("name", 15) + padded("unit", 10) +
            padded("values", 22) + padded("start", 6) + "read by\n";
    const ParameterSet start;
    for (const FieldSpec* field : fields::all) {
        std::string line = std::string(indent) + padded(std::string(field->name), 15) +
                           padded(std::string(field->unit), 10) + padded(accepted(*field), 22) +
                           padded(value_text(start.*field->number, Place::entry_field), 6) +
                           readers(*field);
        while (line.back() == ' ') {
            line.pop_back();
        }
        text += line + "\n";
    }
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
