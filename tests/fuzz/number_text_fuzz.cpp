// The fuzz target of the readings and the number writers. Each input is taken twice:
//
// - as the text of an entry field: the real and the whole reading either give a number or
//   throw ReadError. A real they give is the one C's strtod gives for the same text, and a
//   whole number the one strtoll gives; shown again as value text, it reads back the same.
// - as the bytes of doubles, eight at a time, any bit pattern: the data file's writer gives
//   what C's "%.4e" prints, within max_number_chars, and the full form and the value text of a
//   finite value read back as that very double.
//
// A broken promise prints the input's reading and aborts, which libFuzzer and the corpus
// replay both report.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "csv_format.h"
#include "readings.h"
#include "value_text.h"

namespace {

using namespace veltrane::model;

[[noreturn]] void broken(const std::string& promise, std::string_view input)
{
    std::fprintf(stderr, "broken promise: %s\ninput text: \"", promise.c_str());
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '"') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string shown(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

void check_value_text(double value, std::string_view input)
{
    for (const Place place : {Place::entry_field, Place::summary_label}) {
        const std::string text = value_text(Number{value}, place);
        double back = 0.0;
        try {
            back = read_real(text);
        } catch (const ReadError& error) {
            broken("the value text \"" + text + "\" of " + shown(value) + " does not read: " +
                       error.what(),
                   input);
        }
        if (!same_bits(back, value)) {
            broken("the value text \"" + text + "\" reads back as " + shown(back) + ", not " +
                       shown(value),
                   input);
        }
    }
}

void check_real_reading(std::string_view text)
{
    double value = 0.0;
    try {
        value = read_real(text);
    } catch (const ReadError&) {
        return;
    }
    if (!std::isfinite(value)) {
        broken("the real reading gave " + shown(value), text);
    }
    // An accepted text is a plain decimal number, which strtod reads whole, to the nearest
    // double, in the "C" locale that the program never leaves.
    const std::string plain(trimmed(text));
    char* end = nullptr;
    const double expected = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size() || !same_bits(value, expected)) {
        broken("the real reading gave " + shown(value) + ", strtod " + shown(expected), text);
    }
    check_value_text(value, text);
}

void check_whole_reading(std::string_view text)
{
    Whole value = 0;
    try {
        value = read_whole(text);
    } catch (const ReadError&) {
        return;
    }
    const std::string plain(trimmed(text));
    char* end = nullptr;
    errno = 0;
    const long long expected = std::strtoll(plain.c_str(), &end, 10);
    if (errno != 0 || end != plain.c_str() + plain.size() || value != expected) {
        broken("the whole reading gave " + std::to_string(value) + ", strtoll " +
                   std::to_string(expected),
               text);
    }
    const std::string shown_again = value_text(Number{value}, Place::entry_field);
    if (read_whole(shown_again) != value) {
        broken("the value text \"" + shown_again + "\" reads back as another whole number", text);
    }
}

void check_writers(double value, std::string_view input)
{
    char written[csv::max_number_chars];
    char* end = csv::write_number(written, value, csv::Digits::five);
    char printed[64];
    const int printed_size = std::snprintf(printed, sizeof printed, "%.4e", value);
    if (std::string_view(written, end - written) != std::string_view(printed, printed_size)) {
        broken("\"%.4e\" of " + shown(value) + " is \"" + printed + "\", the writer gave \"" +
                   std::string(written, end) + "\"",
               input);
    }
    if (!std::isfinite(value)) {
        return;  // the model hands on finite values only; the rest must merely stay in bounds
    }
    end = csv::write_number(written, value, csv::Digits::full);
    const std::string full(written, end);
    double back = 0.0;
    try {
        back = read_real(full);
    } catch (const ReadError& error) {
        broken("the full form \"" + full + "\" does not read: " + error.what(), input);
    }
    if (!same_bits(back, value)) {
        broken("the full form \"" + full + "\" reads back as " + shown(back), input);
    }
    check_value_text(value, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_real_reading(text);
    check_whole_reading(text);
    for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, data + at, sizeof value);
        check_writers(value, text);
    }
    return 0;
}
