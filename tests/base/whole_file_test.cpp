// The one writer of every front end against the table of targets, and from several threads at
// once.

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/write_targets.h"
#include "whole_file.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "veltrane-whole-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(WholeFileTest, every_target_of_the_table_is_written_or_refused_as_it_says)
{
    const std::string bytes = "written whole\n";
    for (const WriteTarget& target : write_targets()) {
        SCOPED_TRACE(target.name);
        const fs::path own = folder / target.name;
        fs::create_directory(own);
        const PreparedTarget prepared = target.prepare(own);
        try {
            base::write_whole_file(prepared.path, bytes);
            EXPECT_EQ(prepared.refusal, "") << "written";
        } catch (const base::WriteError& failure) {
            EXPECT_EQ(failure.reason(), prepared.refusal);
            EXPECT_EQ(failure.path(), prepared.path);
        }
        prepared.verify(bytes);
    }
}

TEST_F(WholeFileTest, a_file_not_committed_leaves_the_target_as_it_was)
{
    const fs::path path = folder / "kept.out";
    write_targets_detail::put(path, "kept\n");
    {
        base::WholeFile file(path.string());
        file.write("half of it");
    }
    EXPECT_EQ(write_targets_detail::bytes_of(path), "kept\n");
    EXPECT_EQ(write_targets_detail::listing(folder), std::vector<std::string>{"kept.out"});
}

TEST_F(WholeFileTest, a_message_shows_the_name_escaped)
{
    try {
        base::write_whole_file((folder / "none" / "a\nb\xff").string(), "x");
        ADD_FAILURE() << "written";
    } catch (const base::WriteError& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "cannot write " + (folder / "none").string() +
                      "/a\\nb\\xff: No such file or directory");
        EXPECT_EQ(failure.error(), ENOENT);
    }
}

// Threads that each write files of their own, with and without the care for signals: every
// file holds its own bytes, with the mode the umask gives, and no temporary file is left.
TEST_F(WholeFileTest, threads_write_files_of_their_own_at_once)
{
    constexpr int threads = 8;
    constexpr int files_each = 40;
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([this, t] {
            for (int i = 0; i < files_each; ++i) {
                const std::string name = (folder / ("t" + std::to_string(t) + "-" +
                                                    std::to_string(i % 4)))
                                             .string();
                base::write_whole_file(name, std::string(1000 + t * 37 + i, char('a' + t)),
                                       {.clean_up_on_signals = t % 2 == 0});
            }
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    const std::vector<std::string> names = write_targets_detail::listing(folder);
    EXPECT_EQ(names.size(), std::size_t(threads * 4));
    for (int t = 0; t < threads; ++t) {
        for (int i = files_each - 4; i < files_each; ++i) {
            const fs::path path = folder / ("t" + std::to_string(t) + "-" + std::to_string(i % 4));
            EXPECT_EQ(write_targets_detail::bytes_of(path),
                      std::string(1000 + t * 37 + i, char('a' + t)));
            EXPECT_EQ(write_targets_detail::mode_of(path),
                      0666U & ~write_targets_detail::umask_now());
        }
    }
}

TEST_F(WholeFileTest, names_of_the_same_file_are_told_by_the_file_they_name)
{
    const fs::path out = folder / "out.csv";
    fs::create_symlink("out.csv", folder / "link.csv");
    // Neither exists yet: by the names.
    EXPECT_TRUE(base::replace_same_file(out.string(), (folder / "." / "out.csv").string()));
    EXPECT_FALSE(base::replace_same_file(out.string(), (folder / "other.csv").string()));
    write_targets_detail::put(out, "x");
    EXPECT_TRUE(base::replace_same_file(out.string(), (folder / "link.csv").string()));
    EXPECT_FALSE(base::replace_same_file("/dev/null", "/dev/null"));
}

}  // namespace
}  // namespace veltrane::testing
