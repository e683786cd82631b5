#pragma once

#include <string>

#include <QString>

#include "model/energy_table.h"

namespace veltrane::results {

// The longest number write_scientific gives: "-4.9407e-324".
inline constexpr int scientific_max_chars = 12;

// Writes `value` as C's "%.4e" prints it: one digit, ".", four digits rounded to nearest,
// "e", the exponent's sign and at least two exponent digits ("1.0000e-100" in full,
// "-0.0000e+00" for a negative zero). Needs scientific_max_chars of room; returns the end.
char* write_scientific(char* out, double value);

// The first line of the data file, without its line feed, chosen by the repulsion and unit
// codes: "d(nm),vdW(erg),Electrostatic(erg),Total(erg)".
std::string header_text(int interaction_No, int unit_No);

// Writes the energy table as the data file: the UTF-8 byte-order mark, the header line, then
// one line per row in row order, four numbers joined by ",", every line ending in a line feed.
// The file is written beside its target and renamed over it only once complete, so a failure
// (no folder, no permission, a full disk) throws WriteError and leaves whatever the target
// held untouched, with nothing partial behind.
void export_table(const QString& path, const EnergyTable& data, int interaction_No, int unit_No);

}  // namespace veltrane::results
