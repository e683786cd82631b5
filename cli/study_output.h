#pragma once

#include <string>

#include "propagation.h"

// How veltrane-table writes a study of uncertain numbers (--uncertain): as text or as one JSON
// object, every number in its shortest round-trip digits.
namespace veltrane::cli {

// Lines of "name: value", the study first, then a line per uncertain number and per number the
// study gives:
//   unit: kT
//   samples: 10000
//   seed: 1
//   refused: 0                    ("refused: 2 (the first: sample 17: radius1=...: ...)")
//   zeta: normal, mean -32, sd 3
//   barrier_energy: mean 7.5 kT, sd 1.2 kT, q2.5 5.3 kT, q50 7.4 kT, q97.5 9.9 kT, missing 0
// A number no sample has is "barrier_energy: none, missing 10000". `unit` is the case's: a
// study of the critical concentration has no unit line.
std::string study_text(const model::StudyResult& study, const model::ParameterSet& parameters,
                       model::Output output);

// One JSON object on one line, without a line feed:
//   {"unit": "kT", "samples": 10000, "seed": 1, "refused": 0, "first_refusal": null,
//    "uncertain": {"zeta": {"distribution": "normal", "mean": -32, "sd": 3}, ...},
//    "characteristics": {"barrier_energy": {"unit": "kT", "mean": ..., "sd": ...,
//      "q2.5": ..., "q50": ..., "q97.5": ..., "count": 10000, "missing": 0}, ...}}
// An absent number is null.
std::string study_json(const model::StudyResult& study, const model::ParameterSet& parameters,
                       model::Output output);

}  // namespace veltrane::cli
