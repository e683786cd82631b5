#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A file that is written whole or not at all: the bytes go into a temporary file in the target's
// folder, which replaces the target in one rename once everything is on disk. Until then an
// existing file of that name stays as it was, and a failure leaves it so; SIGTERM, SIGINT or
// SIGHUP meanwhile remove the temporary file before they end the program. A character device
// or a FIFO (/dev/null, /dev/stdout into a pipe) is written directly: there is nothing there to
// replace.
namespace veltrane::cli {

// The file could not be written; the message names it and says why ("cannot write out.csv: No
// space left on device").
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WholeFile {
public:
    // Whether a file of that name can be written, without touching anything: a target that
    // exists and is neither a regular file nor a character device or FIFO (a folder, a disk) is
    // refused; so is a file that its permissions protect from being written (one without any
    // write permission, even for root, as a file the user could not write with `>`), one that
    // a sticky folder keeps from being replaced, and a folder that cannot be written into.
    // Throws WriteError. A program checks its target so before a long computation, and writes
    // it afterwards.
    static void check(const std::string& path);

    // Creates the temporary file, after the checks of check(). A symbolic link to a regular
    // file is followed, so that the link stays and its target is replaced. Throws WriteError.
    explicit WholeFile(std::string path);
    ~WholeFile();  // removes the temporary file unless committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Throws WriteError.
    void write(std::string_view bytes);

    // Flushes the file to disk and puts it in the target's place, with the mode of the file it
    // replaces, or for a new file the mode that the umask leaves of 0666. Throws WriteError.
    void commit();

private:
    // What is replaced: the file itself, or where its link points, and its mode and owner.
    struct Target {
        std::string path;
        bool exists;
        unsigned mode;  // the new file's: the old one's, or 0666 less the umask
        unsigned owner;
        unsigned group;
        bool direct;  // a character device or FIFO, written as it is
    };
    static Target inspect(const std::string& path);

    [[noreturn]] void fail(const std::string& doing, int error) const;

    std::string path_;       // as the user named it, for messages
    std::string target_;     // the file replaced: path_, or where its link points
    std::string temporary_;  // empty once renamed
    int fd_ = -1;
    unsigned mode_ = 0666;
    bool direct_ = false;    // a device or FIFO, written as it is
    bool replaces_ = false;  // whether the target exists, whose owner the new file then keeps
    unsigned owner_ = 0;
    unsigned group_ = 0;
};

// Writes all of `bytes` to the file descriptor, through short writes and interruptions; the
// errno of a failure, or 0.
int write_all(int fd, std::string_view bytes);

}  // namespace veltrane::cli
