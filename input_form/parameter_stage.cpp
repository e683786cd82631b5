// The parameter stage: the block of the chosen repulsion, the common block and RUN.

#include <QPushButton>

#include "input_form/layout.h"
#include "look/flat_button_style.h"
#include "input_form/range_tests.h"
#include "input_form/start_window.h"

namespace veltrane::input_form {

namespace {

using model::Interaction;
namespace fields = model::fields;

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

    switch (model::interaction(parameters_)) {
    case Interaction::electrostatic:
        heading("Electro_param_label", "Parameters for Electrostatic Interaction",
                Electro_param_label);
        label("ion_conc_label", "Electrolyte Conc. =", ion_conc_label);
        entry(fields::ion_conc, "ion_conc_in", ion_conc_in);
        label("ion_conc_unit_label", "( M )", ion_conc_unit_label);
        label("cation_valence_label", "Cation Valence =", cation_valence_label);
        entry(fields::cation_valence, "cation_valence_in", cation_valence_in);
        label("anion_valence_label", "Anion Valence =", anion_valence_label);
        entry(fields::anion_valence, "anion_valence_in", anion_valence_in);
        label("dielectric_label", "Dielectric Const. =", dielectric_label);
        entry(fields::dielectric, "dielectric_in", dielectric_in);
        label("zeta_label", " \u03B6 - Potential =", zeta_label);
        entry(fields::zeta, "zeta_in", zeta_in);
        label("zeta_unit_label", "( mV )", zeta_unit_label);
        break;
    case Interaction::steric:
        heading("Steric_param_label", "Parameters for Steric Interaction", Steric_param_label);
        label("solvent_MW_label", "Solvent MW =", solvent_MW_label);
        entry(fields::solvent_MW, "solvent_MW_in", solvent_MW_in);
        label("dispersant_MW_label", "Dispersant MW =", dispersant_MW_label);
        entry(fields::dispersant_MW, "dispersant_MW_in", dispersant_MW_in);
        label("adl_thickness_label", "Ad-Layer Thick. =", adl_thickness_label);
        entry(fields::adl_thickness, "adl_thickness_in", adl_thickness_in);
        label("adl_thickness_unit_label", "( nm )", adl_thickness_unit_label);
        label("adl_conc_label", "Ad-Layer Conc. =", adl_conc_label);
        entry(fields::adl_conc, "adl_conc_in", adl_conc_in);
        label("adl_conc_unit_label", "( % )", adl_conc_unit_label);
        label("interaction_label", "Interaction Coeff. =", interaction_label);
        entry(fields::interaction, "interaction_in", interaction_in);
        break;
    }

    label("Hamaker_label", "Hamaker Const. =", Hamaker_label);
    entry(fields::Hamaker, "Hamaker_in", Hamaker_in);
    label("Hamaker_unit_label", "\u00D7 10", Hamaker_unit_label);
    look::make_entry_line_label(this, "Hamaker_unit_label2", QStringLiteral("-13"),
                                Hamaker_unit_label2, FontRole::raised_exponent);
    label("Hamaker_unit_label3", " ( erg )", Hamaker_unit_label3);
    label("temperature_c_label", "Temperature =", temperature_c_label);
    entry(fields::temperature_c, "temperature_c_in", temperature_c_in);
    label("temperature_c_unit_label", "( \u2103 )", temperature_c_unit_label);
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

    finish_build(build, first_child);
    if (replaced) {
        set_shown(replaced->widgets, false);
    }
}

bool StartWindow::get_parameter()
{
    const Entries& build = parameter_->entries;
    // Every field is stored before it is tested; a joint test comes after all its reads.
    switch (model::interaction(parameters_)) {
    case Interaction::electrostatic:
        read(build, fields::ion_conc);
        read(build, fields::cation_valence);
        read(build, fields::anion_valence);
        read(build, fields::dielectric);
        read(build, fields::zeta);
        if (refused(test_fields(parameters_, {&fields::ion_conc, &fields::cation_valence,
                                              &fields::anion_valence, &fields::dielectric}))) {
            return false;
        }
        break;
    case Interaction::steric:
        read(build, fields::solvent_MW);
        read(build, fields::dispersant_MW);
        if (refused(test_fields(parameters_, {&fields::solvent_MW, &fields::dispersant_MW}))) {
            return false;
        }
        read(build, fields::adl_thickness);
        if (refused(test_fields(parameters_, {&fields::adl_thickness}))) {
            return false;
        }
        read(build, fields::adl_conc);
        if (refused(test_fields(parameters_, {&fields::adl_conc}))) {
            return false;
        }
        read(build, fields::interaction);
        break;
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
    handed_on_ = true;
    if (!closing_) {
        close();
    }
    return true;
}

}  // namespace veltrane::input_form
