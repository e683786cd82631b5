#include "fit_dialogs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "choice_rules.h"
#include "fields.h"
#include "look.h"
#include "value_text.h"

namespace veltrane::results {

namespace {

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "ζ-Potential (mV)", "Hamaker Const. (1e-13 erg)", "Interaction Parameter".
QString field_caption(const model::FieldSpec& field, model::Shape shape)
{
    QString caption = text_of(model::caption(field, shape));
    if (!field.unit.empty()) {
        caption += " (" + text_of(field.unit) + ")";
    }
    return caption;
}

// A bound as typed: empty for none; C-locale digits, as every entry of the program reads them.
std::optional<double> bound_of(const QLineEdit& entry, bool& ok)
{
    const QString text = entry.text().trimmed();
    ok = true;
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const double value = QLocale::c().toDouble(text, &ok);
    ok = ok && std::isfinite(value);
    return value;
}

}  // namespace

QString fit_number(double value)
{
    if (!std::isfinite(value)) {
        return QStringLiteral("—");
    }
    return QString::number(value, 'g', 6);
}

std::vector<const model::FieldSpec*> fit_fields(const model::ParameterSet& case_)
{
    std::vector<const model::FieldSpec*> offered;
    for (const model::FieldSpec* field : model::fields::all) {
        if (!model::used_by(*field, case_.shape, case_.repulsion) ||
            !model::has_value(case_, *field) || model::plate_pair_lacks(*field, case_.shape) ||
            model::script_reading(*field) == model::Reading::whole ||
            field->block == model::Block::grid || field == &model::fields::viscosity ||
            field == &model::fields::particle_conc ||
            (field == &model::fields::Hamaker && model::from_materials(case_))) {
            continue;
        }
        const model::SelectionSpec* term = field->switched_by;
        if (term != nullptr && term->get(case_) == term->choices.front().code) {
            continue;
        }
        offered.push_back(field);
    }
    return offered;
}

FitDialog::FitDialog(QWidget* parent, const model::ParameterSet& case_,
                     const std::vector<model::FitParameter>& last, Run run)
    : QDialog(parent), run_(std::move(run))
{
    setObjectName("fit_dialog");
    setWindowTitle(QStringLiteral("Fit"));
    look::style_background(*this);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Vary the checked fields to fit the data; every other value stays as "
                       "the case gives it. Bounds are optional."),
        this);
    heading->setWordWrap(true);
    look::style_label(*heading, look::FontRole::body_text);
    column->addWidget(heading);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const char* title : {"Field", "Lower bound", "Upper bound"}) {
        auto* label = new QLabel(QString::fromUtf8(title), this);
        look::style_label(*label, look::FontRole::body_text);
        grid->addWidget(label, 0, row++);
    }
    row = 1;
    for (const model::FieldSpec* field : fit_fields(case_)) {
        const std::string name(field->name);
        Row made{field, new QCheckBox(field_caption(*field, case_.shape), this),
                 new QLineEdit(this), new QLineEdit(this)};
        made.vary->setObjectName(QString::fromStdString("vary_" + name));
        made.lower->setObjectName(QString::fromStdString("lower_" + name));
        made.upper->setObjectName(QString::fromStdString("upper_" + name));
        for (QLineEdit* entry : {made.lower, made.upper}) {
            look::style_entry(*entry);
        }
        for (const model::FitParameter& earlier : last) {
            if (earlier.field == field) {
                made.vary->setChecked(true);
                if (earlier.bounds.lower) {
                    made.lower->setText(QString::number(*earlier.bounds.lower, 'g', 17));
                }
                if (earlier.bounds.upper) {
                    made.upper->setText(QString::number(*earlier.bounds.upper, 'g', 17));
                }
            }
        }
        connect(made.vary, &QCheckBox::toggled, this, [this] { follow_checks(); });
        grid->addWidget(made.vary, row, 0);
        grid->addWidget(made.lower, row, 1);
        grid->addWidget(made.upper, row, 2);
        rows_.push_back(made);
        ++row;
    }
    column->addLayout(grid);

    problem_ = new QLabel(this);
    problem_->setObjectName("fit_problem");
    problem_->setWordWrap(true);
    look::style_label(*problem_, look::FontRole::body_text);
    problem_->hide();
    column->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("fit_ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("fit_cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { take(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    follow_checks();
}

void FitDialog::follow_checks()
{
    bool any = false;
    for (const Row& row : rows_) {
        any = any || row.vary->isChecked();
        row.lower->setEnabled(row.vary->isChecked());
        row.upper->setEnabled(row.vary->isChecked());
    }
    ok_->setEnabled(any);
}

void FitDialog::take()
{
    std::vector<model::FitParameter> vary;
    for (const Row& row : rows_) {
        if (!row.vary->isChecked()) {
            continue;
        }
        model::FitParameter parameter{row.field};
        for (auto [entry, bound] : {std::pair{row.lower, &parameter.bounds.lower},
                                    std::pair{row.upper, &parameter.bounds.upper}}) {
            bool ok = true;
            *bound = bound_of(*entry, ok);
            if (!ok) {
                problem_->setText(QStringLiteral("%1: the bound \"%2\" is not a number")
                                      .arg(row.vary->text(), entry->text()));
                problem_->show();
                entry->setFocus();
                entry->selectAll();
                return;
            }
        }
        vary.push_back(parameter);
    }
    problem_->hide();
    accept();
    run_(vary);
}

std::vector<double> ccc_values(const model::ParameterSet& case_, const model::MeasuredData& data)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        model::MeasuredData row = data;
        row.x = {data.x[i]};
        row.anion_valence = {data.anion_valence[i]};
        try {
            values.push_back(model::model_values(case_, row).front());
        } catch (const std::exception&) {
            values.push_back(std::nan(""));
        }
    }
    return values;
}

QTableWidget* ccc_table(QWidget* parent, const model::MeasuredData& data,
                        const std::vector<double>& case_values,
                        const std::vector<double>* fitted_values)
{
    const QString unit = data.log10 ? QStringLiteral("log10 ccc") : QStringLiteral("ccc (M)");
    QStringList headers{data.salts ? QStringLiteral("Salt") : QStringLiteral("Valence"),
                        QStringLiteral("Measured ") + unit, QStringLiteral("Case's ") + unit};
    if (fitted_values != nullptr) {
        headers.append(QStringLiteral("Fitted ") + unit);
    }
    auto* table = new QTableWidget(int(data.x.size()), int(headers.size()), parent);
    table->setObjectName("ccc_table");
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        const int r = int(i);
        table->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(data.x_text(i))));
        table->setItem(r, 1, new QTableWidgetItem(fit_number(data.y[i])));
        table->setItem(r, 2, new QTableWidgetItem(fit_number(case_values.at(i))));
        if (fitted_values != nullptr) {
            table->setItem(r, 3, new QTableWidgetItem(fit_number(fitted_values->at(i))));
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

CriticalConcentrationsDialog::CriticalConcentrationsDialog(QWidget* parent, const QString& file,
                                                           const model::MeasuredData& data,
                                                           const std::vector<double>& case_values)
    : QDialog(parent)
{
    setObjectName("ccc_data");
    setWindowTitle(QStringLiteral("Critical Concentrations"));
    look::style_background(*this);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("%1: critical coagulation concentrations. They have no place on a "
                       "graph of the separation, so they stand here beside the case's own; "
                       "Fit… fits the case to them.")
            .arg(file),
        this);
    heading->setObjectName("ccc_heading");
    heading->setWordWrap(true);
    look::style_label(*heading, look::FontRole::body_text);
    column->addWidget(heading);
    column->addWidget(ccc_table(this, data, case_values, nullptr));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("close_ccc_button");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(480, 150 + 30 * int(data.x.size()));
}

FitResultDialog::FitResultDialog(QWidget* parent, const model::FitResult& result,
                                 std::function<void()> use, std::function<void()> save,
                                 const model::MeasuredData* critical,
                                 const std::vector<double>& case_values)
    : QDialog(parent)
{
    setObjectName("fit_result");
    setWindowTitle(QStringLiteral("Fit Result"));
    look::style_background(*this);
    auto* column = new QVBoxLayout(this);

    auto* table = new QTableWidget(int(result.values.size()), 4, this);
    table->setObjectName("fit_table");
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Value"), QStringLiteral("Std. Error"),
         QStringLiteral("Note")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < result.values.size(); ++i) {
        const model::FittedValue& fitted = result.values[i];
        const int r = int(i);
        table->setItem(r, 0, new QTableWidgetItem(
                                 field_caption(*fitted.field, result.fitted.shape)));
        table->setItem(r, 1, new QTableWidgetItem(fit_number(fitted.value)));
        table->setItem(r, 2, new QTableWidgetItem(fitted.determined && !fitted.at_bound
                                                      ? fit_number(fitted.error)
                                                      : QStringLiteral("—")));
        table->setItem(r, 3, new QTableWidgetItem(QString::fromStdString(fitted.note)));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(table);

    auto* summary = new QLabel(
        QStringLiteral("χ² per degree of freedom = %1 (%2 points, %3 degrees of freedom%4); "
                       "%5 of %6 starts ended at the best fit")
            .arg(fit_number(result.chi2_per_dof))
            .arg(result.x.size())
            .arg(result.dof)
            .arg(result.weighted ? QString() : QStringLiteral(", no σ: errors scaled by it"))
            .arg(result.starts_at_best)
            .arg(result.starts),
        this);
    summary->setObjectName("fit_summary");
    summary->setWordWrap(true);
    look::style_label(*summary, look::FontRole::body_text);
    column->addWidget(summary);
    if (critical != nullptr) {
        column->addWidget(ccc_table(this, *critical, case_values, &result.model));
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* use_button =
        buttons->addButton(QStringLiteral("Use Values"), QDialogButtonBox::AcceptRole);
    use_button->setObjectName("use_fit_button");
    QPushButton* save_button =
        buttons->addButton(QStringLiteral("Save Case…"), QDialogButtonBox::ActionRole);
    save_button->setObjectName("save_fit_button");
    QPushButton* close_button = buttons->addButton(QDialogButtonBox::Close);
    close_button->setObjectName("close_fit_button");
    connect(use_button, &QPushButton::clicked, this, [this, use = std::move(use)] {
        accept();
        use();
    });
    connect(save_button, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(560, 120 + 30 * int(result.values.size()) +
                    (critical != nullptr ? 60 + 30 * int(critical->x.size()) : 0));
}

std::size_t default_band_samples(const model::ParameterSet& case_)
{
    return model::is_nonlinear(case_.double_layer) ? 100 : 1000;
}

QString study_words(const model::ParameterSet& case_, const BandStudy& study)
{
    QString words = QStringLiteral("--uncertain");
    for (const BandStudy::Field& uncertain : study.fields) {
        words += QStringLiteral(" %1=%2:%3")
                     .arg(text_of(uncertain.field->name),
                          QString::fromStdString(model::shortest_text(
                              model::real_value(case_, *uncertain.field))),
                          QString::fromStdString(model::shortest_text(uncertain.sd)));
    }
    return words + QStringLiteral(" --samples %1 --seed %2").arg(study.samples).arg(study.seed);
}

UncertaintyDialog::UncertaintyDialog(QWidget* parent, const model::ParameterSet& case_,
                                     const std::optional<BandStudy>& last, Draw draw,
                                     std::function<void()> remove)
    : QDialog(parent), case_(case_), draw_(std::move(draw))
{
    setObjectName("uncertainty_dialog");
    setWindowTitle(QStringLiteral("Uncertainty"));
    look::style_background(*this);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Draw the checked fields about the case's values, each with its standard "
                       "deviation, and see the spread: the band from 2.5 to 97.5 % of the "
                       "samples' totals behind the curves, and the characteristics below."),
        this);
    heading->setWordWrap(true);
    look::style_label(*heading, look::FontRole::body_text);
    column->addWidget(heading);

    const auto label = [this](const QString& text) {
        auto* made = new QLabel(text, this);
        look::style_label(*made, look::FontRole::body_text);
        return made;
    };
    auto* grid = new QGridLayout;
    int place = 0;
    for (const char* title : {"Field", "Value", "Distribution", "Std. Deviation"}) {
        grid->addWidget(label(QString::fromUtf8(title)), 0, place++);
    }
    int row = 1;
    for (const model::FieldSpec* field : fit_fields(case_)) {
        const std::string name(field->name);
        Row made{field, new QCheckBox(field_caption(*field, case_.shape), this),
                 new QLineEdit(this)};
        made.uncertain->setObjectName(QString::fromStdString("uncertain_" + name));
        made.sd->setObjectName(QString::fromStdString("sd_" + name));
        look::style_entry(*made.sd);
        if (last) {
            for (const BandStudy::Field& earlier : last->fields) {
                if (earlier.field == field) {
                    made.uncertain->setChecked(true);
                    made.sd->setText(QString::fromStdString(model::shortest_text(earlier.sd)));
                }
            }
        }
        QString value =
            QString::fromStdString(model::shortest_text(model::real_value(case_, *field)));
        connect(made.uncertain, &QCheckBox::toggled, this, [this] { follow_checks(); });
        grid->addWidget(made.uncertain, row, 0);
        grid->addWidget(label(value), row, 1);
        grid->addWidget(
            label(text_of(model::distribution_name(model::distribution_of(*field)))), row, 2);
        grid->addWidget(made.sd, row, 3);
        rows_.push_back(made);
        ++row;
    }
    samples_ = new QLineEdit(QString::number(last ? last->samples : default_band_samples(case_)),
                             this);
    samples_->setObjectName("band_samples");
    seed_ = new QLineEdit(QString::number(last ? last->seed : model::default_seed), this);
    seed_->setObjectName("band_seed");
    for (auto [title, entry] : {std::pair{"Samples", samples_}, std::pair{"Seed", seed_}}) {
        look::style_entry(*entry);
        grid->addWidget(label(QString::fromUtf8(title)), row, 0);
        grid->addWidget(entry, row++, 3);
    }
    column->addLayout(grid);

    problem_ = new QLabel(this);
    problem_->setObjectName("band_problem");
    progress_ = new QLabel(this);
    progress_->setObjectName("band_progress");
    for (QLabel* line : {problem_, progress_}) {
        line->setWordWrap(true);
        look::style_label(*line, look::FontRole::body_text);
        line->hide();
        column->addWidget(line);
    }

    table_ = new QTableWidget(0, 7, this);
    table_->setObjectName("band_table");
    table_->setHorizontalHeaderLabels({QStringLiteral("Characteristic"), QStringLiteral("Mean"),
                                       QStringLiteral("Std. Dev."), QStringLiteral("2.5 %"),
                                       QStringLiteral("50 %"), QStringLiteral("97.5 %"),
                                       QStringLiteral("Missing")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->hide();
    column->addWidget(table_);
    summary_ = new QLabel(this);
    summary_->setObjectName("band_summary");
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    look::style_label(*summary_, look::FontRole::body_text);
    summary_->hide();
    column->addWidget(summary_);

    auto* buttons = new QDialogButtonBox(this);
    draw_button_ = buttons->addButton(QStringLiteral("Draw Band"), QDialogButtonBox::ActionRole);
    draw_button_->setObjectName("band_draw");
    QPushButton* remove_button =
        buttons->addButton(QStringLiteral("Remove Band"), QDialogButtonBox::ActionRole);
    remove_button->setObjectName("band_remove");
    QPushButton* close_button = buttons->addButton(QDialogButtonBox::Close);
    close_button->setObjectName("band_close");
    connect(draw_button_, &QPushButton::clicked, this, [this] { take(); });
    connect(remove_button, &QPushButton::clicked, this, [this, remove = std::move(remove)] {
        remove();
        problem_->hide();
        table_->hide();
        summary_->hide();
    });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(buttons);
    follow_checks();
}

void UncertaintyDialog::follow_checks()
{
    bool any = false;
    for (const Row& row : rows_) {
        any = any || row.uncertain->isChecked();
        row.sd->setEnabled(row.uncertain->isChecked());
    }
    draw_button_->setEnabled(any);
}

void UncertaintyDialog::show_problem(const QString& problem)
{
    progress_->hide();
    problem_->setText(problem);
    problem_->show();
}

void UncertaintyDialog::show_progress(std::size_t done, std::size_t samples)
{
    progress_->setText(
        QStringLiteral("Computing the characteristics: %1 of %2 samples").arg(done).arg(samples));
    progress_->show();
    // Painted now, while the study holds the event loop; clicks wait until it is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UncertaintyDialog::take()
{
    BandStudy study{{}, 0, 0};
    std::vector<model::Uncertainty> inputs;
    for (const Row& row : rows_) {
        if (!row.uncertain->isChecked()) {
            continue;
        }
        bool ok = false;
        const double sd = QLocale::c().toDouble(row.sd->text().trimmed(), &ok);
        if (!ok || !std::isfinite(sd)) {
            show_problem(QStringLiteral("%1: the standard deviation \"%2\" is not a number")
                             .arg(row.uncertain->text(), row.sd->text()));
            row.sd->setFocus();
            row.sd->selectAll();
            return;
        }
        study.fields.push_back({row.field, sd});
        inputs.push_back({row.field, model::real_value(case_, *row.field), sd});
    }
    try {
        model::check_uncertainties(inputs);
    } catch (const model::Error& failure) {
        show_problem(QString::fromUtf8(failure.what()));
        return;
    }
    bool ok = false;
    const qulonglong samples = QLocale::c().toULongLong(samples_->text().trimmed(), &ok);
    if (!ok || samples < 1 || samples > model::max_samples) {
        show_problem(QStringLiteral("Samples: a whole number from 1 to %1, not \"%2\"")
                         .arg(model::max_samples)
                         .arg(samples_->text()));
        return;
    }
    study.samples = samples;
    const qulonglong seed = QLocale::c().toULongLong(seed_->text().trimmed(), &ok);
    constexpr auto most_seed = std::numeric_limits<std::int64_t>::max();
    if (!ok || seed > qulonglong(most_seed)) {
        show_problem(QStringLiteral("Seed: a whole number from 0 to %1, not \"%2\"")
                         .arg(most_seed)
                         .arg(seed_->text()));
        return;
    }
    study.seed = seed;
    problem_->hide();
    model::StudyResult result;
    try {
        result = draw_(study, [&](std::size_t done) { show_progress(done, study.samples); });
    } catch (const std::exception& failure) {
        show_problem(QString::fromUtf8(failure.what()));
        table_->hide();
        summary_->hide();
        return;
    }
    progress_->hide();
    show_result(result, study);
}

void UncertaintyDialog::show_result(const model::StudyResult& result, const BandStudy& study)
{
    table_->setRowCount(int(result.numbers.size()));
    for (std::size_t n = 0; n < result.numbers.size(); ++n) {
        const model::StudiedNumber& number = result.numbers[n];
        const model::Spread& spread = result.spreads[n];
        const int r = int(n);
        QString name = QString::fromStdString(number.name);
        if (!number.unit.empty()) {
            name += QStringLiteral(" (%1)").arg(QString::fromStdString(number.unit));
        }
        table_->setItem(r, 0, new QTableWidgetItem(name));
        int c = 1;
        for (const std::optional<double>& value :
             {spread.mean, spread.sd, spread.q2_5, spread.q50, spread.q97_5}) {
            // The full value beside its six digits, as veltrane-table prints it.
            auto* cell = new QTableWidgetItem(value ? fit_number(*value) : QStringLiteral("—"));
            if (value) {
                cell->setData(Qt::UserRole, *value);
            }
            table_->setItem(r, c++, cell);
        }
        table_->setItem(r, c, new QTableWidgetItem(QString::number(spread.missing)));
    }
    // The whole table in view, the dialog grown around it.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->resizeColumnsToContents();
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * table_->frameWidth();
    table_->setFixedSize(table_->horizontalHeader()->length() + frame,
                         table_->horizontalHeader()->height() +
                             table_->verticalHeader()->length() + frame);
    table_->show();
    QString refused = QStringLiteral("%1 of %2 samples refused and left out")
                          .arg(result.refused_count)
                          .arg(result.samples);
    if (!result.first_refusal.empty()) {
        refused += QStringLiteral(" (the first: %1)")
                       .arg(QString::fromStdString(result.first_refusal));
    }
    summary_->setText(refused + QStringLiteral(". The same study on the command line: "
                                               "veltrane-table … ") +
                      study_words(case_, study));
    summary_->show();
    adjustSize();
}

}  // namespace veltrane::results
