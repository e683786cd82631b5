#include "energy_table.h"

#include "large_blocks.h"

namespace veltrane::model {

EnergyTable::EnergyTable(std::size_t rows, int columns) : rows_(rows), columns_(columns)
{
    if (rows == 0) {
        return;
    }
    const std::size_t bytes = rows * static_cast<std::size_t>(columns) * sizeof(double);
    cells_ = {static_cast<double*>(base::large_blocks::allocate(bytes)), Release{bytes}};
}

void EnergyTable::Release::operator()(double* cells) const noexcept
{
    base::large_blocks::release(cells, bytes);
}

}  // namespace veltrane::model
