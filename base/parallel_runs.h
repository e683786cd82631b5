#pragma once

#include <cstddef>
#include <functional>

namespace veltrane::base {

// Runs task(i) for every i from 0 to count - 1 on `threads` threads (0: one per core), handing
// out the indices one at a time so that slow and fast tasks even out. Tasks must not share
// what they write. While it waits, the calling thread calls progress(done) about ten times a
// second and once at the end, where done counts the finished tasks. Where fewer threads can
// be started than asked for, those that started do all the tasks; where none can, the calling
// thread does them itself and calls progress only at the end.
//
// The first exception a task or `progress` throws is rethrown here once every thread has
// stopped; the tasks not yet begun are then skipped.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t index)>& task,
                     const std::function<void(std::size_t done)>& progress = {},
                     unsigned threads = 0);

}  // namespace veltrane::base
