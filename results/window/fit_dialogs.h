#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "fit.h"
#include "kept_curves.h"
#include "parameter_set.h"
#include "propagation.h"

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

// "Band…" of the graph window: for each field "Fit…" offers, a check box with the
// case's value (the mean), the distribution its samples are drawn from (normal, or
// log-normal for a field above 0, as veltrane-table --uncertain draws them) and an entry of
// its standard deviation; the samples and the seed. "Draw Band" reads them (a standard
// deviation that is no number, or that the study refuses, shows the reason under the fields
// and draws nothing) and hands the study to `draw`, which draws the band and returns the
// spread of the characteristics (its progress shown meanwhile), shown in a table below with the samples refused and the
// same study's words for veltrane-table; what `draw` throws is shown as a reason. "Remove
// Band" hands the removal to `remove`. The study of the band shown is checked again when
// the dialog opens.
class UncertaintyDialog final : public QDialog {
public:
    // Draws the band of the study and returns the characteristics' spread, telling
    // `progress` how many samples of them are computed.
    using Draw = std::function<model::StudyResult(
        const BandStudy&, const std::function<void(std::size_t done)>& progress)>;

    UncertaintyDialog(QWidget* parent, const model::ParameterSet& case_,
                      const std::optional<BandStudy>& last, Draw draw,
                      std::function<void()> remove);

private:
    // "Computing the characteristics: 300 of 1000 samples" while `draw` works.
    void show_progress(std::size_t done, std::size_t samples);
    void take();
    void follow_checks();
    void show_problem(const QString& problem);
    void show_result(const model::StudyResult& result, const BandStudy& study);

    struct Row {
        const model::FieldSpec* field;
        QCheckBox* uncertain;
        QLineEdit* sd;
    };
    model::ParameterSet case_;
    std::vector<Row> rows_;
    QLineEdit* samples_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* progress_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* draw_button_ = nullptr;
    Draw draw_;
};

// The samples "Band…" starts with: the band of the linearised double layer appears
// within some 50 ms on two cores; a nonlinear one computes each sample's interpolants, some
// 5 ms a curve and 0.1 s a sample of the characteristics, and starts with fewer.
std::size_t default_band_samples(const model::ParameterSet& case_);

// The words of veltrane-table's same study: "--uncertain zeta=-32:3 Hamaker=1:0.2 --samples
// 1000 --seed 1", each mean the case's value in its shortest digits.
QString study_words(const model::ParameterSet& case_, const BandStudy& study);

// The text of a fitted value or an error in the table: six significant digits.
QString fit_number(double value);

}  // namespace veltrane::results
