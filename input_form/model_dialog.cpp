#include "model_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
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
#include "range_error_box.h"
#include "look.h"
#include "readings.h"
#include "value_text.h"

namespace veltrane::input_form {

namespace {

using model::ParameterSet;

constexpr QColor disabled_text{150, 150, 150};
using model::SelectionSpec;
namespace fields = model::fields;
namespace selections = model::selections;

QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// What each choice is, beside its caption.
QString hint(const SelectionSpec& selection, int code)
{
    const model::ChoiceName* choice = model::find_choice(selection, code);
    return choice != nullptr ? from_view(choice->hint) : QString();
}

std::string caption_of(const SelectionSpec& selection, int code)
{
    const model::ChoiceName* choice = model::find_choice(selection, code);
    return choice != nullptr ? std::string(choice->caption) : std::to_string(code);
}

}  // namespace

QString choice_heading(const SelectionSpec& selection) { return from_view(selection.heading); }

namespace {

// Whether the shape stored has a form of the choice.
bool offered(const ParameterSet& p, const SelectionSpec& selection, int code)
{
    return model::offers(selection, p.shape, code);
}

// The selections the dialog offers: the model's choices of formula and the terms' selections.
std::vector<const SelectionSpec*> dialog_selections()
{
    std::vector<const SelectionSpec*> listed(selections::model.begin(), selections::model.end());
    listed.insert(listed.end(), selections::terms.begin(), selections::terms.end());
    return listed;
}

std::string lacking_text(const ParameterSet& p, const SelectionSpec& selection)
{
    return choice_heading(selection).toStdString() + ": " +
           caption_of(selection, selection.get(p)) + " has no form for " +
           std::string(model::pair_words(p.shape));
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

std::vector<std::string> lacking_choices(const ParameterSet& parameters)
{
    std::vector<std::string> lines;
    for (const SelectionSpec* selection : dialog_selections()) {
        if (model::reads(*selection, parameters.shape, parameters.repulsion) &&
            !offered(parameters, *selection, selection->get(parameters))) {
            lines.push_back(lacking_text(parameters, *selection));
        }
    }
    return lines;
}

std::vector<std::string> return_lacking_choices(ParameterSet& parameters)
{
    std::vector<std::string> notes;
    for (const SelectionSpec* listed : dialog_selections()) {
        const SelectionSpec& selection = *listed;
        if (!offered(parameters, selection, selection.get(parameters))) {
            const int start = selection.choices.front().code;
            notes.push_back(lacking_text(parameters, selection) + "; back to " +
                            caption_of(selection, start));
            selection.set(parameters, start);
        }
    }
    return notes;
}

ModelDialog::ModelDialog(ParameterSet& parameters, RangeErrorBox& box, QWidget* parent)
    : QDialog(parent), parameters_(parameters), box_(box)
{
    setObjectName(QStringLiteral("model_dialog"));
    setWindowTitle(QStringLiteral("Model"));
    look::style_background(*this);
    auto* layout = new QVBoxLayout(this);
    // Two columns, so that the dialog stays lower than a laptop's screen: the attraction, the
    // double layer and the electrolyte on the left, the rest on the right.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    selections_ = dialog_selections();
    for (const SelectionSpec* selection : selections_) {
        auto* box_of_choices = new QGroupBox(choice_heading(*selection));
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
            // A choice the shape lacks, or one the case does not read, greys; the first says
            // why beside its hint and on hover.
            QPalette palette = radio->palette();
            palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled_text);
            palette.setColor(QPalette::Disabled, QPalette::Text, disabled_text);
            radio->setPalette(palette);
            const bool shape_has = offered(parameters_, *selection, choice.code);
            radio->setEnabled(shape_has);
            QString text = hint(*selection, choice.code);
            if (!shape_has) {
                const QString why = QStringLiteral("No form for %1")
                                        .arg(from_view(model::pair_words(parameters_.shape)));
                text += QStringLiteral(" — ") + why.toLower();
                radio->setToolTip(why);
            }
            auto* note = new QLabel(text);
            note->setObjectName(radio->objectName() + "_note");
            note->setFont(look::font(look::FontRole::raised_exponent));
            note->setEnabled(shape_has);
            note->setToolTip(radio->toolTip());
            group->addButton(radio, choice.code);
            grid->addWidget(radio, row, 0);
            grid->addWidget(note, row, 1, 1, 2);
            ++row;
        }
        // A selection the case does not read greys.
        box_of_choices->setEnabled(
            model::reads(*selection, parameters_.shape, parameters_.repulsion));
        if (selection == &selections::vdw) {
            wavelength_ = field_row(grid, row, fields::wavelength, "wavelength_in");
        } else if (selection == &selections::double_layer) {
            zeta2_ = field_row(grid, row++, fields::zeta2, "zeta2_in");
            // The regulation, read by the one form that regulates.
            term_fields_.push_back(
                {&fields::regulation, field_row(grid, row, fields::regulation, "regulation_in")});
            connect(group, &QButtonGroup::idToggled, this, [this] { follow_terms(); });
        } else if (selection == &selections::hydrodynamics) {
            // The rates of coagulation follow from W: they belong with it.
            viscosity_ = field_row(grid, row++, fields::viscosity, "viscosity_in");
            particle_conc_ = field_row(grid, row, fields::particle_conc, "particle_conc_in");
            particle_conc_->setPlaceholderText(QStringLiteral("none"));
            particle_conc_->setToolTip(
                QStringLiteral("Particles per mL, for the half-life; empty for none"));
        } else if (std::find(selections::terms.begin(), selections::terms.end(), selection) !=
                   selections::terms.end()) {
            // A term's selection: the term's fields, read while it is on.
            for (const model::FieldSpec* field : model::fields::all) {
                if (field->switched_by == selection) {
                    const std::string name = std::string(field->name) + "_in";
                    term_fields_.push_back({field, field_row(grid, row++, *field, name.c_str())});
                }
            }
            connect(group, &QButtonGroup::idToggled, this, [this] { follow_terms(); });
        }
        groups_.push_back(group);
        (groups_.size() <= 3 ? left : right)->addWidget(box_of_choices);
    }
    // The materials: a list each, built from the selections' tables like the boxes above.
    auto* materials_box = new QGroupBox(choice_heading(*selections::materials.front()));
    materials_box->setObjectName(QStringLiteral("materials_box"));
    materials_box->setFont(look::font(look::FontRole::body_text));
    auto* materials_grid = new QGridLayout(materials_box);
    int material_row = 0;
    for (const SelectionSpec* selection : selections::materials) {
        std::string what(selection->what);
        what[0] = static_cast<char>(what[0] - 'a' + 'A');
        auto* caption = new QLabel(QString::fromStdString(what));
        look::style_label(*caption, look::FontRole::body_text);
        auto* list = new QComboBox;
        list->setObjectName(from_view(selection->key) + "_list");
        for (const model::ChoiceName& choice : selection->choices) {
            list->addItem(from_view(choice.caption), choice.code);
        }
        materials_grid->addWidget(caption, material_row, 0);
        materials_grid->addWidget(list, material_row, 1);
        ++material_row;
        material_boxes_.push_back({selection, list});
    }
    auto* materials_note = new QLabel(QString::fromUtf8(
        "With material 1 and a medium, the Hamaker constant is worked out from them\n"
        "(Tabor–Winterton); with water as the medium and no dielectric constant\n"
        "entered, water’s follows the temperature."));
    materials_note->setFont(look::font(look::FontRole::raised_exponent));
    materials_grid->addWidget(materials_note, material_row, 0, 1, 2);
    right->addWidget(materials_box);
    left->addStretch();
    right->addStretch();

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
        if (QAbstractButton* chosen = groups_[i]->button(selections_[i]->get(shown))) {
            chosen->setChecked(true);
        }
    }
    wavelength_->setText(
        QString::fromStdString(model::value_text(shown.wavelength, model::Place::entry_field)));
    zeta2_->setText(QString::fromStdString(
        model::value_text(model::second_zeta(shown), model::Place::entry_field)));
    viscosity_->setText(
        QString::fromStdString(model::value_text(shown.viscosity, model::Place::entry_field)));
    particle_conc_->setText(
        model::has_value(shown, fields::particle_conc)
            ? QString::fromStdString(
                  model::value_text(shown.particle_conc, model::Place::entry_field))
            : QString());
    for (const TermField& row : term_fields_) {
        row.entry->setText(QString::fromStdString(
            model::value_text(shown.*row.field->number, model::Place::entry_field)));
    }
    for (const MaterialBox& box : material_boxes_) {
        box.list->setCurrentIndex(box.list->findData(box.selection->get(shown)));
    }
    follow_terms();
}

void ModelDialog::follow_terms()
{
    for (const TermField& row : term_fields_) {
        const SelectionSpec& selection = *row.field->switched_by;
        for (std::size_t i = 0; i < selections_.size(); ++i) {
            if (selections_[i] == &selection) {
                const int code = groups_[i]->checkedId();
                row.entry->setEnabled(row.field->switched_code != 0
                                          ? code == row.field->switched_code
                                          : code != selection.choices.front().code);
            }
        }
    }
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
            selections_[i]->set(taken, code);
        }
    }
    const std::string zeta_text =
        model::value_text(parameters_.zeta, model::Place::entry_field);
    std::vector<TermField> rows{{&fields::wavelength, wavelength_},
                                {&fields::zeta2, zeta2_},
                                {&fields::viscosity, viscosity_},
                                {&fields::particle_conc, particle_conc_}};
    // A term's fields only while the term is on; off, they keep what they stored.
    for (const TermField& row : term_fields_) {
        if (model::switched_on(*row.field, taken)) {
            rows.push_back(row);
        }
    }
    for (const TermField& row : rows) {
        const std::string text = row.entry->text().toStdString();
        if (row.field == &fields::zeta2 && parameters_.zeta2_follows && text == zeta_text) {
            continue;  // left as shown: it keeps following ζ
        }
        if (row.field->given != nullptr && row.entry->text().trimmed().isEmpty()) {
            model::forget(taken, *row.field);  // left empty: not given
            continue;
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
    for (const MaterialBox& box : material_boxes_) {
        box.selection->set(taken, box.list->currentData().toInt());
    }
    if (std::vector<std::string> problems; model::append_material_problems(taken, problems),
        !problems.empty()) {
        box_.show(this, not_for_these_materials, problems);
        return false;
    }
    // A choice the shape lacks cannot be clicked, but may have been opened from a case file.
    if (const std::vector<std::string> lacking = lacking_choices(taken); !lacking.empty()) {
        box_.show(this, not_for_this_shape, lacking);
        return false;
    }
    parameters_ = taken;
    accept();
    return true;
}

}  // namespace veltrane::input_form
