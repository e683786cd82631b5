/*
 * Builds the graph window and wires its buttons. The builder lays everything out at a fixed design
 * size, then hands the plot and buttons to GraphWindow, which derives each new geometry from that
 * design size rather than from the previous one, so repeated resizing adds up no error. Shortcuts
 * press the buttons, and the buttons run save, export or the pass actions through
 * look::run_handler. Closing by the window manager calls neither pass action here.
 */
#include "results/graph_window.h"

#include <vector>

#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <qcustomplot.h>

#include "look/handler_boundary.h"
#include "look/placed_widgets.h"
#include "results/energy_plot.h"
#include "results/layout.h"
#include "results/prompts.h"
#include "results/save_actions.h"
#include "results/summary_labels.h"

namespace veltrane::results {

namespace {

// The graph window: the summary stays at the top, the buttons at the bottom right, and the plot
// fills what lies between them, whatever the window's size.
class GraphWindow final : public QWidget {
public:
    // Call once, with the buttons at their positions for layout::window_size: the distances are
    // appended to from_corner_, whose index i must match buttons_[i].
    void follow_size(QWidget* plot, std::vector<QWidget*> buttons)
    {
        plot_ = plot;
        buttons_ = std::move(buttons);
        for (QWidget* button : buttons_) {
            from_corner_.push_back(QPoint(layout::window_size.width(),
                                          layout::window_size.height()) -
                                   button->pos());
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A resize event that comes before follow_size finds nothing to place yet.
        if (plot_ == nullptr) {
            return;
        }
        // Negative below the design size: at 540 instead of 740 pixels high, the plot loses 200
        // pixels of height while its top left corner stays.
        const QSize grown = size() - layout::window_size;
        plot_->setGeometry(layout::plot_area.adjusted(0, 0, grown.width(), grown.height()));
        const QPoint corner(width(), height());
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            // With a design size of 700 x 740, a button at (600, 700) is kept (100, 40) from the
            // corner, so an 800 x 800 window puts it at (700, 760).
            buttons_[i]->move(corner - from_corner_[i]);
        }
    }

private:
    QWidget* plot_ = nullptr;
    std::vector<QWidget*> buttons_;
    std::vector<QPoint> from_corner_;
};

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
    auto* window = new GraphWindow;
    window->setObjectName("output_window");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(layout::window_title);
    window->setMinimumSize(layout::minimum_window_size);
    window->resize(layout::window_size);
    window->move(layout::window_position);
    look::style_background(*window);

    // Created in stacking order: a later widget lies above an earlier one.
    make_summary_labels(window, summary_labels(parameters, characteristics));

    auto* plot = new QCustomPlot(window);
    plot->setObjectName("fig");
    plot->setGeometry(layout::plot_area);
    setup_energy_plot(*plot, data, model::caption(parameters.repulsion),
                      model::caption(parameters.unit),
                      model::as_real(parameters.max_d));
    plot->replot();

    QPushButton* save_button =
        look::make_button(window, "save_button", "Save Fig", layout::save_button);
    QPushButton* export_button =
        look::make_button(window, "export_button", "Export Data", layout::export_button);
    QPushButton* retry_button =
        look::make_button(window, "retry_button", "ReTry", layout::retry_button);
    QPushButton* quit_button = look::make_button(window, "quit_button", "QUIT", layout::quit_button);
    window->follow_size(plot, {save_button, export_button, retry_button, quit_button});
    // Keys of the window as a whole: Esc is ReTry, Ctrl+S Save Fig, Ctrl+E Export Data.
    const auto key = [window](QKeySequence keys, QPushButton* button) {
        auto* shortcut = new QShortcut(keys, window);
        // Going through click() gives a key the button's own handler, and a disabled button
        // ignores its key too.
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    key(QKeySequence(Qt::Key_Escape), retry_button);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), save_button);
    key(QKeySequence(Qt::CTRL | Qt::Key_E), export_button);

    // The handler's copy of the shared pointer keeps the prompts alive with the connection, while
    // parameters is held by reference. With window as the context, the connection ends when the
    // window is destroyed.
    QObject::connect(save_button, &QPushButton::clicked, window, [=, &parameters] {
        look::run_handler("save", [&] { save(*window, *plot, parameters, *prompts); });
    });
    QObject::connect(export_button, &QPushButton::clicked, window, [=, &parameters, &data] {
        look::run_handler("export",
                    [&] { export_data(*window, data, parameters, *prompts); });
    });
    // The pass loop learns the choice through the actions; closing deletes the window.
    QObject::connect(retry_button, &QPushButton::clicked, window, [=] {
        look::run_handler("retry", [&] {
            // The action goes first; if it throws, close() is not reached. close() leaves the
            // deletion to the event loop, so the window and this handler outlive the call.
            actions.retry();
            window->close();
        });
    });
    QObject::connect(quit_button, &QPushButton::clicked, window, [=] {
        look::run_handler("end", [&] {
            actions.end();
            window->close();
        });
    });
    return window;
}

}  // namespace veltrane::results
