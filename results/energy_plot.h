#pragma once

#include <span>
#include <string_view>

#include <QSize>

#include "energy_table.h"
#include "results/energy_curves.h"

class QCustomPlot;
class QCPRange;

namespace veltrane::results {

// The figure is 6 x 5 inches and shown at 100 dots per inch; sizes given in points (fonts,
// line widths, tick lengths) are converted at that resolution, so a figure drawn at 400 dots
// per inch is the same figure with four times the pixels.
inline constexpr double figure_dpi = 100.0;
inline constexpr QSize figure_size{600, 500};
inline constexpr double pixels_per_point = figure_dpi / 72.0;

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
