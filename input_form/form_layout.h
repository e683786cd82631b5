#pragma once

#include <QSize>

#include "placed_widgets.h"

// Every pixel position of the input window, in one place: top-left corners inside the window
// and widths in average characters of each widget's own font.
namespace veltrane::input_form::layout {

using look::Spot;

// The window on the screen.
inline constexpr int window_x = 50;
inline constexpr int window_y = 20;
inline constexpr int window_width = 600;
inline constexpr int window_height = 740;

// "Open…" and "Save…" of case files, in the free corner right of the title.
namespace case_buttons {
inline constexpr Spot open_button{440, 12, 6};
inline constexpr Spot save_button{515, 12, 6};
}  // namespace case_buttons

namespace particle_stage {
inline constexpr Spot Title_label{170, 10, 27};
inline constexpr Spot radiobuttonPT_label{20, 50, 12};
inline constexpr Spot type_button1{40, 75};
inline constexpr Spot type_button2{200, 75};
inline constexpr Spot type_button3{400, 75};
inline constexpr Spot canvas_sphere{30, 100};
inline constexpr Spot canvas_cylinder{230, 100};
inline constexpr Spot canvas_plate{425, 100};
inline constexpr Spot ok_button{40, 190, 5};
// A sphere against a flat surface, on the line of "OK ?", its picture right of its caption.
inline constexpr Spot type_button4{200, 190};
inline constexpr Spot canvas_sphere_plate{345, 186};
}  // namespace particle_stage

namespace geometry_stage {
// The stage's region: four rows covered before each build, and the sketch area.
inline constexpr int cover_x = 20;
inline constexpr int cover_rows[] = {230, 260, 290, 320};
inline constexpr Spot sketch_area{450, 230};

inline constexpr Spot particle_size_label{20, 230, 12};
inline constexpr Spot radius1_label{40, 260, 9};
inline constexpr Spot plate_radius_label{40, 260, 8};  // "Radius =" of a plate pair
inline constexpr Spot radius1_in{120, 260, 7};
inline constexpr Spot radius1_unit_label{180, 260, 5};
inline constexpr Spot radius2_label{250, 260, 9};
inline constexpr Spot radius2_in{330, 260, 7};
inline constexpr Spot radius2_unit_label{390, 260, 5};
inline constexpr Spot length_label{40, 290, 8};
inline constexpr Spot length_in{120, 290, 7};
inline constexpr Spot length_unit_label{180, 290, 5};
inline constexpr Spot radiobuttonI_label{20, 330, 14};
inline constexpr Spot interaction_button1{40, 355};
inline constexpr Spot interaction_button2{160, 355};
inline constexpr Spot interaction_button3{260, 355};  // "Both"

inline constexpr Spot radiobuttonU_label{320, 330, 12};
inline constexpr Spot unit_button1{340, 355};
inline constexpr Spot unit_button2{460, 355};
// The force units, on the row below: "or Force" left of them.
inline constexpr Spot force_unit_label{262, 380, 7};
inline constexpr Spot force_unit_button1{340, 380};
inline constexpr Spot force_unit_button2{460, 380};
inline constexpr Spot ok_button2{40, 400, 5};
}  // namespace geometry_stage

namespace parameter_stage {
// The stage's region: four rows covered before each build. The block headings sit 5 px above
// the first row and the common block below the last, at the same places in every build.
inline constexpr int cover_x = 20;
inline constexpr int cover_rows[] = {450, 480, 510, 540};

// Electrostatic block.
inline constexpr Spot Electro_param_label{20, 445, 35};
inline constexpr Spot ion_conc_label{40, 480, 17};
inline constexpr Spot ion_conc_in{150, 480, 7};
inline constexpr Spot ion_conc_unit_label{205, 480, 5};
inline constexpr Spot cation_valence_label{40, 510, 15};
inline constexpr Spot cation_valence_in{150, 510, 3};
inline constexpr Spot anion_valence_label{40, 540, 16};
inline constexpr Spot anion_valence_in{150, 540, 3};
inline constexpr Spot dielectric_label{320, 510, 17};
inline constexpr Spot dielectric_in{430, 510, 5};
inline constexpr Spot zeta_label{320, 540, 15};
inline constexpr Spot zeta_in{430, 540, 5};
inline constexpr Spot zeta_unit_label{475, 540, 5};

// Steric block.
inline constexpr Spot Steric_param_label{20, 445, 30};
inline constexpr Spot solvent_MW_label{40, 480, 15};
inline constexpr Spot solvent_MW_in{150, 480, 7};
inline constexpr Spot dispersant_MW_label{40, 510, 15};
inline constexpr Spot dispersant_MW_in{150, 510, 7};
inline constexpr Spot adl_thickness_label{320, 480, 15};
inline constexpr Spot adl_thickness_in{430, 480, 5};
inline constexpr Spot adl_thickness_unit_label{475, 480, 5};
inline constexpr Spot adl_conc_label{320, 510, 15};
inline constexpr Spot adl_conc_in{430, 510, 5};
inline constexpr Spot adl_conc_unit_label{475, 510, 5};
inline constexpr Spot interaction_label{40, 540, 15};
inline constexpr Spot interaction_in{150, 540, 7};

// Common block and button. The exponent "-13" stands 5 px higher than the line it raises.
inline constexpr Spot Hamaker_label{40, 580, 17};
inline constexpr Spot Hamaker_in{150, 580, 5};
inline constexpr Spot Hamaker_unit_label{195, 580};
inline constexpr Spot Hamaker_unit_label2{220, 575};
inline constexpr Spot Hamaker_unit_label3{234, 580};
inline constexpr Spot temperature_c_label{40, 610, 15};
inline constexpr Spot temperature_c_in{150, 610, 5};
inline constexpr Spot temperature_c_unit_label{195, 610, 5};
inline constexpr Spot data_range_label{40, 640, 12};
inline constexpr Spot min_d_in{150, 640, 5};
inline constexpr Spot range_label{195, 640, 5};
inline constexpr Spot max_d_in{215, 640, 5};
inline constexpr Spot range_unit_label{260, 640, 5};
inline constexpr Spot data_step_label{380, 640, 12};
inline constexpr Spot step_in{430, 640, 5};
inline constexpr Spot step_unit_label{475, 640, 5};
inline constexpr Spot run_button{40, 685, 5};
inline constexpr Spot model_button{380, 685, 7};
// Between RUN and "Model…": what a change of shape did to the choices of formula.
inline constexpr Spot model_note_out{110, 680};
inline constexpr QSize model_note_size{265, 52};

// With both repulsions the electrostatic block stands where it always does, the steric block
// below it, and the common block and RUN below that: all of them this much lower, in a window
// this much taller.
inline constexpr int both_shift = 125;
}  // namespace parameter_stage

}  // namespace veltrane::input_form::layout
