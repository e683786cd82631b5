#include "characteristics_text.h"

#include <array>
#include <algorithm>
#include <charconv>

namespace veltrane::model {

namespace {

// `count` significant figures, trailing zeros kept so that the numbers of the line read
// alike: plain where the exponent after rounding lies from -5 to count - 1, as "%g" chooses
// ("2.11", "16.3", "11.0", "5.00", "100"), else in exponent form ("1.00e-12", "8.72e+04").
std::string figures(double value, int count = 3)
{
    std::array<char, 40> buffer{};
    char* const first = buffer.data();
    char* const last = buffer.data() + buffer.size();
    const auto scientific = std::to_chars(first, last, value, std::chars_format::scientific,
                                          count - 1);
    const std::string exponent_form(first, scientific.ptr);
    int exponent = 0;
    const std::size_t e_at = exponent_form.find('e');
    if (e_at == std::string::npos) {
        return exponent_form;  // inf or nan, which the model never hands on
    }
    std::from_chars(exponent_form.data() + e_at + (exponent_form[e_at + 1] == '+' ? 2 : 1),
                    exponent_form.data() + exponent_form.size(), exponent);
    if (exponent < -4 || exponent >= count) {
        return exponent_form;
    }
    const auto plain = std::to_chars(first, last, value, std::chars_format::fixed,
                                     std::max(0, count - 1 - exponent));
    return std::string(first, plain.ptr);
}

std::string energy(const Characteristics& c, double value)
{
    if (c.unit == Unit::kT) {
        return figures(value) + " kT";
    }
    return figures(value) + " erg (" + figures(value / c.kT) + " kT)";
}

std::string extremum(const Characteristics& c, const char* name, const Extremum& e)
{
    return std::string(name) + " " + energy(c, e.energy) + " at " + figures(e.separation) + " nm";
}

}  // namespace

std::vector<std::string> summary_parts(const Characteristics& c)
{
    std::vector<std::string> parts;
    if (c.barrier) {
        parts.push_back(extremum(c, "Barrier", *c.barrier));
        parts.push_back(c.secondary_minimum
                            ? extremum(c, "Secondary minimum", *c.secondary_minimum)
                            : std::string("No secondary minimum"));
    } else {
        if (c.still_rises_at) {
            parts.push_back("The total still rises at " + figures(*c.still_rises_at) +
                            " nm: the barrier may lie beyond the range");
        } else if (c.still_falls_at) {
            parts.push_back("The total still falls at " + figures(*c.still_falls_at) +
                            " nm: the barrier may lie below the range");
        } else {
            parts.push_back(c.attracts_throughout ? "No barrier: attraction at every separation"
                                                  : "No barrier");
        }
    }
    if (c.debye_length) {
        parts.push_back("Debye length " + figures(*c.debye_length) + " nm");
    }
    if (c.overlap_onset) {
        parts.push_back("Layers overlap below " + figures(*c.overlap_onset) + " nm");
    }
    if (c.stability_ratio) {
        parts.push_back("W = " + figures(*c.stability_ratio));
    } else if (c.log10_stability_ratio) {
        parts.push_back("log\u2081\u2080 W = " + figures(*c.log10_stability_ratio, 4));
    }
    return parts;
}

std::string summary_line(const Characteristics& c)
{
    std::string line;
    for (const std::string& part : summary_parts(c)) {
        if (!line.empty()) {
            line += summary_separator;
        }
        line += part;
    }
    return line;
}

}  // namespace veltrane::model
