#include "parameter_names.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "readings.h"
#include "shown_text.h"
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

// The code of the choice named `choice` in `selection`.
int code_of(const SelectionSpec& selection, std::string_view choice)
{
    for (const ChoiceName& offered : selection.choices) {
        if (same_letters(offered.name, choice)) {
            return offered.code;
        }
    }
    throw NameError("the choices of " + std::string(selection.key) + " are " +
                    listed_choices(selection));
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

const SelectionSpec* find_selection(std::string_view name)
{
    for (const SelectionSpec* selection : selections::all) {
        if (selection->key == name) {
            return selection;
        }
    }
    return nullptr;
}

bool is_selection(std::string_view name) { return find_selection(name) != nullptr; }

std::string listed_choices(const SelectionSpec& selection)
{
    std::string text;
    const std::size_t count = selection.choices.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += i + 1 == count ? " and " : ", ";
        }
        text += selection.choices[i].name;
    }
    return text;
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
    const SelectionSpec* selection = find_selection(name);
    if (selection == nullptr) {
        throw NameError(unknown_name_text(name));
    }
    selection->set(parameters, code_of(*selection, choice));
}

std::string parameter_names()
{
    std::string text;
    for (const FieldSpec* field : fields::all) {
        text += field->name;
        text += ", ";
    }
    for (const SelectionSpec* selection : selections::all) {
        text += std::string(selection->key);
        text += selection != selections::all.back() ? ", " : "";
    }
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

// "shape=sphere|cylinder|plate", the starting choice first.
std::string choices_of(const SelectionSpec& selection, Quoting quoting)
{
    const std::string quote = quoting == Quoting::python ? "'" : "";
    std::string text = std::string(selection.key) + "=";
    for (std::size_t i = 0; i < selection.choices.size(); ++i) {
        text += (i > 0 ? "|" : "") + quote + std::string(selection.choices[i].name) + quote;
    }
    return text;
}

// The selections of `listed` on one line, two spaces apart.
std::string choices_line(std::string_view indent, std::span<const SelectionSpec* const> listed,
                         Quoting quoting)
{
    std::string text(indent);
    for (const SelectionSpec* selection : listed) {
        text += (selection != listed.front() ? "  " : "") + choices_of(*selection, quoting);
    }
    return text + "\n";
}

// The values an entry of the field takes: "whole, greater than 0", "from 0.1 to 100".
std::string accepted(const FieldSpec& field)
{
    const Range& bound = script_entry_bound(field);
    const Range& range = bound.lower || bound.upper ? bound : field.domain;
    std::string text = requirement(range);
    constexpr std::string_view must = "must be ";
    if (text.starts_with(must)) {
        text.erase(0, must.size());
    }
    if (script_reading(field) == Reading::whole) {
        text = text.empty() ? "whole" : "whole, " + text;
    }
    return text.empty() ? "any" : text;
}

// The cases that read the field, where not all do: "cylinder, plate", "steric".
std::string readers(const FieldSpec& field)
{
    std::vector<std::string_view> names;
    if (field.cases.shapes != every_shape) {
        for (const ChoiceName& choice : shapes.choices) {
            if ((field.cases.shapes & bit(Shape{choice.code})) != 0) {
                names.push_back(choice.name);
            }
        }
    }
    if (field.cases.repulsions != every_repulsion) {
        for (const ChoiceName& choice : repulsions.choices) {
            if ((field.cases.repulsions & bit(Repulsion{choice.code})) != 0) {
                names.push_back(choice.name);
            }
        }
    }
    if (&field == &fields::wavelength) {
        names.push_back("vdw=retarded");
    }
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    // A term's field by the choices that switch the term on: "acid_base=van_oss".
    if (const SelectionSpec* selection = field.switched_by) {
        text += (text.empty() ? "" : ", ") + std::string(selection->key) + "=";
        if (const ChoiceName* choice = find_choice(*selection, field.switched_code)) {
            text += std::string(choice->name);  // "double_layer=nonlinear_regulated"
        } else {
            for (std::size_t i = 1; i < selection->choices.size(); ++i) {
                text += (i > 1 ? "|" : "") + std::string(selection->choices[i].name);
            }
        }
    }
    return text;
}

}  // namespace

std::string parameter_table(std::string_view indent, Quoting quoting)
{
    const std::array<const SelectionSpec*, 3> case_selections{
        &selections::shape, &selections::repulsion, &selections::unit};
    std::string text = choices_line(indent, case_selections, quoting) +
                       choices_line(indent, selections::model, quoting) +
                       choices_line(indent, selections::terms, quoting);
    // The materials one a line: each lists the whole table.
    for (const SelectionSpec* selection : selections::materials) {
        text += choices_line(indent, std::span(&selection, 1), quoting);
    }
    // The name column as wide as the longest name.
    std::size_t name_width = 0;
    for (const FieldSpec* field : fields::all) {
        name_width = std::max(name_width, field->name.size());
    }
    text += std::string(indent) + padded("name", name_width) + padded("unit", 10) +
            padded("values", 22) + padded("start", 6) + "read by\n";
    const ParameterSet start;
    for (const FieldSpec* field : fields::all) {
        std::string line = std::string(indent) + padded(std::string(field->name), name_width) +
                           padded(std::string(field->unit), 10) + padded(accepted(*field), 22) +
                           padded(has_value(start, *field)
                                      ? value_text(start.*field->number, Place::entry_field)
                                      : std::string("none"),
                                  6) +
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
        return "no parameter is named \"" + base::escaped_at_most(name) + "\"; did you mean " +
               hint + "?";
    }
    return "no parameter is named \"" + base::escaped_at_most(name) + "\"; the names are " +
           parameter_names();
}

Number entered_number(const FieldSpec& field, double value)
{
    if (script_reading(field) == Reading::real) {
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
    if (script_reading(field) == Reading::real) {
        return static_cast<double>(value);
    }
    return value;
}

}  // namespace veltrane::model
