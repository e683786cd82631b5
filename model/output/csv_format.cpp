#include "csv_format.h"

#include <algorithm>
#include <vector>

#include "parameter_set.h"

namespace veltrane::model::csv {

namespace {

// Four numbers, three commas and a line feed.
constexpr std::size_t max_row_chars = 4 * max_number_chars + 3 + 1;

constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

}  // namespace

char* write_number(char* out, double value, Digits digits)
{
    return digits == Digits::five ? write_five_figures(out, value) : write_shortest(out, value);
}

std::string header_text(int interaction_No, int unit_No)
{
    std::string unit = "(";
    unit += unit_name(unit_No);
    unit += ')';
    std::string header = "d(nm),vdW";
    header += unit;
    header += ',';
    header += interaction_name(interaction_No);
    header += unit;
    header += ",Total";
    header += unit;
    return header;
}

void write_table(const EnergyTable& data, int interaction_No, int unit_No, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink)
{
    const std::string header = header_text(interaction_No, unit_No);
    std::vector<char> buffer(chunk_bytes + max_row_chars + byte_order_mark.size() + header.size() +
                             1);
    char* const begin = buffer.data();
    char* out = std::copy(byte_order_mark.begin(), byte_order_mark.end(), begin);
    out = std::copy(header.begin(), header.end(), out);
    *out++ = '\n';

    const std::span<const double> columns[] = {data.column(separation),
                                                data.column(van_der_waals),
                                                data.column(repulsion), data.column(total)};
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
