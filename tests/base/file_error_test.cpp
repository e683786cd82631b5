// A failure to read and a failure to write are caught as one kind, FileError, each with its own
// sentence and its parts.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "bounded_read.h"
#include "whole_file.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileError, a_read_and_a_write_are_caught_as_one_with_their_own_sentences)
{
    const fs::path missing = fs::path(::testing::TempDir()) / "veltrane-file-error-none";
    const std::string in_missing = (missing / "a\tb.csv").string();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string what;
        std::string path;
    };
    const Case cases[] = {
        {"read", [&] { base::read_bounded(in_missing); },
         (missing / "a\\tb.csv").string() + ": No such file or directory", in_missing},
        {"write", [&] { base::write_whole_file(in_missing, "x"); },
         "cannot write " + (missing / "a\\tb.csv").string() + ": No such file or directory",
         in_missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.act();
            ADD_FAILURE() << "no failure";
        } catch (const base::FileError& failure) {
            EXPECT_EQ(std::string(failure.what()), c.what);
            EXPECT_EQ(failure.path(), c.path);
            EXPECT_EQ(failure.reason(), "No such file or directory");
            EXPECT_EQ(failure.error(), ENOENT);
        }
    }
}

}  // namespace
}  // namespace veltrane::testing
