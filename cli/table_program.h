#pragma once

#include <span>
#include <string_view>

namespace veltrane::cli {

// Exit statuses of veltrane-table.
inline constexpr int done = 0;
inline constexpr int failed = 1;   // the output could not be written; --ccc found no answer
inline constexpr int refused = 2;  // a word or a value was refused; nothing was written

// The whole program on the words after its name: reads them, tests every value, computes and
// writes. Data goes to the standard output or the output file, messages to stderr.
int run_table_program(std::span<const std::string_view> words);

}  // namespace veltrane::cli
