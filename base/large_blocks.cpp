#include "large_blocks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace veltrane::base::large_blocks {

namespace {

std::size_t rounded(std::size_t bytes) { return (bytes + threshold - 1) / threshold * threshold; }

// Up to two freed large blocks, newest first.
class Cache {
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
    void give(void* cells, std::size_t bytes) noexcept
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

Cache& cache()
{
    static Cache* kept = new Cache;  // never destroyed: tables may outlive statics
    return *kept;
}

// Asks the kernel to back the block with huge pages, so that it is touched in a few faults
// rather than thousands of 4 KiB ones. Advice only: where it is missing or refused, the block
// is used as it is.
void advise_huge_pages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace

void* allocate(std::size_t bytes)
{
    if (bytes < threshold) {
        void* block = std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    const std::size_t size = rounded(bytes);
    if (void* kept = cache().take(size)) {
        return kept;
    }
    void* block = std::aligned_alloc(threshold, size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    advise_huge_pages(block, size);
    return block;
}

void release(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr) {
        return;
    }
    if (bytes < threshold) {
        std::free(block);
    } else {
        cache().give(block, rounded(bytes));
    }
}

}  // namespace veltrane::base::large_blocks
