#pragma once

#include <functional>
#include <memory>

#include "characteristics.h"
#include "energy_table.h"
#include "parameter_set.h"

class QWidget;

namespace veltrane::results {

class KeptCurves;
class Prompts;

// What the window tells whoever opened it, and what it shares with the passes of the run.
struct PassActions {
    // ReTry and QUIT, besides destroying the window: whether another pass is wanted (and QUIT
    // stops the event loop).
    std::function<void()> retry;
    std::function<void()> end;
    // "Apply" in the Explore panel: the explored values, to become the pass's own and the
    // entries of the next input window. None: the window alone takes them.
    std::function<void(const model::ParameterSet&)> apply = {};
    // The curves kept with "Keep", which the passes of a run share. None: the window keeps
    // them for itself.
    std::shared_ptr<KeptCurves> kept = {};
};

// Builds the graph window of a pass: "Graph", 700 x 740 at (60, 30) on the screen, the summary
// of the inputs with what the curves say, the energy plot and the four buttons (Ctrl+S,
// Ctrl+E and Esc press Save Fig, Export Data and ReTry). Resized, down to 700 x 540, the plot
// follows the window's size. Left of Save Fig, "Fit" frames the barrier and the secondary
// minimum, "Keep" pins the total shown for the passes that follow and "Clear" drops the kept
// curves, "Explore" opens the panel of sliders to the right of the window, which grows by its
// width. The window is returned unshown and deletes itself when it is closed (ReTry, QUIT or
// the window manager); `parameters` and `data` must outlive it.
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
