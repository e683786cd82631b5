#pragma once

#include <QDialog>

#include "parameter_set.h"

class QButtonGroup;
class QLineEdit;

namespace veltrane::input_form {

class RangeErrorBox;

// The "Model" dialog of the parameter stage: the model's choices of formula (van der Waals
// form, double-layer form, electrolyte, constants) with the fields they take (the wavelength
// of the retarded attraction, the second surface's ζ-potential), today's forms as the start
// and "Reset" to them. A choice the stored shape has no form of is shown but cannot be
// chosen. "OK" reads the fields by the rules of every entry (a refused value shows the range
// error box and keeps the dialog open) and stores everything at once; "Cancel" stores nothing.
// The second potential keeps following ζ until a value other than ζ's is entered.
class ModelDialog final : public QDialog {
public:
    ModelDialog(model::ParameterSet& parameters, RangeErrorBox& box, QWidget* parent);

    // What OK does; true when the dialog was accepted.
    bool take();

    // Every choice back to the start and the fields to their starting values, not stored until
    // OK.
    void reset();

private:
    void show_choices(const model::ParameterSet& shown);

    model::ParameterSet& parameters_;
    RangeErrorBox& box_;
    std::vector<QButtonGroup*> groups_;  // in the order of selections::model
    QLineEdit* wavelength_ = nullptr;
    QLineEdit* zeta2_ = nullptr;
};

}  // namespace veltrane::input_form
