#pragma once

// Runs the real pass loop over the real windows and does one scripted step in each window as
// it opens, from inside that window's event loop, as a user would.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "app/pass_loop.h"
#include "input_form/start_window.h"
#include "results/graph_window.h"
#include "results/prompts.h"
#include "../input_form/form_driver.h"

namespace veltrane::testing {

// Answers the save dialogs with a fixed path and remembers what they asked.
class RecordingPrompts final : public results::Prompts {
public:
    QString ask_save_path(QWidget*, const results::SaveRequest& request) override
    {
        requests.push_back(request);
        return path;
    }
    void show_error(QWidget*, const QString& title, const QString& message) override
    {
        errors.push_back(title + ": " + message);
    }

    QString path;
    std::vector<results::SaveRequest> requests;
    std::vector<QString> errors;
};

class ScriptedPasses {
public:
    using Step = std::function<void(QWidget* window)>;

    // Steps are taken in order, one per window: input, graph, input, graph...
    explicit ScriptedPasses(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

    int run()
    {
        PassWindows windows;
        windows.input = [this](ParameterSet& parameters, RangeErrorBox& box) {
            QWidget* window = build_start_window(parameters, box);
            opened.emplace_back("input");
            schedule(window, false);
            return window;
        };
        windows.graph = [this](const ParameterSet& parameters, const EnergyTable& data,
                               PassActions actions) {
            QWidget* window = build_output_window(parameters, data, std::move(actions),
                                                  std::shared_ptr<results::Prompts>(
                                                      &prompts, [](results::Prompts*) {}));
            opened.emplace_back("graph");
            graph_rows.push_back(data.rows());
            schedule(window, true);
            return window;
        };
        PassLoop loop(box, std::move(windows));
        const int status = loop.run();
        passes = loop.passes();
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps not taken";
        return status;
    }

    RecordingRangeErrorBox box;
    RecordingPrompts prompts;
    std::vector<std::string> opened;   // "input" or "graph", in the order the windows opened
    std::vector<std::size_t> graph_rows;  // rows of `data` of each graph window
    int passes = 0;

private:
    void schedule(QWidget* window, bool graph)
    {
        QTimer::singleShot(0, window, [this, window, graph] {
            // At most one window at a time: the one just opened.
            int shown = 0;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                shown += top->isVisible() ? 1 : 0;
            }
            EXPECT_EQ(shown, 1) << "windows shown when the " << (graph ? "graph" : "input")
                                << " window opened";
            if (steps_.empty() || opened.size() > max_windows) {
                ADD_FAILURE() << "no step left for window " << opened.size();
                // End the run all the same: an input window goes on to its graph, which quits.
                if (graph) {
                    click(window, "quit_button");
                } else {
                    window->close();
                }
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(window);
        });
    }

    static constexpr std::size_t max_windows = 20;
    std::deque<Step> steps_;
};

// Steps a user takes in the windows.
inline void close_by_window_manager(QWidget* window) { window->close(); }
inline void quit(QWidget* window) { click(window, "quit_button"); }
inline void retry(QWidget* window) { click(window, "retry_button"); }

// Types `typed` into the newest fields of those names.
inline void fill(QWidget* window, std::vector<std::pair<const char*, const char*>> typed)
{
    for (const auto& [name, text] : typed) {
        type_into(window, name, QString::fromUtf8(text));
    }
}

}  // namespace veltrane::testing
