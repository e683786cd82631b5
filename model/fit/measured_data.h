#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "energy_terms.h"
#include "model_error.h"
#include "selections.h"

// Measured data to set beside the model and fit it to: a CSV file whose header names its
// columns as Veltrane's own exports do.
//
//   a curve             d(nm),<quantity>(<unit>)[,sigma]
//   stability ratios    ion_conc(M),W[,sigma]        or  ion_conc(M),log10_W[,sigma]
//   critical            valence,ccc(M)[,sigma]       or  valence,log10_ccc[,sigma]
//   concentrations      salt,ccc(M)[,sigma]          or  salt,log10_ccc[,sigma]
//
// The quantity of a curve is a column of the energy table: Total, or one term's column (vdW,
// Electrostatic, Steric, AcidBase), or the total by the name of the graph's axis (Energy,
// Force, F/R, Pressure); its unit is any of Veltrane's energy and force units (erg, kT, nN,
// mN/m, kPa), and an axis name goes with its own units only ("F/R(mN/m)", not "F/R(kT)").
// Stability ratios may also be headed as the characteristics name them, stability_ratio and
// log10_stability_ratio. The third column, where there is one, holds the standard deviation
// of each value, in the value's unit, above 0.
//
// Critical coagulation concentrations are named as --ccc names its result, ccc, in mol/L (or
// its log10); each row's electrolyte is a symmetric z:z one by its valence z ("2": cation and
// anion valences 2, the case's electrolyte kept, which for z:z gives the same case as ions or
// as a salt) or a salt by its cation and anion valences as the command line writes them in its
// messages ("2:1": electrolyte=salt, cation_valence=2, anion_valence=1). A valence is a whole
// number of at least 1. A ccc(M) and its sigma are in mol/L; a log10_ccc's sigma in decades.
//
// Like the exports, the file may begin with the UTF-8 byte-order mark and its lines may end in
// CR LF; blank lines are passed over. Every cell is read as a real number by the input form's
// rules (no words for infinity or not-a-number), and each row has as many cells as the header.
namespace veltrane::model {

// A data file that cannot be taken: what() names the line and, where one cell is at fault,
// the column: "line 4, column 2: cannot read \"abc\" as a real number: ...".
class DataError : public Error {
public:
    using Error::Error;
};

// The fewest rows a data file holds: a fit of even one parameter needs one row more than it has
// parameters, and a curve of fewer points says little.
inline constexpr std::size_t min_data_rows = 2;

struct MeasuredData {
    enum class Kind { curve, stability_ratio, critical_concentration };
    Kind kind = Kind::curve;
    // A curve: the unit of its values, and the term whose column they are (null: the total).
    Unit unit = Unit::erg;
    const EnergyTerm* term = nullptr;
    // Stability ratios given as log10 W rather than W; critical concentrations as log10 ccc.
    bool log10 = false;
    // Critical concentrations by salt ("2:1") rather than by the valence of a z:z electrolyte.
    bool salts = false;
    std::string header;        // the quantity's column as the file names it: "F/R(mN/m)"
    // The separations (nm), the concentrations (mol/L), or for critical concentrations each
    // row's cation valence (its anion's in `anion_valence`).
    std::vector<double> x;
    std::vector<double> anion_valence;  // critical concentrations only
    std::vector<double> y;     // the values
    std::vector<double> sigma; // their standard deviations; empty where the file gives none

    bool weighted() const { return !sigma.empty(); }
    // The first column's name: "d(nm)", "ion_conc(M)", "valence" or "salt".
    std::string x_header() const;
    // Row i's first cell as the file would write it: "2" or "2:1" for critical concentrations.
    std::string x_text(std::size_t i) const;
};

// The data that `text` holds. Throws DataError.
MeasuredData read_measured_data(std::string_view text);

// The data of the file `path`, read by the one bounded reader. Throws DataError naming the
// file: "data.csv: line 3, column 2: ...", "x.csv: No such file or directory".
MeasuredData read_measured_data_file(const std::string& path);

// The accepted headers in words, for help texts and messages.
inline constexpr std::string_view data_headers_text =
    "d(nm),QUANTITY(UNIT)[,sigma] with QUANTITY Total, vdW, Electrostatic, Steric, AcidBase, "
    "Energy, Force, F/R or Pressure and UNIT erg, kT, nN, mN/m or kPa; or "
    "ion_conc(M),W[,sigma] or ion_conc(M),log10_W[,sigma]; or valence,ccc(M)[,sigma], "
    "valence,log10_ccc[,sigma], salt,ccc(M)[,sigma] or salt,log10_ccc[,sigma]";

}  // namespace veltrane::model
