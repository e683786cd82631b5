#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QString>

#include "energy_table.h"
#include "energy_curves.h"

namespace veltrane::results {

// The energies of the curves at separation `d` (nm), in the table's unit, interpolated
// linearly between the two rows around it: at a row's own separation they are that row's.
// Empty where d lies outside the table's separations, or the separations are not ascending.
std::optional<std::vector<double>> energies_at(const model::EnergyTable& data,
                                               std::span<const EnergyCurve> curves, double d);

// The line under the mouse: the separation and each curve's energy there, three significant
// figures each, "d = 2.00 nm  ·  vdW -2.08e-12  ·  Electrostatic 8.98e-13  ·  Total -1.19e-12
// (erg)"; outside the table only the separation, with "outside the table".
QString readout_text(const model::EnergyTable& data, std::span<const EnergyCurve> curves,
                     std::string_view unit_type, double d);

}  // namespace veltrane::results
