// The geometry stage: particle sizes, kind of repulsion and energy unit.

#include <array>
#include <string>

#include <QButtonGroup>
#include <QPushButton>

#include "form_layout.h"
#include "flat_button_style.h"
#include "pictures.h"
#include "range_tests.h"
#include "start_window.h"

namespace veltrane::input_form {

namespace {

using model::Repulsion;
using model::Shape;
using model::Unit;
namespace fields = model::fields;

// Where a size row stands: caption, entry and unit.
struct SizeSpots {
    look::Spot label;
    look::Spot entry;
    look::Spot unit;
};

SizeSpots size_spots(const model::FieldSpec& field, Shape shape)
{
    using namespace layout::geometry_stage;
    if (&field == &fields::radius2) {
        return {radius2_label, radius2_in, radius2_unit_label};
    }
    if (&field == &fields::length) {
        return {length_label, length_in, length_unit_label};
    }
    // The one radius of a plate pair, or of a sphere against a plate, has the shorter caption
    // "Radius =".
    const bool one_radius = shape == Shape::plate || shape == Shape::sphere_plate;
    return {one_radius ? plate_radius_label : radius1_label, radius1_in, radius1_unit_label};
}

}  // namespace

void StartWindow::build_geometry_stage()
{
    using namespace layout::geometry_stage;
    using look::FontRole;
    // The build this one replaces is hidden once this one stands; until then its fields can
    // still hand on what was typed into them.
    scroll_to(0);  // the stage's spots are those of the form at its top
    std::optional<Build> replaced = std::move(geometry_);
    geometry_.emplace();
    Build& build = *geometry_;
    const auto first_child = int(children().size());
    // Whatever an earlier build showed in the size rows and the sketch area goes beneath these
    // covers, out of reach of the mouse. A sphere pair leaves the blank canvas showing.
    for (int y : cover_rows) {
        look::make_cover_label(this, cover_x, y);
    }
    make_canvas(this, "blank_canvas", {}, sketch_area.x, sketch_area.y, pictures::sketch_width,
                pictures::sketch_height);

    const auto label = [this](const char* name, const char* text, look::Spot spot,
                              FontRole role = FontRole::body_text) {
        look::make_label(this, name, QString::fromUtf8(text), spot, role);
    };
    // A size row: caption, entry and unit, each widget named after the field.
    const auto size_row = [&](const model::FieldSpec& field, const SizeSpots& spots,
                              Shape shape) {
        const std::string name(field.name);
        look::make_entry_line_label(this, (name + "_label").c_str(),
                                    QString::fromStdString(model::entry_caption(field, shape)),
                                    spots.label, FontRole::body_text);
        make_field_entry(build, replaced ? &*replaced : nullptr, field, (name + "_in").c_str(),
                         spots.entry);
        look::make_entry_line_label(this, (name + "_unit_label").c_str(),
                                    QString::fromStdString(model::entry_unit(field)), spots.unit,
                                    FontRole::body_text);
    };

    label("particle_size_label", "Particle Size", particle_size_label, FontRole::section_heading);
    const Shape shape = model::shape(parameters_);
    for (const model::FieldSpec* field : model::size_fields(shape)) {
        size_row(*field, size_spots(*field, shape), shape);
    }
    if (shape == Shape::cylinder || shape == Shape::plate) {  // a pair with a length
        make_canvas(this, "canvas", pictures::dimension_sketch, sketch_area.x, sketch_area.y,
                    pictures::sketch_width, pictures::sketch_height);
    }

    const auto radio = [this](const char* name, auto code, look::Spot spot,
                              QButtonGroup* selection, int chosen) {
        const std::string_view text = model::caption(code);
        look::make_radio(this, name, QString::fromUtf8(text.data(), qsizetype(text.size())),
                         spot, selection, static_cast<int>(code), chosen);
    };
    label("radiobuttonI_label", "Interaction Type", radiobuttonI_label,
          FontRole::section_heading);
    build.selectionI = new QButtonGroup(this);
    build.selectionI->setObjectName(QStringLiteral("selectionI"));
    // The choices shown by the build replaced, stored or not yet confirmed, stay shown.
    const int repulsion = replaced ? replaced->selectionI->checkedId()
                                   : static_cast<int>(parameters_.repulsion);
    radio("interaction_button1", Repulsion::electrostatic, interaction_button1,
          build.selectionI, repulsion);
    radio("interaction_button2", Repulsion::steric, interaction_button2, build.selectionI,
          repulsion);
    radio("interaction_button3", Repulsion::both, interaction_button3, build.selectionI,
          repulsion);

    label("radiobuttonU_label", "Energy Unit", radiobuttonU_label, FontRole::section_heading);
    build.selectionU = new QButtonGroup(this);
    build.selectionU->setObjectName(QStringLiteral("selectionU"));
    int unit =
        replaced ? replaced->selectionU->checkedId() : static_cast<int>(parameters_.unit);
    // A force unit the new shape has no meaning for goes back to the first unit.
    if (!model::offers(model::selections::unit, shape, unit)) {
        unit = static_cast<int>(Unit::erg);
    }
    radio("unit_button1", Unit::erg, unit_button1, build.selectionU, unit);
    radio("unit_button2", Unit::kT, unit_button2, build.selectionU, unit);
    // The force units below the energy's, those that have a meaning for the shape: nN for
    // every pair, then F/R for spheres or the pressure for plates.
    label("force_unit_label", "or Force", force_unit_label);
    const std::array<look::Spot, 2> force_spots{force_unit_button1, force_unit_button2};
    std::size_t force_spot = 0;
    for (const Unit force : {Unit::nN, Unit::mN_per_m, Unit::kPa}) {
        if (model::offers(model::selections::unit, shape, static_cast<int>(force))) {
            const std::string name = "unit_button" + std::to_string(static_cast<int>(force));
            radio(name.c_str(), force, force_spots[force_spot++], build.selectionU, unit);
        }
    }

    QPushButton* ok = look::make_button(this, "ok_button2", QStringLiteral("OK ?"), ok_button2);
    look::give_key_letter(*ok, 1);  // Alt+K: Alt+O is the particle stage's
    build.entries.submit_with(ok);
    connect(ok, &QPushButton::clicked, this, [this] { press(Stage::geometry); });
    // A choice other than the stored one hides the parameter stage until "OK ?" is pressed.
    for (QButtonGroup* selection : {build.selectionI, build.selectionU}) {
        connect(selection, &QButtonGroup::idToggled, this, [this] { update_stages(); });
    }

    finish_build(build, first_child);
    if (replaced) {
        set_shown(replaced->widgets, false);
    }
}

bool StartWindow::read_sizes()
{
    // Only the newest build is shown and enabled, so its fields are the ones read.
    const Build& build = *geometry_;
    // Each size is stored before it is tested: the radii together, then the length. A plate's
    // length is read before its one radius, which the plate rule then copies to radius2
    // before the radius is tested.
    const Shape shape = model::shape(parameters_);
    const std::vector<const FieldSpec*> sizes = model::size_fields(shape);
    if (shape == Shape::plate) {
        if (read_in_groups(build.entries, {{&fields::length}}, sizes)) {
            return false;
        }
        read(build.entries, fields::radius1);
        model::apply_plate_rule(parameters_);
        return !refused(test_fields(parameters_, {&fields::radius1}));
    }
    return !read_in_groups(build.entries,
                           {{&fields::radius1, &fields::radius2}, {&fields::length}}, sizes);
}

bool StartWindow::get_basic_parameter()
{
    if (!read_sizes()) {
        return false;
    }
    const Build& build = *geometry_;
    model::set_repulsion(parameters_, build.selectionI->checkedId());
    model::set_unit(parameters_, build.selectionU->checkedId());
    build_parameter_stage();
    unfolded_ = Stage::parameter;
    update_stages();
    return true;
}

}  // namespace veltrane::input_form
