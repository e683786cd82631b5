#pragma once

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

namespace veltrane::testing {

// Collects what is written to the standard error stream while it lives.
class CapturedStderr {
public:
    CapturedStderr() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~CapturedStderr() { std::cerr.rdbuf(previous_); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string text() const { return captured_.str(); }
    int lines() const
    {
        const std::string all = captured_.str();
        return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

}  // namespace veltrane::testing
