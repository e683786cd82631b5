#include "energy_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "large_blocks.h"

namespace veltrane::model {

namespace {

void check_columns(std::size_t columns)
{
    if (columns > static_cast<std::size_t>(EnergyTable::max_columns)) {
        throw std::invalid_argument("a table of " + std::to_string(columns) +
                                    " columns: it holds at most " +
                                    std::to_string(EnergyTable::max_columns));
    }
}

}  // namespace

EnergyTable::EnergyTable(std::size_t rows, int columns) : rows_(rows), columns_(columns)
{
    check_columns(static_cast<std::size_t>(columns));
    if (rows == 0) {
        return;
    }
    const std::size_t bytes = rows * static_cast<std::size_t>(columns) * sizeof(double);
    cells_ = {static_cast<double*>(base::large_blocks::allocate(bytes)), Release{bytes}};
    for (int c = 0; c < columns; ++c) {
        column_[c] = cells_.get() + static_cast<std::size_t>(c) * rows;
    }
}

EnergyTable EnergyTable::over(std::size_t rows, std::span<double* const> columns)
{
    check_columns(columns.size());
    EnergyTable view;
    view.rows_ = rows;
    view.columns_ = static_cast<int>(columns.size());
    std::copy(columns.begin(), columns.end(), view.column_.begin());
    return view;
}

EnergyTable EnergyTable::rows(std::size_t begin, std::size_t count) const
{
    EnergyTable view;
    view.rows_ = count;
    view.columns_ = columns_;
    for (int c = 0; c < columns_; ++c) {
        view.column_[c] = column_[c] + begin;
    }
    return view;
}

void EnergyTable::Release::operator()(double* cells) const noexcept
{
    base::large_blocks::release(cells, bytes);
}

}  // namespace veltrane::model
