/*
 * Pins how text fields become numbers: read_real gives doubles and read_whole 64-bit integers, and
 * both throw ReadError on text they refuse. Tables of accepted texts are compared with the
 * expected values, tables of refused ones expect the throw. Further cases fix the wording of a
 * failure in its two forms, the full message that starts with "cannot read" and the shorter
 * reason() that makes the text the subject of a sentence. The tests share no state and can run in
 * any order.
 */
#include "readings.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/expect_throw.h"

namespace veltrane::model {
namespace {

TEST(RealReading, reads_decimal_texts)
{
    // Blanks, tabs and line ends around the number are dropped, a leading plus is taken, and the
    // point needs digits on one side only: "10." is 10 and ".5" is 0.5.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"10", 10.0},     {"10.", 10.0},   {".5", 0.5},        {"-273", -273.0},
        {"1e-5", 1e-5},   {"2.5E1", 25.0}, {" 2.5 ", 2.5},     {"+3", 3.0},
        {"\t7\n", 7.0},   {"0.1", 0.1},    {"1e+2", 100.0},    {"007.50", 7.5},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"5e-324", 5e-324},
    };
    for (const auto& c : cases) {
        // Exact equality, with no tolerance: "0.1" has to give the very double that the compiler
        // makes of the literal 0.1.
        EXPECT_EQ(read_real(c.text), c.value) << c.text;
    }
}

TEST(RealReading, rejects_what_is_not_a_decimal_number)
{
    // C's strtod would take several of these, "0x10", "inf" and "nan" among them, and would read
    // "10 nm" as 10 by stopping at the blank. Here the whole text has to be a plain decimal number
    // in ASCII digits.
    for (const char* text : {"", "   ", "10 nm", "1,5", "0x10", "abc", "inf", "-inf", "nan",
                             "Infinity", "1e", "1e+", ".", "-", "+", "1.2.3", "1_000", "--1",
                             "+-1", "e5", "1 0", "\xD9\xA1"}) {
        EXPECT_THROW(read_real(text), ReadError) << '"' << text << '"';
    }
}

TEST(RealReading, fails_beyond_the_largest_real_and_reads_tiny_values_as_zero)
{
    // Overflow is an error and does not turn into infinity: the largest double is about 1.8e308,
    // so 1e309 and -2e308 both lie beyond it. The exponent of the third text does not fit in 64
    // bits itself, and has to count as too large instead of wrapping round.
    EXPECT_THROW(read_real("1e309"), ReadError);
    EXPECT_THROW(read_real("-2e308"), ReadError);
    EXPECT_THROW(read_real("1e99999999999999999999"), ReadError);

    const double tiny = read_real("1e-400");
    EXPECT_EQ(tiny, 0.0);
    // 0.0 and -0.0 compare equal, so only signbit shows that a value too small for a double keeps
    // the sign of its text.
    EXPECT_FALSE(std::signbit(tiny));
    const double negative_tiny = read_real("-1e-400");
    EXPECT_EQ(negative_tiny, 0.0);
    EXPECT_TRUE(std::signbit(negative_tiny));
    EXPECT_EQ(read_real("0.000001e-99999999999"), 0.0);
    // The digits count before the exponent: zero times any power of ten is zero, so this large
    // exponent is no overflow.
    EXPECT_EQ(read_real("0e999999"), 0.0);
}

TEST(RealReading, error_names_the_text_and_the_reason)
{
    EXPECT_THROW_MSG(read_real("10 nm"), ReadError,
                     "cannot read \"10 nm\" as a real number: it is not a decimal number");
    EXPECT_THROW_MSG(read_real(""), ReadError,
                     "cannot read \"\" as a real number: the field is empty");
}

// The reason as the user reads it, the text itself standing first.
TEST(Readings, give_the_reason_with_the_text_as_its_subject)
{
    // Blanks around the text are left out of the reason, and a field of blanks alone counts as
    // empty. Text that begins as a number and goes on as something else, such as "1,5", is "not a
    // decimal number", whereas "abc" is "not a number".
    const struct {
        bool whole;
        const char* text;
        const char* reason;
    } cases[] = {
        {false, "1e999", "1e999 is beyond the largest real number"},
        {false, " 10 nm ", "10 nm is not a decimal number"},
        {false, "1,5", "1,5 is not a decimal number"},
        {false, "abc", "abc is not a number"},
        {false, "1e", "1e has no digits in its exponent"},
        {false, "  ", "the field is empty"},
        {true, "80.0", "80.0 is not a whole number"},
        {true, "", "the field is empty"},
        {true, "99999999999999999999", "99999999999999999999 is beyond the range of whole numbers"},
    };
    for (const auto& c : cases) {
        try {
            // The casts drop the results and give both arms one type; a reader that returns
            // instead of throwing falls through to the failure below.
            c.whole ? static_cast<void>(read_whole(c.text)) : static_cast<void>(read_real(c.text));
            ADD_FAILURE() << '"' << c.text << "\" read";
        } catch (const ReadError& failure) {
            EXPECT_EQ(failure.reason(), c.reason) << failure.what();
        }
    }
}

// A message quotes the text escaped and cut short: a NUL would end it where it stands, and a
// line of megabytes would be echoed whole.
TEST(Readings, quote_the_text_escaped_and_at_most_80_bytes_of_it)
{
    // The length 4 keeps the NUL in the string. Built from the literal alone, it would end at
    // "0.5" and read as a valid number.
    EXPECT_THROW_MSG(read_real(std::string("0.5\0", 4)), ReadError,
                     "cannot read \"0.5\\x00\" as a real number: it is not a decimal number");
    try {
        read_real(std::string(100'000'000, '7') + "x");
        ADD_FAILURE() << "read";
    } catch (const ReadError& failure) {
        // The text has 100,000,001 bytes, the final x included; 80 are quoted, which leaves
        // 99,999,921 to be counted.
        EXPECT_EQ(failure.reason(), std::string(80, '7') +
                                        "\u2026 (99999921 more bytes) is not a decimal number");
    }
}

TEST(WholeReading, reads_signed_digit_strings)
{
    // The least value has no positive counterpart in 64 bits, so reading the digits as a positive
    // Whole and negating afterwards would fail on the last row.
    const struct {
        const char* text;
        Whole value;
    } cases[] = {
        {"80", 80}, {"+2", 2}, {"-30", -30}, {"007", 7}, {" 5 ", 5}, {"-0", 0},
        {"9223372036854775807", std::numeric_limits<Whole>::max()},
        {"-9223372036854775808", std::numeric_limits<Whole>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_whole(c.text), c.value) << c.text;
    }
}

TEST(WholeReading, rejects_decimals_exponents_and_values_beyond_64_bits)
{
    // The form decides, not the value: "80.0" and "8e1" are refused although both equal 80. The
    // last two texts lie one past either end of the range.
    for (const char* text : {"80.0", "80.5", "8e1", "", "+", "-", "+-1", "1 2", "0x1F", "abc",
                             "9223372036854775808", "-9223372036854775809"}) {
        EXPECT_THROW(read_whole(text), ReadError) << '"' << text << '"';
    }
    EXPECT_THROW_MSG(read_whole("9223372036854775808"), ReadError,
                     "cannot read \"9223372036854775808\" as a whole number: it is beyond the "
                     "range of whole numbers");
}

}  // namespace
}  // namespace veltrane::model
