// The geometry stage: particle sizes, kind of repulsion and energy unit.

#include <QButtonGroup>
#include <QPushButton>

#include "input_form/pictures.h"
#include "input_form/placed_widgets.h"
#include "input_form/range_tests.h"
#include "input_form/start_window.h"
#include "model/handler_boundary.h"

namespace veltrane {

namespace {

using look::FontRole;
using form::Spot;

// The stage's region: four rows covered before each build, and the sketch area.
constexpr int cover_x = 20;
constexpr int cover_rows[] = {230, 260, 290, 320};
constexpr Spot sketch_area{450, 230};

// Widgets, top-left corners in window pixels; widths in characters.
constexpr Spot particle_size_label{20, 230, 12};
constexpr Spot radius1_label{40, 260, 9};
constexpr Spot plate_radius_label{40, 260, 8};  // "Radius =" of a plate pair
constexpr Spot radius1_in{120, 260, 7};
constexpr Spot radius1_unit_label{180, 260, 5};
constexpr Spot radius2_label{250, 260, 9};
constexpr Spot radius2_in{330, 260, 7};
constexpr Spot radius2_unit_label{390, 260, 5};
constexpr Spot length_label{40, 290, 8};
constexpr Spot length_in{120, 290, 7};
constexpr Spot length_unit_label{180, 290, 5};
constexpr Spot radiobuttonI_label{20, 330, 14};
constexpr Spot interaction_button1{40, 355};
constexpr Spot interaction_button2{160, 355};
constexpr Spot radiobuttonU_label{320, 330, 12};
constexpr Spot unit_button1{340, 355};
constexpr Spot unit_button2{460, 355};
constexpr Spot ok_button2{40, 400, 5};

constexpr int sphere = 1;
constexpr int cylinder = 2;
constexpr int plate = 3;

}  // namespace

void StartWindow::build_geometry_stage()
{
    using namespace form::pictures;
    // Whatever an earlier build showed in the size rows and the sketch area goes beneath these
    // covers, out of reach of the mouse. A sphere pair leaves the blank canvas showing.
    for (int y : cover_rows) {
        form::make_cover_label(this, cover_x, y);
    }
    form::make_canvas(this, "blank_canvas", {}, sketch_area.x, sketch_area.y, sketch_width,
                      sketch_height);

    const int shape = parameters_.particle_No;
    const QString nm = QStringLiteral("( nm )");
    GeometryBuild build;
    form::make_label(this, "particle_size_label", QStringLiteral("Particle Size"),
                     particle_size_label, FontRole::section_heading);
    if (shape == sphere || shape == cylinder) {
        form::make_label(this, "radius1_label", QStringLiteral("Radius-1 ="), radius1_label,
                         FontRole::body_text);
        make_field_entry(build.entries, fields::radius1, "radius1_in", radius1_in.x, radius1_in.y,
                         radius1_in.chars);
        form::make_label(this, "radius1_unit_label", nm, radius1_unit_label, FontRole::body_text);
        form::make_label(this, "radius2_label", QStringLiteral("Radius-2 ="), radius2_label,
                         FontRole::body_text);
        make_field_entry(build.entries, fields::radius2, "radius2_in", radius2_in.x, radius2_in.y,
                         radius2_in.chars);
        form::make_label(this, "radius2_unit_label", nm, radius2_unit_label, FontRole::body_text);
    } else {
        form::make_label(this, "radius1_label", QStringLiteral("Radius ="), plate_radius_label,
                         FontRole::body_text);
        make_field_entry(build.entries, fields::radius1, "radius1_in", radius1_in.x, radius1_in.y,
                         radius1_in.chars);
        form::make_label(this, "radius1_unit_label", nm, radius1_unit_label, FontRole::body_text);
    }
    if (shape == cylinder || shape == plate) {
        form::make_label(this, "length_label", QStringLiteral("Length ="), length_label,
                         FontRole::body_text);
        make_field_entry(build.entries, fields::length, "length_in", length_in.x, length_in.y,
                         length_in.chars);
        form::make_label(this, "length_unit_label", nm, length_unit_label, FontRole::body_text);
        form::make_canvas(this, "canvas", dimension_sketch, sketch_area.x, sketch_area.y,
                          sketch_width, sketch_height);
    }

    form::make_label(this, "radiobuttonI_label", QStringLiteral("Interaction Type"),
                     radiobuttonI_label, FontRole::section_heading);
    build.selectionI = new QButtonGroup(this);
    build.selectionI->setObjectName(QStringLiteral("selectionI"));
    const int interaction_No = parameters_.interaction_No;
    form::make_radio(this, "interaction_button1", QStringLiteral("Electrostatic"),
                     interaction_button1, build.selectionI, 1, interaction_No);
    form::make_radio(this, "interaction_button2", QStringLiteral("Steric"), interaction_button2,
                     build.selectionI, 2, interaction_No);

    form::make_label(this, "radiobuttonU_label", QStringLiteral("Energy Unit"), radiobuttonU_label,
                     FontRole::section_heading);
    build.selectionU = new QButtonGroup(this);
    build.selectionU->setObjectName(QStringLiteral("selectionU"));
    const int unit_No = parameters_.unit_No;
    form::make_radio(this, "unit_button1", QStringLiteral("erg"), unit_button1, build.selectionU, 1,
                     unit_No);
    form::make_radio(this, "unit_button2", QStringLiteral("kT"), unit_button2, build.selectionU, 2,
                     unit_No);

    QPushButton* ok = form::make_button(this, "ok_button2", QStringLiteral("OK ?"), ok_button2);
    connect(ok, &QPushButton::clicked, this, [this, build = std::move(build)] {
        run_handler("get_basic_parameter", [&] { get_basic_parameter(build); });
    });
}

void StartWindow::get_basic_parameter(const GeometryBuild& build)
{
    // Each size is stored before it is tested; a plate's length is read before its radius.
    const int shape = parameters_.particle_No;
    if (shape == sphere || shape == cylinder) {
        read(build.entries, fields::radius1);
        read(build.entries, fields::radius2);
        if (refused(form::test_above_zero(parameters_, {&fields::radius1, &fields::radius2}))) {
            return;
        }
    }
    if (shape == cylinder || shape == plate) {
        read(build.entries, fields::length);
        if (refused(form::test_above_zero(parameters_, {&fields::length}))) {
            return;
        }
    }
    if (shape == plate) {
        read(build.entries, fields::radius1);
        apply_plate_rule(parameters_);
        if (refused(form::test_plate_radius(parameters_))) {
            return;
        }
    }
    set_interaction(parameters_, build.selectionI->checkedId());
    set_unit(parameters_, build.selectionU->checkedId());
    build_parameter_stage();
}

}  // namespace veltrane
