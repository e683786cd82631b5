#pragma once

#include <vector>

#include <QString>

#include "look.h"
#include "characteristics.h"
#include "parameter_set.h"
#include "window_layout.h"

class QWidget;

namespace veltrane::results {

// One label of the summary: its widget name, text, place and font, and the whole line it is
// part of where that is more than its own text (the Hamaker line of three labels).
struct SummaryLabel {
    const char* name;  // "radius1_out"
    QString text;
    layout::Spot spot;
    look::FontRole font;
    QString line = {};  // empty: the label's own text is its line
};

// The summary labels of a pass in the order the window creates them, which is also their
// stacking order: headline, size row, repulsion rows, Hamaker label, its raised exponent and
// its unit, temperature, and the line of what the curves say. Only the size fields of the
// shape and the parameters of the repulsion are listed; values appear in their summary-label
// text ("10.0", "80", "1e-05"). The exponent stands right after the drawn "× 10" of the value
// shown, and the unit right after it.
std::vector<SummaryLabel> summary_labels(const model::ParameterSet& parameters,
                                         const model::Characteristics& characteristics);

// Places the labels in `window` in their order. A label is at least as wide as its spot asks
// and widens to show its whole text as far as the next label of its row, or the window's edge,
// leaves room; a line that is still cut shows itself whole as the tooltip of its labels.
void make_summary_labels(QWidget* window, const std::vector<SummaryLabel>& labels);

// Gives the labels that make_summary_labels made in `window` the texts and places of
// `labels`, the summary of the same case with other values, sized by the same rule.
void update_summary_labels(QWidget* window, const std::vector<SummaryLabel>& labels);

}  // namespace veltrane::results
