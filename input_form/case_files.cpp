// "Open…" and "Save…" of the input window: a whole case from a case file or a saved figure
// into every stage, and the case the form shows into a case file.

#include <iostream>
#include <string>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QFile>
#include <QShortcut>

#include "case_file.h"
#include "case_dialogs.h"
#include "form_layout.h"
#include "range_error_box.h"
#include "start_window.h"
#include "handler_boundary.h"
#include "whole_file.h"

namespace veltrane::input_form {

namespace {

// The messages of the error box when a case cannot be opened or saved.
constexpr const char* cannot_open = "Cannot Open";
constexpr const char* cannot_save = "Cannot Save";

// The name the save dialog suggests, as the graph window's: "Sphere-Electrostatic(erg)".
QString suggested_name(const ParameterSet& p)
{
    return QString::fromStdString(model::saved_file_stem(p));
}

}  // namespace

void StartWindow::build_case_buttons()
{
    using namespace layout::case_buttons;
    if (!dialogs_) {
        dialogs_ = std::make_shared<FileCaseDialogs>();
    }
    QPushButton* open =
        look::make_button(this, "open_button", QStringLiteral("Open\u2026"), open_button);
    QPushButton* save =
        look::make_button(this, "save_button", QStringLiteral("Save\u2026"), save_button);
    connect(open, &QPushButton::clicked, this,
            [this] { look::run_handler("open_case", [this] { open_case(); }); });
    connect(save, &QPushButton::clicked, this,
            [this] { look::run_handler("save_case", [this] { save_case(); }); });
    for (const auto& [keys, button] : {std::pair{QKeySequence::Open, open},
                                       std::pair{QKeySequence::Save, save}}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void StartWindow::open_case()
{
    const QString path = dialogs_->ask_open_path(this);
    if (path.isEmpty()) {
        return;
    }
    ParameterSet opened;
    try {
        // Only a regular file: a FIFO would hold the window in open() until someone writes.
        opened = model::read_case_file(QFile::encodeName(path).toStdString(),
                                       /*regular_only=*/true);
    } catch (const model::CaseError& failure) {
        std::cerr << "veltrane: open_case: " << failure.what() << std::endl;
        box_.show(this, cannot_open, failure.lines());
        return;
    }
    // Every choice and every value the case holds, with its twin. A plate pair's radius2 is its
    // radius, and a zeta2 the case leaves out follows zeta; their twins keep what was last
    // entered for them.
    for (const model::SelectionSpec* selection : model::selections::all) {
        selection->set(parameters_, selection->get(opened));
    }
    for (const FieldSpec* field : model::fields::all) {
        if (model::case_holds(opened, *field)) {
            model::store(parameters_, *field, opened.*field->number);
            memory_->entered(parameters_, *field);
        } else if (field->given != nullptr) {
            model::forget(parameters_, *field);  // the case gives none
        }
    }
    parameters_.zeta2_follows = opened.zeta2_follows;
    model::keep_plate_rule(parameters_);

    // Every stage afresh from the values stored: nothing typed before stays, and no earlier
    // build hands on its choices.
    if (QAbstractButton* shape = selectionPT_->button(static_cast<int>(parameters_.shape))) {
        shape->setChecked(true);
    }
    for (std::optional<Build>* build : {&geometry_, &parameter_}) {
        if (*build) {
            set_shown((*build)->widgets, false);
            build->reset();
        }
    }
    build_geometry_stage();
    build_parameter_stage();
    unfolded_ = Stage::parameter;
    update_stages();
}

void StartWindow::save_case()
{
    // The case the form shows: every stage read and tested as RUN does.
    saving_ = true;
    const bool read = finish_form();
    saving_ = false;
    if (!read) {
        return;
    }
    const QString path = dialogs_->ask_save_path(this, suggested_name(parameters_));
    if (path.isEmpty()) {
        return;
    }
    // By the one writer of every front end, whole or not at all: an existing file stays as it
    // was if anything fails. A FIFO that no one reads is refused, not waited for.
    try {
        base::write_whole_file(QFile::encodeName(path).toStdString(), model::case_text(parameters_),
                               {.clean_up_on_signals = false, .wait_for_reader = false});
    } catch (const base::WriteError& failure) {
        std::cerr << "veltrane: save_case: " << failure.what() << std::endl;
        box_.show(this, cannot_save, {failure.what()});
    }
}

}  // namespace veltrane::input_form
