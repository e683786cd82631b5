#include "start_window.h"

#include <stdexcept>
#include <string>

#include <QLineEdit>

#include "input_form/range_error_box.h"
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

void StartWindow::read(const Entries& build, const FieldSpec& field)
{
    model::read_field(parameters_, field, build.at(field)->text().toStdString());
}

bool StartWindow::refused(const Reasons& reasons)
{
    if (reasons.empty()) {
        return false;
    }
    box_.show(this, reasons);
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
