#pragma once

#include <cstddef>
#include <string>

#include "file_error.h"

// The one reader of every file that Veltrane reads from outside (a case file, a saved figure,
// the separations of --at), in every front end: read whole, up to one limit, so that /dev/zero
// or a file of gigabytes is refused at the limit instead of filling the memory, and every front
// end gives the same answer for the same file.
namespace veltrane::base {

// The most that any file Veltrane reads may hold: a figure of the largest size a window saves
// is far less.
inline constexpr std::size_t max_read_bytes = std::size_t{256} << 20;

// The file could not be read. what() is "NAME: REASON" in one line, the name shown escaped;
// error() is the errno of a failure of the system (EISDIR for a folder), or 0 where the file
// itself was refused (too large, no regular file).
class ReadError : public FileError {
public:
    ReadError(std::string path, std::string reason, int error = 0);
};

struct ReadOptions {
    std::size_t limit = max_read_bytes;
    // Refuses, before opening it, anything but a regular file (a FIFO, a device): for a window,
    // which must not wait in open() or read() for a writer that never comes. Without it a FIFO
    // or a device is read up to the limit, as a command line reads <(...) or /dev/stdin.
    bool regular_only = false;
};

// The bytes of the file `path`. A folder is refused; so is a file of more than the limit.
// Throws ReadError.
std::string read_bounded(const std::string& path, ReadOptions options = {});

// The same from a file descriptor already open (the standard input), named `name` in messages.
std::string read_bounded(int fd, const std::string& name, ReadOptions options = {});

}  // namespace veltrane::base
