#pragma once

#include <string>

namespace veltrane::cli {

// What --help prints: the words the program takes, with examples.
std::string help_text();

}  // namespace veltrane::cli
