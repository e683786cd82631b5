#pragma once

#include <span>
#include <string_view>

#include "energy_table.h"
#include "energy_curves.h"
#include "figure_resolution.h"

class QCustomPlot;
class QCPRange;

namespace veltrane::results {

// Names of the plot's items, for finding them again.
inline constexpr const char* zero_line_name = "zero_line";
inline constexpr const char* power_base_name = "power_of_ten";          // "×10"
inline constexpr const char* power_exponent_name = "power_of_ten_exponent";  // "−12"

// What the plot is given of each curve.
enum class PlotPoints {
    visible,  // the first, last, lowest and highest row of each pixel column of the saved
              // figure (and so of the screen): the same picture from a few thousand points
    every_row,  // the whole table, as a reference for the picture
};

// Sets up `plot` as the energy plot of a pass: one curve per entry of `curves` from its column
// of `data` (graphs 0, 1, ... in that order), the grey zero line over them, the axis titles,
// the separation axis from 0 to `max_d`, the energy axis ranged to the curves with its labels
// in a common power of ten (which follows the range when it changes), and the legend in the
// upper-right corner. The plot is laid out at `figure_size` and takes its own copy of what it
// is given of the curves; it reacts to no mouse or key. Call replot() to draw it.
void setup_energy_plot(QCustomPlot& plot, const model::EnergyTable& data,
                       std::span<const EnergyCurve> curves, std::string_view unit_type,
                       double max_d, PlotPoints points = PlotPoints::visible);

// The same for the table of the case of `p`, in its unit: a curve per energy column of the
// case's TableLayout, named as the header of its data file names the columns ("vdW",
// "Electrostatic", "AcidBase", "Total").
void setup_energy_plot(QCustomPlot& plot, const model::EnergyTable& data,
                       const model::ParameterSet& p, double max_d,
                       PlotPoints points = PlotPoints::visible);

// The energy axis's range for the curves of `data`: every finite value of them, and zero,
// widened by 5 % of their span on both sides (by 1 where every value is zero).
QCPRange energy_range(const model::EnergyTable& data, std::span<const EnergyCurve> curves);

// The same for any set of values, each span one curve.
QCPRange energy_range(std::span<const std::span<const double>> values);

}  // namespace veltrane::results
