#pragma once

#include <cstddef>

#include <QSaveFile>
#include <QString>

namespace veltrane::results {

// A file written beside its target and renamed over it only once complete, so that a failure
// part-way leaves whatever the target held untouched and nothing partial behind. Every
// failure throws WriteError naming the target and the system's reason; a SavedFile destroyed
// without commit() removes what it wrote.
class SavedFile {
public:
    explicit SavedFile(const QString& path);

    void write(const char* data, std::size_t size);
    void commit();

private:
    [[noreturn]] void fail();

    QString path_;
    QSaveFile file_;
};

}  // namespace veltrane::results
