#include "results/saved_file.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "results/write_error.h"

namespace veltrane::results {

namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString from_native(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// What the path names, in words, when it exists and is not a regular file; empty otherwise.
// Symbolic links are followed: a link to /dev/null is a character device.
QString special_kind(const QString& path)
{
    std::error_code error;
    switch (fs::status(native(path), error).type()) {
    case fs::file_type::directory:
        return QStringLiteral("a folder");
    case fs::file_type::character:
        return QStringLiteral("a character device");
    case fs::file_type::block:
        return QStringLiteral("a block device");
    case fs::file_type::fifo:
        return QStringLiteral("a FIFO");
    case fs::file_type::socket:
        return QStringLiteral("a socket");
    default:
        // A regular file, nothing yet, or a path that cannot be looked at; opening the file
        // reports the last.
        return {};
    }
}

// QSaveFile replaces a file through a temporary name of its own, the target's name with
// ".XXXXXX" appended; within that many bytes of the file system's limit the temporary name
// cannot be made and the replacement fails with "Unknown error".
constexpr long temporary_suffix_bytes = 7;

bool too_long_for_temporary_name(const fs::path& target)
{
    long name_max = pathconf(target.parent_path().c_str(), _PC_NAME_MAX);
    if (name_max <= 0) {
        name_max = NAME_MAX;
    }
    return static_cast<long>(target.filename().native().size()) + temporary_suffix_bytes >
           name_max;
}

// A short name beside the target that nothing holds yet.
fs::path staging_name(const fs::path& target)
{
    fs::path staging;
    std::error_code error;
    do {
        staging = target.parent_path() /
                  (".veltrane-" + QString::number(QRandomGenerator::global()->generate(), 16)
                                      .toStdString());
    } while (fs::exists(fs::symlink_status(staging, error)));
    return staging;
}

}  // namespace

SavedFile::SavedFile(const QString& path) : path_(path)
{
    // The rename at the end would put a regular file in the place of a device or a FIFO: as
    // root, choosing /dev/null would delete the device.
    if (const QString kind = special_kind(path); !kind.isEmpty()) {
        fail(QStringLiteral("it is %1, not a regular file; choose another name").arg(kind));
    }
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::absolute(native(path)), error);
    if (!error && too_long_for_temporary_name(target)) {
        // Written under a short name beside the target, then renamed over it in commit(), as
        // QSaveFile would, with the target's permissions as QSaveFile gives them.
        const QFileInfo existing(from_native(target));
        if (existing.exists() && !existing.isWritable()) {
            fail(QStringLiteral("the existing file is not writable"));
        }
        target_ = from_native(target);
        staging_ = from_native(staging_name(target));
    }
    file_.setFileName(staging_.isEmpty() ? path_ : staging_);
    // Unbuffered: every byte goes out in a write() whose result is checked here. Buffered,
    // the last bytes would leave in commit()'s own flush, whose failure QSaveFile ignores.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail();
    }
    if (!staging_.isEmpty() && QFileInfo::exists(target_)) {
        file_.setPermissions(QFileInfo(target_).permissions());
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
    if (staging_.isEmpty()) {
        return;
    }
    // rename(2) replaces the target in one step, as QSaveFile's own commit does.
    std::error_code error;
    fs::rename(native(staging_), native(target_), error);
    if (error) {
        std::error_code ignored;
        fs::remove(native(staging_), ignored);
        fail(QString::fromStdString(error.message()));
    }
}

void SavedFile::fail() { fail(file_.errorString()); }

void SavedFile::fail(const QString& reason) { throw WriteError(path_, reason); }

}  // namespace veltrane::results
