#include "graph_window.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QShortcut>
#include <qcustomplot.h>

#include "handler_boundary.h"
#include "placed_widgets.h"
#include "compute_energy_table.h"
#include "domain_check.h"
#include "energy_curves.h"
#include "energy_function.h"
#include "energy_plot.h"
#include "energy_view.h"
#include "explore_panel.h"
#include "case_file.h"
#include "fit.h"
#include "fit_dialogs.h"
#include "measured_data.h"
#include "propagation.h"
#include "value_text.h"
#include "whole_file.h"
#include "kept_curves.h"
#include "window_layout.h"
#include "prompts.h"
#include "save_actions.h"
#include "summary_labels.h"

namespace veltrane::results {

namespace {

constexpr QColor disabled_text{150, 150, 150};

// The request of a study of the case shown, its uncertain numbers given at the case's values,
// as veltrane-table --uncertain gives them.
model::Request band_request(const model::ParameterSet& shown,
                            const std::vector<model::Uncertainty>& inputs)
{
    model::Request request(shown, "the window");
    for (const model::Uncertainty& input : inputs) {
        request.give(*input.field, model::Number(input.mean), model::shortest_text(input.mean));
    }
    request.ask(model::Output::characteristics);
    return request;
}

// The study of `band` about the values of the case shown, of the fields the case still offers
// (a term switched off in a later pass takes its fields with it).
model::Study band_study(const BandStudy& band, const model::ParameterSet& shown)
{
    const std::vector<const model::FieldSpec*> offered = fit_fields(shown);
    model::Study study;
    study.samples = band.samples;
    study.seed = band.seed;
    for (const BandStudy::Field& uncertain : band.fields) {
        if (std::find(offered.begin(), offered.end(), uncertain.field) != offered.end()) {
            study.inputs.push_back(
                {uncertain.field, model::real_value(shown, *uncertain.field), uncertain.sd});
        }
    }
    return study;
}

// A table with the set it was computed from and what its curves say.
struct Computed {
    model::ParameterSet parameters;
    model::EnergyComputation computation;
    model::Characteristics found;
};

// The graph window. The summary stays at the top, the buttons at the bottom (Save Fig to QUIT
// at the right, Fit to Explore at the left), and the plot fills what lies between them,
// whatever the window's size; the Explore panel, while open, takes a strip at the right.
//
// It shows the pass: its own inputs and table, or, once "Apply" has been pressed, the values
// explored, with the table computed from them. While the panel is open it shows the values the
// sliders stand for; closing the panel without Apply shows the pass again.
class GraphWindow final : public QWidget {
public:
    GraphWindow(const model::ParameterSet& parameters, const model::EnergyTable& data,
                const model::Characteristics& found, PassActions actions,
                std::shared_ptr<Prompts> prompts)
        : pass_(parameters), pass_data_(&data), pass_found_(found),
          actions_(std::move(actions)), prompts_(std::move(prompts))
    {
        if (!actions_.kept) {
            actions_.kept = std::make_shared<KeptCurves>();
        }
    }

    void build();

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        lay_out();
    }

private:
    const model::ParameterSet& shown_parameters() const
    {
        return explored_ ? explored_->parameters : pass_;
    }
    const model::EnergyTable& shown_data() const
    {
        return explored_ ? explored_->computation.data : *pass_data_;
    }
    const model::Characteristics& shown_found() const
    {
        return explored_ ? explored_->found : pass_found_;
    }

    void lay_out();
    void show_pass(const model::ParameterSet& parameters, const model::EnergyTable& data,
                   const model::Characteristics& found);
    void toggle_explore();
    void explore(const model::ParameterSet& explored);
    void apply();
    void keep();
    void clear();
    void update_buttons();
    void load_data();
    void open_fit();
    void run_fit(const std::vector<model::FitParameter>& vary);
    void use_fitted(const model::ParameterSet& fitted);
    void save_fitted(const model::ParameterSet& fitted);
    void open_uncertainty();
    model::StudyResult draw_band(const BandStudy& study,
                                 const std::function<void(std::size_t)>& progress);
    void remove_band();
    void update_band(const model::ParameterSet& parameters, const model::EnergyTable& data);

    model::ParameterSet pass_;
    const model::EnergyTable* pass_data_;
    model::Characteristics pass_found_;
    std::optional<Computed> applied_;   // the table of the values applied
    std::optional<Computed> explored_;  // the table of the values the sliders stand for
    PassActions actions_;
    std::shared_ptr<Prompts> prompts_;

    QCustomPlot* plot_ = nullptr;
    EnergyView* view_ = nullptr;
    ExplorePanel* panel_ = nullptr;
    std::vector<QWidget*> right_buttons_;  // keep their distances to the bottom right corner
    std::vector<QWidget*> left_buttons_;   // keep their x and their distance to the bottom
    QPushButton* keep_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* data_button_ = nullptr;
    QPushButton* fit_data_button_ = nullptr;
    QPushButton* uncertainty_button_ = nullptr;
    // While a slider is dragged the band waits: it is computed again on release.
    bool band_waits_ = false;
    std::vector<model::FitParameter> last_vary_;  // checked again when Fit… opens anew
};

constexpr const char* cannot_open = "Cannot Open";
constexpr const char* cannot_fit = "Cannot Fit";

void GraphWindow::build()
{
    setObjectName("output_window");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout::window_title);
    setMinimumSize(layout::minimum_window_size);
    resize(layout::window_size);
    move(layout::window_position);
    look::style_background(*this);

    // Created in stacking order: a later widget lies above an earlier one.
    make_summary_labels(this, summary_labels(pass_, pass_found_));

    plot_ = new QCustomPlot(this);
    plot_->setObjectName("fig");
    plot_->setGeometry(layout::plot_area);
    std::vector<EnergyCurve> curves = energy_curves(model::table_layout(pass_));
    setup_energy_plot(*plot_, *pass_data_, curves, model::caption(pass_.unit),
                      model::as_real(pass_.max_d));
    view_ = new EnergyView(*plot_, std::move(curves), pass_.unit, model::as_real(pass_.max_d),
                           *pass_data_, pass_found_);
    if (!actions_.kept->nothing()) {
        view_->show_kept(*actions_.kept, pass_);
    }
    plot_->replot();

    QPushButton* save_button =
        look::make_button(this, "save_button", "Save Fig", layout::save_button);
    QPushButton* export_button =
        look::make_button(this, "export_button", "Export Data", layout::export_button);
    QPushButton* retry_button =
        look::make_button(this, "retry_button", "ReTry", layout::retry_button);
    QPushButton* quit_button = look::make_button(this, "quit_button", "QUIT", layout::quit_button);
    right_buttons_ = {save_button, export_button, retry_button, quit_button};
    QPushButton* fit_button = look::make_button(this, "fit_button", "Fit", layout::fit_button);
    keep_button_ = look::make_button(this, "keep_button", "Keep", layout::keep_button);
    clear_button_ = look::make_button(this, "clear_button", "Clear", layout::clear_button);
    QPushButton* explore_button =
        look::make_button(this, "explore_button", "Explore", layout::explore_button);
    left_buttons_ = {fit_button, keep_button_, clear_button_, explore_button};
    data_button_ =
        look::make_button(this, "data_button", QStringLiteral("Data\u2026"), layout::data_button);
    fit_data_button_ = look::make_button(this, "fit_data_button", QStringLiteral("Fit\u2026"),
                                         layout::fit_data_button);
    data_button_->setToolTip(QStringLiteral("Measured points from a CSV file, over the curves"));
    fit_data_button_->setToolTip(QStringLiteral("Fit the case to the measured points"));
    uncertainty_button_ = look::make_button(this, "uncertainty_button",
                                            QStringLiteral("Band\u2026"),
                                            layout::uncertainty_button);
    uncertainty_button_->setToolTip(
        QStringLiteral("Uncertain values: the spread of the total as a band, and of the "
                       "characteristics"));
    // Keep, Clear and Fit… have nothing to do at times; their text then greys.
    for (QPushButton* button : {keep_button_, clear_button_, fit_data_button_}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled_text);
        button->setPalette(palette);
    }
    update_buttons();

    // Keys of the window as a whole: Esc is ReTry, Ctrl+S Save Fig, Ctrl+E Export Data.
    const auto key = [this](QKeySequence keys, QPushButton* button) {
        auto* shortcut = new QShortcut(keys, this);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    // While the Explore panel is open, Esc closes it first, so that the explored values are
    // seen to go, as with its Close.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    QObject::connect(escape, &QShortcut::activated, this, [this, retry_button] {
        if (panel_ != nullptr) {
            look::run_handler("close", [&] { toggle_explore(); });
        } else {
            retry_button->click();
        }
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), save_button);
    key(QKeySequence(Qt::CTRL | Qt::Key_E), export_button);

    // Save Fig saves the view shown, Export Data the table shown: while exploring, both those
    // of the values the sliders stand for.
    connect(save_button, &QPushButton::clicked, this, [this] {
        look::run_handler("save", [&] { save(*this, *plot_, shown_parameters(), *prompts_); });
    });
    connect(export_button, &QPushButton::clicked, this, [this] {
        look::run_handler("export",
                          [&] { export_data(*this, shown_data(), shown_parameters(), *prompts_); });
    });
    // The pass loop learns the choice through the actions; closing deletes the window.
    connect(retry_button, &QPushButton::clicked, this, [this] {
        look::run_handler("retry", [&] {
            actions_.retry();
            close();
        });
    });
    connect(quit_button, &QPushButton::clicked, this, [this] {
        look::run_handler("end", [&] {
            actions_.end();
            close();
        });
    });
    connect(fit_button, &QPushButton::clicked, this,
            [this] { look::run_handler("fit", [&] { view_->fit(); }); });
    connect(keep_button_, &QPushButton::clicked, this,
            [this] { look::run_handler("keep", [&] { keep(); }); });
    connect(clear_button_, &QPushButton::clicked, this,
            [this] { look::run_handler("clear", [&] { clear(); }); });
    connect(explore_button, &QPushButton::clicked, this,
            [this] { look::run_handler("explore", [&] { toggle_explore(); }); });
    connect(data_button_, &QPushButton::clicked, this,
            [this] { look::run_handler("data", [&] { load_data(); }); });
    connect(fit_data_button_, &QPushButton::clicked, this,
            [this] { look::run_handler("fit_data", [&] { open_fit(); }); });
    connect(uncertainty_button_, &QPushButton::clicked, this,
            [this] { look::run_handler("uncertainty", [&] { open_uncertainty(); }); });
    // A band asked for in an earlier pass, about this pass's values.
    update_band(pass_, *pass_data_);
}

void GraphWindow::lay_out()
{
    if (plot_ == nullptr) {
        return;
    }
    const int panel_width = panel_ != nullptr ? layout::explore::panel_width : 0;
    const QSize content(width() - panel_width, height());
    const QSize grown = content - layout::window_size;
    plot_->setGeometry(layout::plot_area.adjusted(0, 0, grown.width(), grown.height()));
    const std::vector<look::Spot> right = {layout::save_button, layout::export_button,
                                           layout::retry_button, layout::quit_button};
    for (std::size_t i = 0; i < right_buttons_.size(); ++i) {
        right_buttons_[i]->move(right[i].x + grown.width(), right[i].y + grown.height());
    }
    for (QWidget* button : left_buttons_) {
        button->move(button->x(), layout::fit_button.y + grown.height());
    }
    for (auto [button, spot] : {std::pair{data_button_, layout::data_button},
                                std::pair{fit_data_button_, layout::fit_data_button},
                                std::pair{uncertainty_button_, layout::uncertainty_button}}) {
        button->move(spot.x + grown.width(), spot.y);
    }
    if (panel_ != nullptr) {
        panel_->place(content.width(), height());
    }
}

void GraphWindow::show_pass(const model::ParameterSet& parameters,
                            const model::EnergyTable& data, const model::Characteristics& found)
{
    view_->show(data, found);
    if (!actions_.kept->nothing()) {
        view_->show_kept(*actions_.kept, parameters);
    }
    update_summary_labels(this, summary_labels(parameters, found));
    update_buttons();
    update_band(parameters, data);
}

void GraphWindow::toggle_explore()
{
    const int panel_width = layout::explore::panel_width;
    if (panel_ == nullptr) {
        panel_ = new ExplorePanel(
            this, pass_, [this](const model::ParameterSet& explored) { explore(explored); },
            [this] { look::run_handler("apply", [&] { apply(); }); },
            [this] { look::run_handler("close", [&] { toggle_explore(); }); });
        // The minimum first would widen the window by itself.
        const QSize grown(width() + panel_width, height());
        setMinimumSize(layout::minimum_window_size + QSize(panel_width, 0));
        resize(grown);
        lay_out();
        panel_->show();
        // While a slider is dragged the curves are drawn as a draft, so that each step is
        // drawn within a frame; released, they have their own widths again.
        for (QSlider* slider : panel_->findChildren<QSlider*>()) {
            connect(slider, &QSlider::sliderPressed, this, [this] {
                view_->set_draft(true);
                band_waits_ = true;
            });
            connect(slider, &QSlider::sliderReleased, this, [this] {
                view_->set_draft(false);
                band_waits_ = false;
                look::run_handler("band", [&] { update_band(shown_parameters(), shown_data()); });
            });
        }
        return;
    }
    // Closed without Apply: the pass as it was.
    view_->set_draft(false);
    const QSize narrowed(width() - panel_width, height());
    panel_->deleteLater();
    panel_ = nullptr;
    if (explored_) {
        show_pass(pass_, *pass_data_, pass_found_);
        explored_.reset();
    }
    setMinimumSize(layout::minimum_window_size);
    resize(narrowed);
    lay_out();
}

void GraphWindow::explore(const model::ParameterSet& explored)
{
    Computed computed{explored, {}, {}};
    try {
        computed.computation = model::compute_energy(explored);
        computed.found = model::characterise(explored, computed.computation);
    } catch (const model::DomainError& error) {
        // The sliders offer only values the form accepts; the energies may still run beyond
        // what the model hands on. The curves stay as they were.
        QStringList reasons;
        for (const std::string& reason : model::reasons(error.problems())) {
            reasons.append(QString::fromStdString(reason));
        }
        panel_->show_problem(reasons.join('\n'));
        return;
    } catch (const std::exception& failure) {
        panel_->show_problem(QString::fromStdString(failure.what()));
        return;
    }
    panel_->show_problem(QString());
    explored_ = std::move(computed);
    show_pass(explored, explored_->computation.data, explored_->found);
}

void GraphWindow::apply()
{
    if (panel_ == nullptr) {
        return;
    }
    if (!explored_) {
        return;  // nothing moved, or nothing that could be computed
    }
    applied_ = std::move(explored_);
    explored_.reset();
    pass_ = applied_->parameters;
    pass_data_ = &applied_->computation.data;
    pass_found_ = applied_->found;
    view_->show(*pass_data_, pass_found_);
    if (actions_.apply) {
        actions_.apply(pass_);
    }
    panel_->show_applied();
}

void GraphWindow::keep()
{
    actions_.kept->keep(shown_parameters(), shown_found(),
                        shown_data().column(model::separation),
                        shown_data().column(total_column(view_->curves())));
    view_->show_kept(*actions_.kept, shown_parameters());
    update_buttons();
}

void GraphWindow::clear()
{
    actions_.kept->clear();
    view_->show_kept(*actions_.kept, shown_parameters());
    view_->clear_band();
    update_buttons();
}

void GraphWindow::update_buttons()
{
    keep_button_->setEnabled(!actions_.kept->full() &&
                             !actions_.kept->holds(shown_parameters()));
    keep_button_->setToolTip(actions_.kept->full()
                                 ? QStringLiteral("At most %1 curves are kept; Clear drops them")
                                       .arg(KeptCurves::most)
                                 : QString());
    clear_button_->setEnabled(!actions_.kept->nothing());
    fit_data_button_->setEnabled(actions_.kept->data().has_value());
}

void GraphWindow::load_data()
{
    const QString path = prompts_->ask_open_path(
        this, {QStringLiteral("Data"), QString(), QStringLiteral("csv"),
               {QStringLiteral("Data files (*.csv)"), QStringLiteral("All files (*)")}});
    if (path.isEmpty()) {
        return;
    }
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](const QString& reason) {
        std::cerr << "veltrane: data: " << reason.toStdString() << std::endl;
        prompts_->show_error(this, cannot_open, reason);
    };
    model::MeasuredData measured;
    try {
        measured = model::read_measured_data_file(QFile::encodeName(path).toStdString());
    } catch (const model::DataError& failure) {
        refuse(QString::fromStdString(failure.what()));
        return;
    }
    // Stability ratios against the concentration have no place on a graph against the
    // separation.
    // Nor critical concentrations against the electrolyte; they are kept for Fit…, and shown
    // in a table beside the case's own.
    if (measured.kind == model::MeasuredData::Kind::critical_concentration) {
        const std::vector<double> case_values = ccc_values(shown_parameters(), measured);
        auto* shown = new CriticalConcentrationsDialog(this, name, measured, case_values);
        actions_.kept->set_data({name, std::move(measured)});
        view_->show_kept(*actions_.kept, shown_parameters());
        update_buttons();
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->open();
        return;
    }
    if (measured.kind == model::MeasuredData::Kind::stability_ratio) {
        refuse(name + QStringLiteral(": stability ratios against the electrolyte's "
                                     "concentration are not drawn on a graph of the "
                                     "separation; fit them with veltrane-table --fit or the "
                                     "Python module's veltrane.fit"));
        return;
    }
    const model::Unit unit = shown_parameters().unit;
    if (!unit_factor(measured.unit, unit, shown_found().kT)) {
        refuse(name + QStringLiteral(": the data are in %1 and the graph in %2; choose %1 in "
                                     "the input window to set them beside its curves")
                          .arg(QString::fromStdString(std::string(model::caption(measured.unit))),
                               QString::fromStdString(std::string(model::caption(unit)))));
        return;
    }
    actions_.kept->set_data({name, std::move(measured)});
    view_->show_kept(*actions_.kept, shown_parameters());
    update_buttons();
}

void GraphWindow::open_fit()
{
    if (!actions_.kept->data()) {
        return;
    }
    auto* dialog = new FitDialog(this, shown_parameters(), last_vary_,
                                 [this](const std::vector<model::FitParameter>& vary) {
                                     look::run_handler("fit_data", [&] { run_fit(vary); });
                                 });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void GraphWindow::run_fit(const std::vector<model::FitParameter>& vary)
{
    const KeptData& kept = *actions_.kept->data();
    last_vary_ = vary;
    model::FitResult result;
    try {
        // The case the window shows, as the one front end of every fit reads it.
        result = model::fit(model::Request(shown_parameters(), "the window"), kept.measured, vary);
    } catch (const std::exception& failure) {
        std::cerr << "veltrane: fit_data: " << failure.what() << std::endl;
        prompts_->show_error(this, cannot_fit, QString::fromStdString(failure.what()));
        return;
    }
    const bool critical =
        kept.measured.kind == model::MeasuredData::Kind::critical_concentration;
    // The fitted curve over the pass's separations, in the data's quantity and unit; critical
    // concentrations have none, and are listed in the result's table instead.
    model::MeasuredData grid = kept.measured;
    const auto d = shown_data().column(model::separation);
    grid.x.assign(d.begin(), d.end());
    grid.y.assign(d.size(), 0.0);
    grid.sigma.clear();
    FittedLine line{QStringLiteral("fit to ") + kept.name, kept.measured.unit, 0.0, grid.x, {}};
    try {
        if (!critical) {
            line.value = model::model_values(result.fitted, grid);
            line.kT = model::EnergyFunction(result.fitted).kT();
        }
    } catch (const std::exception& failure) {
        // The best values hold at the data's separations; the pass's may reach further.
        std::cerr << "veltrane: fit_data: " << failure.what() << std::endl;
        line.value.clear();
    }
    // A curve of an earlier fit is not left beside this one's result.
    if (line.value.empty()) {
        actions_.kept->drop_fitted();
    } else {
        actions_.kept->set_fitted(std::move(line));
    }
    view_->show_kept(*actions_.kept, shown_parameters());
    // The case to use or save: the window's, with each value the fit determined to six
    // significant digits (far finer than any standard error of measured data), so that the
    // summary and the next input window show "40.1014", not every digit of the minimiser.
    model::ParameterSet fitted = result.fitted;
    fitted.unit = shown_parameters().unit;
    for (const model::FittedValue& value : result.values) {
        if (value.determined) {
            fitted.*value.field->number = model::Number(
                std::stod(QString::number(value.value, 'g', 6).toStdString()));
        }
    }
    auto* dialog = new FitResultDialog(
        this, result, [this, fitted] { look::run_handler("use_fit", [&] { use_fitted(fitted); }); },
        [this, fitted] { look::run_handler("save_fit", [&] { save_fitted(fitted); }); },
        critical ? &kept.measured : nullptr,
        critical ? ccc_values(shown_parameters(), kept.measured) : std::vector<double>{});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void GraphWindow::use_fitted(const model::ParameterSet& fitted)
{
    // As "Apply" does with explored values: the fitted case becomes the pass's own and the
    // entries of the next input window.
    if (panel_ != nullptr) {
        toggle_explore();
    }
    Computed computed{fitted, model::compute_energy(fitted), {}};
    computed.found = model::characterise(fitted, computed.computation);
    applied_ = std::move(computed);
    pass_ = applied_->parameters;
    pass_data_ = &applied_->computation.data;
    pass_found_ = applied_->found;
    show_pass(pass_, *pass_data_, pass_found_);
    if (actions_.apply) {
        actions_.apply(pass_);
    }
}

void GraphWindow::save_fitted(const model::ParameterSet& fitted)
{
    const QString path = prompts_->ask_save_path(
        this, {QStringLiteral("Save Case"), suggested_file_name(fitted), QStringLiteral("json"),
               {QStringLiteral("Cases (*.json)")}});
    if (path.isEmpty()) {
        return;
    }
    try {
        base::write_whole_file(QFile::encodeName(path).toStdString(), model::case_text(fitted),
                               {.clean_up_on_signals = false, .wait_for_reader = false});
    } catch (const base::WriteError& failure) {
        std::cerr << "veltrane: save_fit: " << failure.what() << std::endl;
        prompts_->show_error(this, "Error", QString::fromStdString(failure.what()));
    }
}

void GraphWindow::open_uncertainty()
{
    auto* dialog = new UncertaintyDialog(
        this, shown_parameters(), actions_.kept->band(),
        [this](const BandStudy& study, const std::function<void(std::size_t)>& progress) {
            return draw_band(study, progress);
        },
        [this] { look::run_handler("uncertainty", [&] { remove_band(); }); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Beside the window where the screen has room, so that the band is seen as it is drawn.
    const QRect screen = this->screen()->availableGeometry();
    const QPoint beside = frameGeometry().topRight() + QPoint(layout::dialog_gap, 0);
    if (beside.x() + dialog->sizeHint().width() <= screen.right()) {
        dialog->move(beside);
    }
    dialog->open();
}

model::StudyResult GraphWindow::draw_band(const BandStudy& band,
                                          const std::function<void(std::size_t)>& progress)
{
    const model::Study study = band_study(band, shown_parameters());
    // The band first, within a fraction of a second, then the characteristics, which take
    // longer for some cases, with their progress in the dialog.
    model::Request request = band_request(shown_parameters(), study.inputs);
    const auto d = shown_data().column(model::separation);
    const model::CurveSpread spread = model::propagate_curve(request, study, d);
    if (spread.refused_count == spread.samples) {
        // A band of no sample would be an empty entry in the legend.
        throw model::RequestError("every sample was refused; the first: " +
                                  spread.first_refusal);
    }
    actions_.kept->set_band(band);
    view_->show_band(d, spread.q2_5, spread.q97_5);
    update_buttons();
    plot_->replot();
    model::StudySteps steps;
    steps.computed = progress;
    return model::propagate(request, study, steps);
}

void GraphWindow::remove_band()
{
    actions_.kept->drop_band();
    view_->clear_band();
    update_buttons();
}

void GraphWindow::update_band(const model::ParameterSet& parameters,
                              const model::EnergyTable& data)
{
    if (!actions_.kept->band()) {
        view_->clear_band();
        return;
    }
    if (band_waits_) {
        view_->clear_band();
        return;
    }
    const model::Study study = band_study(*actions_.kept->band(), parameters);
    if (study.inputs.empty()) {
        view_->clear_band();
        return;
    }
    try {
        model::Request request = band_request(parameters, study.inputs);
        const auto d = data.column(model::separation);
        const model::CurveSpread spread = model::propagate_curve(request, study, d);
        view_->show_band(d, spread.q2_5, spread.q97_5);
    } catch (const std::exception& failure) {
        // Such as a value explored to 0 that is log-normal: no band about it, and the reason
        // where the values were changed.
        std::cerr << "veltrane: band: " << failure.what() << std::endl;
        view_->clear_band();
        if (panel_ != nullptr) {
            panel_->show_problem(QStringLiteral("No band: ") +
                                 QString::fromStdString(failure.what()));
        }
    }
}

}  // namespace

QWidget* build_output_window(const model::ParameterSet& parameters,
                             const model::EnergyTable& data,
                             const model::Characteristics& characteristics, PassActions actions)
{
    return build_output_window(parameters, data, characteristics, std::move(actions),
                               std::make_shared<DialogPrompts>());
}

QWidget* build_output_window(const model::ParameterSet& parameters,
                             const model::EnergyTable& data,
                             const model::Characteristics& characteristics, PassActions actions,
                             std::shared_ptr<Prompts> prompts)
{
    auto* window = new GraphWindow(parameters, data, characteristics, std::move(actions),
                                   std::move(prompts));
    window->build();
    return window;
}

}  // namespace veltrane::results
