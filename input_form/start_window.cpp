#include "start_window.h"

#include <stdexcept>
#include <string>

#include <QLineEdit>

#include "input_form/placed_widgets.h"
#include "input_form/range_error_box.h"
#include "model/value_text.h"

namespace veltrane {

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
    read_field(parameters_, field, build.at(field)->text().toStdString());
}

bool StartWindow::refused(const form::Reasons& reasons)
{
    if (reasons.empty()) {
        return false;
    }
    box_.show(this, reasons);
    return true;
}

QLineEdit* StartWindow::make_field_entry(Entries& build, const FieldSpec& field, const char* name,
                                         int x, int y, int chars)
{
    const std::string text = value_text(parameters_.*field.twin, Place::entry_field);
    QLineEdit* entry = form::make_entry(this, name, QString::fromStdString(text), {x, y, chars});
    build.add(field, entry);
    return entry;
}

}  // namespace veltrane
