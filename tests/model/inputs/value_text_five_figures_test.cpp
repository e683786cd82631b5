// write_five_figures against C's own "%.4e", over the values where a fast writer goes wrong:
// rounding ties and their neighbours, powers of ten, carries into the next exponent, the ends
// of the double range, and many random values.

#include "value_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace veltrane::model {
namespace {

std::string written(double value)
{
    std::array<char, max_number_chars> buffer{};
    return std::string(buffer.data(), write_five_figures(buffer.data(), value));
}

std::string printed(double value)
{
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.4e", value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Checks `value` and the doubles on either side of it; returns how many differed (each one
// reported with its bits, so that a failure can be replayed).
int mismatches_around(double value)
{
    int count = 0;
    const double candidates[] = {std::nextafter(value, -INFINITY), value,
                                 std::nextafter(value, INFINITY)};
    for (const double candidate : candidates) {
        for (const double signed_value : {candidate, -candidate}) {
            const std::string expected = printed(signed_value);
            const std::string actual = written(signed_value);
            if (actual != expected) {
                ADD_FAILURE() << std::hexfloat << signed_value << ": wrote " << actual
                              << ", printf " << expected;
                ++count;
            }
        }
    }
    return count;
}

TEST(FiveFigures, writes_known_values)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.2345e-07, "1.2345e-07"},   {-3.1088e-13, "-3.1088e-13"}, {0.0, "0.0000e+00"},
        {-0.0, "-0.0000e+00"},        {1e100, "1.0000e+100"},       {1e-100, "1.0000e-100"},
        {9.99994, "9.9999e+00"},      {9.999951, "1.0000e+01"},     {0.5, "5.0000e-01"},
        {1.00005, "1.0001e+00"},      {1.00015, "1.0002e+00"},      {12345.5, "1.2346e+04"},
        {12344.5, "1.2344e+04"},      {-12345.5, "-1.2346e+04"},    {123.0, "1.2300e+02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.value), c.text) << std::hexfloat << c.value;
    }
}

// d.dddd5 x 10^k, the decimal ties of five figures, as the nearest double and its neighbours.
// Those that are doubles exactly (a few small exponents) are the true ties that round to even.
TEST(FiveFigures, matches_printf_at_ties_and_near_ties)
{
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> digits(10000, 99999);
    int mismatches = 0;
    for (int k = -320; k <= 308; ++k) {
        for (int i = 0; i < 40; ++i) {
            const std::string text = std::to_string(digits(random)) + "5e" + std::to_string(k - 5);
            mismatches += mismatches_around(std::strtod(text.c_str(), nullptr));
        }
    }
    // The ties that doubles hold exactly: halves, quarters, ... of whole numbers, even and odd
    // (an odd stride).
    for (int whole = 10000; whole <= 99999; whole += 37) {
        for (const double scale : {1.0, 0.5, 0.25, 0.125, 0.0625, 1024.0, 65536.0}) {
            const double tie = (whole + 0.5) * scale;
            mismatches += mismatches_around(tie);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FiveFigures, matches_printf_at_powers_of_ten_and_carries)
{
    int mismatches = 0;
    for (int k = -323; k <= 308; ++k) {
        const std::string exponent = "e" + std::to_string(k);
        for (const char* digits : {"1", "9.99995", "9.99994999999", "9.9999500001", "5",
                                   "1.00005", "9.9999"}) {
            const std::string text = digits + exponent;
            mismatches += mismatches_around(std::strtod(text.c_str(), nullptr));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FiveFigures, matches_printf_at_the_ends_of_the_range)
{
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double smallest_normal = std::numeric_limits<double>::min();
    constexpr double smallest = std::numeric_limits<double>::denorm_min();
    int mismatches = 0;
    for (const double value : {largest, smallest_normal, smallest, 0.0, smallest_normal / 3,
                               smallest_normal * 0.999, 1e-310, 4.9406564584124654e-324 * 12345}) {
        mismatches += mismatches_around(value);
    }
    EXPECT_EQ(mismatches, 0);
}

// Infinities and NaN are written as the CSV tables have always had them.
TEST(FiveFigures, writes_infinities_and_nan_as_before)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double value : {infinity, -infinity, nan, -nan}) {
        std::array<char, max_number_chars> before{};
        const std::string expected(before.data(),
                                   write_five_figures_exactly(before.data(), value));
        EXPECT_EQ(written(value), expected);
    }
    EXPECT_EQ(written(infinity), "inf");
    EXPECT_EQ(written(-infinity), "-inf");
}

// Random bit patterns (every exponent equally likely) and values uniform in the logarithm of
// the magnitude (every decimal exponent equally likely, as a table's columns spread).
int random_mismatches(std::int64_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> log10_magnitude(-307.0, 308.0);
    int mismatches = 0;
    for (std::int64_t i = 0; i < count && mismatches < 20; ++i) {
        const double from_bits = std::bit_cast<double>(random());
        double from_log = std::pow(10.0, log10_magnitude(random));
        if (random() & 1) {
            from_log = -from_log;
        }
        for (const double value : {from_bits, from_log}) {
            if (std::isnan(value)) {
                continue;  // the sign of a NaN is printf's own matter; checked above
            }
            const std::string expected = printed(value);
            const std::string actual = written(value);
            if (actual != expected) {
                ADD_FAILURE() << std::hexfloat << value << ": wrote " << actual << ", printf "
                              << expected;
                ++mismatches;
            }
        }
    }
    return mismatches;
}

TEST(FiveFigures, matches_printf_on_random_values)
{
    EXPECT_EQ(random_mismatches(1'000'000, 7), 0);
}

// Run by hand: --gtest_also_run_disabled_tests --gtest_filter='*many_random*', with
// VELTRANE_RANDOM_COUNT for the number of pairs of values (10^8 values by default).
TEST(FiveFigures, DISABLED_matches_printf_on_many_random_values)
{
    const char* count_text = std::getenv("VELTRANE_RANDOM_COUNT");
    const std::int64_t count = count_text ? std::atoll(count_text) : 50'000'000;
    EXPECT_EQ(random_mismatches(count, 20261217), 0);
    std::printf("checked %lld values\n", static_cast<long long>(2 * count));
}

}  // namespace
}  // namespace veltrane::model
