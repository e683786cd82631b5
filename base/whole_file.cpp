#include "whole_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shown_text.h"

namespace veltrane::base {

namespace {

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a file that is neither regular nor written directly is, for a refusal.
std::string kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISBLK(mode)) {
        return "it is a block device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    return "it exists and is not a regular file";
}

// ---- The temporary files that SIGTERM, SIGINT and SIGHUP remove ----
//
// Each WholeFile that asks for it holds a slot with its temporary file's name. The handler only
// reads slots whose flag is set (lock-free atomics, which a handler may read); slots are taken
// and given back, and the handlers installed and restored, under one mutex.

constexpr std::size_t slot_count = 64;
struct Slot {
    std::atomic<bool> armed{false};
    char name[PATH_MAX + 1];
};
std::array<Slot, slot_count> slots;
std::array<bool, slot_count> slot_taken{};
std::mutex slots_mutex;
int watchers = 0;

constexpr int cleaned_signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous_actions[std::size(cleaned_signals)];

extern "C" void remove_temporaries_and_end(int signal_number)
{
    for (Slot& slot : slots) {
        if (slot.armed.load()) {
            ::unlink(slot.name);
        }
    }
    // Ends the program by the signal itself, as if the handler had never been there.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// The signals that remove temporary files, held back in this thread while one is being made.
sigset_t cleaned_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : cleaned_signals) {
        sigaddset(&set, signal_number);
    }
    return set;
}

// A slot for `temporary`, or -1 where none is free or the name is too long (the file is then
// written without that care).
int watch(const std::string& temporary)
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    if (temporary.size() > PATH_MAX) {
        return -1;
    }
    const std::lock_guard lock(slots_mutex);
    for (std::size_t i = 0; i < slot_count; ++i) {
        if (!slot_taken[i]) {
            slot_taken[i] = true;
            std::memcpy(slots[i].name, temporary.c_str(), temporary.size() + 1);
            slots[i].armed.store(true);
            if (watchers++ == 0) {
                for (std::size_t s = 0; s < std::size(cleaned_signals); ++s) {
                    struct sigaction action{};
                    action.sa_handler = remove_temporaries_and_end;
                    sigemptyset(&action.sa_mask);
                    sigaction(cleaned_signals[s], nullptr, &previous_actions[s]);
                    // A signal that the program was started to ignore (nohup) stays ignored.
                    if (previous_actions[s].sa_handler != SIG_IGN) {
                        sigaction(cleaned_signals[s], &action, nullptr);
                    }
                }
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

void unwatch(int slot)
{
    if (slot < 0) {
        return;
    }
    const std::lock_guard lock(slots_mutex);
    slots[std::size_t(slot)].armed.store(false);
    slot_taken[std::size_t(slot)] = false;
    if (--watchers == 0) {
        for (std::size_t s = 0; s < std::size(cleaned_signals); ++s) {
            sigaction(cleaned_signals[s], &previous_actions[s], nullptr);
        }
    }
}

// A short name beside the target that nothing holds yet, created with `mode` (the kernel takes
// the umask off it) and opened for writing: ".veltrane-" and eight letters or digits, so that
// it fits beside a name of the file system's greatest length.
int create_temporary(const std::string& folder, mode_t mode, std::string& name)
{
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.veltrane-";
        for (int i = 0; i < 8; ++i) {
            name += letters[pick(random)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

WriteError::WriteError(std::string path, std::string reason, int error, std::string_view doing)
    : FileError("cannot " + std::string(doing) + " " + escaped_at_most(path, 4096) + ": " +
                    escaped(reason),
                path, reason, error)
{
}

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

// What is replaced: the file itself, or where its link points, and its mode and owner.
struct WholeFile::Target {
    std::string path;
    bool exists = false;
    bool direct = false;  // a character device or FIFO, written as it is
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

WholeFile::Target WholeFile::inspect(const std::string& path)
{
    const auto refuse = [&path](const std::string& reason, int error) {
        throw WriteError(path, reason, error);
    };
    const auto fail = [&refuse](int error) { refuse(std::strerror(error), error); };
    if (path.empty()) {
        refuse("the name is empty", 0);
    }
    if (path.find('\0') != std::string::npos) {
        refuse("the name holds a NUL byte", 0);
    }
    if (path.back() == '/') {
        refuse("the name ends in \"/\", which names a folder, not a file", EISDIR);
    }
    Target target{path};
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
        const bool direct = S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
        if (!direct && !S_ISREG(status.st_mode)) {
            refuse(kind_of(status.st_mode), S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        }
        if (S_ISLNK(link.st_mode) && !direct) {
            char* resolved = realpath(path.c_str(), nullptr);
            if (resolved == nullptr) {
                fail(errno);
            }
            target.path = resolved;
            std::free(resolved);
        }
        // access() answers for the real user, who may not be root; the mode bits answer for
        // root too.
        if (access(target.path.c_str(), W_OK) != 0) {
            fail(errno);
        }
        if ((status.st_mode & 0222) == 0) {
            refuse("it is write-protected", EACCES);
        }
        if (direct) {
            target.direct = true;
            return target;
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

WholeFile::WholeFile(std::string path, WriteOptions options) : path_(std::move(path))
{
    const Target target = inspect(path_);
    target_ = target.path;
    if (target.direct) {
        // A FIFO that no one reads fails with ENXIO at once when not waited for.
        fd_ = ::open(target_.c_str(),
                     O_WRONLY | O_CLOEXEC | (options.wait_for_reader ? 0 : O_NONBLOCK));
        if (fd_ < 0) {
            if (errno == ENXIO) {
                throw WriteError(path_, "no program reads from the FIFO", ENXIO);
            }
            fail("write", errno);
        }
        if (!options.wait_for_reader) {
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        }
        direct_ = true;
        return;
    }
    replaces_ = target.exists;
    mode_ = target.mode;
    owner_ = target.owner;
    group_ = target.group;
    // A file that replaces another is made private until it has that one's mode; a new one
    // gets 0666 less the umask from the kernel.
    const mode_t mode = replaces_ ? 0600 : 0666;
    if (!options.clean_up_on_signals) {
        fd_ = create_temporary(folder_of(target_), mode, temporary_);
        if (fd_ < 0) {
            const int error = errno;
            temporary_.clear();
            fail("write", error);
        }
        return;
    }
    // The signals wait, in this thread, while the file is made and its name is handed to their
    // handler, so that it never exists unwatched; one that came meanwhile arrives afterwards.
    const sigset_t held = cleaned_set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &held, &before);
    fd_ = create_temporary(folder_of(target_), mode, temporary_);
    const int error = errno;
    if (fd_ >= 0) {
        slot_ = watch(temporary_);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd_ < 0) {
        temporary_.clear();
        fail("write", error);
    }
}

void WholeFile::forget_temporary()
{
    temporary_.clear();
    unwatch(slot_);
    slot_ = -1;
}

WholeFile::~WholeFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
    forget_temporary();
}

void WholeFile::fail(std::string_view doing, int error) const
{
    throw WriteError(path_, std::strerror(error), error, doing);
}

void WholeFile::write(std::string_view bytes)
{
    if (const int error = write_all(fd_, bytes); error != 0) {
        fail("write", error);
    }
    written_ += static_cast<std::int64_t>(bytes.size());
    // The disk starts on each few megabytes while the rest is being made, so that the fsync
    // before the rename waits for the last of them only (a 40 MB table: 30-50 ms less). Only
    // a request: where it fails, the fsync still writes everything.
    constexpr std::int64_t flush_bytes = std::int64_t{4} << 20;
    if (!direct_ && written_ - flushing_ >= flush_bytes) {
        sync_file_range(fd_, flushing_, written_ - flushing_, SYNC_FILE_RANGE_WRITE);
        flushing_ = written_;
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
    if (replaces_) {
        if (fchmod(fd_, mode_) != 0) {
            fail("set the permissions of", errno);
        }
        if (fchown(fd_, owner_, group_) != 0 && errno != EPERM) {
            fail("keep the owner of", errno);
        }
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
    forget_temporary();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
}

void write_whole_file(const std::string& path, std::string_view bytes, WriteOptions options)
{
    WholeFile file(path, options);
    file.write(bytes);
    file.commit();
}

bool replace_same_file(const std::string& a, const std::string& b)
{
    struct stat first{};
    struct stat second{};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino &&
               S_ISREG(first.st_mode);
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path clean_a = fs::weakly_canonical(fs::absolute(a, error), error);
    const fs::path clean_b = fs::weakly_canonical(fs::absolute(b, error), error);
    return clean_a == clean_b;
}

}  // namespace veltrane::base
