#pragma once

#include <cstddef>
#include <functional>

// Threads kept for the life of the process, which split one large piece of work (a table of a
// million rows, the lines of its CSV file) between the cores. Starting two threads for each
// table would cost more than a table of a few thousand rows takes; kept threads cost a wake-up.
namespace veltrane::base::work_pool {

// The threads a piece of work is split between: the calling thread and the pool's, one per core
// in all. Where the calling thread runs a part of a piece of work already (a set of a sweep on
// run_in_parallel's threads, a block of the pool's), it is 1: the cores are all busy.
unsigned threads();

// Runs task(i) for every i from 0 to count - 1, on the pool's threads and the calling thread,
// handing out the indices one at a time, and returns once every task has run. Tasks must not
// share what they write. The pool serves one caller at a time: a second caller, and a task
// that calls run() itself, runs its tasks on its own thread, as it does where no thread can
// be started. The first exception a task throws is rethrown here once every task has ended;
// the tasks not yet begun are skipped.
void run(std::size_t count, const std::function<void(std::size_t index)>& task);

// Marks the thread that holds it as one that already has a core to itself (a worker of
// run_in_parallel): work it asks for is not split further.
class Busy {
public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool was_;
};

}  // namespace veltrane::base::work_pool
