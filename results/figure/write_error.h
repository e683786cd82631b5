#pragma once

#include <stdexcept>

#include <QString>

namespace veltrane::results {

// A file that could not be written, with the reason the system or the image writer gave.
// what() names both: could not write "/tmp/x.csv": Permission denied
class WriteError : public std::runtime_error {
public:
    WriteError(const QString& path, const QString& reason);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    // The same sentence as what(), capitalised for a message box.
    QString message() const;

private:
    QString path_;
    QString reason_;
};

}  // namespace veltrane::results
