#pragma once

#include <QString>

#include "csv_format.h"
#include "energy_table.h"
#include "parameter_set.h"

namespace veltrane::results {

// Writes the energy table as the data file of the model's CSV format, numbers as "%.4e". The
// file is written beside its target and renamed over it only once complete, so a failure (no
// folder, no permission, a full disk) throws WriteError and leaves whatever the target held
// untouched, with nothing partial behind.
void export_table(const QString& path, const model::EnergyTable& data,
                  const model::TableLayout& layout, model::Unit unit);
// The same for a table of the repulsion alone, with no further term.
void export_table(const QString& path, const model::EnergyTable& data,
                  model::Repulsion repulsion, model::Unit unit);

}  // namespace veltrane::results
