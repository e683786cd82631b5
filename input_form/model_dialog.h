#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "parameter_set.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace veltrane::input_form {

class RangeErrorBox;

// The message of the box when OK or RUN meets a choice of formula the shape has no form of.
inline constexpr const char* not_for_this_shape = "Not for This Shape";
// The message of the box when OK meets materials that name no Hamaker constant: a second
// material without a first, a material without a medium.
inline constexpr const char* not_for_these_materials = "Materials Incomplete";

// The heading of a choice of formula in the dialog: "Van der Waals Attraction".
QString choice_heading(const model::SelectionSpec& selection);

// The choices of formula that the case's shape has no form of, in the dialog's words, one line
// each: "Van der Waals Attraction: Hamaker has no form for two cylinders". The double layer is
// looked at only where the repulsion has one, as the computation does.
std::vector<std::string> lacking_choices(const model::ParameterSet& parameters);

// Sets every choice of formula that the stored shape has no form of back to the start
// (whatever the repulsion, so that a later change of repulsion does not meet it), and gives a
// note for each, in the dialog's words: "Van der Waals Attraction: Hamaker has no form for two
// cylinders; back to Derjaguin". None where every choice stays.
std::vector<std::string> return_lacking_choices(model::ParameterSet& parameters);

// The "Model" dialog of the parameter stage: the model's choices of formula (van der Waals
// form, double-layer form, electrolyte, constants) with the fields they take (the wavelength
// of the retarded attraction, the second surface's ζ-potential, with the stability ratio the
// viscosity and the particles' concentration of the rates of coagulation, which is left empty
// while it is not given), then the selections that
// switch a further energy term on (the acid-base term) with the term's fields, which are read
// only while the term is on; the materials of the pair and the medium, from which the Hamaker
// constant is worked out; today's forms as the start and "Reset" to them. A choice the stored shape has no form of is shown greyed, says why
// beside it and on hover, and cannot be chosen. "OK" reads the fields by the rules of every entry (a refused value shows the range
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

    // An entry of a field of a term's selection.
    struct TermField {
        const model::FieldSpec* field;
        QLineEdit* entry;
    };

    // Greys the entries of the terms whose selection is at its first choice, "none".
    void follow_terms();

    model::ParameterSet& parameters_;
    RangeErrorBox& box_;
    // In the order of selections::model, then selections::terms.
    std::vector<const model::SelectionSpec*> selections_;
    std::vector<QButtonGroup*> groups_;
    QLineEdit* wavelength_ = nullptr;
    QLineEdit* zeta2_ = nullptr;
    QLineEdit* viscosity_ = nullptr;
    QLineEdit* particle_conc_ = nullptr;  // empty while the concentration is not given
    std::vector<TermField> term_fields_;
    // The materials the Hamaker constant is worked out from, a list each: as many choices as
    // the table has materials are calmer in a list than in a column of buttons.
    struct MaterialBox {
        const model::SelectionSpec* selection;
        QComboBox* list;
    };
    std::vector<MaterialBox> material_boxes_;
};

}  // namespace veltrane::input_form
