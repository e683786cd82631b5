#include "progress_bar.h"

#include <string>

#include <unistd.h>

#include "whole_file.h"

namespace veltrane::cli {

namespace {

constexpr auto delay = std::chrono::milliseconds(500);
constexpr std::size_t width = 40;

}  // namespace

ProgressBar::ProgressBar(std::size_t total)
    : total_(total), terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now())
{
}

ProgressBar::~ProgressBar()
{
    if (shown_) {
        // Back to the start of the line, blanked, so that what follows starts on a clean line.
        base::write_all(STDERR_FILENO, "\r" + std::string(width + 32, ' ') + "\r");
    }
}

void ProgressBar::update(std::size_t done)
{
    if (!terminal_ || total_ == 0 || std::chrono::steady_clock::now() - start_ < delay) {
        return;
    }
    shown_ = true;
    const std::size_t filled = done * width / total_;
    const std::string line = "\r[" + std::string(filled, '#') + std::string(width - filled, ' ') +
                             "] " + std::to_string(done * 100 / total_) + "%  " +
                             std::to_string(done) + " of " + std::to_string(total_) + " sets";
    base::write_all(STDERR_FILENO, line);
}

}  // namespace veltrane::cli
