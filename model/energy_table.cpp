#include "energy_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace veltrane {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;  // 2 MiB

// Large blocks freed by one table are kept for the next table of the same size. Faulting in a
// fresh 32 MB block costs about as long as filling it, and a program that computes a table per
// pass (a steric pass two: the table and its work table) asks for the same sizes again.
class BlockCache {
public:
    void* take(std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        for (Block& block : blocks_) {
            if (block.cells != nullptr && block.bytes == bytes) {
                return std::exchange(block.cells, nullptr);
            }
        }
        return nullptr;
    }

    // Keeps the block in place of the oldest one kept, which goes back to the system.
    void give(void* cells, std::size_t bytes)
    {
        void* released = nullptr;
        {
            const std::lock_guard lock(mutex_);
            released = blocks_.back().cells;
            std::move_backward(blocks_.begin(), blocks_.end() - 1, blocks_.end());
            blocks_.front() = {cells, bytes};
        }
        std::free(released);
    }

private:
    struct Block {
        void* cells = nullptr;
        std::size_t bytes = 0;
    };
    std::mutex mutex_;
    std::array<Block, 2> blocks_{};
};

BlockCache& large_blocks()
{
    static BlockCache* cache = new BlockCache;  // never destroyed: tables may outlive statics
    return *cache;
}

void* allocate_large(std::size_t bytes)
{
    if (void* kept = large_blocks().take(bytes)) {
        return kept;
    }
    // A block aligned to and backed by huge pages is touched in a few faults rather than
    // thousands of 4 KiB ones.
    void* block = std::aligned_alloc(huge_page, bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    madvise(block, bytes, MADV_HUGEPAGE);  // advice only: failure changes nothing
    return block;
}

}  // namespace

Table::Table(std::size_t rows) : rows_(rows)
{
    if (rows == 0) {
        return;
    }
    const std::size_t bytes = rows * columns * sizeof(double);
    if (bytes >= huge_page) {
        const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
        cells_ = {static_cast<double*>(allocate_large(rounded)), FreeCells{rounded}};
    } else {
        void* block = std::malloc(bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        cells_ = {static_cast<double*>(block), FreeCells{0}};
    }
}

void Table::FreeCells::operator()(double* cells) const
{
    if (large_bytes != 0) {
        large_blocks().give(cells, large_bytes);
    } else {
        std::free(cells);
    }
}

void Table::clear() { std::fill_n(cells_.get(), rows_ * columns, 0.0); }

}  // namespace veltrane
