#pragma once

#include <string>

#include "characteristics.h"
#include "critical_concentration.h"
#include "sweep.h"

// How veltrane-table writes characteristics, sweeps and the critical coagulation concentration:
// as text, as CSV or as JSON, every number in its shortest round-trip digits ("0.1",
// "7.551234561234567"), energies in the case's unit, separations and lengths in nm.
namespace veltrane::cli {

// Lines of "name: value" for a reader, in the order and with the names of the JSON object:
//   unit: kT
//   barrier: 7.55... kT at 1.47... nm      ("barrier: none" without one)
//   debye_length: 3.04... nm
//   stability_ratio: 100.2...
std::string characteristics_text(const model::Characteristics& characteristics);

// One JSON object on one line, without a line feed:
//   {"unit": "kT", "barrier": {"energy": E, "separation": D} or null,
//    "secondary_minimum": {...} or null, "debye_length": nm or null, "overlap_onset": nm or null,
//    "stability_ratio": W or null, "log10_stability_ratio": number or null}
// A number that is absent, or beyond the range of doubles, is null.
std::string characteristics_json(const model::Characteristics& characteristics);

// The CSV of a sweep: a header line naming the swept numbers and the characteristics, with units
//   ion_conc,barrier_energy(kT),barrier_separation(nm),secondary_minimum_energy(kT),...
// then one line per set: its swept values, then the characteristics, an absent one empty.
std::string sweep_csv_header(const model::Sweep& sweep, model::Unit unit);
std::string sweep_csv_row(const model::Sweep& sweep, std::size_t index,
                          const model::Characteristics& characteristics);

// One JSON object per set and line: {"set": {"ion_conc": 0.001}, "unit": ..., ...}, the rest
// as characteristics_json.
std::string sweep_json_row(const model::Sweep& sweep, std::size_t index,
                           const model::Characteristics& characteristics);

// The concentration in mol/L alone, or as {"ccc": c, "barrier_separation": nm or null}.
std::string ccc_text(const model::CriticalConcentration& ccc);
std::string ccc_json(const model::CriticalConcentration& ccc);

}  // namespace veltrane::cli
