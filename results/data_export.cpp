#include "results/data_export.h"

#include <algorithm>
#include <charconv>
#include <vector>


#include "model/parameter_set.h"
#include "results/saved_file.h"

namespace veltrane::results {

namespace {

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";

// Four numbers, three commas and a line feed.
constexpr std::size_t max_row_chars = 4 * scientific_max_chars + 3 + 1;

// Rows are formatted into a buffer of this size and handed to the file in one write each, so
// a million-row table costs a few dozen system calls rather than one per row.
constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

}  // namespace

char* write_scientific(char* out, double value)
{
    // The standard's scientific form with a precision is exactly printf's "%.4e" in the "C"
    // locale, and never depends on the locale itself.
    return std::to_chars(out, out + scientific_max_chars, value, std::chars_format::scientific, 4)
        .ptr;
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

void export_table(const QString& path, const EnergyTable& data, int interaction_No, int unit_No)
{
    const std::string header = header_text(interaction_No, unit_No);

    SavedFile file(path);

    std::vector<char> buffer(chunk_bytes + max_row_chars + header.size() + 4);
    char* const begin = buffer.data();
    char* out = begin;
    out = std::copy_n(byte_order_mark, 3, out);
    out = std::copy(header.begin(), header.end(), out);
    *out++ = '\n';

    const auto d = data.column(separation);
    const auto vdw = data.column(van_der_waals);
    const auto rep = data.column(repulsion);
    const auto sum = data.column(total);
    for (std::size_t i = 0; i < data.rows(); ++i) {
        out = write_scientific(out, d[i]);
        *out++ = ',';
        out = write_scientific(out, vdw[i]);
        *out++ = ',';
        out = write_scientific(out, rep[i]);
        *out++ = ',';
        out = write_scientific(out, sum[i]);
        *out++ = '\n';
        if (static_cast<std::size_t>(out - begin) >= chunk_bytes) {
            file.write(begin, std::size_t(out - begin));
            out = begin;
        }
    }
    file.write(begin, std::size_t(out - begin));
    file.commit();
}

}  // namespace veltrane::results
