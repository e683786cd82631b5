#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QColor>
#include <QString>

#include "characteristics.h"
#include "energy_table.h"
#include "measured_data.h"
#include "parameter_set.h"

namespace veltrane::results {

// The total of a pass pinned with "Keep", to be drawn under the curves of the passes that
// follow.
struct KeptCurve {
    model::ParameterSet parameters;  // of its pass
    double kT;                       // erg, at its pass's temperature
    std::vector<double> d;           // nm
    std::vector<double> total;       // in its pass's unit
    // The features of its curve (model::curve_features), in its pass's unit: the barrier
    // and the secondary minimum, or in a force unit the largest repulsive and attractive force.
    std::optional<model::Extremum> barrier;
    std::optional<model::Extremum> secondary_minimum;
};

// Points measured, read with "Data…", drawn over the curves of every pass until cleared.
struct KeptData {
    QString name;                  // the file's name, for the legend
    model::MeasuredData measured;  // a curve: separations in nm, values in its unit
};

// The curve of a case fitted to the kept data, drawn with them until they are cleared or
// fitted again.
struct FittedLine {
    QString name;               // for the legend: "fit: ζ-Potential = -32.4 mV"
    model::Unit unit;           // of the values, the data's
    double kT;                  // erg, at the fitted case's temperature
    std::vector<double> d;      // nm
    std::vector<double> value;  // in `unit`
};

// The study behind the band of "Band…": the uncertain fields with their standard
// deviations, in the order they are drawn in (the order of --uncertain on the command line),
// the samples and the seed. Their means are the values of the case shown, so that the band
// follows the case through Explore and into the passes that follow.
struct BandStudy {
    struct Field {
        const model::FieldSpec* field;
        double sd;  // in the field's unit
    };
    std::vector<Field> fields;
    std::size_t samples;
    std::uint64_t seed;
};

// The curves kept during a run, oldest first. They outlive the graph window that kept them:
// the pass loop holds them for the whole run.
class KeptCurves {
public:
    // So that the legend stays readable.
    static constexpr std::size_t most = 8;

    const std::vector<KeptCurve>& curves() const { return curves_; }
    bool empty() const { return curves_.empty(); }
    bool full() const { return curves_.size() >= most; }

    // Whether a curve of these inputs is kept already.
    bool holds(const model::ParameterSet& parameters) const;

    // Keeps the total of the pass of `parameters` at the separations `d`, with its turns
    // from `found`; false, keeping nothing, when the store is full or holds that pass already.
    bool keep(const model::ParameterSet& parameters, const model::Characteristics& found,
              std::span<const double> d, std::span<const double> total);

    // The measured points of the run (one file at a time: new data replace the old and their
    // fit) and the curve fitted to them.
    const std::optional<KeptData>& data() const { return data_; }
    const std::optional<FittedLine>& fitted() const { return fitted_; }
    void set_data(KeptData data)
    {
        data_ = std::move(data);
        fitted_.reset();
    }
    void set_fitted(FittedLine line) { fitted_ = std::move(line); }
    void drop_fitted() { fitted_.reset(); }

    // The band asked for with "Band…", drawn around the total of every pass until
    // removed or cleared.
    const std::optional<BandStudy>& band() const { return band_; }
    void set_band(BandStudy band) { band_ = std::move(band); }
    void drop_band() { band_.reset(); }

    // Whether there is nothing to draw: no curve kept, no data and no band.
    bool nothing() const { return curves_.empty() && !data_ && !band_; }

    // Drops the kept curves, the data with their fit and the band.
    void clear()
    {
        curves_.clear();
        data_.reset();
        fitted_.reset();
        band_.reset();
    }

private:
    std::vector<KeptCurve> curves_;
    std::optional<KeptData> data_;
    std::optional<FittedLine> fitted_;
    std::optional<BandStudy> band_;
};

// Whether two sets give the same curves: the same selections (the further terms' too) and the
// same value of every number their case reads, whole or real alike ("10" and "10.0"); a term's
// fields count only while the term is on.
bool same_inputs(const model::ParameterSet& a, const model::ParameterSet& b);

// What sets a kept curve apart from the pass shown, for its legend entry, in the words of the
// input form: the choices that differ ("cylinder", "steric", "van der Waals form: Hamaker",
// "acid-base term: van Oss"),
// then the numbers both cases read that differ, each by the form's caption with its value and
// unit ("Electrolyte Conc. = 0.05 M", "ζ-Potential = 30 mV"), at most three
// and a count of the rest; "same inputs" where nothing differs. A curve kept in the other unit
// ends in "(from erg)" or "(from kT)".
QString kept_label(const model::ParameterSet& kept, const model::ParameterSet& shown);

// Whether the kept curve can be drawn in `unit`: its own, or erg and kT, one in the other. A
// force is drawn only in its own unit (mN/m and kPa divide by sizes of its own case).
bool kept_comparable(const KeptCurve& curve, model::Unit unit);

// What turns an energy of the kept curve into `unit`: 1 in its own unit, else its pass's kT
// (or its inverse), so that energies in kT are in units of kT at that pass's temperature.
double kept_factor(const KeptCurve& curve, model::Unit unit);

// What turns values in `from` into `unit` at the temperature of `kT` (erg): 1 in the same unit,
// kT or its inverse between erg and kT; none between other units (a force is compared only in
// its own unit, and an energy never with a force).
std::optional<double> unit_factor(model::Unit from, model::Unit unit, double kT);

// The kept total in `unit`.
std::vector<double> kept_total_in(const KeptCurve& curve, model::Unit unit);

// The one field in which every kept curve differs from the pass shown, all else alike
// (selections, unit and every other number): the curves are then a family of that value.
// Null where the curves differ otherwise, or in more than one value.
const model::FieldSpec* family_field(std::span<const KeptCurve> kept,
                                     const model::ParameterSet& shown);

// A value by the input form's caption with its unit: "Electrolyte Conc. = 0.05 M",
// "ζ-Potential = -32.4 mV".
QString value_with_unit(const model::ParameterSet& p, const model::FieldSpec& field);

// The colour of the kept curve of `rank` among `count`, from a sequential map of purples,
// light to dark, that none of the pass's own curves uses (vdW green, Electrostatic red,
// Steric dark orange, AcidBase dark cyan, Total blue): a family sorted by its value reads from
// light to dark.
QColor kept_colour(std::size_t rank, std::size_t count);

}  // namespace veltrane::results
