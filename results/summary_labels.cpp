/*
 * Builds the labels that sum up a pass as plain data: text, place and font. summary_labels owns
 * the vector and the helpers append to it, so the order of the calls is the order of the labels.
 * The size and repulsion rows are chosen by the particle and interaction derived from the
 * parameters, while the last label is broken into lines by measured width. Parameter values are
 * formatted through shown, so they follow one rule.
 */
#include "results/summary_labels.h"

#include <QFontMetrics>
#include <QStringList>

#include "model/characteristics_text.h"
#include "model/value_text.h"

namespace veltrane::results {

namespace {

using look::FontRole;

// A change of number format for the summary belongs in value_text's handling of
// Place::summary_label, not in the rows that call this.
QString shown(const model::Number& value)
{
    return QString::fromStdString(model::value_text(value, model::Place::summary_label));
}

QString name(const std::string& stored)
{
    return QString::fromStdString(stored);
}

// The texts are prepared before the shape is known, and each case picks the ones it needs. Columns
// are taken in order without gaps, so the length stands in column 3 for a cylinder but in column 2
// for a plate. A value matching no case adds no label.
void add_size_row(std::vector<SummaryLabel>& labels, const model::ParameterSet& p)
{
    const QString radius1 = "Radius-1 = " + shown(p.radius1) + " (nm)";
    const QString radius2 = "Radius-2 = " + shown(p.radius2) + " (nm)";
    const QString length = "Length = " + shown(p.length) + " (nm)";
    switch (model::particle(p)) {
    case model::Particle::sphere:
        labels.push_back({"radius1_out", radius1, layout::size_column1, FontRole::body_text});
        labels.push_back({"radius2_out", radius2, layout::size_column2, FontRole::body_text});
        break;
    case model::Particle::cylinder:
        labels.push_back({"radius1_out", radius1, layout::size_column1, FontRole::body_text});
        labels.push_back({"radius2_out", radius2, layout::size_column2, FontRole::body_text});
        labels.push_back({"length_out", length, layout::size_column3, FontRole::body_text});
        break;
    case model::Particle::plate:  // one radius for both faces
        labels.push_back({"radius1_out", "Radius = " + shown(p.radius1) + " (nm)",
                          layout::size_column1, FontRole::body_text});
        labels.push_back({"length_out", length, layout::size_column2, FontRole::body_text});
        break;
    }
}

// Each interaction adds five labels with widget names and places of its own. As in the size row,
// there is no default, so a new interaction needs its own case here to show any parameters.
void add_repulsion_rows(std::vector<SummaryLabel>& labels, const model::ParameterSet& p)
{
    switch (model::interaction(p)) {
    case model::Interaction::electrostatic:
        labels.push_back({"ion_conc_out", "Ion Conc. = " + shown(p.ion_conc) + " (M)",
                          layout::ion_conc, FontRole::body_text});
        labels.push_back({"cation_out", "Cation Valence = " + shown(p.cation_valence),
                          layout::cation, FontRole::body_text});
        labels.push_back({"anion_out", "Anion Valence = " + shown(p.anion_valence),
                          layout::anion, FontRole::body_text});
        labels.push_back({"dielectric_out", "Dielectric Const. = " + shown(p.dielectric),
                          layout::dielectric, FontRole::body_text});
        // fromUtf8 takes the literal's bytes as UTF-8, so the escaped letter relies on the
        // compiler encoding narrow strings that way.
        labels.push_back({"zeta_out", QString::fromUtf8("\u03B6-Potential = ") + shown(p.zeta) +
                                          " (mV)",
                          layout::zeta, FontRole::body_text});
        break;
    case model::Interaction::steric:
        labels.push_back({"solvent_out", "Solvent MW = " + shown(p.solvent_MW), layout::solvent,
                          FontRole::body_text});
        labels.push_back({"dispersant_out", "Dispersant MW = " + shown(p.dispersant_MW),
                          layout::dispersant, FontRole::body_text});
        labels.push_back({"ad_thickness_out", "Ad-Layer Thick. = " + shown(p.adl_thickness),
                          layout::ad_thickness, FontRole::body_text});
        labels.push_back({"ad_conc_out", "Ad-Layer Conc. = " + shown(p.adl_conc),
                          layout::ad_conc, FontRole::body_text});
        labels.push_back({"interaction_out", "Interaction Coeff. = " + shown(p.interaction),
                          layout::interaction, FontRole::body_text});
        break;
    }
}

// What the curves say, between the summary and the plot: one line where it fits the window,
// as it does in kT; energies in erg with kT beside them run longer, and the phrases then go on
// in a second line, which the band above the plot still holds.
SummaryLabel characteristics_label(const model::Characteristics& characteristics)
{
    // Must be the font role given to the returned label, or the breaks would be worked out for the
    // wrong text width.
    const QFontMetrics metrics(look::font(FontRole::body_text));
    // The room runs from the start of the single-line place to the window's right edge. It also
    // serves the two-line place, which therefore must not start further right.
    const int room = layout::window_size.width() - layout::characteristics_line.x;
    const QString separator = QString::fromUtf8(model::summary_separator);
    // Starting with one empty line keeps back() valid for the first phrase. With no phrases the
    // label is still returned, with empty text.
    QStringList lines{QString()};
    // Phrases are packed greedily and never split. With 650 pixels of room, a separator of 20 and
    // phrases of 300, 300 and 250, the first two share a line at about 620, and the third, which
    // would bring it to about 890, starts the next.
    for (const std::string& part : model::summary_parts(characteristics)) {
        const QString phrase = QString::fromStdString(part);
        QString& line = lines.back();
        // The first phrase goes in unmeasured, so one wider than the room stays whole and runs
        // over.
        if (line.isEmpty()) {
            line = phrase;
        } else if (metrics.horizontalAdvance(line + separator + phrase) <= room) {
            line += separator + phrase;
        } else {
            lines.push_back(phrase);
        }
    }
    // Chosen only now because the number of lines decides it; any number above one uses the same
    // place.
    const layout::Spot spot =
        lines.size() == 1 ? layout::characteristics_line : layout::characteristics_lines;
    return {"characteristics_out", lines.join(QLatin1Char('\n')), spot, FontRole::body_text};
}

}  // namespace

std::vector<SummaryLabel> summary_labels(const model::ParameterSet& p,
                                         const model::Characteristics& characteristics)
{
    std::vector<SummaryLabel> labels;
    // The headline shows the stored type strings as they are, whereas the rows below go by
    // model::particle and model::interaction.
    labels.push_back({"type_out",
                      "Particle Type : " + name(p.particle_type) + "  -  " +
                          name(p.interaction_type) + " Interaction",
                      layout::headline, FontRole::result_headline});
    add_size_row(labels, p);
    add_repulsion_rows(labels, p);
    // Seven spaces after "× 10" leave room for the raised "-13" that follows.
    labels.push_back({"hamaker_out",
                      "Hamaker Const. = " + shown(p.Hamaker) +
                          QString::fromUtf8(" \u00D7 10       (erg)"),
                      layout::hamaker, FontRole::body_text});
    // The exponent is a separate label because it needs its own font and height. It sits over the
    // gap left in the Hamaker text, so the two places must move together, and it comes after that
    // label so as to be stacked above it.
    labels.push_back(
        {"hamaker_unit_out", "-13", layout::hamaker_exponent, FontRole::raised_exponent});
    labels.push_back({"temperature_out",
                      "Temperature = " + shown(p.temperature_c) + QString::fromUtf8(" (\u2103)"),
                      layout::temperature, FontRole::body_text});
    labels.push_back(characteristics_label(characteristics));
    return labels;
}

}  // namespace veltrane::results
