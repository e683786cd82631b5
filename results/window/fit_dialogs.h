#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "fit.h"
#include "parameter_set.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace veltrane::results {

// The fields of `case_` that "Fit…" offers to vary: every real field the case reads (a term's
// only while the term is on) except the separation grid, the fields of the rates of
// coagulation, which change no energy, and a Hamaker constant the materials work out.
std::vector<const model::FieldSpec*> fit_fields(const model::ParameterSet& case_);

// "Fit…" of the graph window: a check box for each field to vary, each with an optional lower
// and upper bound. "OK", enabled while a field is checked, reads the bounds (a bound that is
// not a number shows the reason under the fields and keeps the dialog open) and hands the
// choice to `run`; "Cancel" hands nothing. The choice of the last fit is checked again when
// the dialog opens anew.
class FitDialog final : public QDialog {
public:
    using Run = std::function<void(const std::vector<model::FitParameter>&)>;

    FitDialog(QWidget* parent, const model::ParameterSet& case_,
              const std::vector<model::FitParameter>& last, Run run);

private:
    void take();
    void follow_checks();

    struct Row {
        const model::FieldSpec* field;
        QCheckBox* vary;
        QLineEdit* lower;
        QLineEdit* upper;
    };
    std::vector<Row> rows_;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
    Run run_;
};

// The result of a fit in a small table: per field its best value, its standard error (or,
// where the data do not determine it, the note why), then χ² per degree of freedom with the
// points and the starts. "Use Values" makes the fitted values the case of the window (and of
// the next pass), "Save Case…" writes the fitted case as a case file, "Close" closes.
// Fitted to critical concentrations (`critical`), it also lists them beside the case's own
// (`case_values`, as ccc_values gives them) and the fitted case's.
class FitResultDialog final : public QDialog {
public:
    FitResultDialog(QWidget* parent, const model::FitResult& result, std::function<void()> use,
                    std::function<void()> save, const model::MeasuredData* critical = nullptr,
                    const std::vector<double>& case_values = {});
};

// Each row's critical concentration for `case_`, as the data give theirs (mol/L, or its
// log10); NaN where the row has none, so that one row without a concentration leaves the
// others shown.
std::vector<double> ccc_values(const model::ParameterSet& case_, const model::MeasuredData& data);

// Critical concentrations in a table, a row per electrolyte: the measured value, the case's
// and, where given, the fitted case's ("—" where there is none).
QTableWidget* ccc_table(QWidget* parent, const model::MeasuredData& data,
                        const std::vector<double>& case_values,
                        const std::vector<double>* fitted_values);

// What "Data…" shows of critical concentrations, which have no place on a graph of the
// separation: the file's values beside the case's, and that "Fit…" fits them.
class CriticalConcentrationsDialog final : public QDialog {
public:
    CriticalConcentrationsDialog(QWidget* parent, const QString& file,
                                 const model::MeasuredData& data,
                                 const std::vector<double>& case_values);
};

// The text of a fitted value or an error in the table: six significant digits.
QString fit_number(double value);

}  // namespace veltrane::results
