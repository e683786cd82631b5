#include "csv_format.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "compute_energy_table.h"
#include "computable.h"
#include "derived_quantities.h"
#include "domain_check.h"
#include "energy_columns.h"
#include "parameter_set.h"
#include "separation_grid.h"
#include "work_pool.h"

namespace veltrane::model::csv {

namespace {

constexpr std::size_t chunk_bytes = std::size_t{1} << 20;

// A long table is written in blocks of this many rows, a few hundred kilobytes each, formatted
// on every core a round of blocks at a time, and handed to the sink in order by the calling
// thread: the memory stays a few blocks, however long the table.
constexpr std::size_t block_rows = 8192;

// Each block begins where a block of a table filled on several cores may begin, so that its
// rows take the path they take in one table and come out the same to the bit.
static_assert(block_rows % block_alignment == 0);

// Writes rows [begin, end) of the columns, each line ending in a line feed; returns the end.
char* write_rows(char* out, std::span<const std::span<const double>> columns, std::size_t begin,
                 std::size_t end, Digits digits)
{
    for (std::size_t i = begin; i < end; ++i) {
        for (const std::span<const double>& column : columns) {
            out = write_number(out, column[i], digits);
            *out++ = ',';
        }
        out[-1] = '\n';
    }
    return out;
}

// Writes `blocks` blocks of rows side by side, a round of two a thread at a time, and hands
// each to the sink in order on the calling thread: write_block(slot, block, text) writes block
// `block` into `text` (room for block_rows rows of row_chars) and returns its end, and may keep
// what it needs between rounds by its `slot`, the block's place in the round. The memory stays
// a few blocks, however long the table. What a block throws is rethrown before its round is
// handed on.
void write_blocks(std::size_t blocks, unsigned threads, std::size_t row_chars,
                  const std::function<char*(std::size_t slot, std::size_t block, char* text)>&
                      write_block,
                  const std::function<void(std::string_view chunk)>& sink)
{
    const std::size_t round = std::size_t{2} * threads;
    // Not cleared: each block is written before it is read, and no further than it is.
    std::vector<std::unique_ptr<char[]>> texts;
    for (std::size_t b = 0; b < std::min(round, blocks); ++b) {
        texts.push_back(std::make_unique_for_overwrite<char[]>(block_rows * row_chars));
    }
    std::vector<std::size_t> lengths(texts.size());
    for (std::size_t first = 0; first < blocks; first += round) {
        const std::size_t count = std::min(round, blocks - first);
        base::work_pool::run(count, [&](std::size_t b) {
            char* const text = texts[b].get();
            lengths[b] = static_cast<std::size_t>(write_block(b, first + b, text) - text);
        });
        for (std::size_t b = 0; b < count; ++b) {
            sink({texts[b].get(), lengths[b]});
        }
    }
}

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
    const std::size_t rows = data.rows();
    const unsigned threads = rows < 2 * block_rows ? 1 : base::work_pool::threads();
    std::vector<char> buffer((threads > 1 ? 0 : chunk_bytes + max_row_chars) +
                             byte_order_mark.size() + header.size() + 1);
    char* const begin = buffer.data();
    char* out = std::copy(byte_order_mark.begin(), byte_order_mark.end(), begin);
    out = std::copy(header.begin(), header.end(), out);
    *out++ = '\n';

    std::vector<std::span<const double>> columns;
    for (int c = 0; c < data.columns(); ++c) {
        columns.push_back(data.column(c));
    }
    if (threads > 1) {
        // The header goes first, on its own; each block of rows then goes as one chunk.
        sink({begin, static_cast<std::size_t>(out - begin)});
        write_blocks(
            (rows + block_rows - 1) / block_rows, threads, max_row_chars,
            [&](std::size_t, std::size_t block, char* text) {
                const std::size_t row = block * block_rows;
                return write_rows(text, columns, row, std::min(row + block_rows, rows), digits);
            },
            sink);
        return;
    }
    for (std::size_t i = 0; i < rows; ++i) {
        out = write_rows(out, columns, i, i + 1, digits);
        if (static_cast<std::size_t>(out - begin) >= chunk_bytes) {
            sink({begin, static_cast<std::size_t>(out - begin)});
            out = begin;
        }
    }
    sink({begin, static_cast<std::size_t>(out - begin)});
}

void write_computed_table(const ParameterSet& p, Digits digits,
                          const std::function<void(std::string_view chunk)>& sink)
{
    if (std::vector<DomainProblem> problems = check_domain(p); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    if (std::vector<DomainProblem> problems = force_problems(p); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const TableLayout layout = table_layout(p);
    const DerivedQuantities q = derive_quantities(p);
    const auto rows = static_cast<std::size_t>(rows_of(p));
    std::string start(byte_order_mark);
    start += header_text(layout, p.unit);
    start += '\n';
    sink(start);

    // A block's table and work table, reused from round to round by its place in the round:
    // no page of a whole table is ever faulted in.
    struct Slot {
        EnergyTable data;
        EnergyTable v_d;
    };
    const std::size_t blocks = (rows + block_rows - 1) / block_rows;
    const unsigned threads = rows < 2 * block_rows ? 1 : base::work_pool::threads();
    const std::size_t slot_rows = std::min(block_rows, rows);
    std::vector<Slot> slots(std::min(std::size_t{2} * threads, blocks));
    for (Slot& slot : slots) {
        slot.data = EnergyTable(slot_rows, layout.count());
        if (layout.needs_work_table()) {
            slot.v_d = EnergyTable(slot_rows);
        }
    }
    write_blocks(
        blocks, threads, static_cast<std::size_t>(layout.count()) * (max_number_chars + 1),
        [&](std::size_t s, std::size_t block, char* text) {
            const std::size_t row = block * block_rows;
            const std::size_t n = std::min(block_rows, rows - row);
            EnergyTable part = slots[s].data.rows(0, n);
            EnergyTable work = slots[s].v_d.empty() ? EnergyTable() : slots[s].v_d.rows(0, n);
            fill_separation_grid(as_real(p.min_d), as_real(p.step),
                                 static_cast<std::int64_t>(row), part.column(separation));
            if (!fill_energy_columns(layout, p, q, part, work.empty() ? nullptr : &work)) {
                throw DomainError(beyond_magnitude(p));
            }
            std::vector<std::span<const double>> columns;
            for (int c = 0; c < part.columns(); ++c) {
                columns.push_back(part.column(c));
            }
            return write_rows(text, columns, 0, n, digits);
        },
        sink);
}

void write_table(const EnergyTable& data, Repulsion kind, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink)
{
    ParameterSet p;
    p.repulsion = kind;
    write_table(data, table_layout(p), unit, digits, sink);
}

}  // namespace veltrane::model::csv
