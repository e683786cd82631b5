#include "csv_format.h"

#include <algorithm>
#include <vector>

#include "parameter_set.h"

namespace veltrane::model::csv {

namespace {

constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

}  // namespace

char* write_number(char* out, double value, Digits digits)
{
    return digits == Digits::five ? write_five_figures(out, value) : write_shortest(out, value);
}

std::string header_text(const TableLayout& layout, Unit unit)
{
    std::string header;
    for (const TableColumn& column : layout.columns()) {
        header += header.empty() ? "" : ",";
        header += column.caption;
        header += '(';
        header += column.unit == ColumnUnit::nm ? std::string_view("nm") : caption(unit);
        header += ')';
    }
    return header;
}

std::string header_text(Repulsion kind, Unit unit)
{
    ParameterSet p;
    p.repulsion = kind;
    return header_text(table_layout(p), unit);
}

void write_table(const EnergyTable& data, const TableLayout& layout, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink)
{
    const std::string header = header_text(layout, unit);
    // The numbers of a row, their commas and a line feed.
    const std::size_t max_row_chars =
        static_cast<std::size_t>(data.columns()) * (max_number_chars + 1);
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

void write_table(const EnergyTable& data, Repulsion kind, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink)
{
    ParameterSet p;
    p.repulsion = kind;
    write_table(data, table_layout(p), unit, digits, sink);
}

}  // namespace veltrane::model::csv
