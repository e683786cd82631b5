#include "input_form/model_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "choice_rules.h"
#include "domain_check.h"
#include "input_form/range_error_box.h"
#include "look/look.h"
#include "readings.h"
#include "value_text.h"

namespace veltrane::input_form {

namespace {

using model::ParameterSet;
using model::SelectionSpec;
namespace fields = model::fields;
namespace selections = model::selections;

// What each choice is, beside its caption.
QString hint(const SelectionSpec& selection, int code)
{
    if (&selection == &selections::vdw) {
        switch (model::VanDerWaals{code}) {
        case model::VanDerWaals::derjaguin:
            return QStringLiteral("close approach, as the window has always computed");
        case model::VanDerWaals::hamaker:
            return QStringLiteral("the full expression, valid at every separation");
        case model::VanDerWaals::retarded:
            return QStringLiteral("Gregory's, for separations of tens of nm");
        }
    }
    if (&selection == &selections::double_layer) {
        switch (model::DoubleLayer{code}) {
        case model::DoubleLayer::superposition:
            return QStringLiteral("weak overlap, as the window has always computed");
        case model::DoubleLayer::bell:
            return QStringLiteral("superposition without Derjaguin's approximation");
        case model::DoubleLayer::constant_potential:
            return QStringLiteral("Hogg-Healy-Fuerstenau, below about 50 mV");
        case model::DoubleLayer::constant_charge:
            return QStringLiteral("its constant-charge counterpart, below about 50 mV");
        }
    }
    if (&selection == &selections::electrolyte) {
        return model::Electrolyte{code} == model::Electrolyte::ions
                   ? QStringLiteral("each ion at the concentration entered")
                   : QStringLiteral("the concentration of a z+:z- salt");
    }
    if (&selection == &selections::hydrodynamics) {
        return model::HydrodynamicDrag{code} == model::HydrodynamicDrag::none
                   ? QStringLiteral("Fuchs' W, as the window has always computed")
                   : QStringLiteral("W with Honig's hydrodynamic drag, two spheres");
    }
    return model::ConstantSet{code} == model::ConstantSet::classic
               ? QStringLiteral("k = 1.381e-23, N0 = 6.02e23, e = 1.6e-19")
               : QStringLiteral("exact SI values of 2019");
}

QString heading(const SelectionSpec& selection)
{
    if (&selection == &selections::vdw) {
        return QStringLiteral("Van der Waals Attraction");
    }
    if (&selection == &selections::double_layer) {
        return QStringLiteral("Electrical Double Layer");
    }
    if (&selection == &selections::electrolyte) {
        return QStringLiteral("Electrolyte");
    }
    if (&selection == &selections::hydrodynamics) {
        return QStringLiteral("Stability Ratio");
    }
    return QStringLiteral("Physical Constants");
}

// Whether the shape stored has a form of the choice.
bool offered(const ParameterSet& p, const SelectionSpec& selection, int code)
{
    if (&selection == &selections::vdw) {
        return model::offers(p.particle, model::VanDerWaals{code});
    }
    if (&selection == &selections::double_layer) {
        return model::offers(p.particle, model::DoubleLayer{code});
    }
    return true;
}

// An entry row of a field: caption, entry and unit.
QLineEdit* field_row(QGridLayout* grid, int row, const model::FieldSpec& field, const char* name)
{
    auto* caption = new QLabel(QString::fromUtf8(std::string(field.caption).c_str()) + " =");
    look::style_label(*caption, look::FontRole::body_text);
    auto* entry = new QLineEdit;
    entry->setObjectName(QString::fromLatin1(name));
    look::style_entry(*entry);
    entry->setFixedWidth(look::char_width(look::font(look::FontRole::body_text), 7));
    auto* unit = new QLabel(QString::fromStdString(model::entry_unit(field)));
    look::style_label(*unit, look::FontRole::body_text);
    grid->addWidget(caption, row, 0);
    grid->addWidget(entry, row, 1);
    grid->addWidget(unit, row, 2);
    return entry;
}

}  // namespace

ModelDialog::ModelDialog(ParameterSet& parameters, RangeErrorBox& box, QWidget* parent)
    : QDialog(parent), parameters_(parameters), box_(box)
{
    setObjectName(QStringLiteral("model_dialog"));
    setWindowTitle(QStringLiteral("Model"));
    look::style_background(*this);
    auto* layout = new QVBoxLayout(this);
    for (const SelectionSpec* selection : selections::model) {
        auto* box_of_choices = new QGroupBox(heading(*selection));
        box_of_choices->setObjectName(QString::fromLatin1(selection->key.data(),
                                                          int(selection->key.size())) +
                                      "_box");
        box_of_choices->setFont(look::font(look::FontRole::body_text));
        auto* grid = new QGridLayout(box_of_choices);
        auto* group = new QButtonGroup(this);
        int row = 0;
        for (const model::ChoiceName& choice : selection->choices) {
            auto* radio = new QRadioButton(
                QString::fromUtf8(std::string(choice.caption).c_str()));
            radio->setObjectName(
                QString::fromStdString(std::string(selection->key) + "_" + std::string(choice.name)));
            look::style_radio(*radio);
            // As wide as its caption, so that a click beside the caption is not taken for one
            // on it.
            radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            radio->setEnabled(offered(parameters_, *selection, choice.code));
            auto* note = new QLabel(hint(*selection, choice.code));
            note->setFont(look::font(look::FontRole::raised_exponent));
            group->addButton(radio, choice.code);
            grid->addWidget(radio, row, 0);
            grid->addWidget(note, row, 1, 1, 2);
            ++row;
        }
        if (selection == &selections::vdw) {
            wavelength_ = field_row(grid, row, fields::wavelength, "wavelength_in");
        } else if (selection == &selections::double_layer) {
            zeta2_ = field_row(grid, row, fields::zeta2, "zeta2_in");
            box_of_choices->setEnabled(model::has_electrostatic(parameters_.repulsion));
        } else if (selection == &selections::electrolyte) {
            box_of_choices->setEnabled(model::has_electrostatic(parameters_.repulsion));
        } else if (selection == &selections::hydrodynamics) {
            // W is a pair of spheres' only.
            box_of_choices->setEnabled(parameters_.particle == model::Particle::sphere);
        }
        groups_.push_back(group);
        layout->addWidget(box_of_choices);
    }

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text) {
        auto* made = new QPushButton(QString::fromUtf8(text));
        made->setObjectName(QString::fromLatin1(name));
        look::style_button(*made);
        buttons->addWidget(made);
        return made;
    };
    QPushButton* reset_button = button("reset_button", "Reset");
    buttons->addStretch();
    QPushButton* ok = button("model_ok_button", "OK");
    QPushButton* cancel = button("model_cancel_button", "Cancel");
    ok->setDefault(true);
    layout->addLayout(buttons);
    connect(reset_button, &QPushButton::clicked, this, [this] { reset(); });
    connect(ok, &QPushButton::clicked, this, [this] { take(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    show_choices(parameters_);
}

void ModelDialog::show_choices(const ParameterSet& shown)
{
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (QAbstractButton* chosen = groups_[i]->button(selections::model[i]->get(shown))) {
            chosen->setChecked(true);
        }
    }
    wavelength_->setText(
        QString::fromStdString(model::value_text(shown.wavelength, model::Place::entry_field)));
    zeta2_->setText(QString::fromStdString(
        model::value_text(model::second_zeta(shown), model::Place::entry_field)));
}

void ModelDialog::reset()
{
    ParameterSet start;
    start.zeta = parameters_.zeta;  // the second potential follows the first again
    show_choices(start);
}

bool ModelDialog::take()
{
    ParameterSet taken = parameters_;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const int code = groups_[i]->checkedId();
        if (code > 0) {
            selections::model[i]->set(taken, code);
        }
    }
    const std::string zeta_text =
        model::value_text(parameters_.zeta, model::Place::entry_field);
    const struct {
        const model::FieldSpec* field;
        QLineEdit* entry;
    } rows[] = {{&fields::wavelength, wavelength_}, {&fields::zeta2, zeta2_}};
    for (const auto& row : rows) {
        const std::string text = row.entry->text().toStdString();
        if (row.field == &fields::zeta2 && parameters_.zeta2_follows && text == zeta_text) {
            continue;  // left as shown: it keeps following ζ
        }
        try {
            model::read_field(taken, *row.field, text);
        } catch (const model::ReadError& failure) {
            box_.show(this, not_a_number,
                      {std::string(row.field->caption) + ": " + failure.reason()});
            row.entry->setFocus(Qt::OtherFocusReason);
            row.entry->selectAll();
            return false;
        }
        if (std::optional<model::DomainProblem> problem = model::check_field(taken, *row.field)) {
            box_.show(this, out_of_range, {problem->reason});
            row.entry->setFocus(Qt::OtherFocusReason);
            row.entry->selectAll();
            return false;
        }
    }
    parameters_ = taken;
    accept();
    return true;
}

}  // namespace veltrane::input_form
