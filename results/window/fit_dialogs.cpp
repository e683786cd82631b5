#include "fit_dialogs.h"

#include <cmath>
#include <optional>
#include <utility>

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

#include "fields.h"
#include "look.h"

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

}  // namespace veltrane::results
