#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "explore_layout.h"
#include "placed_widgets.h"

namespace veltrane::results::layout {

// Every pixel position of the graph window, in one place: top-left corners inside the window
// and widths in average characters of each widget's own font.
using look::Spot;

inline constexpr const char* window_title = "Graph";
inline constexpr QPoint window_position{60, 30};  // on the screen
inline constexpr QSize window_size{700, 740};
// The Explore panel keeps its buttons in the row of the window's, at the same distance to the
// bottom edge.
static_assert(window_size.height() == explore::window_height);
// As narrow as the summary needs (its third column ends at the window's edge) and tall enough
// for a plot of 600 x 300 pixels between the summary and the buttons.
inline constexpr QSize minimum_window_size{700, 540};

// Summary labels across the top: three columns at x = 60, 280 and 480.
inline constexpr Spot headline{60, 10, 50};
// The model's choices that are not the start, between the headline and the sizes.
inline constexpr Spot model_choices{60, 31, 70};

// Size row: what stands in each column depends on the particle shape.
inline constexpr Spot size_column1{60, 50, 18};
inline constexpr Spot size_column2{280, 50, 18};
inline constexpr Spot size_column3{480, 50, 18};

// Electrostatic rows.
inline constexpr Spot ion_conc{60, 70, 20};
inline constexpr Spot cation{280, 70, 20};
inline constexpr Spot anion{480, 70, 20};
inline constexpr Spot dielectric{60, 90, 20};
inline constexpr Spot zeta{280, 90, 20};

// Steric rows.
inline constexpr Spot solvent{60, 70, 20};
inline constexpr Spot dispersant{280, 70, 25};
inline constexpr Spot ad_thickness{60, 90, 20};
inline constexpr Spot ad_conc{280, 90, 20};
inline constexpr Spot interaction{480, 90, 20};

// Both repulsions: the ten numbers in three closer rows and the free end of the Hamaker line.
namespace both {
inline constexpr Spot ion_conc{60, 66, 20};
inline constexpr Spot cation{280, 66, 20};
inline constexpr Spot anion{480, 66, 20};
inline constexpr Spot dielectric{60, 84, 20};
inline constexpr Spot zeta{280, 84, 20};
inline constexpr Spot solvent{480, 84, 20};
inline constexpr Spot dispersant{60, 102, 25};
inline constexpr Spot ad_thickness{280, 102, 20};
inline constexpr Spot ad_conc{480, 102, 20};
inline constexpr Spot interaction{480, 120, 20};
}  // namespace both

// The Hamaker line: the label with the value and "× 10", then the exponent label 5 pixels
// higher in the smaller font, then the unit. The exponent and the unit follow the value text,
// so only their heights are fixed here.
inline constexpr Spot hamaker{60, 120, 30};
inline constexpr int hamaker_exponent_y = 115;
inline constexpr int hamaker_exponent_chars = 3;
inline constexpr Spot temperature{280, 120, 21};

// What the curves say, between the summary and the plot, as wide as its text: one line in the
// middle of the band from 140 to 170, or two lines filling it.
inline constexpr Spot characteristics_line{60, 148};
inline constexpr Spot characteristics_lines{60, 141};

// The figure's drawing area: 6 x 5 inches at 100 dots per inch in the window as it opens. When
// the window is resized it keeps its margins to the window's edges and the plot follows.
inline constexpr QRect plot_area{50, 170, 600, 500};

// Buttons along the bottom, as the window opens. Their width counts the characters of the
// text; the style's own frame and margin come on top. When the window is resized they keep
// their distances to its bottom and right edges, under the plot's lower right corner.
inline constexpr Spot save_button{324, 690, 8};
inline constexpr Spot export_button{424, 690, 9};
inline constexpr Spot retry_button{530, 690, 5};
inline constexpr Spot quit_button{610, 690, 5};

// The view's and the explorer's buttons, in the same row, left of Save Fig. When the window is
// resized they keep their distance to its bottom edge and their x.
inline constexpr Spot fit_button{50, 690, 3};
inline constexpr Spot keep_button{104, 690, 4};
inline constexpr Spot clear_button{166, 690, 5};
inline constexpr Spot explore_button{236, 690, 7};

// "Data…" and "Fit…" of measured data, one above the other in the plot's free top right corner,
// right of the axes and above the legend, where no figure draws anything. When the window is
// resized they keep their distance to its right edge and their y.
inline constexpr Spot data_button{596, 178, 5};
inline constexpr Spot fit_data_button{596, 210, 5};
// "Band…", which asks for the band of uncertain values, below them.
inline constexpr Spot uncertainty_button{596, 242, 5};
// Its dialog opens this far right of the window, where the screen has room.
inline constexpr int dialog_gap = 10;

// The Explore panel's positions are its own: explore_layout.h.

}  // namespace veltrane::results::layout
