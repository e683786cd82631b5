#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The targets that every front end's file writing is held to, one table for all: the command
// line's -o and --save-case, the window's figure, export and case Save, and the writer itself
// (the Python module's tests hold save_case() to the same rows). Each row makes its target in a
// folder of its own and says what must come of writing there: the bytes in place, or a refusal
// with its reason and the target as it was, and no temporary file left behind either way. The
// names have no extension, which the figure writer takes for PNG.
namespace veltrane::testing {

struct PreparedTarget {
    PreparedTarget(std::string path, std::string refusal,
                   std::function<void(const std::string& bytes)> verify,
                   std::shared_ptr<void> held = {})
        : path(std::move(path)), refusal(std::move(refusal)), verify(std::move(verify)),
          held(std::move(held))
    {
    }

    std::string path;     // the name the writer is given
    std::string refusal;  // the reason of the refusal expected; empty where the file is written
    // Checks what is there once the writer is done, given the bytes it was to write.
    std::function<void(const std::string& bytes)> verify;
    std::shared_ptr<void> held;  // what must live as long as the target (a FIFO's reader)
};

struct WriteTarget {
    const char* name;
    bool nul_in_name;  // a name that no command line can pass
    std::function<PreparedTarget(const std::filesystem::path& folder)> prepare;
};

namespace write_targets_detail {

namespace fs = std::filesystem;

inline std::string bytes_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline unsigned mode_of(const fs::path& path)
{
    struct stat status{};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

inline unsigned umask_now()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

inline constexpr const char* kept = "what the file held before\n";

}  // namespace write_targets_detail

inline const std::vector<WriteTarget>& write_targets()
{
    namespace d = write_targets_detail;
    namespace fs = std::filesystem;
    static const std::vector<WriteTarget> table{
        {"new_file", false,
         [](const fs::path& folder) {
             const fs::path path = folder / "new";
             return PreparedTarget{path, "", [folder, path](const std::string& bytes) {
                                       EXPECT_EQ(d::bytes_of(path), bytes);
                                       EXPECT_EQ(d::mode_of(path), 0666U & ~d::umask_now());
                                       EXPECT_EQ(d::listing(folder),
                                                 std::vector<std::string>{"new"});
                                   }};
         }},
        {"existing_file_keeps_its_mode", false,
         [](const fs::path& folder) {
             const fs::path path = folder / "old";
             d::put(path, d::kept);
             fs::permissions(path, fs::perms(0640));
             return PreparedTarget{path, "", [folder, path](const std::string& bytes) {
                                       EXPECT_EQ(d::bytes_of(path), bytes);
                                       EXPECT_EQ(d::mode_of(path), 0640U);
                                       EXPECT_EQ(d::listing(folder),
                                                 std::vector<std::string>{"old"});
                                   }};
         }},
        {"link_to_a_file", false,
         [](const fs::path& folder) {
             const fs::path file = folder / "real";
             const fs::path link = folder / "link";
             d::put(file, d::kept);
             fs::create_symlink("real", link);
             return PreparedTarget{link, "", [folder, file, link](const std::string& bytes) {
                                       EXPECT_TRUE(fs::is_symlink(link));
                                       EXPECT_EQ(d::bytes_of(file), bytes);
                                       EXPECT_EQ(d::listing(folder),
                                                 (std::vector<std::string>{"link",
                                                                           "real"}));
                                   }};
         }},
        {"write_protected_file", false,
         [](const fs::path& folder) {
             const fs::path path = folder / "protected";
             d::put(path, d::kept);
             fs::permissions(path, fs::perms(0444));
             return PreparedTarget{path, "it is write-protected",
                                   [folder, path](const std::string&) {
                                       EXPECT_EQ(d::bytes_of(path), d::kept);
                                       EXPECT_EQ(d::mode_of(path), 0444U);
                                       EXPECT_EQ(d::listing(folder),
                                                 std::vector<std::string>{"protected"});
                                   }};
         }},
        {"fifo_with_a_reader", false,
         [](const fs::path& folder) {
             const fs::path path = folder / "fifo";
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             // Open for reading and writing, so that neither end waits for the other; what is
             // written fits the FIFO's buffer and is read afterwards.
             auto reader = std::shared_ptr<int>(new int(::open(path.c_str(), O_RDWR | O_NONBLOCK)),
                                                [](int* fd) {
                                                    ::close(*fd);
                                                    delete fd;
                                                });
             return PreparedTarget{path, "",
                                   [folder, path, reader](const std::string& bytes) {
                                       std::string through;
                                       char buffer[4096];
                                       for (ssize_t got; (got = ::read(*reader, buffer,
                                                                       sizeof buffer)) > 0;) {
                                           through.append(buffer, std::size_t(got));
                                       }
                                       EXPECT_EQ(through, bytes);
                                       EXPECT_TRUE(fs::is_fifo(path));
                                       EXPECT_EQ(d::listing(folder),
                                                 std::vector<std::string>{"fifo"});
                                   },
                                   reader};
         }},
        {"null_device", false,
         [](const fs::path& folder) {
             return PreparedTarget{"/dev/null", "", [folder](const std::string&) {
                                       EXPECT_TRUE(fs::is_character_file("/dev/null"));
                                       EXPECT_TRUE(fs::is_empty(folder));
                                   }};
         }},
        {"full_disk", false,
         [](const fs::path& folder) {
             return PreparedTarget{"/dev/full", "No space left on device",
                                   [folder](const std::string&) {
                                       EXPECT_TRUE(fs::is_character_file("/dev/full"));
                                       EXPECT_TRUE(fs::is_empty(folder));
                                   }};
         }},
        {"folder", false,
         [](const fs::path& folder) {
             const fs::path path = folder / "sub";
             fs::create_directory(path);
             return PreparedTarget{path, "it is a folder, not a file",
                                   [path](const std::string&) {
                                       EXPECT_TRUE(fs::is_directory(path));
                                       EXPECT_TRUE(fs::is_empty(path));
                                   }};
         }},
        {"name_ending_in_slash", false,
         [](const fs::path& folder) {
             return PreparedTarget{(folder / "sub").string() + "/",
                                   "the name ends in \"/\", which names a folder, not a file",
                                   [folder](const std::string&) {
                                       EXPECT_TRUE(fs::is_empty(folder));
                                   }};
         }},
        {"missing_folder", false,
         [](const fs::path& folder) {
             return PreparedTarget{folder / "none" / "x", "No such file or directory",
                                   [folder](const std::string&) {
                                       EXPECT_TRUE(fs::is_empty(folder));
                                   }};
         }},
        {"nul_in_name", true,
         [](const fs::path& folder) {
             return PreparedTarget{(folder / "zz").string() + std::string(1, '\0') + "",
                                   "the name holds a NUL byte",
                                   [folder](const std::string&) {
                                       EXPECT_TRUE(fs::is_empty(folder));
                                   }};
         }},
        {"longest_name_over_a_file", false,
         [](const fs::path& folder) {
             // 255 bytes, the longest name the usual file systems take: no room for a
             // temporary name made by appending to it.
             const std::string name(255, 'n');
             const fs::path path = folder / name;
             d::put(path, d::kept);
             return PreparedTarget{path, "", [folder, path, name](const std::string& bytes) {
                                       EXPECT_EQ(d::bytes_of(path), bytes);
                                       EXPECT_EQ(d::listing(folder),
                                                 std::vector<std::string>{name});
                                   }};
         }},
    };
    return table;
}

}  // namespace veltrane::testing
