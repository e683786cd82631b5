#include "characteristics_output.h"

#include <cmath>
#include <optional>

#include "parameter_names.h"
#include "value_text.h"

namespace veltrane::cli {

namespace {

using model::Characteristics;
using model::Extremum;

std::string full(double value) { return model::shortest_text(value); }

std::string full(const model::Number& value)
{
    if (const model::Whole* whole = std::get_if<model::Whole>(&value)) {
        return std::to_string(*whole);
    }
    return full(std::get<double>(value));
}

std::string json_number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? full(*value) : "null";
}

// The text is built by appending: GCC 12 warns falsely of overlapping copies in chains of
// string concatenations.
std::string json_extremum(const std::optional<Extremum>& e)
{
    if (!e) {
        return "null";
    }
    std::string text = "{\"energy\": ";
    text += json_number(e->energy);
    text += ", \"separation\": ";
    text += json_number(e->separation);
    text += '}';
    return text;
}

std::string unit_of(const Characteristics& c) { return std::string(model::unit_name(c.unit)); }

// The members after "unit", each preceded by ", ", and the closing brace.
void append_json_members(std::string& text, const Characteristics& c)
{
    const auto member = [&text](const char* name, const std::string& value) {
        text += ", \"";
        text += name;
        text += "\": ";
        text += value;
    };
    member("barrier", json_extremum(c.barrier));
    member("secondary_minimum", json_extremum(c.secondary_minimum));
    member("debye_length", json_number(c.debye_length));
    member("overlap_onset", json_number(c.overlap_onset));
    member("stability_ratio", json_number(c.stability_ratio));
    member("log10_stability_ratio", json_number(c.log10_stability_ratio));
    text += '}';
}

void append_unit(std::string& text, const Characteristics& c)
{
    text += "\"unit\": \"";
    text += unit_of(c);
    text += '"';
}

std::string csv_cell(std::optional<double> value)
{
    return value && std::isfinite(*value) ? full(*value) : "";
}

void append_text_line(std::string& text, const char* name, const std::optional<double>& value,
                      const char* unit)
{
    text += name;
    text += ": ";
    if (!value) {
        text += "none";
    } else {
        text += full(*value);
        if (*unit != '\0') {
            text += ' ';
            text += unit;
        }
    }
    text += '\n';
}

void append_text_extremum(std::string& text, const char* name, const std::optional<Extremum>& e,
                          const std::string& unit)
{
    text += name;
    text += ": ";
    if (!e) {
        text += "none\n";
        return;
    }
    text += full(e->energy);
    text += ' ';
    text += unit;
    text += " at ";
    text += full(e->separation);
    text += " nm\n";
}

std::optional<double> energy(const std::optional<Extremum>& e)
{
    return e ? std::optional(e->energy) : std::nullopt;
}

std::optional<double> separation(const std::optional<Extremum>& e)
{
    return e ? std::optional(e->separation) : std::nullopt;
}

}  // namespace

std::string characteristics_text(const Characteristics& c)
{
    const std::string unit = unit_of(c);
    std::string text = "unit: ";
    text += unit;
    text += '\n';
    append_text_extremum(text, "barrier", c.barrier, unit);
    append_text_extremum(text, "secondary_minimum", c.secondary_minimum, unit);
    append_text_line(text, "debye_length", c.debye_length, "nm");
    append_text_line(text, "overlap_onset", c.overlap_onset, "nm");
    append_text_line(text, "stability_ratio", c.stability_ratio, "");
    append_text_line(text, "log10_stability_ratio", c.log10_stability_ratio, "");
    return text;
}

std::string characteristics_json(const Characteristics& c)
{
    std::string text = "{";
    append_unit(text, c);
    append_json_members(text, c);
    return text;
}

std::string sweep_csv_header(const model::Sweep& sweep, int unit_No)
{
    const std::string_view unit = model::unit_name(unit_No);
    std::string header;
    for (const model::SweepAxis& axis : sweep.axes()) {
        header += axis.field->name;
        header += ',';
    }
    const auto energy_column = [&](const char* name) {
        header += name;
        header += '(';
        header += unit;
        header += "),";
    };
    energy_column("barrier_energy");
    header += "barrier_separation(nm),";
    energy_column("secondary_minimum_energy");
    header += "secondary_minimum_separation(nm),debye_length(nm),overlap_onset(nm),"
              "stability_ratio,log10_stability_ratio";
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
    for (const std::optional<double>& cell :
         {energy(c.barrier), separation(c.barrier), energy(c.secondary_minimum),
          separation(c.secondary_minimum), c.debye_length, c.overlap_onset, c.stability_ratio,
          c.log10_stability_ratio}) {
        row += csv_cell(cell);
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
