// Outside text as messages quote it: printable UTF-8 in one line, and cut short.

#include <string>

#include <gtest/gtest.h>

#include "shown_text.h"

namespace veltrane::testing {
namespace {

TEST(ShownText, controls_and_bytes_that_are_no_utf8_are_escaped_and_the_rest_kept)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"radius1", "radius1"},
        {std::string("radius1\0", 8), "radius1\\x00"},
        {"a\nb\tc\rd\x1b[2J\x7f", "a\\nb\\tc\\rd\\e[2J\\x7f"},
        {"\xc2\xb5m \xe2\x80\xa6", "\xc2\xb5m \xe2\x80\xa6"},   // µm …, valid UTF-8
        {"k\xc2\x9bT", "k\\xc2\\x9bT"},                         // a C1 control
        {"\xff\xfe", "\\xff\\xfe"},                             // UTF-16's byte-order mark
        {"caf\xe9", "caf\\xe9"},                                // Latin-1
        {"\xc0\xaf", "\\xc0\\xaf"},                             // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                    // a surrogate
        {"\xe2\x80", "\\xe2\\x80"},                             // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::escaped(c.text), c.shown);
    }
}

TEST(ShownText, a_long_text_is_cut_short_between_characters_and_counted)
{
    EXPECT_EQ(base::escaped_at_most(std::string(100'000'000, 'x'), 5),
              "xxxxx\xe2\x80\xa6 (99999995 more bytes)");
    EXPECT_EQ(base::escaped_at_most("ab\xc2\xb5", 3), "ab\xc2\xb5");
    EXPECT_EQ(base::escaped_at_most("short"), "short");
}

}  // namespace
}  // namespace veltrane::testing
