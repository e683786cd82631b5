#include "compute_energy_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "derived_quantities.h"
#include "separation_grid.h"
#include "value_text.h"
#include "work_pool.h"

namespace veltrane::model {

namespace {

static_assert(TableLayout::max_columns <= EnergyTable::max_columns,
              "a view of a case's table names each of its columns");

// The turns found in rows [begin, end) of the total, each needing the rows on either side.
void turns_between(std::span<const double> total, std::size_t begin, std::size_t end,
                   Turns& turns)
{
    begin = std::max<std::size_t>(begin, 1);
    end = std::min(end, total.size() - 1);
    if (begin < end) {
        find_turns(total, begin, end, turns);
    }
}

// Fills the energy columns of `data` as fill_energy_columns does, in the blocks of
// table_blocks on every core where there are several. Each block is filled as a table of its
// own, which gives every row the arithmetic it gets in one table (see table_blocks), and finds
// the turns in its inner rows; those at either side of a seam between two blocks are found
// once both are filled, and all are put together in order. `v_d` is the whole table's work
// table, or where it is null and the case needs one, each block gets a work table of its own
// (which nobody reads afterwards). Returns whether every energy lies within
// max_energy_magnitude.
bool fill_in_blocks(const TableLayout& layout, const ParameterSet& p, const DerivedQuantities& q,
                    EnergyTable& data, EnergyTable* v_d, Turns* turns)
{
    const std::size_t rows = data.rows();
    // The pool's threads start with the first table that is long enough for them.
    const TableBlocks blocks =
        table_blocks(rows, rows < parallel_rows ? 1 : base::work_pool::threads());
    if (blocks.count <= 1) {
        if (v_d == nullptr && layout.needs_work_table()) {
            EnergyTable work(rows);
            return fill_energy_columns(layout, p, q, data, &work, turns);
        }
        return fill_energy_columns(layout, p, q, data, v_d, turns);
    }
    struct Block {
        Turns turns;
        bool within = true;
    };
    std::vector<Block> filled(blocks.count);
    base::work_pool::run(blocks.count, [&](std::size_t b) {
        const std::size_t begin = b * blocks.rows;
        const std::size_t count = std::min(blocks.rows, rows - begin);
        EnergyTable part = data.rows(begin, count);
        EnergyTable work;
        if (v_d != nullptr) {
            work = v_d->rows(begin, count);
        } else if (layout.needs_work_table()) {
            work = EnergyTable(count);
        }
        filled[b].within = fill_energy_columns(layout, p, q, part, work.empty() ? nullptr : &work,
                                               turns != nullptr ? &filled[b].turns : nullptr);
    });
    bool within = true;
    for (const Block& block : filled) {
        within = within && block.within;
    }
    if (turns != nullptr) {
        const std::span<const double> total = data.column(layout.total());
        for (std::size_t b = 0; b < blocks.count; ++b) {
            const std::size_t begin = b * blocks.rows;
            if (b > 0) {
                // The last row of the block before and the first of this one.
                turns_between(total, begin - 1, begin + 1, *turns);
            }
            if (!filled[b].turns.complete) {
                *turns = {{}, false};
            }
            if (!turns->complete) {
                break;
            }
            // The block's own rows 1 to count - 2, numbered from its first row.
            for (const std::size_t row : filled[b].turns.rows) {
                turns->rows.push_back(begin + row);
            }
        }
        if (turns->rows.size() > max_turns) {
            *turns = {{}, false};
        }
    }
    return within;
}

EnergyComputation compute(const ParameterSet& parameters, bool with_turns)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    if (std::vector<DomainProblem> problems = force_problems(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const auto rows = static_cast<std::size_t>(rows_of(parameters));
    const TableLayout layout = table_layout(parameters);
    EnergyComputation result;
    if (layout.needs_work_table()) {
        result.v_d = EnergyTable(rows);
    }
    result.data = EnergyTable(rows, layout.count());
    fill_separation_grid(as_real(parameters.min_d), as_real(parameters.step),
                         result.data.column(separation));
    if (!fill_in_blocks(layout, parameters, derive_quantities(parameters), result.data,
                        result.v_d.empty() ? nullptr : &result.v_d,
                        with_turns ? &result.turns : nullptr)) {
        throw DomainError(beyond_magnitude(parameters));
    }
    return result;
}

// The layout of a case asked for its energies at `separations`, once the case and the
// separations have passed their tests.
TableLayout checked_layout(const ParameterSet& parameters, std::span<const double> separations)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    if (std::vector<DomainProblem> problems = force_problems(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    for (std::size_t i = 0; i < separations.size(); ++i) {
        if (!(separations[i] > 0 && std::isfinite(separations[i]))) {
            throw DomainError({{nullptr, "separation " + std::to_string(i + 1) + " of " +
                                             std::to_string(separations.size()) + " is " +
                                             shortest_text(separations[i]) +
                                             ": a separation must be a finite number above 0"}});
        }
    }
    return table_layout(parameters);
}

// Fills the energy columns of `data`, whose separations are given.
void fill_at(const TableLayout& layout, const ParameterSet& parameters, EnergyTable& data)
{
    if (data.empty()) {
        return;
    }
    if (!fill_in_blocks(layout, parameters, derive_quantities(parameters), data, nullptr,
                        nullptr)) {
        throw DomainError({{nullptr, "the energies at these separations lie beyond " +
                                         shortest_text(max_energy_magnitude) +
                                         ", more than the program handles"}});
    }
}

}  // namespace

TableBlocks table_blocks(std::size_t rows, unsigned threads)
{
    if (rows < parallel_rows || threads <= 1) {
        return {1, rows};
    }
    // A few blocks per thread, so that a core that is busy with something else holds up
    // little of the table.
    const std::size_t parts = std::size_t{4} * threads;
    std::size_t block = (rows + parts - 1) / parts;
    block = (block + block_alignment - 1) / block_alignment * block_alignment;
    block = std::max(block, min_block_rows);
    return {(rows + block - 1) / block, block};
}

EnergyComputation compute_energy(const ParameterSet& parameters)
{
    return compute(parameters, true);
}

EnergyTable compute_energy_table(const ParameterSet& parameters)
{
    return compute(parameters, false).data;
}

void compute_energies_at(const ParameterSet& parameters, std::span<const double> separations,
                         std::span<const std::span<double>> columns)
{
    const TableLayout layout = checked_layout(parameters, separations);
    if (columns.size() + 1 != static_cast<std::size_t>(layout.count())) {
        throw std::invalid_argument("compute_energies_at: " + std::to_string(columns.size()) +
                                    " columns given for a case of " +
                                    std::to_string(layout.count() - 1));
    }
    std::array<double*, EnergyTable::max_columns> cells{};
    // The separations are only read: a table fills every column but its first.
    cells[separation] = const_cast<double*>(separations.data());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].size() != separations.size()) {
            throw std::invalid_argument("compute_energies_at: a column of " +
                                        std::to_string(columns[c].size()) + " rows for " +
                                        std::to_string(separations.size()) + " separations");
        }
        cells[c + 1] = columns[c].data();
    }
    EnergyTable data = EnergyTable::over(separations.size(),
                                         {cells.data(), static_cast<std::size_t>(layout.count())});
    fill_at(layout, parameters, data);
}

EnergyTable compute_energies_at(const ParameterSet& parameters,
                                std::span<const double> separations)
{
    const TableLayout layout = checked_layout(parameters, separations);
    EnergyTable data(separations.size(), layout.count());
    if (!separations.empty()) {
        std::copy(separations.begin(), separations.end(), data.column(separation).begin());
    }
    fill_at(layout, parameters, data);
    return data;
}

}  // namespace veltrane::model
