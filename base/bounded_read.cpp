#include "bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shown_text.h"

namespace veltrane::base {

namespace {

std::string kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

std::string too_large(std::size_t limit)
{
    return "it holds more than " + std::to_string(limit >> 20) + " MiB, more than Veltrane reads";
}

}  // namespace

ReadError::ReadError(std::string path, std::string reason, int error)
    : FileError(escaped_at_most(path, 4096) + ": " + escaped(reason), path, reason, error)
{
}

std::string read_bounded(int fd, const std::string& name, ReadOptions options)
{
    struct stat status{};
    if (fstat(fd, &status) != 0) {
        throw ReadError(name, std::strerror(errno), errno);
    }
    if (S_ISDIR(status.st_mode) || (options.regular_only && !S_ISREG(status.st_mode))) {
        throw ReadError(name, kind_of(status.st_mode), S_ISDIR(status.st_mode) ? EISDIR : 0);
    }
    if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > options.limit) {
        throw ReadError(name, too_large(options.limit));
    }
    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    // One byte beyond the limit tells a file of exactly the limit from a larger one.
    char buffer[65536];
    while (bytes.size() <= options.limit) {
        const std::size_t wanted = std::min(sizeof buffer, options.limit + 1 - bytes.size());
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ReadError(name, std::strerror(errno), errno);
        }
        if (got == 0) {
            return bytes;
        }
        // A stream's size is not known beforehand: the string grows by doubling, but never
        // past the one byte beyond the limit, so that the memory held stays within the limit
        // rather than twice it. A string's own growth (reserve included) would at least
        // double, so the larger one is made afresh at the size wanted.
        const std::size_t needed = bytes.size() + static_cast<std::size_t>(got);
        if (needed > bytes.capacity()) {
            std::string grown;
            grown.reserve(std::min(std::max(needed, 2 * bytes.capacity()), options.limit + 1));
            grown.append(bytes);
            bytes.swap(grown);
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    throw ReadError(name, too_large(options.limit));
}

std::string read_bounded(const std::string& path, ReadOptions options)
{
    if (path.find('\0') != std::string::npos) {
        throw ReadError(path, "the name holds a NUL byte");
    }
    if (options.regular_only) {
        struct stat status{};
        if (stat(path.c_str(), &status) != 0) {
            throw ReadError(path, std::strerror(errno), errno);
        }
        if (!S_ISREG(status.st_mode)) {
            throw ReadError(path, kind_of(status.st_mode), S_ISDIR(status.st_mode) ? EISDIR : 0);
        }
    }
    // Not waiting in open() for a FIFO's writer where only regular files are read: the file
    // may have been replaced by one since the look above.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (options.regular_only ? O_NONBLOCK : 0));
    if (fd < 0) {
        throw ReadError(path, std::strerror(errno), errno);
    }
    try {
        std::string bytes = read_bounded(fd, path, options);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

}  // namespace veltrane::base
