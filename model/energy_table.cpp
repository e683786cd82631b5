#include "energy_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace veltrane {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;  // 2 MiB

}  // namespace

Table::Table(std::size_t rows) : rows_(rows)
{
    if (rows == 0) {
        return;
    }
    const std::size_t bytes = rows * columns * sizeof(double);
    if (bytes >= huge_page) {
        // First touching fresh 4 KiB pages costs far more than filling the table; a block
        // aligned to and backed by huge pages is touched in a few faults.
        const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
        void* block = std::aligned_alloc(huge_page, rounded);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        madvise(block, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
        cells_.reset(static_cast<double*>(block));
    } else {
        void* block = std::malloc(bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        cells_.reset(static_cast<double*>(block));
    }
}

void Table::FreeCells::operator()(double* cells) const { std::free(cells); }

void Table::clear() { std::fill_n(cells_.get(), rows_ * columns, 0.0); }

}  // namespace veltrane
