// The input window itself and its particle stage, which is built with it.

#include <QButtonGroup>
#include <QPushButton>

#include "form_layout.h"
#include "model_dialog.h"
#include "flat_button_style.h"
#include "pictures.h"
#include "start_window.h"

namespace veltrane::input_form {

StartWindow::StartWindow(ParameterSet& parameters, RangeErrorBox& box,
                         std::function<void()> withdraw, std::shared_ptr<CaseDialogs> dialogs,
                         std::shared_ptr<FormMemory> memory)
    : parameters_(parameters), box_(box), withdraw_(std::move(withdraw)),
      dialogs_(std::move(dialogs)),
      memory_(memory ? std::move(memory) : std::make_shared<FormMemory>()),
      content_height_(layout::window_height)
{
    memory_->catch_up(parameters_);
    setObjectName(QStringLiteral("start_window"));
    // Closing destroys the window (a window-manager close once closeEvent lets it through),
    // which ends the pass's event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Veltrane"));
    resize(layout::window_width, layout::window_height);
    move(layout::window_x, layout::window_y);
    look::style_background(*this);
    build_particle_stage();
    build_case_buttons();
    make_scroll_bar();
    fit_to_screen();
}

StartWindow::~StartWindow() { memory_->leave(parameters_); }

void StartWindow::build_particle_stage()
{
    using namespace layout::particle_stage;
    using look::FontRole;
    look::make_label(this, "Title_label", QStringLiteral("Veltrane"), Title_label,
                     FontRole::title);
    look::make_label(this, "radiobuttonPT_label", QStringLiteral("Particle Type"),
                     radiobuttonPT_label, FontRole::section_heading);

    selectionPT_ = new QButtonGroup(this);
    selectionPT_->setObjectName(QStringLiteral("selectionPT"));
    const int chosen = static_cast<int>(parameters_.shape);
    const auto radio = [&](const char* name, const char* text, look::Spot spot,
                           model::Shape value) {
        look::make_radio(this, name, QString::fromUtf8(text), spot, selectionPT_,
                         static_cast<int>(value), chosen);
    };
    radio("type_button1", "Sphere", type_button1, model::Shape::sphere);
    radio("type_button2", "Cylinder (side by side)", type_button2, model::Shape::cylinder);
    radio("type_button3", "Plate (end to end)", type_button3, model::Shape::plate);
    radio("type_button4", "Sphere and plate", type_button4, model::Shape::sphere_plate);

    make_canvas(this, "canvas_sphere", pictures::sphere_icon, canvas_sphere.x, canvas_sphere.y,
                pictures::icon_size, pictures::icon_size);
    make_canvas(this, "canvas_cylinder", pictures::cylinder_icon, canvas_cylinder.x,
                canvas_cylinder.y, pictures::icon_size, pictures::icon_size);
    make_canvas(this, "canvas_plate", pictures::plate_icon, canvas_plate.x, canvas_plate.y,
                pictures::icon_size, pictures::icon_size);
    make_canvas(this, "canvas_sphere_plate", pictures::sphere_plate_icon, canvas_sphere_plate.x,
                canvas_sphere_plate.y, pictures::sphere_plate_icon_width,
                pictures::sphere_plate_icon_height);

    QPushButton* ok = look::make_button(this, "ok_button", QStringLiteral("OK ?"), ok_button);
    look::give_key_letter(*ok, 0);  // Alt+O
    connect(ok, &QPushButton::clicked, this, [this] { press(Stage::particle); });
    // A shape other than the stored one hides the stages below until "OK ?" is pressed.
    connect(selectionPT_, &QButtonGroup::idToggled, this, [this] { update_stages(); });
}

bool StartWindow::get_particle_type()
{
    const model::Shape before = parameters_.shape;
    model::set_shape(parameters_, selectionPT_->checkedId());
    // A choice of formula the new shape has no form of goes back to the start, and the
    // parameter stage says so beside "Model…".
    const std::vector<std::string> notes = return_lacking_choices(parameters_);
    if (!notes.empty()) {
        model_note_.clear();
        for (const std::string& note : notes) {
            model_note_ += (model_note_.isEmpty() ? "" : "\n") + QString::fromStdString(note);
        }
    } else if (parameters_.shape != before) {
        model_note_.clear();
    }
    build_geometry_stage();
    unfolded_ = Stage::geometry;
    update_stages();
    return true;
}

}  // namespace veltrane::input_form
