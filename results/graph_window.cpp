#include "results/graph_window.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <qcustomplot.h>

#include "look/look.h"
#include "model/energy_table.h"
#include "model/handler_boundary.h"
#include "model/parameter_set.h"
#include "results/energy_plot.h"
#include "results/layout.h"
#include "results/prompts.h"
#include "results/save_actions.h"
#include "results/summary_labels.h"

namespace veltrane {

namespace {

using results::layout::Spot;

void add_label(QWidget& window, const results::SummaryLabel& summary)
{
    auto* label = new QLabel(summary.text, &window);
    label->setObjectName(summary.name);
    look::style_label(*label, summary.font);
    // Fixed width in characters of the label's own font; longer text is cut at the right.
    const int width = look::char_width(label->font(), summary.spot.width_chars);
    label->setGeometry(summary.spot.x, summary.spot.y, width, label->sizeHint().height());
}

QPushButton* add_button(QWidget& window, const char* name, const QString& text, Spot spot)
{
    auto* button = new QPushButton(text, &window);
    button->setObjectName(name);
    look::style_button(*button);
    // The text area is `width_chars` characters wide; the style adds its frame and margin.
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle& style = *button->style();
    const int chrome = style.pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                       2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const int width = look::char_width(button->font(), spot.width_chars) + chrome;
    button->setGeometry(spot.x, spot.y, width, button->sizeHint().height());
    return button;
}

}  // namespace

QWidget* build_output_window(const ParameterSet& parameters, const EnergyTable& data,
                             PassActions actions)
{
    return build_output_window(parameters, data, std::move(actions),
                               std::make_shared<results::DialogPrompts>());
}

QWidget* build_output_window(const ParameterSet& parameters, const EnergyTable& data,
                             PassActions actions, std::shared_ptr<results::Prompts> prompts)
{
    namespace layout = results::layout;

    auto* window = new QWidget;
    window->setObjectName("output_window");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(layout::window_title);
    window->resize(layout::window_size);
    window->move(layout::window_position);
    look::style_background(*window);

    // Created in stacking order: a later widget lies above an earlier one.
    for (const results::SummaryLabel& label : results::summary_labels(parameters)) {
        add_label(*window, label);
    }

    auto* plot = new QCustomPlot(window);
    plot->setObjectName("fig");
    plot->setGeometry(layout::plot_area);
    results::setup_energy_plot(*plot, data, parameters.interaction_type, parameters.unit_type,
                               as_real(parameters.max_d));
    plot->replot();

    QPushButton* save_button = add_button(*window, "save_button", "Save Fig", layout::save_button);
    QPushButton* export_button =
        add_button(*window, "export_button", "Export Data", layout::export_button);
    QPushButton* retry_button = add_button(*window, "retry_button", "ReTry", layout::retry_button);
    QPushButton* quit_button = add_button(*window, "quit_button", "QUIT", layout::quit_button);

    QObject::connect(save_button, &QPushButton::clicked, window, [=, &parameters] {
        run_handler("save", [&] { results::save(*window, *plot, parameters, *prompts); });
    });
    QObject::connect(export_button, &QPushButton::clicked, window, [=, &parameters, &data] {
        run_handler("export",
                    [&] { results::export_data(*window, data, parameters, *prompts); });
    });
    // The pass loop learns the choice through the actions; closing deletes the window.
    QObject::connect(retry_button, &QPushButton::clicked, window, [=] {
        run_handler("retry", [&] {
            actions.retry();
            window->close();
        });
    });
    QObject::connect(quit_button, &QPushButton::clicked, window, [=] {
        run_handler("end", [&] {
            actions.end();
            window->close();
        });
    });
    return window;
}

}  // namespace veltrane
