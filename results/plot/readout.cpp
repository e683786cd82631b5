/*
 * Reads energies off the curves at one separation and puts them into words. readout_text asks
 * energies_at for one value per curve, in the order of the span, and pairs each with its curve's
 * name by index. When the lookup gives nothing, the text ends after the separation. Both work only
 * from their arguments.
 */
#include "readout.h"

#include <algorithm>

#include "characteristics_text.h"
#include "value_text.h"

namespace veltrane::results {

namespace {

constexpr int readout_figures = 3;

QString figures(double value)
{
    return QString::fromStdString(model::figures_text(value, readout_figures));
}

}  // namespace

std::optional<std::vector<double>> energies_at(const model::EnergyTable& data,
                                               std::span<const EnergyCurve> curves, double d)
{
    const auto keys = data.column(model::separation);
    // The range test is negated so that a NaN separation, for which both comparisons are false, is
    // turned away too. Passing it also means lower_bound finds a row.
    if (keys.empty() || !(d >= keys.front() && d <= keys.back()) ||
        !std::is_sorted(keys.begin(), keys.end())) {
        return std::nullopt;
    }
    const std::size_t above = std::size_t(std::lower_bound(keys.begin(), keys.end(), d) -
                                          keys.begin());
    std::vector<double> energies;
    for (const EnergyCurve& curve : curves) {
        const auto values = data.column(curve.column);
        if (keys[above] == d) {
            energies.push_back(values[above]);
            continue;
        }
        // The row above is the first key not less than d and differs from d, so a row below exists
        // and the divisor is positive. Keys 2 and 4 with d = 2.5 give a share of 0.25.
        const std::size_t below = above - 1;
        const double share = (d - keys[below]) / (keys[above] - keys[below]);
        energies.push_back(values[below] + (values[above] - values[below]) * share);
    }
    return energies;
}

QString readout_text(const model::EnergyTable& data, std::span<const EnergyCurve> curves,
                     std::string_view unit_type, double d)
{
    const QString separator = QString::fromUtf8(model::summary_separator);
    QString text = "d = " + figures(d) + " nm" + separator;
    const auto energies = energies_at(data, curves, d);
    if (!energies) {
        return text + "outside the table";
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        text += curves[i].name + " " + figures((*energies)[i]) + separator;
    }
    // Drops the separator after the last curve or, without curves, the one after the separation.
    text.chop(separator.size());
    return text + " (" + QString::fromUtf8(unit_type.data(), qsizetype(unit_type.size())) + ")";
}

}  // namespace veltrane::results
