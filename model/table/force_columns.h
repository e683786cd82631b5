#pragma once

#include <span>

#include "energy_terms.h"

// The force of each energy term, F = -dV/dd: the analytic derivative of the term's energy in
// every form it has, written in the same digit-keeping way as the energy. A force fill takes
// the TermInput its energy fill takes and gives, at each separation d[i] in nm, -dV/dd of the
// energy that fill gives (erg divided by `divisor`) in erg per nm divided by `divisor`:
// positive where the term repels. The unit rule of a force table folds its conversion (to nN,
// to mN/m by the effective radius, to kPa by the face area) into `divisor`.
namespace veltrane::model {

void fill_van_der_waals_force(const TermInput& input, std::span<double> out);
void fill_electrostatic_force(const TermInput& input, std::span<double> out);
void fill_steric_force(const TermInput& input, std::span<double> out);
void fill_acid_base_force(const TermInput& input, std::span<double> out);

}  // namespace veltrane::model
