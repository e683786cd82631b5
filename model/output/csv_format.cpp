#include "csv_format.h"

#include <algorithm>
#include <vector>

#include "parameter_set.h"

namespace veltrane::model::csv {

namespace {

// Five numbers (with both repulsions), four commas and a line feed.
constexpr std::size_t max_row_chars = 5 * max_number_chars + 4 + 1;

constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

}  // namespace

char* write_number(char* out, double value, Digits digits)
{
    return digits == Digits::five ? write_five_figures(out, value) : write_shortest(out, value);
}

std::string header_text(Interaction kind, Unit unit)
{
    std::string in_unit = "(";
    in_unit += caption(unit);
    in_unit += ')';
    std::string header = "d(nm),vdW";
    header += in_unit;
    header += ',';
    if (kind == Interaction::both) {
        // Each repulsion under its own name, as the columns stand.
        header += caption(Interaction::electrostatic);
        header += in_unit;
        header += ',';
        header += caption(Interaction::steric);
    } else {
        header += caption(kind);
    }
    header += in_unit;
    header += ",Total";
    header += in_unit;
    return header;
}

void write_table(const EnergyTable& data, Interaction kind, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink)
{
    const std::string header = header_text(kind, unit);
    std::vector<char> buffer(chunk_bytes + max_row_chars + byte_order_mark.size() + header.size() +
                             1);
    char* const begin = buffer.data();
    char* out = std::copy(byte_order_mark.begin(), byte_order_mark.end(), begin);
    out = std::copy(header.begin(), header.end(), out);
    *out++ = '\n';

    std::vector<std::span<const double>> columns;
    for (int c = 0; c < data.columns(); ++c) {
        columns.push_back(data.column(c));
    }
    for (std::size_t i = 0; i < data.rows(); ++i) {
        for (const std::span<const double>& column : columns) {
            out = write_number(out, column[i], digits);
            *out++ = ',';
        }
        out[-1] = '\n';
        if (static_cast<std::size_t>(out - begin) >= chunk_bytes) {
            sink({begin, static_cast<std::size_t>(out - begin)});
            out = begin;
        }
    }
    sink({begin, static_cast<std::size_t>(out - begin)});
}

}  // namespace veltrane::model::csv
