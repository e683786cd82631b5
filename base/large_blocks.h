#pragma once

#include <cstddef>

// Memory for large tables. A block of a million rows is 32 MB: faulting in fresh pages costs
// about as long as filling them, so large blocks are backed by huge pages where the system
// offers them, and a freed block is kept for the next table of the same size (a pass asks
// for the same sizes again: the table and, in a steric pass, its work table).
namespace veltrane::base::large_blocks {

// Blocks of at least this many bytes are large; smaller ones come from malloc.
inline constexpr std::size_t threshold = std::size_t{2} << 20;  // 2 MiB, one huge page

// A block of at least `bytes` bytes, aligned for doubles; throws std::bad_alloc. `bytes` is
// rounded up to a whole number of huge pages for a large block: `released` must be given
// the same `bytes` that `allocate` was.
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

}  // namespace veltrane::base::large_blocks
