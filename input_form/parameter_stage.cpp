// The parameter stage: the block of the chosen repulsion, the common block and RUN.

#include <QPushButton>

#include "input_form/placed_widgets.h"
#include "input_form/range_tests.h"
#include "input_form/start_window.h"
#include "model/handler_boundary.h"

namespace veltrane {

namespace {

using look::FontRole;
using form::Spot;

// The stage's region: four rows covered before each build. The block headings sit 5 px above
// the first row and the common block below the last, at the same places in every build.
constexpr int cover_x = 20;
constexpr int cover_rows[] = {450, 480, 510, 540};

// Electrostatic block, top-left corners in window pixels; widths in characters.
constexpr Spot Electro_param_label{20, 445, 35};
constexpr Spot ion_conc_label{40, 480, 17};
constexpr Spot ion_conc_in{150, 480, 7};
constexpr Spot ion_conc_unit_label{205, 480, 5};
constexpr Spot cation_valence_label{40, 510, 15};
constexpr Spot cation_valence_in{150, 510, 3};
constexpr Spot anion_valence_label{40, 540, 16};
constexpr Spot anion_valence_in{150, 540, 3};
constexpr Spot dielectric_label{320, 510, 17};
constexpr Spot dielectric_in{430, 510, 5};
constexpr Spot zeta_label{320, 540, 15};
constexpr Spot zeta_in{430, 540, 5};
constexpr Spot zeta_unit_label{475, 540, 5};

// Steric block.
constexpr Spot Steric_param_label{20, 445, 30};
constexpr Spot solvent_MW_label{40, 480, 15};
constexpr Spot solvent_MW_in{150, 480, 7};
constexpr Spot dispersant_MW_label{40, 510, 15};
constexpr Spot dispersant_MW_in{150, 510, 7};
constexpr Spot adl_thickness_label{320, 480, 15};
constexpr Spot adl_thickness_in{430, 480, 5};
constexpr Spot adl_thickness_unit_label{475, 480, 5};
constexpr Spot adl_conc_label{320, 510, 15};
constexpr Spot adl_conc_in{430, 510, 5};
constexpr Spot adl_conc_unit_label{475, 510, 5};
constexpr Spot interaction_label{40, 540, 15};
constexpr Spot interaction_in{150, 540, 7};

// Common block and button. The exponent "-13" stands 5 px higher than the line it raises.
constexpr Spot Hamaker_label{40, 580, 17};
constexpr Spot Hamaker_in{150, 580, 5};
constexpr Spot Hamaker_unit_label{195, 580};
constexpr Spot Hamaker_unit_label2{220, 575};
constexpr Spot Hamaker_unit_label3{234, 580};
constexpr Spot temperature_c_label{40, 610, 15};
constexpr Spot temperature_c_in{150, 610, 5};
constexpr Spot temperature_c_unit_label{195, 610, 5};
constexpr Spot data_range_label{40, 640, 12};
constexpr Spot min_d_in{150, 640, 5};
constexpr Spot range_label{195, 640, 5};
constexpr Spot max_d_in{215, 640, 5};
constexpr Spot range_unit_label{260, 640, 5};
constexpr Spot data_step_label{380, 640, 12};
constexpr Spot step_in{430, 640, 5};
constexpr Spot step_unit_label{475, 640, 5};
constexpr Spot run_button{40, 685, 5};

constexpr int electrostatic = 1;
constexpr int steric = 2;

}  // namespace

void StartWindow::build_parameter_stage()
{
    for (int y : cover_rows) {
        form::make_cover_label(this, cover_x, y);
    }

    const auto label = [this](const char* name, const char* text, Spot spot) {
        form::make_label(this, name, QString::fromUtf8(text), spot, FontRole::body_text);
    };
    const auto heading = [this](const char* name, const char* text, Spot spot) {
        form::make_label(this, name, QString::fromUtf8(text), spot, FontRole::section_heading);
    };
    Entries build;
    const auto entry = [this, &build](const FieldSpec& field, const char* name, Spot spot) {
        make_field_entry(build, field, name, spot.x, spot.y, spot.chars);
    };

    if (parameters_.interaction_No == electrostatic) {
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
    } else {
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
    }

    label("Hamaker_label", "Hamaker Const. =", Hamaker_label);
    entry(fields::Hamaker, "Hamaker_in", Hamaker_in);
    label("Hamaker_unit_label", "\u00D7 10", Hamaker_unit_label);
    form::make_label(this, "Hamaker_unit_label2", QStringLiteral("-13"), Hamaker_unit_label2,
                     FontRole::raised_exponent);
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

    QPushButton* run = form::make_button(this, "run_button", QStringLiteral("RUN"), run_button);
    connect(run, &QPushButton::clicked, this, [this, build = std::move(build)] {
        run_handler("get_parameter", [&] { get_parameter(build); });
    });
}

void StartWindow::get_parameter(const Entries& build)
{
    // Every field is stored before it is tested; a joint test comes after all its reads.
    if (parameters_.interaction_No == electrostatic) {
        read(build, fields::ion_conc);
        read(build, fields::cation_valence);
        read(build, fields::anion_valence);
        read(build, fields::dielectric);
        read(build, fields::zeta);
        if (refused(form::test_above_zero(parameters_, {&fields::ion_conc, &fields::cation_valence,
                                                        &fields::anion_valence,
                                                        &fields::dielectric}))) {
            return;
        }
    } else if (parameters_.interaction_No == steric) {
        read(build, fields::solvent_MW);
        read(build, fields::dispersant_MW);
        if (refused(form::test_above_zero(parameters_,
                                          {&fields::solvent_MW, &fields::dispersant_MW}))) {
            return;
        }
        read(build, fields::adl_thickness);
        if (refused(form::test_above_zero(parameters_, {&fields::adl_thickness}))) {
            return;
        }
        read(build, fields::adl_conc);
        if (refused(form::test_adl_conc(parameters_))) {
            return;
        }
        read(build, fields::interaction);
    }
    read(build, fields::Hamaker);
    if (refused(form::test_Hamaker(parameters_))) {
        return;
    }
    read(build, fields::temperature_c);
    if (refused(form::test_temperature(parameters_))) {
        return;
    }
    read(build, fields::min_d);
    read(build, fields::max_d);
    read(build, fields::step);
    if (refused(form::test_data_range(parameters_))) {
        return;
    }
    // Last, the model's own check: a size stored by a failed "OK ?" above, while this stage
    // stayed shown, is refused here while the window can still correct it.
    if (refused(form::test_domain(parameters_))) {
        return;
    }
    close();
}

}  // namespace veltrane
