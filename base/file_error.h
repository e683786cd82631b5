#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace veltrane::base {

// A file that could not be read or written, so that a front end catches every failure of a file
// in one place. what() names the file and says why, in one line; path() and reason() are the
// two parts, for a front end that words the sentence its own way; error() the errno that goes
// with the reason, or 0 where none does. ReadError and WriteError say how each words what().
class FileError : public std::runtime_error {
public:
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    int error() const { return error_; }

protected:
    FileError(const std::string& what, std::string path, std::string reason, int error)
        : std::runtime_error(what), path_(std::move(path)), reason_(std::move(reason)),
          error_(error)
    {
    }

private:
    std::string path_;
    std::string reason_;
    int error_;
};

}  // namespace veltrane::base
