#include "work_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

namespace veltrane::base::work_pool {

namespace {

// Whether the thread is a worker already (see Busy).
thread_local bool busy_thread = false;

class Pool {
public:
    // Starts one thread fewer than there are cores; the caller is the last.
    Pool() : pid_(getpid())
    {
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        for (unsigned t = 1; t < cores; ++t) {
            try {
                std::thread(&Pool::serve, this).detach();
                ++workers_;
            } catch (const std::system_error&) {
                break;  // a limit on threads: those started share the work
            }
        }
    }

    pid_t pid() const { return pid_; }
    unsigned workers() const { return workers_; }

    // Returns false, having run nothing, where another caller has the pool.
    bool run(std::size_t count, const std::function<void(std::size_t)>& task)
    {
        const std::unique_lock taken(caller_, std::try_to_lock);
        if (!taken.owns_lock()) {
            return false;
        }
        {
            const std::lock_guard lock(mutex_);
            task_ = &task;
            count_ = count;
            next_.store(0);
            failure_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        drain(task, count);
        std::exception_ptr failure;
        {
            // Every index is handed out; the workers that took one finish theirs, and none
            // joins the piece of work any more, so `task` may go once they have left.
            std::unique_lock lock(mutex_);
            task_ = nullptr;
            left_.wait(lock, [&] { return joined_ == 0; });
            failure = std::exchange(failure_, nullptr);
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        return true;
    }

private:
    void drain(const std::function<void(std::size_t)>& task, std::size_t count)
    {
        const bool was = std::exchange(busy_thread, true);
        for (std::size_t i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
                next_.store(count);  // no further task begins
            }
        }
        busy_thread = was;
    }

    [[noreturn]] void serve()
    {
        std::unique_lock lock(mutex_);
        unsigned long seen = generation_;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (task_ == nullptr) {
                continue;  // woken late: that piece of work is done
            }
            const std::function<void(std::size_t)>& task = *task_;
            const std::size_t count = count_;
            ++joined_;
            lock.unlock();
            drain(task, count);
            lock.lock();
            if (--joined_ == 0) {
                left_.notify_all();
            }
        }
    }

    const pid_t pid_;
    unsigned workers_ = 0;
    std::mutex caller_;  // held by the one caller the pool serves
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable left_;
    unsigned long generation_ = 0;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    unsigned joined_ = 0;
    std::exception_ptr failure_;
};

Pool& pool()
{
    // Started by the first piece of work and never destroyed: its threads wait until the
    // process ends. A child forked from the process has none of them, so it starts its own.
    static std::atomic<Pool*> current{nullptr};
    static std::mutex starting;
    Pool* p = current.load(std::memory_order_acquire);
    if (p == nullptr || p->pid() != getpid()) {
        const std::lock_guard lock(starting);
        p = current.load(std::memory_order_acquire);
        if (p == nullptr || p->pid() != getpid()) {
            p = new Pool;
            current.store(p, std::memory_order_release);
        }
    }
    return *p;
}

}  // namespace

unsigned threads()
{
    return busy_thread ? 1 : pool().workers() + 1;
}

void run(std::size_t count, const std::function<void(std::size_t index)>& task)
{
    if (count == 0) {
        return;
    }
    if (count == 1 || busy_thread || !pool().run(count, task)) {
        const bool was = std::exchange(busy_thread, true);
        try {
            for (std::size_t i = 0; i < count; ++i) {
                task(i);
            }
        } catch (...) {
            busy_thread = was;
            throw;
        }
        busy_thread = was;
    }
}

Busy::Busy() : was_(std::exchange(busy_thread, true)) {}
Busy::~Busy() { busy_thread = was_; }

}  // namespace veltrane::base::work_pool
