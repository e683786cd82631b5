#include "measured_data.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "bounded_read.h"
#include "readings.h"
#include "shown_text.h"
#include "value_text.h"

namespace veltrane::model {

namespace {

// The total by the name of the graph's axis, with the units it goes with.
struct AxisName {
    std::string_view name;
    unsigned units;  // a bit for each code of Unit
};

constexpr unsigned unit_bit(Unit unit) { return 1U << static_cast<int>(unit); }

constexpr std::array<AxisName, 4> axis_names{{
    {"Energy", unit_bit(Unit::erg) | unit_bit(Unit::kT)},
    {"Force", unit_bit(Unit::nN)},
    {"F/R", unit_bit(Unit::mN_per_m)},
    {"Pressure", unit_bit(Unit::kPa)},
}};

constexpr std::array<std::string_view, 2> w_names{"W", "stability_ratio"};
constexpr std::array<std::string_view, 2> log10_w_names{"log10_W", "log10_stability_ratio"};
constexpr std::string_view ccc_name = "ccc(M)";
constexpr std::string_view log10_ccc_name = "log10_ccc";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> cells(std::string_view line)
{
    std::vector<std::string_view> out;
    for (std::size_t begin = 0;;) {
        const std::size_t comma = line.find(',', begin);
        out.push_back(trimmed(line.substr(begin, comma - begin)));
        if (comma == std::string_view::npos) {
            return out;
        }
        begin = comma + 1;
    }
}

std::string where(std::size_t line, std::size_t column)
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string quoted(std::string_view text) { return "\"" + base::escaped_at_most(text) + "\""; }

// A valence of an electrolyte's ion: a whole number of at least 1.
double read_valence(std::string_view text)
{
    const Whole valence = read_whole(text);
    if (valence < 1) {
        throw ReadError("a valence is a whole number of at least 1, not " +
                            base::escaped_at_most(text),
                        {});
    }
    return static_cast<double>(valence);
}

// The first cell of a row of critical concentrations: "2" (z:z), or "2:1" under salt.
std::array<double, 2> read_electrolyte(std::string_view cell, bool salts)
{
    if (!salts) {
        const double z = read_valence(cell);
        return {z, z};
    }
    const std::size_t colon = cell.find(':');
    if (colon == std::string_view::npos) {
        throw ReadError("a salt is written as its cation and anion valences, 2:1, not " +
                            quoted(cell),
                        {});
    }
    return {read_valence(trimmed(cell.substr(0, colon))),
            read_valence(trimmed(cell.substr(colon + 1)))};
}

[[noreturn]] void refuse(std::string message) { throw DataError(message); }

// The quantity of a curve's second column, "F/R(mN/m)"; false where it names none.
bool read_curve_quantity(std::string_view cell, MeasuredData& data)
{
    const std::size_t open = cell.find('(');
    if (open == std::string_view::npos || !cell.ends_with(')')) {
        return false;
    }
    const std::string_view name = cell.substr(0, open);
    const std::string_view unit_name = cell.substr(open + 1, cell.size() - open - 2);
    std::optional<Unit> unit;
    for (const ChoiceName& choice : units.choices) {
        if (choice.caption == unit_name) {
            unit = static_cast<Unit>(choice.code);
        }
    }
    if (!unit) {
        return false;
    }
    data.unit = *unit;
    data.term = nullptr;
    if (name == "Total") {
        return true;
    }
    for (const EnergyTerm* term : terms::all) {
        if (term->caption == name) {
            data.term = term;
            return true;
        }
    }
    for (const AxisName& axis : axis_names) {
        if (axis.name == name) {
            return (axis.units & unit_bit(*unit)) != 0;
        }
    }
    return false;
}

bool is_one_of(std::string_view cell, std::span<const std::string_view> names)
{
    for (const std::string_view name : names) {
        if (cell == name) {
            return true;
        }
    }
    return false;
}

// Reads the header line (line 1) into `data`; returns the number of columns.
std::size_t read_header(std::string_view line, MeasuredData& data)
{
    const std::vector<std::string_view> header = cells(line);
    if (header.size() < 2 || header.size() > 3) {
        refuse("line 1: expected 2 or 3 columns, not " + std::to_string(header.size()) +
               ": the header is " + std::string(data_headers_text));
    }
    if (header[0] == "d(nm)") {
        data.kind = MeasuredData::Kind::curve;
        if (!read_curve_quantity(header[1], data)) {
            refuse(where(1, 2) + "no quantity of a curve: " + quoted(header[1]) +
                   "; a curve is headed " + std::string(data_headers_text));
        }
    } else if (header[0] == "ion_conc(M)") {
        data.kind = MeasuredData::Kind::stability_ratio;
        data.log10 = is_one_of(header[1], log10_w_names);
        if (!data.log10 && !is_one_of(header[1], w_names)) {
            refuse(where(1, 2) + "no stability ratio: " + quoted(header[1]) +
                   "; expected W or log10_W");
        }
    } else if (header[0] == "valence" || header[0] == "salt") {
        data.kind = MeasuredData::Kind::critical_concentration;
        data.salts = header[0] == "salt";
        data.log10 = header[1] == log10_ccc_name;
        if (!data.log10 && header[1] != ccc_name) {
            refuse(where(1, 2) + "no critical concentration: " + quoted(header[1]) +
                   "; expected ccc(M) or log10_ccc");
        }
    } else {
        refuse(where(1, 1) + "unknown column " + quoted(header[0]) +
               ": expected d(nm), ion_conc(M), valence or salt; the header is " +
               std::string(data_headers_text));
    }
    if (header.size() == 3 && header[2] != "sigma") {
        refuse(where(1, 3) + "unknown column " + quoted(header[2]) +
               ": the third column, where there is one, is sigma");
    }
    data.header = header[1];
    return header.size();
}

}  // namespace

std::string MeasuredData::x_header() const
{
    switch (kind) {
    case Kind::curve:
        return "d(nm)";
    case Kind::stability_ratio:
        return "ion_conc(M)";
    case Kind::critical_concentration:
        return salts ? "salt" : "valence";
    }
    return {};
}

std::string MeasuredData::x_text(std::size_t i) const
{
    if (kind != Kind::critical_concentration) {
        return shortest_text(x[i]);
    }
    return salts ? shortest_text(x[i]) + ":" + shortest_text(anion_valence[i])
                 : shortest_text(x[i]);
}

MeasuredData read_measured_data(std::string_view text)
{
    constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
    if (text.starts_with(byte_order_mark)) {
        text.remove_prefix(byte_order_mark.size());
    }
    MeasuredData data;
    std::size_t columns = 0;
    std::size_t line_number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++line_number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (trimmed(line).empty()) {
            continue;
        }
        if (columns == 0) {
            if (line_number != 1) {
                refuse("line " + std::to_string(line_number) +
                       ": the header is to be the first line");
            }
            columns = read_header(line, data);
            continue;
        }
        const std::vector<std::string_view> row = cells(line);
        if (row.size() != columns) {
            refuse("line " + std::to_string(line_number) + ": expected " +
                   std::to_string(columns) + " numbers, as the header has columns, not " +
                   std::to_string(row.size()));
        }
        std::array<double, 3> value{};
        const bool critical = data.kind == MeasuredData::Kind::critical_concentration;
        for (std::size_t c = 0; c < columns; ++c) {
            try {
                if (critical && c == 0) {
                    const std::array<double, 2> valences = read_electrolyte(row[0], data.salts);
                    value[0] = valences[0];
                    data.anion_valence.push_back(valences[1]);
                } else {
                    value[c] = read_real(row[c]);
                }
            } catch (const ReadError& failure) {
                refuse(where(line_number, c + 1) + failure.what());
            }
        }
        const bool stability = data.kind == MeasuredData::Kind::stability_ratio;
        if (critical && !data.log10 && !(value[1] > 0)) {
            refuse(where(line_number, 2) + "a critical concentration must be above 0, not " +
                   std::string(row[1]));
        }
        if (!critical && !(value[0] > 0)) {
            refuse(where(line_number, 1) + (stability ? "a concentration" : "a separation") +
                   " must be above 0, not " + std::string(row[0]));
        }
        if (stability && !data.log10 && !(value[1] > 0)) {
            refuse(where(line_number, 2) + "a stability ratio must be above 0, not " +
                   std::string(row[1]));
        }
        if (columns == 3 && !(value[2] > 0)) {
            refuse(where(line_number, 3) + "sigma must be above 0, not " + std::string(row[2]));
        }
        data.x.push_back(value[0]);
        data.y.push_back(value[1]);
        if (columns == 3) {
            data.sigma.push_back(value[2]);
        }
    }
    if (columns == 0) {
        refuse("line 1: the file is empty: expected the header " +
               std::string(data_headers_text));
    }
    if (data.x.size() < min_data_rows) {
        refuse("line " + std::to_string(line_number) + ": the file holds " +
               std::to_string(data.x.size()) + (data.x.size() == 1 ? " row" : " rows") +
               " of data; at least " + std::to_string(min_data_rows) + " are needed");
    }
    return data;
}

MeasuredData read_measured_data_file(const std::string& path)
{
    const std::string name = base::escaped_at_most(path, 4096);
    std::string bytes;
    try {
        bytes = base::read_bounded(path);
    } catch (const base::ReadError& failure) {
        throw DataError(failure.what());
    }
    try {
        return read_measured_data(bytes);
    } catch (const DataError& failure) {
        throw DataError(name + ": " + failure.what());
    }
}

}  // namespace veltrane::model
