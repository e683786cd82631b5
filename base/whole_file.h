#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_error.h"

// The one writer of every file that Veltrane writes (a table, a case, a figure), from every front
// end. A file is written whole or not at all: the bytes go into a temporary file with a short
// name in the target's folder, which replaces the target in one rename once everything is on
// disk. Until then an existing file of that name stays as it was, and a failure leaves it so.
//
// - A symbolic link to a regular file is followed: the link stays, the file it names is
//   replaced, with the mode and owner it had. A new file gets 0666 less the umask.
// - A file whose mode lets no one write it is refused, also when root writes: a user who
//   could not write it with the shell's `>` cannot write it here either. So is a file that a
//   sticky folder keeps the user from replacing.
// - A character device or a FIFO (/dev/null, /dev/stdout into a pipe) is written directly:
//   there is nothing there to replace, and a rename would put a regular file in its place.
//   Anything else that is not a regular file (a folder, a socket, a disk) is refused.
// - A name that is empty, holds a NUL byte or ends in "/" names no file and is refused.
//
// Safe to use from several threads at once, each with its own files: nothing reads or sets the
// process's umask, and the list of temporary files that the signal handler removes is guarded.
namespace veltrane::base {

// The file could not be written. what() names it and says why, in one line ("cannot write
// out.csv: No space left on device", the name shown escaped); path() and reason() are the two
// parts, for a front end that words the sentence its own way; error() the errno that goes with
// the reason (EACCES for a write-protected file, EISDIR for a folder), or 0 where none does: a
// name that names no file at all (empty, or holding a NUL byte), or a front end's own reason (a
// figure's extension that names no image format).
class WriteError : public FileError {
public:
    WriteError(std::string path, std::string reason, int error, std::string_view doing = "write");
};

struct WriteOptions {
    // SIGTERM, SIGINT or SIGHUP while the temporary file exists remove it before they end the
    // program: for a command-line program, whose user interrupts it. A program with signal
    // handling of its own (Python, a window) leaves this off.
    bool clean_up_on_signals = false;
    // Whether a FIFO that no program reads yet is waited for, as the shell's `>` waits; else it
    // is refused at once, so that a window does not hang.
    bool wait_for_reader = true;
};

class WholeFile {
public:
    // Whether a file of that name can be written, without touching anything. Throws
    // WriteError. A program checks its target so before a long computation, and writes it
    // afterwards.
    static void check(const std::string& path);

    // Creates the temporary file (or opens the device or FIFO), after the checks of check().
    // Throws WriteError.
    explicit WholeFile(std::string path, WriteOptions options = {});
    ~WholeFile();  // removes the temporary file unless committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Throws WriteError.
    void write(std::string_view bytes);

    // Flushes the file to disk and puts it in the target's place. Throws WriteError, and
    // leaves the target as it was.
    void commit();

    // Whether the target is a device or FIFO, written as it goes rather than put in place
    // whole by commit().
    bool direct() const { return direct_; }

private:
    struct Target;
    static Target inspect(const std::string& path);

    [[noreturn]] void fail(std::string_view doing, int error) const;
    void forget_temporary();

    std::string path_;       // as the user named it, for messages
    std::string target_;     // the file replaced: path_, or where its link points
    std::string temporary_;  // empty once renamed
    int slot_ = -1;          // the signal handler's record of temporary_, if it has one
    int fd_ = -1;
    bool direct_ = false;    // a device or FIFO, written as it is
    bool replaces_ = false;  // whether the target exists, whose mode and owner the file keeps
    std::int64_t written_ = 0;  // bytes written so far
    std::int64_t flushing_ = 0;  // bytes up to which the disk has been asked to take them
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
};

// Writes the whole file `path` at once (see WholeFile). Throws WriteError.
void write_whole_file(const std::string& path, std::string_view bytes, WriteOptions options = {});

// Whether writing to both names would replace the same file: the same regular file on disk where
// both exist (through links, "./out.csv" and "out.csv"), else the same name once made absolute
// and clean. A device or FIFO, written as it is, is replaced by neither.
bool replace_same_file(const std::string& a, const std::string& b);

// Writes all of `bytes` to the file descriptor, through short writes and interruptions; the
// errno of a failure, or 0.
int write_all(int fd, std::string_view bytes);

}  // namespace veltrane::base
