#include "start_window.h"

#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QLineEdit>

#include "input_form/range_error_box.h"
#include "model/readings.h"
#include "model/value_text.h"

namespace veltrane::input_form {

QWidget* build_start_window(ParameterSet& parameters, RangeErrorBox& box)
{
    return new StartWindow(parameters, box);
}

QLineEdit* StartWindow::Entries::at(const FieldSpec& field) const
{
    for (const auto& [field_spec, entry] : entries_) {
        if (field_spec == &field) {
            return entry;
        }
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

void StartWindow::read(const Entries& build, const FieldSpec& field)
{
    QLineEdit* entry = build.at(field);
    try {
        model::read_field(parameters_, field, entry->text().toStdString());
    } catch (const model::ReadError& failure) {
        // Shown to the user, who does not read the standard error stream; the failure then
        // goes on to end the handler and be reported there as before. The field is ready to
        // be typed over.
        const std::string where(model::caption(field, parameters_.particle_No));
        box_.show(this, not_a_number, {where + ": " + failure.reason()});
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
        throw;
    }
}

bool StartWindow::refused(const Reasons& reasons)
{
    if (reasons.empty()) {
        return false;
    }
    box_.show(this, out_of_range, reasons);
    return true;
}

QLineEdit* StartWindow::make_field_entry(Entries& build, const FieldSpec& field, const char* name,
                                         look::Spot spot)
{
    const std::string text =
        model::value_text(parameters_.*field.twin, model::Place::entry_field);
    QLineEdit* entry = look::make_entry(this, name, QString::fromStdString(text), spot);
    build.add(field, entry);
    return entry;
}

}  // namespace veltrane::input_form
