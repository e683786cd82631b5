#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <QString>

#include "whole_file.h"

namespace veltrane::results {

// The graph window's files fail as every file of every front end does.
using base::WriteError;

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
    std::unique_ptr<base::WholeFile> file_;
};

// Writes the whole file `path` as SavedFile does. Throws WriteError.
void save_whole_file(const QString& path, const char* data, std::size_t size);

// The name of a file of the window as the one writer takes it, and back: the name as chosen.
std::string file_name(const QString& path);
QString chosen_name(const std::string& name);

// How the window words a failure to write one of its files, in one line: could not write
// "NAME": REASON, the name as chosen. The one writer's reasons are the system's words and its
// own, so they are shown as they are.
QString failure_sentence(const WriteError& failure);
// The same sentence with a capital, for a message box.
QString failure_message(const WriteError& failure);

}  // namespace veltrane::results
