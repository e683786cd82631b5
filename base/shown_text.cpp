#include "shown_text.h"

namespace veltrane::base {

namespace {

constexpr char hex[] = "0123456789abcdef";

void add_byte(std::string& shown, unsigned char byte)
{
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 0xf];
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0 where there is none
// (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, a code
// point beyond U+10FFFF).
std::size_t sequence_length(std::string_view text)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xbf;  // the range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// Appends the character at the start of `text` as it is shown; returns the bytes it took.
std::size_t add_character(std::string& shown, std::string_view text)
{
    const auto byte = static_cast<unsigned char>(text[0]);
    const std::size_t length = sequence_length(text);
    if (length == 0) {
        add_byte(shown, byte);
        return 1;
    }
    if (length == 1) {
        switch (byte) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        case 0x1b:
            shown += "\\e";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                add_byte(shown, byte);
            } else {
                shown += text[0];
            }
        }
        return 1;
    }
    // The C1 controls, U+0080 to U+009F, which some terminals obey too.
    if (byte == 0xc2 && static_cast<unsigned char>(text[1]) <= 0x9f) {
        add_byte(shown, byte);
        add_byte(shown, static_cast<unsigned char>(text[1]));
        return 2;
    }
    shown.append(text.substr(0, length));
    return length;
}

}  // namespace

std::string escaped(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        i += add_character(shown, text.substr(i));
    }
    return shown;
}

std::string escaped_at_most(std::string_view text, std::size_t most)
{
    std::string shown;
    std::size_t i = 0;
    while (i < text.size() && i < most) {
        i += add_character(shown, text.substr(i));
    }
    if (i < text.size()) {
        shown += "\u2026 (" + std::to_string(text.size() - i) + " more bytes)";
    }
    return shown;
}

}  // namespace veltrane::base
