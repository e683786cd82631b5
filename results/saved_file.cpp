#include "results/saved_file.h"

#include "results/write_error.h"

namespace veltrane::results {

SavedFile::SavedFile(const QString& path) : path_(path), file_(path)
{
    // Unbuffered: every byte goes out in a write() whose result is checked here. Buffered,
    // the last bytes would leave in commit()'s own flush, whose failure QSaveFile ignores.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail();
    }
}

void SavedFile::write(const char* data, std::size_t size)
{
    // A full disk first takes what fits and says nothing; only the next write fails, with
    // the reason ("No space left on device"). So keep writing until all is out or one fails.
    qint64 left = static_cast<qint64>(size);
    while (left > 0) {
        const qint64 written = file_.write(data, left);
        if (written <= 0) {
            fail();
        }
        data += written;
        left -= written;
    }
}

void SavedFile::commit()
{
    if (!file_.commit()) {
        fail();
    }
}

void SavedFile::fail()
{
    throw WriteError(path_, file_.errorString());
}

}  // namespace veltrane::results
