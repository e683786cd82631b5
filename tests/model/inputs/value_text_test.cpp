/*
 * Fixes the texts in which numbers are shown. value_text writes a number for a given Place, an
 * entry field or a summary label, while shortest_text gives the digits needed to read the same
 * double back, whatever the place. Expected texts are compared character for character, so padding
 * of exponents and a trailing ".0" matter as much as the digits.
 */
#include "value_text.h"

#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

namespace veltrane::model {
namespace {

TEST(ValueText, shows_reals_in_both_places)
{
    // The places differ in two ways. An entry field leaves the exponent unpadded, 1e-5 against
    // 1e-05 in the summary, and it still writes 1e16 out in full where the summary has turned to
    // 1e+16. At 1e17 both use an exponent, and at the small end both change between 0.0001 and
    // 0.00001.
    const struct {
        double value;
        const char* entry;
        const char* summary;
    } cases[] = {
        {10.0, "10.0", "10.0"},
        {2.5, "2.5", "2.5"},
        {0.01, "0.01", "0.01"},
        {0.0001, "0.0001", "0.0001"},
        {100.0, "100.0", "100.0"},
        {10000.0, "10000.0", "10000.0"},
        {123.456, "123.456", "123.456"},
        {-273.0, "-273.0", "-273.0"},
        {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
        {0.00001, "1e-5", "1e-05"},
        {0.000025, "2.5e-5", "2.5e-05"},
        {1e15, "1000000000000000.0", "1000000000000000.0"},
        {1e16, "10000000000000000.0", "1e+16"},
        {1e17, "1e+17", "1e+17"},
        {1.5e16, "15000000000000000.0", "1.5e+16"},
        {0.0, "0.0", "0.0"},
        {-0.0, "-0.0", "-0.0"},
        {-2.5e-7, "-2.5e-7", "-2.5e-07"},
        {5e-324, "5e-324", "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308",
         "1.7976931348623157e+308"},
        {20.000000000000004, "20.000000000000004", "20.000000000000004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_text(Number{c.value}, Place::entry_field), c.entry) << c.entry;
        EXPECT_EQ(value_text(Number{c.value}, Place::summary_label), c.summary) << c.summary;
    }
}

TEST(ValueText, shows_whole_numbers_as_digits_in_both_places)
{
    // The type held in Number decides the form, not the value: Whole 10000 gives "10000", while
    // the real 10000.0 gives "10000.0" in the test above.
    for (const Place place : {Place::entry_field, Place::summary_label}) {
        EXPECT_EQ(value_text(Number{Whole{80}}, place), "80");
        EXPECT_EQ(value_text(Number{Whole{10000}}, place), "10000");
        EXPECT_EQ(value_text(Number{Whole{-5}}, place), "-5");
        EXPECT_EQ(value_text(Number{Whole{0}}, place), "0");
        EXPECT_EQ(value_text(Number{std::numeric_limits<Whole>::min()}, place),
                  "-9223372036854775808");
    }
}

// Full digits read back to the same double: the messages that show a value as the computer
// holds it, and the command line's full-digit output, rely on that.
TEST(ValueText, shortest_text_reads_back_to_the_same_double)
{
    // Unlike value_text, this form adds no ".0", so 10.0 becomes "10". The difference 0.3 - 0.1 is
    // not the double nearest to 0.2, which is why it needs its long text.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.3 - 0.1, "0.19999999999999998"},
        {0.1, "0.1"},
        {1e-6, "1e-06"},
        {10.0, "10"},
        {-273.0, "-273"},
        {-4.166666666666666e-12, "-4.166666666666666e-12"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortest_text(c.value), c.text);
        EXPECT_EQ(std::strtod(shortest_text(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

TEST(ValueText, empty_twin_gives_empty_text)
{
    // A Twin can hold no number at all; that shows as an empty text and not as a zero.
    EXPECT_EQ(value_text(Twin{}, Place::entry_field), "");
    EXPECT_EQ(value_text(Twin{Number{2.5}}, Place::entry_field), "2.5");
}

}  // namespace
}  // namespace veltrane::model
