#pragma once

#include <chrono>
#include <cstddef>

// A bar on the standard error stream that shows how far a long sweep has come. It appears only
// where stderr is a terminal, and only once the sweep has run for half a second, so that short
// runs and scripts that capture stderr see nothing of it.
namespace veltrane::cli {

class ProgressBar {
public:
    explicit ProgressBar(std::size_t total);
    ~ProgressBar();  // clears the bar's line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::size_t done);

private:
    std::size_t total_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace veltrane::cli
