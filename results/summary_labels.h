#pragma once

#include <vector>

#include <QString>

#include "look/look.h"
#include "model/characteristics.h"
#include "model/parameter_set.h"
#include "results/layout.h"

namespace veltrane::results {

// One label of the summary: its widget name, text, place and font.
struct SummaryLabel {
    const char* name;  // "radius1_out"
    QString text;
    layout::Spot spot;
    look::FontRole font;
};

// The summary labels of a pass in the order the window creates them, which is also their
// stacking order: headline, size row, repulsion rows, Hamaker label, its raised exponent,
// temperature, and the line of what the curves say. Only the size fields of the shape and the
// parameters of the repulsion are listed; values appear in their summary-label text ("10.0",
// "80", "1e-05").
std::vector<SummaryLabel> summary_labels(const model::ParameterSet& parameters,
                                         const model::Characteristics& characteristics);

}  // namespace veltrane::results
