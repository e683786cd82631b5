#include "whole_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrane::cli {

namespace {

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's umask, which can only be read by setting it; the program runs one thread here.
mode_t current_umask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

WholeFile::Target WholeFile::inspect(const std::string& path)
{
    const auto fail = [&path](int error) {
        throw WriteError("cannot write " + path + ": " + std::strerror(error));
    };
    Target target{path, false, 0666 & ~current_umask(), 0, 0};
    struct stat status{};
    if (lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (resolved == nullptr) {
                fail(errno);
            }
            target.path = resolved;
            std::free(resolved);
            if (stat(target.path.c_str(), &status) != 0) {
                fail(errno);
            }
        }
        if (!S_ISREG(status.st_mode)) {
            throw WriteError("cannot write " + path + ": it exists and is not a regular file");
        }
        target.exists = true;
        target.mode = status.st_mode & 07777;
        target.owner = status.st_uid;
        target.group = status.st_gid;
    } else if (errno != ENOENT) {
        fail(errno);
    }
    // The temporary file goes beside the target.
    const std::string folder = folder_of(target.path);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        fail(errno);
    }
    return target;
}

void WholeFile::check(const std::string& path) { inspect(path); }

WholeFile::WholeFile(std::string path) : path_(std::move(path))
{
    const Target target = inspect(path_);
    target_ = target.path;
    mode_ = target.mode;
    replaces_ = target.exists;
    owner_ = target.owner;
    group_ = target.group;
    // A fixed short name, so that it fits however long the target's name is.
    std::string name = folder_of(target_) + "/.veltrane-table-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    fd_ = mkstemp(buffer.data());
    if (fd_ < 0) {
        fail("write", errno);
    }
    temporary_ = buffer.data();
}

WholeFile::~WholeFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void WholeFile::fail(const std::string& doing, int error) const
{
    throw WriteError("cannot " + doing + " " + path_ + ": " + std::strerror(error));
}

void WholeFile::write(std::string_view bytes)
{
    if (const int error = write_all(fd_, bytes); error != 0) {
        fail("write", error);
    }
}

void WholeFile::commit()
{
    if (fchmod(fd_, mode_) != 0) {
        fail("set the permissions of", errno);
    }
    if (replaces_ && fchown(fd_, owner_, group_) != 0 && errno != EPERM) {
        fail("keep the owner of", errno);
    }
    // On disk before the rename, so that a crash leaves the old file or the whole new one.
    if (fsync(fd_) != 0) {
        fail("write", errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("write", errno);
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("replace", errno);
    }
    temporary_.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
}

}  // namespace veltrane::cli
