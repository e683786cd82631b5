#include "saved_file.h"

#include <QFile>

#include "write_error.h"
#include "shown_text.h"
#include "whole_file.h"

namespace veltrane::results {

namespace {

// A window neither waits for a FIFO's reader nor takes over the toolkit's signals.
constexpr base::WriteOptions window_options{.clean_up_on_signals = false,
                                            .wait_for_reader = false};

[[noreturn]] void rethrow(const QString& path, const base::WriteError& failure)
{
    throw WriteError(path, QString::fromStdString(base::escaped(failure.reason())));
}

}  // namespace

SavedFile::SavedFile(const QString& path) : path_(path)
{
    try {
        file_ = std::make_unique<base::WholeFile>(QFile::encodeName(path).toStdString(),
                                                  window_options);
    } catch (const base::WriteError& failure) {
        rethrow(path_, failure);
    }
}

SavedFile::~SavedFile() = default;

void SavedFile::write(const char* data, std::size_t size)
{
    try {
        file_->write(std::string_view(data, size));
    } catch (const base::WriteError& failure) {
        rethrow(path_, failure);
    }
}

void SavedFile::commit()
{
    try {
        file_->commit();
    } catch (const base::WriteError& failure) {
        rethrow(path_, failure);
    }
}

void save_whole_file(const QString& path, const char* data, std::size_t size)
{
    SavedFile file(path);
    file.write(data, size);
    file.commit();
}

}  // namespace veltrane::results
