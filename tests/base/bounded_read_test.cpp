// The one bounded reader: files up to the limit are read whole, larger ones and endless devices
// are refused at the limit, and a window's reading never waits on a FIFO.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "bounded_read.h"
#include "support/write_targets.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;

std::string refusal(const std::string& path, base::ReadOptions options = {})
{
    try {
        base::read_bounded(path, options);
    } catch (const base::ReadError& failure) {
        return failure.what();
    }
    return "read";
}

TEST(BoundedRead, reads_up_to_the_limit_and_refuses_beyond)
{
    const fs::path folder = ::testing::TempDir();
    const fs::path path = folder / "bounded.bin";
    write_targets_detail::put(path, std::string(1 << 20, '\0') + "end");
    EXPECT_EQ(base::read_bounded(path.string()).size(), (1U << 20) + 3);
    EXPECT_EQ(refusal(path.string(), {.limit = 1 << 20}),
              path.string() + ": it holds more than 1 MiB, more than Veltrane reads");
    EXPECT_EQ(base::read_bounded(path.string(), {.limit = (1 << 20) + 3}).size(), (1U << 20) + 3);
    fs::remove(path);
}

TEST(BoundedRead, an_endless_device_is_refused_at_the_limit_not_read_without_end)
{
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(refusal("/dev/zero"), "/dev/zero: it holds more than 256 MiB, more than Veltrane reads");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
    EXPECT_EQ(refusal("/dev/zero", {.regular_only = true}),
              "/dev/zero: it is a device, not a regular file");
}

TEST(BoundedRead, folders_missing_files_and_names_with_a_nul_are_refused_by_reason)
{
    const std::string folder = ::testing::TempDir();
    EXPECT_EQ(refusal(folder), folder + ": it is a folder, not a file");
    try {
        base::read_bounded(folder + "/none.json");
        ADD_FAILURE() << "read";
    } catch (const base::ReadError& failure) {
        EXPECT_EQ(failure.error(), ENOENT);
        EXPECT_EQ(failure.reason(), "No such file or directory");
    }
    EXPECT_EQ(refusal(std::string("a\0b", 3)), "a\\x00b: the name holds a NUL byte");
}

// A stream read in pieces, whose size is not known beforehand: the string holding it grows no
// further than one byte beyond the limit, where doubling would take it to twice the limit.
TEST(BoundedRead, a_stream_read_in_pieces_holds_no_more_memory_than_the_limit)
{
    constexpr std::size_t limit = 200000;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&ends] {
        const std::string piece(4096, 'x');
        std::size_t written = 0;
        while (written < limit) {
            const ssize_t put =
                ::write(ends[1], piece.data(), std::min(piece.size(), limit - written));
            if (put <= 0) {
                break;
            }
            written += static_cast<std::size_t>(put);
        }
        ::close(ends[1]);
    });
    const std::string bytes = base::read_bounded(ends[0], "pipe", {.limit = limit});
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(bytes.size(), limit);
    EXPECT_LE(bytes.capacity(), limit + 1);
}

// A FIFO that no one writes into: a window's reading refuses it at once instead of waiting.
TEST(BoundedRead, a_fifo_is_refused_without_waiting_where_only_regular_files_are_read)
{
    const fs::path fifo = fs::path(::testing::TempDir()) / "bounded-read-fifo";
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto answer = std::async(std::launch::async, [&fifo] {
        return refusal(fifo.string(), {.regular_only = true});
    });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the reader waits on the FIFO";
    EXPECT_EQ(answer.get(), fifo.string() + ": it is a FIFO, not a regular file");
    fs::remove(fifo);
}

}  // namespace
}  // namespace veltrane::testing
