#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from outside (a file name, a key of a case file, a word of a command line) as a message
// quotes it: in one line of printable UTF-8, and not without end.
namespace veltrane::base {

// `text` with every byte that a terminal would act on or that is no part of valid UTF-8 shown
// escaped: \n, \t, \r, \e, and \xNN for NUL, the other C0 controls, DEL, the C1 controls (also
// in their UTF-8 form, "\xc2\x9b") and each byte of a broken or overlong sequence. Valid UTF-8
// otherwise stays as it is, so that "µm" reads as itself.
std::string escaped(std::string_view text);

// As escaped(), cut after `most` bytes of `text` (never inside a character) with "…" and the
// number of bytes left out: a message quotes the start of a 100 MB line, not all of it.
inline constexpr std::size_t quoted_bytes = 80;
std::string escaped_at_most(std::string_view text, std::size_t most = quoted_bytes);

}  // namespace veltrane::base
