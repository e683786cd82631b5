#pragma once

#include <exception>
#include <iostream>
#include <string_view>

namespace veltrane::look {

// Runs a button's handler. A failure the handler does not catch itself (text that does not
// read, for one) ends that handler only: it is reported on the standard error stream and the
// event loop goes on, with the window as the handler left it. Returns whether the handler ran
// to its end.
template <typename Handler>
bool run_handler(std::string_view name, Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        std::cerr << "veltrane: " << name << ": " << failure.what() << std::endl;
    } catch (...) {
        std::cerr << "veltrane: " << name << ": unknown failure" << std::endl;
    }
    return false;
}

}  // namespace veltrane::look
