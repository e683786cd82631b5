#pragma once

// Runs the real pass loop over the real windows and does one scripted step in each window as
// it opens, from inside that window's event loop, as a user would.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "pass_loop.h"
#include "start_window.h"
#include "graph_window.h"
#include "prompts.h"
#include "support/recording_doubles.h"
#include "support/recording_prompts.h"
#include "support/widget_driver.h"

namespace veltrane::testing {

class ScriptedPasses {
public:
    using Step = std::function<void(QWidget* window)>;

    // Steps are taken in order, one per window: input, graph, input, graph...
    explicit ScriptedPasses(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

    void run()
    {
        app::PassWindows windows;
        windows.input = [this](model::ParameterSet& parameters, input_form::RangeErrorBox& box,
                               std::function<void()> withdraw) {
            QWidget* window = input_form::build_start_window(parameters, box, std::move(withdraw),
                                                             case_dialogs, form_memory);
            opened.emplace_back("input");
            schedule(window, false);
            return window;
        };
        windows.graph = [this](const model::ParameterSet& parameters,
                               const model::EnergyTable& data,
                               const model::Characteristics& characteristics,
                               results::PassActions actions) {
            QWidget* window = results::build_output_window(
                parameters, data, characteristics, std::move(actions),
                std::shared_ptr<results::Prompts>(&prompts, [](results::Prompts*) {}));
            opened.emplace_back("graph");
            graph_rows.push_back(data.rows());
            schedule(window, true);
            return window;
        };
        app::PassLoop loop(box, std::move(windows));
        loop.run();
        passes = loop.passes();
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps not taken";
    }

    RecordingRangeErrorBox box;
    RecordingPrompts prompts;
    // The input windows' "Open…" and "Save…" dialogs.
    std::shared_ptr<RecordingCaseDialogs> case_dialogs = std::make_shared<RecordingCaseDialogs>();
    // The run's memory of the values entered, kept from one input window to the next as the
    // program keeps it.
    std::shared_ptr<input_form::FormMemory> form_memory =
        std::make_shared<input_form::FormMemory>();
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

// Two spheres of 10 nm, the other values as the fields show them, RUN.
inline void run_spheres(QWidget* input)
{
    click(input, "ok_button");
    fill(input, {{"radius1_in", "10"}, {"radius2_in", "10"}});
    click(input, "ok_button2");
    click(input, "run_button");
}

}  // namespace veltrane::testing
