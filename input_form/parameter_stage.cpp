// The parameter stage: the block of the chosen repulsion, the common block and RUN.

#include <string>

#include <QPushButton>

#include "input_form/layout.h"
#include "input_form/model_dialog.h"
#include "look/flat_button_style.h"
#include "input_form/range_tests.h"
#include "input_form/start_window.h"

namespace veltrane::input_form {

namespace {

using model::Interaction;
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

}  // namespace

void StartWindow::build_parameter_stage()
{
    using namespace layout::parameter_stage;
    using look::FontRole;
    using look::Spot;
    std::optional<Build> replaced = std::move(parameter_);
    parameter_.emplace();
    Build& build = *parameter_;
    const auto first_child = int(children().size());
    for (int y : cover_rows) {
        look::make_cover_label(this, cover_x, y);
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

    const Interaction repulsion = model::interaction(parameters_);
    if (repulsion == Interaction::electrostatic) {
        heading("Electro_param_label", "Parameters for Electrostatic Interaction",
                Electro_param_label);
    } else {
        heading("Steric_param_label", "Parameters for Steric Interaction", Steric_param_label);
    }
    const auto row = [&](const FieldSpec& field, const RowSpots& spots) {
        const std::string name(field.name);
        look::make_entry_line_label(
            this, (name + "_label").c_str(),
            QString::fromStdString(model::entry_caption(field, model::particle(parameters_))),
            spots.label, FontRole::body_text);
        entry(field, (name + "_in").c_str(), spots.entry);
        if (!field.unit.empty()) {
            look::make_entry_line_label(this, (name + "_unit_label").c_str(),
                                        QString::fromStdString(model::entry_unit(field)),
                                        spots.unit, FontRole::body_text);
        }
    };
    for (const FieldSpec* field : model::repulsion_fields(repulsion)) {
        for (const RowSpots& spots : repulsion_rows) {
            if (spots.field == field) {
                row(*field, spots);
            }
        }
    }

    look::make_entry_line_label(
        this, "Hamaker_label",
        QString::fromStdString(model::entry_caption(fields::Hamaker, model::particle(parameters_))),
        Hamaker_label, FontRole::body_text);
    entry(fields::Hamaker, "Hamaker_in", Hamaker_in);
    label("Hamaker_unit_label", "\u00D7 10", Hamaker_unit_label);
    look::make_entry_line_label(this, "Hamaker_unit_label2", QStringLiteral("-13"),
                                Hamaker_unit_label2, FontRole::raised_exponent);
    label("Hamaker_unit_label3", " ( erg )", Hamaker_unit_label3);
    row(fields::temperature_c, {&fields::temperature_c, temperature_c_label, temperature_c_in,
                                temperature_c_unit_label});
    label("data_range_label", "Data Range =", data_range_label);
    entry(fields::min_d, "min_d_in", min_d_in);
    label("range_label", " ~ ", range_label);
    entry(fields::max_d, "max_d_in", max_d_in);
    label("range_unit_label", "( nm )", range_unit_label);
    label("data_step_label", "Step =", data_step_label);
    entry(fields::step, "step_in", step_in);
    label("step_unit_label", "( nm )", step_unit_label);

    QPushButton* run = look::make_button(this, "run_button", QStringLiteral("RUN"), run_button);
    look::give_key_letter(*run, 0);  // Alt+R
    build.entries.submit_with(run);
    connect(run, &QPushButton::clicked, this, [this] { press(Stage::parameter); });

    // The model's choices of formula, in a dialog of their own over the window.
    QPushButton* model_choices =
        look::make_button(this, "model_button", QString::fromUtf8("Model\u2026"), model_button);
    connect(model_choices, &QPushButton::clicked, this, [this] {
        auto* dialog = new ModelDialog(parameters_, box_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
    });

    finish_build(build, first_child);
    if (replaced) {
        set_shown(replaced->widgets, false);
    }
}

bool StartWindow::get_parameter()
{
    const Entries& build = parameter_->entries;
    // Every field is stored before it is tested; a joint test comes after all its reads. The
    // electrostatic block is read and tested as one; the steric block in the groups of its
    // rows. The ζ-potential and the interaction coefficient take any number that reads, so
    // their tests pass whatever was entered.
    if (read_in_groups(build,
                       {{&fields::ion_conc, &fields::cation_valence, &fields::anion_valence,
                         &fields::dielectric, &fields::zeta},
                        {&fields::solvent_MW, &fields::dispersant_MW},
                        {&fields::adl_thickness},
                        {&fields::adl_conc},
                        {&fields::interaction}},
                       model::repulsion_fields(model::interaction(parameters_)))) {
        return false;
    }
    read(build, fields::Hamaker);
    if (refused(test_Hamaker(parameters_))) {
        return false;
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
