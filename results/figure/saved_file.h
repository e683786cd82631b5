#pragma once

#include <cstddef>
#include <memory>

#include <QString>

namespace veltrane::base {
class WholeFile;
}

namespace veltrane::results {

// A file of the graph window (a figure, the exported table), written by the one writer that
// every front end uses (base/whole_file.h): whole or not at all, links followed, mode and owner
// kept, write-protected files refused, devices and FIFOs written as they are. A FIFO that no
// program reads is refused at once rather than waited for, so that the window does not hang.
// Every failure throws WriteError naming the target and the reason; a SavedFile destroyed
// without commit() removes what it wrote.
class SavedFile {
public:
    explicit SavedFile(const QString& path);
    ~SavedFile();

    void write(const char* data, std::size_t size);
    void commit();

private:
    QString path_;  // as chosen
    std::unique_ptr<base::WholeFile> file_;
};

// Writes the whole file `path` as SavedFile does. Throws WriteError.
void save_whole_file(const QString& path, const char* data, std::size_t size);

}  // namespace veltrane::results
