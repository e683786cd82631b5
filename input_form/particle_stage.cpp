// The input window itself and its particle stage, which is built with it.

#include <QButtonGroup>
#include <QPushButton>

#include "input_form/pictures.h"
#include "input_form/placed_widgets.h"
#include "input_form/start_window.h"
#include "model/handler_boundary.h"

namespace veltrane {

namespace {

using look::FontRole;
using form::Spot;

// The window on the screen.
constexpr int window_x = 50;
constexpr int window_y = 20;
constexpr int window_width = 600;
constexpr int window_height = 740;

// Particle stage, top-left corners in window pixels; widths in characters.
constexpr Spot Title_label{170, 10, 27};
constexpr Spot radiobuttonPT_label{20, 50, 12};
constexpr Spot type_button1{40, 75};
constexpr Spot type_button2{200, 75};
constexpr Spot type_button3{400, 75};
constexpr Spot canvas_sphere{30, 100};
constexpr Spot canvas_cylinder{230, 100};
constexpr Spot canvas_plate{425, 100};
constexpr Spot ok_button{40, 190, 5};

}  // namespace

StartWindow::StartWindow(ParameterSet& parameters, RangeErrorBox& box)
    : parameters_(parameters), box_(box)
{
    setObjectName(QStringLiteral("start_window"));
    // A window-manager close destroys the window, which ends the pass's event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Veltrane"));
    resize(window_width, window_height);
    move(window_x, window_y);
    look::style_background(*this);
    build_particle_stage();
}

void StartWindow::build_particle_stage()
{
    using namespace form::pictures;
    form::make_label(this, "Title_label", QStringLiteral("Veltrane"), Title_label, FontRole::title);
    form::make_label(this, "radiobuttonPT_label", QStringLiteral("Particle Type"),
                     radiobuttonPT_label, FontRole::section_heading);

    selectionPT_ = new QButtonGroup(this);
    selectionPT_->setObjectName(QStringLiteral("selectionPT"));
    const int chosen = parameters_.particle_No;
    form::make_radio(this, "type_button1", QStringLiteral("Sphere"), type_button1, selectionPT_, 1,
                     chosen);
    form::make_radio(this, "type_button2", QStringLiteral("Cylinder (side by side)"), type_button2,
                     selectionPT_, 2, chosen);
    form::make_radio(this, "type_button3", QStringLiteral("Plate (end to end)"), type_button3,
                     selectionPT_, 3, chosen);

    form::make_canvas(this, "canvas_sphere", sphere_icon, canvas_sphere.x, canvas_sphere.y,
                      icon_size, icon_size);
    form::make_canvas(this, "canvas_cylinder", cylinder_icon, canvas_cylinder.x,
                      canvas_cylinder.y, icon_size, icon_size);
    form::make_canvas(this, "canvas_plate", plate_icon, canvas_plate.x, canvas_plate.y, icon_size,
                      icon_size);

    QPushButton* ok = form::make_button(this, "ok_button", QStringLiteral("OK ?"), ok_button);
    connect(ok, &QPushButton::clicked, this,
            [this] { run_handler("get_particle_type", [this] { get_particle_type(); }); });
}

void StartWindow::get_particle_type()
{
    set_particle(parameters_, selectionPT_->checkedId());
    build_geometry_stage();
}

}  // namespace veltrane
