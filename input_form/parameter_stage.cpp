// The parameter stage: the block of the chosen repulsion (or both blocks, one above the
// other), the common block and RUN.

#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "form_layout.h"
#include "form_memory.h"
#include "hamaker_from_materials.h"
#include "model_dialog.h"
#include "range_error_box.h"
#include "flat_button_style.h"
#include "range_tests.h"
#include "start_window.h"
#include "value_text.h"

namespace veltrane::input_form {

namespace {

using model::Repulsion;
namespace fields = model::fields;
using look::Spot;

// Where a row of the stage stands: caption, entry and, for a field with a unit, the unit.
struct RowSpots {
    const FieldSpec* field;
    Spot label;
    Spot entry;
    Spot unit;
};

// The rows of both repulsion blocks; a build shows those of the repulsion chosen.
constexpr RowSpots repulsion_rows[] = {
    {&fields::ion_conc, layout::parameter_stage::ion_conc_label,
     layout::parameter_stage::ion_conc_in, layout::parameter_stage::ion_conc_unit_label},
    {&fields::cation_valence, layout::parameter_stage::cation_valence_label,
     layout::parameter_stage::cation_valence_in, {}},
    {&fields::anion_valence, layout::parameter_stage::anion_valence_label,
     layout::parameter_stage::anion_valence_in, {}},
    {&fields::dielectric, layout::parameter_stage::dielectric_label,
     layout::parameter_stage::dielectric_in, {}},
    {&fields::zeta, layout::parameter_stage::zeta_label, layout::parameter_stage::zeta_in,
     layout::parameter_stage::zeta_unit_label},
    {&fields::solvent_MW, layout::parameter_stage::solvent_MW_label,
     layout::parameter_stage::solvent_MW_in, {}},
    {&fields::dispersant_MW, layout::parameter_stage::dispersant_MW_label,
     layout::parameter_stage::dispersant_MW_in, {}},
    {&fields::adl_thickness, layout::parameter_stage::adl_thickness_label,
     layout::parameter_stage::adl_thickness_in, layout::parameter_stage::adl_thickness_unit_label},
    {&fields::adl_conc, layout::parameter_stage::adl_conc_label,
     layout::parameter_stage::adl_conc_in, layout::parameter_stage::adl_conc_unit_label},
    {&fields::interaction, layout::parameter_stage::interaction_label,
     layout::parameter_stage::interaction_in, {}},
};

// A spot `dy` pixels lower.
constexpr Spot shifted(Spot spot, int dy) { return {spot.x, spot.y + dy, spot.chars}; }

}  // namespace

void StartWindow::build_parameter_stage()
{
    using namespace layout::parameter_stage;
    using look::FontRole;
    using look::Spot;
    scroll_to(0);  // the stage's spots are those of the form at its top
    std::optional<Build> replaced = std::move(parameter_);
    parameter_.emplace();
    Build& build = *parameter_;
    const auto first_child = int(children().size());
    const Repulsion repulsion = model::repulsion(parameters_);
    // Both repulsions: the steric block, the common block and RUN stand lower, in a taller
    // form; every other case takes the window's own height again.
    const int shift = repulsion == Repulsion::both ? both_shift : 0;
    content_height_ = layout::window_height + shift;
    for (int y : cover_rows) {
        look::make_cover_label(this, cover_x, y);
        if (shift != 0) {
            look::make_cover_label(this, cover_x, y + shift);
        }
    }

    // Every body-text label of this stage stands on a line of entry fields.
    const auto label = [this](const char* name, const char* text, Spot spot) {
        look::make_entry_line_label(this, name, QString::fromUtf8(text), spot,
                                    FontRole::body_text);
    };
    const auto heading = [this](const char* name, const char* text, Spot spot) {
        look::make_label(this, name, QString::fromUtf8(text), spot, FontRole::section_heading);
    };
    const auto entry = [&](const FieldSpec& field, const char* name, Spot spot) {
        make_field_entry(build, replaced ? &*replaced : nullptr, field, name, spot);
    };

    if (model::has_electrostatic(repulsion)) {
        heading("Electro_param_label", "Parameters for Electrostatic Interaction",
                Electro_param_label);
    }
    if (model::has_steric(repulsion)) {
        heading("Steric_param_label", "Parameters for Steric Interaction",
                shifted(Steric_param_label, shift));
    }
    const auto row = [&](const FieldSpec& field, const RowSpots& spots, int dy) {
        const std::string name(field.name);
        look::make_entry_line_label(
            this, (name + "_label").c_str(),
            QString::fromStdString(model::entry_caption(field, model::shape(parameters_))),
            shifted(spots.label, dy), FontRole::body_text);
        entry(field, (name + "_in").c_str(), shifted(spots.entry, dy));
        if (!field.unit.empty()) {
            look::make_entry_line_label(this, (name + "_unit_label").c_str(),
                                        QString::fromStdString(model::entry_unit(field)),
                                        shifted(spots.unit, dy), FontRole::body_text);
        }
    };
    for (const FieldSpec* field : model::repulsion_fields(repulsion)) {
        for (const RowSpots& spots : repulsion_rows) {
            if (spots.field == field) {
                // The steric rows of both repulsions stand below the electrostatic ones.
                const bool steric_row = (field->cases.repulsions &
                                         model::bit(Repulsion::electrostatic)) == 0;
                row(*field, spots, steric_row ? shift : 0);
            }
        }
    }

    look::make_entry_line_label(
        this, "Hamaker_label",
        QString::fromStdString(model::entry_caption(fields::Hamaker, model::shape(parameters_))),
        shifted(Hamaker_label, shift), FontRole::body_text);
    entry(fields::Hamaker, "Hamaker_in", shifted(Hamaker_in, shift));
    label("Hamaker_unit_label", "\u00D7 10", shifted(Hamaker_unit_label, shift));
    look::make_entry_line_label(this, "Hamaker_unit_label2", QStringLiteral("-13"),
                                shifted(Hamaker_unit_label2, shift), FontRole::raised_exponent);
    label("Hamaker_unit_label3", " ( erg )", shifted(Hamaker_unit_label3, shift));
    row(fields::temperature_c,
        {&fields::temperature_c, temperature_c_label, temperature_c_in, temperature_c_unit_label},
        shift);
    label("data_range_label", "Data Range =", shifted(data_range_label, shift));
    entry(fields::min_d, "min_d_in", shifted(min_d_in, shift));
    label("range_label", " ~ ", shifted(range_label, shift));
    entry(fields::max_d, "max_d_in", shifted(max_d_in, shift));
    label("range_unit_label", "( nm )", shifted(range_unit_label, shift));
    label("data_step_label", "Step =", shifted(data_step_label, shift));
    entry(fields::step, "step_in", shifted(step_in, shift));
    label("step_unit_label", "( nm )", shifted(step_unit_label, shift));

    QPushButton* run =
        look::make_button(this, "run_button", QStringLiteral("RUN"), shifted(run_button, shift));
    look::give_key_letter(*run, 0);  // Alt+R
    build.entries.submit_with(run);
    connect(run, &QPushButton::clicked, this, [this] { press(Stage::parameter); });

    // The model's choices of formula, in a dialog of their own over the window.
    QPushButton* model_choices =
        look::make_button(this, "model_button", QString::fromUtf8("Model\u2026"),
                          shifted(model_button, shift));
    // Beside it, what a change of shape did to those choices, until they are chosen anew.
    QLabel* note = look::make_label(this, "model_note_out", model_note_,
                                    shifted(model_note_out, shift), FontRole::raised_exponent);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->resize(model_note_size);
    connect(model_choices, &QPushButton::clicked, this, [this, note = QPointer<QLabel>(note)] {
        auto* dialog = new ModelDialog(parameters_, box_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QDialog::accepted, this, [this, note] {
            model_note_.clear();
            if (note) {
                note->clear();
            }
            show_materials();
        });
        dialog->show();
    });

    finish_build(build, first_child);
    if (replaced) {
        set_shown(replaced->widgets, false);
    }
    show_materials();
    // Where the form scrolls, RUN is brought into view.
    fit_to_screen();
    scroll_to(content_height_);
}

void StartWindow::show_materials()
{
    if (!parameter_) {
        return;
    }
    dielectric_shown_.clear();
    if (QLineEdit* dielectric = parameter_->entries.find(fields::dielectric);
        dielectric != nullptr && model::dielectric_follows_medium(parameters_)) {
        // Four figures, as the entry has room for them; the run takes the value itself.
        dielectric_shown_ = QString::fromStdString(
            model::figures_text(model::as_real(model::dielectric_of(parameters_)), 4));
        dielectric->setText(dielectric_shown_);
        dielectric->setModified(false);
    }
    QLineEdit* Hamaker = parameter_->entries.find(fields::Hamaker);
    if (Hamaker == nullptr) {
        return;
    }
    const bool computed = model::from_materials(parameters_);
    if (computed) {
        Hamaker->setText(QString::fromStdString(
            model::figures_text(model::as_real(model::hamaker_of(parameters_)), 4)));
        Hamaker->setModified(false);
        Hamaker->setToolTip(QString::fromUtf8("Worked out from the materials chosen in Model\u2026"));
    } else if (Hamaker->isReadOnly()) {
        // Back to what was last entered, now that the materials no longer give it.
        Hamaker->setText(QString::fromStdString(
            model::value_text(memory_->twin(fields::Hamaker), model::Place::entry_field)));
        Hamaker->setToolTip({});
    }
    Hamaker->setReadOnly(computed);
}

bool StartWindow::get_parameter()
{
    // The sizes shown above are read first, with their tests, so that the pass is the case the
    // whole form shows, not the sizes of the last "OK ?" (the stage stays as it is).
    if (geometry_shown_ && !read_sizes()) {
        return false;
    }
    const Entries& build = parameter_->entries;
    // The water's dielectric constant, shown as it follows the temperature: left as shown,
    // it keeps following, and a warmer pass takes the warmer water's.
    const bool dielectric_follows = model::dielectric_follows_medium(parameters_);
    const model::Number dielectric_kept = parameters_.dielectric;
    const QLineEdit* dielectric_entry = build.find(fields::dielectric);
    const bool dielectric_as_shown = dielectric_follows && dielectric_entry != nullptr &&
                                     dielectric_entry->text() == dielectric_shown_;
    // Every field is stored before it is tested; a joint test comes after all its reads. The
    // electrostatic block is read and tested as one; the steric block in the groups of its
    // rows; with both repulsions, the electrostatic block first. The ζ-potential and the interaction coefficient take any number that reads, so
    // their tests pass whatever was entered.
    if (read_in_groups(build,
                       {{&fields::ion_conc, &fields::cation_valence, &fields::anion_valence,
                         &fields::dielectric, &fields::zeta},
                        {&fields::solvent_MW, &fields::dispersant_MW},
                        {&fields::adl_thickness},
                        {&fields::adl_conc},
                        {&fields::interaction}},
                       model::repulsion_fields(model::repulsion(parameters_)))) {
        return false;
    }
    if (dielectric_as_shown) {
        parameters_.dielectric = dielectric_kept;
        parameters_.dielectric_given = false;
    }
    // A Hamaker constant worked out from the materials is theirs, not an entry.
    if (!model::from_materials(parameters_)) {
        read(build, fields::Hamaker);
        if (refused(test_Hamaker(parameters_))) {
            return false;
        }
    }
    read(build, fields::temperature_c);
    if (refused(test_fields(parameters_, {&fields::temperature_c}))) {
        return false;
    }
    read(build, fields::min_d);
    read(build, fields::max_d);
    read(build, fields::step);
    if (refused(test_data_range(parameters_))) {
        return false;
    }
    // A choice of formula the shape lacks (from a case file) in the words of "Model…".
    if (const std::vector<std::string> lacking = lacking_choices(parameters_); !lacking.empty()) {
        box_.show(this, not_for_this_shape, lacking);
        return false;
    }
    // Last, the model's own check: a size stored by a failed "OK ?" above, while this stage
    // stayed shown, is refused here while the window can still correct it.
    if (refused(test_computable(parameters_))) {
        return false;
    }
    if (saving_) {
        return true;  // "Save…" has read the form and stays in the window
    }
    handed_on_ = true;
    if (!closing_) {
        close();
    }
    return true;
}

}  // namespace veltrane::input_form
