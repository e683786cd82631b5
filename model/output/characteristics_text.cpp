#include "characteristics_text.h"

#include "value_text.h"

namespace veltrane::model {

namespace {

std::string figures(double value, int count = 3) { return figures_text(value, count); }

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
    // Which W it is, where it is not Fuchs' own: "W (Honig) = 2.1e+03".
    const std::string which =
        c.hydrodynamics == HydrodynamicDrag::none
            ? std::string()
            : " (" + std::string(caption(c.hydrodynamics)) + ")";
    if (c.stability_ratio) {
        parts.push_back("W" + which + " = " + figures(*c.stability_ratio));
    } else if (c.log10_stability_ratio) {
        parts.push_back("log\u2081\u2080 W" + which + " = " +
                        figures(*c.log10_stability_ratio, 4));
    }
    // One phrase of coagulation, so that the line stays within the band above the plot: the
    // half-life where the particles' concentration gives one, else the rate, else (W not
    // given) the fast rate. The outputs of numbers carry all three.
    const std::string per_second = " m\u00B3/s";
    if (c.half_life) {
        parts.push_back("t\u00BD = " + figures(*c.half_life) + " s");
    } else if (c.rate) {
        parts.push_back("Rate " + figures(*c.rate) + per_second);
    } else if (c.fast_rate) {
        parts.push_back("Fast rate " + figures(*c.fast_rate) + per_second);
    }
    // The forces of a pass in a force unit, after the energy's characteristics.
    const auto force = [&](const char* name, const Extremum& e) {
        return std::string(name) + " " + figures(e.energy) + " " + std::string(caption(c.unit)) +
               " at " + figures(e.separation) + " nm";
    };
    if (c.force_maximum) {
        parts.push_back(force("Largest repulsion", *c.force_maximum));
    }
    if (c.force_minimum) {
        parts.push_back(force("Pull-off force", *c.force_minimum));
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
