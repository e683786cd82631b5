#include "energy_curves.h"

#include <string>


namespace veltrane::results {

namespace {

// Curve colours as the CSS keywords name them.
constexpr QColor green{0, 128, 0};
constexpr QColor blue{0, 0, 255};
constexpr QColor repulsion_colours[] = {{255, 0, 0}, {255, 140, 0}};  // red, darkorange
// The terms a selection switches on, each its own colour by its place among them in the
// registry, whatever else the case has: dark cyan for the first (the acid-base term). None is
// the attraction's, a repulsion's, the total's or one of the kept curves' purples.
constexpr QColor switched_term_colours[] = {{0, 139, 139}};  // darkcyan

constexpr std::size_t switched_terms()
{
    std::size_t count = 0;
    for (const model::EnergyTerm* term : model::terms::all) {
        count += term->switched_by != nullptr ? 1 : 0;
    }
    return count;
}
static_assert(switched_terms() <= std::size(switched_term_colours),
              "every term a selection switches on needs a colour of its own");

QColor switched_term_colour(const model::EnergyTerm& wanted)
{
    std::size_t rank = 0;
    for (const model::EnergyTerm* term : model::terms::all) {
        if (term == &wanted) {
            break;
        }
        rank += term->switched_by != nullptr ? 1 : 0;
    }
    return switched_term_colours[rank];
}

constexpr double curve_width_points = 1;
constexpr double total_width_points = 1.5;

}  // namespace

std::vector<EnergyCurve> energy_curves(const QStringList& column_names)
{
    std::vector<EnergyCurve> curves;
    const int count = int(column_names.size());
    for (int i = 0; i < count; ++i) {
        EnergyCurve curve{i + 1, column_names[i], repulsion_colours[0], curve_width_points};
        if (i == 0) {
            curve.colour = green;
        } else if (i == count - 1) {
            curve.colour = blue;
            curve.width_points = total_width_points;
        } else {
            curve.colour = repulsion_colours[std::size_t(i - 1) % std::size(repulsion_colours)];
        }
        curves.push_back(curve);
    }
    return curves;
}

std::vector<EnergyCurve> energy_curves(const model::TableLayout& layout)
{
    QStringList names;
    for (const model::TableColumn& column : layout.columns()) {
        if (column.unit == model::ColumnUnit::energy) {
            names.append(QString::fromUtf8(column.caption.data(), qsizetype(column.caption.size())));
        }
    }
    std::vector<EnergyCurve> curves = energy_curves(names);
    for (EnergyCurve& curve : curves) {
        const model::EnergyTerm* term = layout.columns()[std::size_t(curve.column)].term;
        if (term != nullptr && term->switched_by != nullptr) {
            curve.colour = switched_term_colour(*term);
        }
    }
    return curves;
}

std::vector<EnergyCurve> energy_curves(model::Repulsion repulsion, model::Unit)
{
    model::ParameterSet p;
    p.repulsion = repulsion;
    return energy_curves(model::table_layout(p));
}

}  // namespace veltrane::results
