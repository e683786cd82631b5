#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "energy_table.h"
#include "energy_terms.h"
#include "parameter_set.h"
#include "value_text.h"

// The data file of an energy table: the UTF-8 byte-order mark, a header line, then one line
// per row, a number per column of the case's layout joined by "," with no spaces or quoting,
// every line ending in a line feed. All text after the mark is ASCII.
namespace veltrane::model::csv {

inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// How the numbers are written: as C's "%.4e" prints them, or in the shortest form that reads
// back as the same double ("0.1", "-4.166666666666666e-12").
enum class Digits { five, full };

// The longest number either form gives: "-2.2250738585072014e-308".
inline constexpr int max_number_chars = model::max_number_chars;

// Writes `value` as C's "%.4e" prints it (write_five_figures). Needs max_number_chars of room;
// returns the end.
inline char* write_scientific(char* out, double value) { return write_five_figures(out, value); }

// Writes `value` in the chosen form; needs max_number_chars of room; returns the end.
char* write_number(char* out, double value, Digits digits);

// The header line without its line feed: each column of the layout by its caption and unit,
// "d(nm),vdW(erg),Electrostatic(erg),Total(erg)".
std::string header_text(const TableLayout& layout, Unit unit);

// Writes every column of `data`, laid out as `layout` says, in its order. Hands the whole file
// to `sink` in chunks of about a megabyte, in order, so that a million-row table costs a few
// dozen writes rather than one per row.
void write_table(const EnergyTable& data, const TableLayout& layout, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink);

// Computes the table of the case (which must pass check_domain) and writes it as write_table
// writes the whole table, bytes and chunks alike, without ever holding it: each block of rows
// is filled and formatted on a core of its own, and handed to the sink in order. Throws
// DomainError where the energies lie beyond max_energy_magnitude, as compute_energy_table
// does, but possibly after some of the text is handed on: the sink must be able to drop it.
void write_computed_table(const ParameterSet& p, Digits digits,
                          const std::function<void(std::string_view chunk)>& sink);

// The same for a case of the repulsion `kind` with no further term, as the window's export
// calls it: "d(nm),vdW(erg),Electrostatic(erg),Steric(erg),Total(erg)" for both repulsions.
std::string header_text(Repulsion kind, Unit unit);
void write_table(const EnergyTable& data, Repulsion kind, Unit unit, Digits digits,
                 const std::function<void(std::string_view chunk)>& sink);

}  // namespace veltrane::model::csv
