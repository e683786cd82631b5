#pragma once

#include <QSize>

namespace veltrane::results {

// The figure is 6 x 5 inches and shown at 100 dots per inch; sizes given in points (fonts,
// line widths, tick lengths) are converted at that resolution, so a figure drawn at 400 dots
// per inch is the same figure with four times the pixels.
inline constexpr double figure_dpi = 100.0;
inline constexpr QSize figure_size{600, 500};
inline constexpr double pixels_per_point = figure_dpi / 72.0;

// A saved figure has 400 dots per inch, four times the screen's 100, and 0.1 inch of white
// around what is drawn. The plot picks the points of its curves for a pixel column of the
// saved figure, so that the screen and the file show the same picture.
inline constexpr int saved_dpi = 400;
inline constexpr int saved_margin_px = saved_dpi / 10;

}  // namespace veltrane::results
