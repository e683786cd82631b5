#pragma once

#include <QString>

#include "energy_table.h"
#include "parameter_set.h"
#include "prompts.h"

class QCustomPlot;
class QWidget;

namespace veltrane::results {

// The name both dialogs suggest: "Sphere-Electrostatic(erg)", with no extension.
QString suggested_file_name(const model::ParameterSet& parameters);

// The dialogs of "Save Fig" and "Export Data".
SaveRequest figure_request(const model::ParameterSet& parameters);
SaveRequest data_request(const model::ParameterSet& parameters);

// `save` and `export`: ask for a path and write the figure or the table there. A cancelled
// dialog writes nothing. A file that cannot be written is reported in one line on the
// standard error stream and in a modal box titled "Error" with the same reason; the window,
// the plot and the table stay as they were, so the user may try again.
void save(QWidget& window, QCustomPlot& plot, const model::ParameterSet& parameters, Prompts& prompts);
void export_data(QWidget& window, const model::EnergyTable& data, const model::ParameterSet& parameters,
                 Prompts& prompts);

}  // namespace veltrane::results
