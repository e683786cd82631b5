#include "whole_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <iterator>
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
    Target target{path, false, 0666 & ~current_umask(), 0, 0, false};
    struct stat link{};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            fail(errno);
        }
    } else {
        struct stat status{};
        if (stat(path.c_str(), &status) != 0) {
            fail(errno);
        }
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
            if (access(path.c_str(), W_OK) != 0) {
                fail(errno);
            }
            target.direct = true;
            return target;
        }
        if (!S_ISREG(status.st_mode)) {
            throw WriteError("cannot write " + path + ": it exists and is not a regular file");
        }
        if (S_ISLNK(link.st_mode)) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (resolved == nullptr) {
                fail(errno);
            }
            target.path = resolved;
            std::free(resolved);
        }
        if (access(target.path.c_str(), W_OK) != 0) {
            fail(errno);
        }
        if ((status.st_mode & 0222) == 0) {
            throw WriteError("cannot write " + path + ": it is write-protected");
        }
        target.exists = true;
        target.mode = status.st_mode & 07777;
        target.owner = status.st_uid;
        target.group = status.st_gid;
    }
    // The temporary file goes beside the target.
    const std::string folder = folder_of(target.path);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        fail(errno);
    }
    // A sticky folder (/tmp) lets only the owners of a file or of the folder replace it.
    struct stat folder_status{};
    const uid_t user = geteuid();
    if (target.exists && stat(folder.c_str(), &folder_status) == 0 &&
        (folder_status.st_mode & S_ISVTX) != 0 && user != 0 && target.owner != user &&
        folder_status.st_uid != user) {
        fail(EPERM);
    }
    return target;
}

void WholeFile::check(const std::string& path) { inspect(path); }

namespace {

// The temporary file being written, for the signal handler, which may only read it; empty when
// there is none. One WholeFile at a time has one.
char pending_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t has_pending = 0;

constexpr int cleaned_signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous_actions[std::size(cleaned_signals)];

extern "C" void remove_pending_and_end(int signal_number)
{
    if (has_pending != 0) {
        ::unlink(pending_temporary);
    }
    // Ends the program by the signal itself, as if the handler had never been there.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// The signals that remove the temporary file, held back while its name is being made.
sigset_t cleaned_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : cleaned_signals) {
        sigaddset(&set, signal_number);
    }
    return set;
}

// Watches the signals for the temporary file `temporary`; they must be blocked meanwhile.
void watch_signals(const std::string& temporary)
{
    if (temporary.size() > PATH_MAX) {
        return;
    }
    std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
    has_pending = 1;
    for (std::size_t i = 0; i < std::size(cleaned_signals); ++i) {
        struct sigaction action{};
        action.sa_handler = remove_pending_and_end;
        sigemptyset(&action.sa_mask);
        sigaction(cleaned_signals[i], nullptr, &previous_actions[i]);
        // A signal that the program was started to ignore (nohup) stays ignored.
        if (previous_actions[i].sa_handler != SIG_IGN) {
            sigaction(cleaned_signals[i], &action, nullptr);
        }
    }
}

void unwatch_signals()
{
    if (has_pending == 0) {
        return;
    }
    has_pending = 0;
    for (std::size_t i = 0; i < std::size(cleaned_signals); ++i) {
        sigaction(cleaned_signals[i], &previous_actions[i], nullptr);
    }
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path))
{
    const Target target = inspect(path_);
    target_ = target.path;
    if (target.direct) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            fail("write", errno);
        }
        direct_ = true;
        return;
    }
    mode_ = target.mode;
    replaces_ = target.exists;
    owner_ = target.owner;
    group_ = target.group;
    // A fixed short name, so that it fits however long the target's name is.
    std::string name = folder_of(target_) + "/.veltrane-table-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The signals wait while the file is made and its name is handed to their handler, so
    // that it never exists unwatched; one that came meanwhile arrives afterwards.
    const sigset_t held = cleaned_set();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    fd_ = mkstemp(buffer.data());
    const int error = errno;
    if (fd_ >= 0) {
        temporary_ = buffer.data();
        watch_signals(temporary_);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd_ < 0) {
        fail("write", error);
    }
}

WholeFile::~WholeFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
    unwatch_signals();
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
    if (direct_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            fail("write", errno);
        }
        return;
    }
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
    unwatch_signals();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
}

}  // namespace veltrane::cli
