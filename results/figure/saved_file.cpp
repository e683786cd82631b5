/*
 * Passes a graph window file through to base::WholeFile and words its failures for the user. Paths
 * become 8-bit file names on the way in and QString again for messages, so the two conversions
 * must stay each other's inverse.
 */
#include "saved_file.h"

#include <QFile>

namespace veltrane::results {

namespace {

// A window neither waits for a FIFO's reader nor takes over the toolkit's signals.
constexpr base::WriteOptions window_options{.clean_up_on_signals = false,
                                            .wait_for_reader = false};

}  // namespace

SavedFile::SavedFile(const QString& path)
    : file_(std::make_unique<base::WholeFile>(file_name(path), window_options))
{
}

SavedFile::~SavedFile() = default;

void SavedFile::write(const char* data, std::size_t size)
{
    file_->write(std::string_view(data, size));
}

void SavedFile::commit() { file_->commit(); }

void save_whole_file(const QString& path, const char* data, std::size_t size)
{
    SavedFile file(path);
    file.write(data, size);
    // Comes last: if write() throws, the stack unwinds past this line and the file is destroyed
    // uncommitted.
    file.commit();
}

std::string file_name(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString chosen_name(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

QString failure_sentence(const WriteError& failure)
{
    // One arg() call with both texts fills them in a single pass, so a path that contains "%2" is
    // kept as it is.
    return QStringLiteral("could not write \"%1\": %2")
        .arg(chosen_name(failure.path()), QString::fromStdString(failure.reason()));
}

QString failure_message(const WriteError& failure)
{
    QString text = failure_sentence(failure);
    text[0] = text[0].toUpper();
    return text;
}

}  // namespace veltrane::results
