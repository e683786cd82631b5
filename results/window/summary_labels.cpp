#include "summary_labels.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include "placed_widgets.h"
#include "characteristics_text.h"
#include "choices_text.h"
#include "hamaker_from_materials.h"
#include "value_text.h"

namespace veltrane::results {

namespace {

using look::FontRole;

QString shown(const model::Number& value)
{
    return QString::fromStdString(model::value_text(value, model::Place::summary_label));
}

QString name(std::string_view caption)
{
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

// A value of the summary with its caption and, where the summary shows it, its unit:
// "Ion Conc. = 0.01 (M)".
QString value_line(const model::ParameterSet& p, const model::FieldSpec& field)
{
    // Water's dielectric constant at the temperature, to four figures as it is worked out.
    const QString value =
        &field == &model::fields::dielectric && model::dielectric_follows_medium(p)
            ? QString::fromStdString(model::figures_text(model::as_real(model::dielectric_of(p)), 4))
            : shown(p.*field.number);
    return QString::fromStdString(std::string(model::summary_caption(field, model::shape(p))) +
                                  " = ") +
           value + QString::fromStdString(model::summary_unit(field));
}

// The sizes fill the columns of their row in order: a plate pair's length stands in the second.
void add_size_row(std::vector<SummaryLabel>& labels, const model::ParameterSet& p)
{
    static constexpr const char* names[] = {"radius1_out", "radius2_out", "length_out"};
    static constexpr layout::Spot columns[] = {layout::size_column1, layout::size_column2,
                                               layout::size_column3};
    std::size_t column = 0;
    for (const model::FieldSpec* field : model::size_fields(model::shape(p))) {
        const auto at = std::find(model::fields::all.begin(), model::fields::all.end(), field);
        labels.push_back({names[at - model::fields::all.begin()], value_line(p, *field),
                          columns[column++], FontRole::body_text});
    }
}

// Where the summary shows each number of a repulsion block, and the name of its label.
struct RepulsionLabel {
    const model::FieldSpec* field;
    const char* name;
    layout::Spot spot;
};

constexpr RepulsionLabel repulsion_labels[] = {
    {&model::fields::ion_conc, "ion_conc_out", layout::ion_conc},
    {&model::fields::cation_valence, "cation_out", layout::cation},
    {&model::fields::anion_valence, "anion_out", layout::anion},
    {&model::fields::dielectric, "dielectric_out", layout::dielectric},
    {&model::fields::zeta, "zeta_out", layout::zeta},
    {&model::fields::solvent_MW, "solvent_out", layout::solvent},
    {&model::fields::dispersant_MW, "dispersant_out", layout::dispersant},
    {&model::fields::adl_thickness, "ad_thickness_out", layout::ad_thickness},
    {&model::fields::adl_conc, "ad_conc_out", layout::ad_conc},
    {&model::fields::interaction, "interaction_out", layout::interaction},
};

// Both repulsions: all ten, closer together.
constexpr RepulsionLabel both_labels[] = {
    {&model::fields::ion_conc, "ion_conc_out", layout::both::ion_conc},
    {&model::fields::cation_valence, "cation_out", layout::both::cation},
    {&model::fields::anion_valence, "anion_out", layout::both::anion},
    {&model::fields::dielectric, "dielectric_out", layout::both::dielectric},
    {&model::fields::zeta, "zeta_out", layout::both::zeta},
    {&model::fields::solvent_MW, "solvent_out", layout::both::solvent},
    {&model::fields::dispersant_MW, "dispersant_out", layout::both::dispersant},
    {&model::fields::adl_thickness, "ad_thickness_out", layout::both::ad_thickness},
    {&model::fields::adl_conc, "ad_conc_out", layout::both::ad_conc},
    {&model::fields::interaction, "interaction_out", layout::both::interaction},
};

void add_repulsion_rows(std::vector<SummaryLabel>& labels, const model::ParameterSet& p)
{
    const bool both = model::repulsion(p) == model::Repulsion::both;
    const std::span<const RepulsionLabel> table = both
                                                      ? std::span<const RepulsionLabel>(both_labels)
                                                      : std::span<const RepulsionLabel>(repulsion_labels);
    for (const model::FieldSpec* field : model::repulsion_fields(model::repulsion(p))) {
        for (const RepulsionLabel& label : table) {
            if (label.field == field) {
                labels.push_back({label.name, value_line(p, *field), label.spot,
                                  FontRole::body_text});
            }
        }
    }
}

// What the curves say, between the summary and the plot: one line where it fits the window,
// as it does in kT; energies in erg with kT beside them run longer, and the phrases then go on
// in a second line, which the band above the plot still holds.
SummaryLabel characteristics_label(const model::Characteristics& characteristics)
{
    const QFontMetrics metrics(look::font(FontRole::body_text));
    const int room = layout::window_size.width() - layout::characteristics_line.x;
    const QString separator = QString::fromUtf8(model::summary_separator);
    QStringList lines{QString()};
    for (const std::string& part : model::summary_parts(characteristics)) {
        const QString phrase = QString::fromStdString(part);
        QString& line = lines.back();
        if (line.isEmpty()) {
            line = phrase;
        } else if (metrics.horizontalAdvance(line + separator + phrase) <= room) {
            line += separator + phrase;
        } else {
            lines.push_back(phrase);
        }
    }
    const layout::Spot spot =
        lines.size() == 1 ? layout::characteristics_line : layout::characteristics_lines;
    return {"characteristics_out", lines.join(QLatin1Char('\n')), spot, FontRole::body_text};
}

// Labels whose tops lie closer than this share a row: the raised exponent shares the row of the
// line it raises.
constexpr int row_tolerance = 10;

// Where the room of the label at `index` ends: at the nearest label to its right in its row
// that is made after it and so lies over it, else at the window's right edge.
int room_end(const std::vector<SummaryLabel>& labels, std::size_t index)
{
    const SummaryLabel& label = labels[index];
    int end = layout::window_size.width();
    for (std::size_t i = index + 1; i < labels.size(); ++i) {
        const SummaryLabel& other = labels[i];
        if (std::abs(other.spot.y - label.spot.y) < row_tolerance && other.spot.x > label.spot.x) {
            end = std::min(end, other.spot.x);
        }
    }
    return end;
}

}  // namespace

namespace {

// Sizes each label for its text and sets the tooltips of the lines that are still cut.
void fit_labels(const std::vector<QLabel*>& made, const std::vector<SummaryLabel>& labels)
{
    std::vector<bool> cut;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const SummaryLabel& label = labels[i];
        QLabel* widget = made[i];
        int text_width = 0;  // of its longest line
        for (const QString& text_line : label.text.split(QLatin1Char('\n'))) {
            text_width = std::max(text_width, widget->fontMetrics().horizontalAdvance(text_line));
        }
        const int room = room_end(labels, i) - label.spot.x;
        const int spot_width = label.spot.chars > 0
                                   ? look::char_width(widget->font(), label.spot.chars)
                                   : widget->sizeHint().width();
        widget->resize(std::max(spot_width, std::min(text_width, room)), widget->height());
        cut.push_back(text_width > room);
    }
    // A cut line shows itself whole as the tooltip of each of its labels.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString line = labels[i].line.isEmpty() ? labels[i].text : labels[i].line;
        QString tip;
        for (std::size_t j = 0; j < labels.size(); ++j) {
            const QString other = labels[j].line.isEmpty() ? labels[j].text : labels[j].line;
            if (cut[j] && other == line) {
                tip = line;
            }
        }
        made[i]->setToolTip(tip);
    }
}

}  // namespace

void make_summary_labels(QWidget* window, const std::vector<SummaryLabel>& labels)
{
    std::vector<QLabel*> made;
    for (const SummaryLabel& label : labels) {
        made.push_back(look::make_label(window, label.name, label.text, label.spot, label.font));
    }
    fit_labels(made, labels);
}

void update_summary_labels(QWidget* window, const std::vector<SummaryLabel>& labels)
{
    std::vector<QLabel*> made;
    for (const SummaryLabel& label : labels) {
        auto* widget = window->findChild<QLabel*>(label.name, Qt::FindDirectChildrenOnly);
        if (widget == nullptr) {
            return;  // not the labels of this window's case
        }
        widget->setText(label.text);
        widget->move(label.spot.x, label.spot.y);
        widget->resize(widget->width(), widget->sizeHint().height());
        made.push_back(widget);
    }
    fit_labels(made, labels);
}

std::vector<SummaryLabel> summary_labels(const model::ParameterSet& p,
                                         const model::Characteristics& characteristics)
{
    std::vector<SummaryLabel> labels;
    labels.push_back({"type_out",
                      "Particle Type : " + name(model::caption(p.shape)) + "  -  " +
                          name(model::caption(p.repulsion)) + " Interaction",
                      layout::headline, FontRole::result_headline});
    // The model's choices, under the headline, only where one is not the start.
    if (const std::string choices = model::choices_text(p); !choices.empty()) {
        labels.push_back({"model_out", QString::fromStdString(choices), layout::model_choices,
                          FontRole::body_text});
    }
    add_size_row(labels, p);
    add_repulsion_rows(labels, p);
    // The raised "-13" follows the drawn "× 10" of whatever value is shown, the unit follows
    // it; a label's text starts at its left edge.
    const QString hamaker =
        QString::fromStdString(std::string(model::fields::Hamaker.caption) + " = ") +
        (model::from_materials(p)  // worked out from the materials, to four figures
             ? QString::fromStdString(model::figures_text(model::as_real(model::hamaker_of(p)), 4))
             : shown(p.Hamaker)) +
        QString::fromUtf8(" \u00D7 10");
    const QString exponent = "-13";
    const QString unit = " (erg)";
    const QString line = hamaker + QString::fromUtf8("\u207B\u00B9\u00B3") + unit;
    const int exponent_x = layout::hamaker.x + QFontMetrics(look::font(FontRole::body_text))
                                                   .horizontalAdvance(hamaker);
    const int unit_x = exponent_x + QFontMetrics(look::font(FontRole::raised_exponent))
                                        .horizontalAdvance(exponent);
    labels.push_back({"hamaker_out", hamaker, layout::hamaker, FontRole::body_text, line});
    labels.push_back({"hamaker_unit_out", exponent,
                      {exponent_x, layout::hamaker_exponent_y, layout::hamaker_exponent_chars},
                      FontRole::raised_exponent, line});
    labels.push_back({"hamaker_unit2_out", unit, {unit_x, layout::hamaker.y},
                      FontRole::body_text, line});
    labels.push_back({"temperature_out", value_line(p, model::fields::temperature_c),
                      layout::temperature, FontRole::body_text});
    labels.push_back(characteristics_label(characteristics));
    return labels;
}

}  // namespace veltrane::results
