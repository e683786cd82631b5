#include "start_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLineEdit>

#include "range_error_box.h"
#include "range_tests.h"
#include "handler_boundary.h"
#include "readings.h"
#include "value_text.h"

namespace veltrane::input_form {

void StartWindow::set_shown(const QList<QPointer<QWidget>>& widgets, bool shown)
{
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget) {
            // Hidden and out of reach of the keyboard too: no Tab, no Return, no shortcut.
            widget->setVisible(shown);
            widget->setEnabled(shown);
        }
    }
}

QWidget* build_start_window(ParameterSet& parameters, RangeErrorBox& box,
                            std::function<void()> withdraw, std::shared_ptr<CaseDialogs> dialogs,
                            std::shared_ptr<FormMemory> memory)
{
    return new StartWindow(parameters, box, std::move(withdraw), std::move(dialogs),
                           std::move(memory));
}

QLineEdit* StartWindow::Entries::find(const FieldSpec& field) const
{
    for (const auto& [field_spec, entry] : entries_) {
        if (field_spec == &field) {
            return entry;
        }
    }
    return nullptr;
}

QLineEdit* StartWindow::Entries::at(const FieldSpec& field) const
{
    if (QLineEdit* entry = find(field)) {
        return entry;
    }
    // The stage shows the fields of the stored choice, and the handler reads by that same
    // choice, so this means the two have drifted apart.
    throw std::logic_error("no entry field for " + std::string(field.name) + " in this build");
}

void StartWindow::Entries::submit_with(QAbstractButton* button) const
{
    for (const auto& entry : entries_) {
        QObject::connect(entry.second, &QLineEdit::returnPressed, button, &QAbstractButton::click);
    }
}

void StartWindow::finish_build(Build& build, int first_child)
{
    const QObjectList made = children();
    for (qsizetype i = first_child; i < made.size(); ++i) {
        if (auto* widget = qobject_cast<QWidget*>(made[i])) {
            build.widgets.append(widget);
        }
    }
}

void StartWindow::update_stages()
{
    const bool particle_pending = selectionPT_->checkedId() != static_cast<int>(parameters_.shape);
    const bool geometry_pending =
        geometry_ && geometry_->selectionI != nullptr &&
        (geometry_->selectionI->checkedId() != static_cast<int>(parameters_.repulsion) ||
         geometry_->selectionU->checkedId() != static_cast<int>(parameters_.unit));
    geometry_shown_ = geometry_ && unfolded_ >= Stage::geometry && !particle_pending;
    parameter_shown_ = parameter_ && unfolded_ >= Stage::parameter && !particle_pending &&
                       !geometry_pending;
    if (geometry_) {
        set_shown(geometry_->widgets, geometry_shown_);
    }
    if (parameter_) {
        set_shown(parameter_->widgets, parameter_shown_);
    }
}

bool StartWindow::press(Stage stage)
{
    bool went_on = false;
    bool ran = false;
    switch (stage) {
    case Stage::particle:
        ran = look::run_handler("get_particle_type", [&] { went_on = get_particle_type(); });
        break;
    case Stage::geometry:
        ran = look::run_handler("get_basic_parameter", [&] { went_on = get_basic_parameter(); });
        break;
    case Stage::parameter:
        ran = look::run_handler("get_parameter", [&] { went_on = get_parameter(); });
        break;
    }
    return ran && went_on;
}

void StartWindow::closeEvent(QCloseEvent* event)
{
    if (handed_on_) {
        event->accept();
        return;
    }
    if (unfolded_ == Stage::particle && withdraw_) {
        withdraw_();
        event->accept();
        return;
    }
    closing_ = true;
    const bool finished = finish_form();
    closing_ = false;
    if (finished) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool StartWindow::finish_form()
{
    // The lowest stage shown is pressed until RUN has passed; each press shows the next stage.
    while (true) {
        const Stage lowest = parameter_shown_  ? Stage::parameter
                             : geometry_shown_ ? Stage::geometry
                                               : Stage::particle;
        if (!press(lowest)) {
            return false;
        }
        if (lowest == Stage::parameter) {
            return true;
        }
    }
}

bool StartWindow::read_in_groups(
    const Entries& build, std::initializer_list<std::initializer_list<const FieldSpec*>> groups,
    const std::vector<const FieldSpec*>& shown)
{
    for (const auto& group : groups) {
        std::vector<const FieldSpec*> tested;
        for (const FieldSpec* field : group) {
            if (std::find(shown.begin(), shown.end(), field) != shown.end()) {
                read(build, *field);
                tested.push_back(field);
            }
        }
        if (!tested.empty() && refused(test_fields(parameters_, tested))) {
            return true;
        }
    }
    return false;
}

void StartWindow::read(const Entries& build, const FieldSpec& field)
{
    QLineEdit* entry = build.at(field);
    try {
        model::read_field(parameters_, field, entry->text().toStdString());
        memory_->entered(parameters_, field);
        // Read and stored: a later build of the stage shows the stored value.
        entry->setModified(false);
    } catch (const model::ReadError& failure) {
        // Shown to the user, who does not read the standard error stream; the failure then
        // goes on to end the handler and be reported there as before. The field is ready to
        // be typed over.
        const std::string where(model::caption(field, parameters_.shape));
        box_.show(this, not_a_number, {where + ": " + failure.reason()});
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
        ensure_visible(entry);
        throw;
    }
}

bool StartWindow::refused(const Problems& problems)
{
    if (problems.empty()) {
        return false;
    }
    box_.show(this, out_of_range, model::reasons(problems));
    // The first field named that is shown is ready to be typed over, as after "Not a Number".
    for (const model::DomainProblem& problem : problems) {
        QLineEdit* entry = nullptr;
        if (problem.field != nullptr && parameter_shown_) {
            entry = parameter_->entries.find(*problem.field);
        }
        if (problem.field != nullptr && entry == nullptr && geometry_shown_) {
            entry = geometry_->entries.find(*problem.field);
        }
        if (entry != nullptr) {
            entry->setFocus(Qt::OtherFocusReason);
            entry->selectAll();
            ensure_visible(entry);
            break;
        }
    }
    return true;
}

QLineEdit* StartWindow::make_field_entry(Build& build, const Build* replaced,
                                         const FieldSpec& field, const char* name,
                                         look::Spot spot)
{
    // Text typed since the field was last read is the user's, not yet stored: it stays, and
    // stays marked as typed for the build after this one.
    const QLineEdit* before = replaced != nullptr ? replaced->entries.find(field) : nullptr;
    const bool typed = before != nullptr && before->isModified();
    const QString text = typed ? before->text()
                               : QString::fromStdString(model::value_text(
                                     memory_->twin(field), model::Place::entry_field));
    QLineEdit* entry = look::make_entry(this, name, text, spot);
    entry->setModified(typed);
    build.entries.add(field, entry);
    return entry;
}

}  // namespace veltrane::input_form
