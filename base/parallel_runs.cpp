#include "parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "work_pool.h"

namespace veltrane::base {

void run_in_parallel(std::size_t count, const std::function<void(std::size_t index)>& task,
                     const std::function<void(std::size_t done)>& progress, unsigned threads)
{
    if (threads == 0) {
        threads = std::max(1U, std::thread::hardware_concurrency());
    }
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;
    unsigned running = threads;

    const auto work = [&] {
        // Each thread has a core to itself: a large table that a task computes is not split.
        const work_pool::Busy busy;
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                next.store(count);  // no further task begins
            }
            done.fetch_add(1, std::memory_order_relaxed);
        }
        const std::lock_guard lock(mutex);
        if (--running == 0) {
            finished.notify_one();
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        try {
            for (unsigned t = 0; t < threads; ++t) {
                workers.emplace_back(work);
            }
        } catch (const std::system_error&) {
            // No further thread can be started (a limit on processes, say): those running do
            // the work, and where none could start, the calling thread does it all.
            const std::lock_guard lock(mutex);
            running -= threads - static_cast<unsigned>(workers.size());
        }
        if (workers.empty()) {
            running = 1;
            work();
        }
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100),
                                  [&] { return running == 0; })) {
            if (progress && !failure) {
                lock.unlock();
                std::exception_ptr given_up;
                try {
                    progress(done.load(std::memory_order_relaxed));
                } catch (...) {
                    given_up = std::current_exception();
                }
                lock.lock();
                if (given_up && !failure) {
                    // The caller gives up (an interrupted script, say): no further task begins.
                    failure = given_up;
                    next.store(count);
                }
            }
        }
    }  // the workers are joined here
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (progress) {
        progress(done.load());
    }
}

}  // namespace veltrane::base
