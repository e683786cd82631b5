#include "characteristics_output.h"

#include <cmath>
#include <optional>

#include "characteristic_table.h"
#include "parameter_names.h"
#include "value_text.h"

namespace veltrane::cli {

namespace {

using model::Characteristics;

// Every number in its shortest round-trip digits, a whole one as its digits.
std::string full(double value) { return model::shortest_text(value); }
std::string full(const model::Number& value) { return model::shortest_text(value); }

std::string json_number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? full(*value) : "null";
}

// The unit of the energies; a case in a force unit gives its forces' too ("force_unit").
std::string unit_of(const Characteristics& c)
{
    return std::string(model::caption(model::energy_unit(c.unit)));
}

// An item of the characteristics as JSON: an extremum as {"energy": E, "separation": D} or
// null, a number as itself or null. The text is built by appending: GCC 12 warns falsely of
// overlapping copies in chains of string concatenations.
std::string json_item(const model::CharacteristicItem& item, const Characteristics& c)
{
    if (item.numbers.front().member.empty()) {
        return json_number(item.numbers.front().value(c));
    }
    if (!item.present(c)) {
        return "null";
    }
    std::string text = "{";
    for (const model::Characteristic& number : item.numbers) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += '"';
        text += number.member;
        text += "\": ";
        text += json_number(number.value(c));
    }
    text += '}';
    return text;
}

// The members after "unit", each preceded by ", ", and the closing brace.
void append_json_members(std::string& text, const Characteristics& c)
{
    for (const model::CharacteristicItem& item : model::characteristic_items()) {
        if (!item.given_in(c.unit) || !model::listed(item, c)) {
            continue;
        }
        text += ", \"";
        text += item.name;
        text += "\": ";
        text += json_item(item, c);
    }
    text += '}';
}

void append_unit(std::string& text, const Characteristics& c)
{
    text += "\"unit\": \"";
    text += unit_of(c);
    text += '"';
    if (model::is_force(c.unit)) {
        text += ", \"force_unit\": \"";
        text += model::caption(c.unit);
        text += '"';
    }
}

std::string csv_cell(std::optional<double> value)
{
    return value && std::isfinite(*value) ? full(*value) : "";
}

// "barrier: 7.55 kT at 1.47 nm", "debye_length: 3.04 nm", "stability_ratio: 100.2", or
// "barrier: none".
void append_text_line(std::string& text, const model::CharacteristicItem& item,
                      const Characteristics& c)
{
    text += item.name;
    text += ": ";
    if (!item.present(c)) {
        text += "none\n";
        return;
    }
    bool first = true;
    for (const model::Characteristic& number : item.numbers) {
        if (!first) {
            text += " at ";
        }
        first = false;
        text += full(*number.value(c));
        if (const std::string_view unit = model::unit_text(number.measure, c.unit);
            !unit.empty()) {
            text += ' ';
            text += unit;
        }
    }
    text += '\n';
}

}  // namespace

std::string characteristics_text(const Characteristics& c)
{
    std::string text = "unit: ";
    text += unit_of(c);
    text += '\n';
    if (model::is_force(c.unit)) {
        text += "force_unit: ";
        text += model::caption(c.unit);
        text += '\n';
    }
    for (const model::CharacteristicItem& item : model::characteristic_items()) {
        if (item.given_in(c.unit) && model::listed(item, c)) {
            append_text_line(text, item, c);
        }
    }
    return text;
}

std::string characteristics_json(const Characteristics& c)
{
    std::string text = "{";
    append_unit(text, c);
    append_json_members(text, c);
    return text;
}

std::string sweep_csv_header(const model::Sweep& sweep, model::Unit case_unit)
{
    std::string header;
    for (const model::SweepAxis& axis : sweep.axes()) {
        header += axis.field->name;
        header += ',';
    }
    for (const model::Characteristic& number : model::characteristic_table) {
        if (!model::given_in(number, case_unit) || !model::listed(number, sweep.set(0))) {
            continue;
        }
        header += number.name;
        if (const std::string_view unit = model::unit_text(number.measure, case_unit);
            !unit.empty()) {
            header += '(';
            header += unit;
            header += ')';
        }
        header += ',';
    }
    header.pop_back();
    return header;
}

std::string sweep_csv_row(const model::Sweep& sweep, std::size_t index, const Characteristics& c)
{
    std::string row;
    const std::vector<std::size_t> at = sweep.position(index);
    for (std::size_t a = 0; a < at.size(); ++a) {
        row += full(sweep.axes()[a].values[at[a]]);
        row += ',';
    }
    const model::ParameterSet first = sweep.set(0);
    for (const model::Characteristic& number : model::characteristic_table) {
        if (!model::given_in(number, c.unit) || !model::listed(number, first)) {
            continue;
        }
        row += csv_cell(number.value(c));
        row += ',';
    }
    row.pop_back();
    return row;
}

std::string sweep_json_row(const model::Sweep& sweep, std::size_t index, const Characteristics& c)
{
    std::string row = "{\"set\": {";
    const std::vector<std::size_t> at = sweep.position(index);
    for (std::size_t a = 0; a < at.size(); ++a) {
        if (a > 0) {
            row += ", ";
        }
        row += '"';
        row += sweep.axes()[a].field->name;
        row += "\": ";
        row += full(sweep.axes()[a].values[at[a]]);
    }
    row += "}, ";
    append_unit(row, c);
    append_json_members(row, c);
    return row;
}

std::string ccc_text(const model::CriticalConcentration& ccc) { return full(ccc.ion_conc); }

std::string ccc_json(const model::CriticalConcentration& ccc)
{
    std::string text = "{\"ccc\": ";
    text += json_number(ccc.ion_conc);
    text += ", \"barrier_separation\": ";
    text += json_number(ccc.barrier_separation);
    text += '}';
    return text;
}

}  // namespace veltrane::cli
