#pragma once

#include <cstddef>

#include <QSaveFile>
#include <QString>

namespace veltrane::results {

// A file written beside its target and renamed over it only once complete, so that a failure
// part-way leaves whatever the target held untouched and nothing partial behind. Every
// failure throws WriteError naming the target and the reason; a SavedFile destroyed without
// commit() removes what it wrote.
//
// Only regular files are written: a target that exists as a device, a FIFO, a socket or a
// folder is refused before anything is written, since the rename would put a regular file in
// its place (a symbolic link to a regular file is followed and the file it names replaced).
// Names up to the file system's longest are written, also over an existing file.
class SavedFile {
public:
    explicit SavedFile(const QString& path);

    void write(const char* data, std::size_t size);
    void commit();

private:
    [[noreturn]] void fail();
    [[noreturn]] void fail(const QString& reason);

    QString path_;     // as chosen
    QString target_;   // the file that commit() replaces: path_ with symbolic links followed
    QString staging_;  // where the file is written when target_'s name is too long; or empty
    QSaveFile file_;
};

}  // namespace veltrane::results
