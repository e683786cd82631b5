#pragma once

#include <functional>
#include <memory>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "energy_table.h"
#include "parameter_set.h"
#include "range_error_box.h"
#include "graph_window.h"
#include "kept_curves.h"

class QEventLoop;
class QWidget;

namespace veltrane::app {

using input_form::RangeErrorBox;
using model::EnergyTable;
using model::ParameterSet;
using results::PassActions;

// The two windows of a pass. The program builds the input form and the graph window; a test
// wraps them to drive each window as it opens. The input window calls its third argument, where
// given, when it is closed before any of its stages has been confirmed.
struct PassWindows {
    std::function<QWidget*(ParameterSet&, RangeErrorBox&, std::function<void()>)> input;
    std::function<QWidget*(const ParameterSet&, const EnergyTable&, const model::Characteristics&,
                           PassActions)>
        graph;
};

// The builders the program uses.
PassWindows program_windows();

// The program's control flow outside the handlers. The parameter set, RetryFlag and the curves
// kept with "Keep" live as long as the loop; everything else belongs to one pass: the input
// window, the energy table `data` and the graph window, at most one window at a time.
class PassLoop {
public:
    PassLoop(RangeErrorBox& box, PassWindows windows);

    // Runs one pass after another while RetryFlag is 1, that is until QUIT sets it to 0, or
    // until the first input window is closed before anything has been confirmed in it.
    void run();

    const ParameterSet& parameters() const { return parameters_; }
    int passes() const { return passes_; }

private:
    void run_pass();
    // The energy table of the stored set with its characteristics, or none after the range
    // error box has named the fields that keep it from being computed.
    bool compute(model::EnergyComputation& computed, model::Characteristics& characteristics);
    void retry();
    void end();

    ParameterSet parameters_;
    int RetryFlag = 1;
    int passes_ = 0;
    RangeErrorBox& box_;
    PassWindows windows_;
    QEventLoop* graph_loop_ = nullptr;  // the event loop of the graph window while it runs
    std::shared_ptr<results::KeptCurves> kept_ = std::make_shared<results::KeptCurves>();
};

}  // namespace veltrane::app
