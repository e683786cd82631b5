#pragma once

#include <functional>
#include <memory>

#include "characteristics.h"
#include "energy_table.h"
#include "parameter_set.h"

class QWidget;

namespace veltrane::results {

class Prompts;

// What the ReTry and QUIT buttons do besides destroying the window: whoever opens the window
// learns through them whether another pass is wanted (and QUIT stops the event loop).
struct PassActions {
    std::function<void()> retry;
    std::function<void()> end;
};

// Builds the graph window of a pass: "Graph", 700 x 740 at (60, 30) on the screen, the summary
// of the inputs with what the curves say, the energy plot and the four buttons (Ctrl+S,
// Ctrl+E and Esc press Save Fig, Export Data and ReTry). Resized, down to 700 x 540, the plot
// follows the window's size. The window is returned unshown and deletes itself when it is
// closed (ReTry, QUIT or the window manager); `parameters` and `data` must outlive it.
QWidget* build_output_window(const model::ParameterSet& parameters,
                             const model::EnergyTable& data,
                             const model::Characteristics& characteristics, PassActions actions);

// The same window asking for file names and showing write failures through `prompts`
// instead of QFileDialog and QMessageBox.
QWidget* build_output_window(const model::ParameterSet& parameters,
                             const model::EnergyTable& data,
                             const model::Characteristics& characteristics, PassActions actions,
                             std::shared_ptr<Prompts> prompts);

}  // namespace veltrane::results
