#pragma once

#include "placed_widgets.h"

namespace veltrane::results::layout::explore {

// The Explore panel's positions, inside the panel: the graph window grows to the right by its
// width, so that everything else keeps its place.
using look::Spot;

inline constexpr int panel_width = 280;
inline constexpr int left = 10;
inline constexpr Spot heading{10, 10};
inline constexpr int first_row = 50;  // the first slider's line
inline constexpr int row_height = 56;
inline constexpr int slider_below = 22;  // from a slider's line to the slider
inline constexpr int value_box_chars = 6;  // the box for a value typed, right of its slider
inline constexpr int box_gap = 6;
// In the row of the window's buttons, keeping its distance to the bottom edge.
inline constexpr Spot apply_button{10, 690, 5};
inline constexpr Spot close_button{90, 690, 5};
// The graph window's height as it opens, from whose bottom edge the buttons keep their distance.
inline constexpr int window_height = 740;

}  // namespace veltrane::results::layout::explore
