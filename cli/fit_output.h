#pragma once

#include <string>

#include "fit.h"

// How veltrane-table writes a fit (--fit): the result as text or as JSON, and the residuals as
// CSV, every number in its shortest round-trip digits.
namespace veltrane::cli {

// Lines for a reader:
//   fit of F/R(mN/m) in data.csv: 60 points, weighted by sigma
//   zeta = -32.41... +/- 0.12... mV
//   radius1 = 1000 nm: not determined by the data: they do not depend on it
//   chi2/dof = 1.03... (chi2 = 59.7..., dof = 58)
//   correlation:
//     zeta Hamaker
//     1 -0.85...
//     -0.85... 1
//   starts: 5, 5 at the least chi2
// and for critical concentrations ("..., fitted in log10" on the first line for ccc(M)) a line
// per row: its electrolyte, the measured and the fitted case's value.
std::string fit_text(const model::FitResult& result, const model::MeasuredData& data,
                     const std::string& file);

// One JSON object on one line, without a line feed:
//   {"data": FILE, "quantity": "F/R(mN/m)", "points": 60, "weighted": true,
//    "values": {"zeta": {"value": v, "error": e or null, "determined": true, "at_bound": false,
//               "log_scale": false, "note": "" }, ...},
//    "fields": ["zeta", ...], "correlation": [[...], ...] (null where not determined),
//    "chi2": c, "dof": n, "chi2_per_dof": c, "starts": 5, "starts_at_best": 5,
//    "case": {the fitted case, as its case file holds it}}
std::string fit_json(const model::FitResult& result, const model::MeasuredData& data,
                     const std::string& file);

// The residuals: "d(nm),F/R(mN/m),sigma,model,residual,normalized" (the measured column named
// as the data name it; sigma and normalized only where the data give sigma), then a line per
// point.
// Critical concentrations are headed "valence,ccc(M),...,model,log10_residual,..." (or "salt")
// and their first cells "2" or "2:1"; a ccc(M)'s residual is log10(measured / model), as it is
// fitted.
std::string fit_residuals_csv(const model::FitResult& result, const model::MeasuredData& data);

}  // namespace veltrane::cli
