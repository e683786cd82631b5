#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

#include "energy_terms.h"
#include "parameter_set.h"

namespace veltrane::results {

// One curve of the energy plot: the column of the energy table it draws, its legend name, its
// colour and its width in points.
struct EnergyCurve {
    int column;
    QString name;
    QColor colour;
    double width_points;
};

// The curves of a table whose energy columns (every column after the separation) carry the
// names given, in column order: the first, the van der Waals attraction, green; the last, the
// total, blue and wider; the repulsions between them red, then dark orange for a second one.
// However many repulsion columns a case has, each gets a curve.
std::vector<EnergyCurve> energy_curves(const QStringList& column_names);

// The column of the total: the last curve's, whatever the number of repulsions.
inline int total_column(std::span<const EnergyCurve> curves) { return curves.back().column; }

// The curves of a pass, one per energy column of its layout, named as the header of its data
// file names the columns: "vdW", "Electrostatic", "AcidBase", "Total"; coloured as above,
// except that a term a selection switches on has a colour of its own (the acid-base term dark
// cyan), whichever columns stand before it.
std::vector<EnergyCurve> energy_curves(const model::TableLayout& layout);
// The same for a case of the repulsion alone, with no further term.
std::vector<EnergyCurve> energy_curves(model::Repulsion repulsion, model::Unit unit);

}  // namespace veltrane::results
