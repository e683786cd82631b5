#include "pass_loop.h"

#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "case_dialogs.h"
#include "range_error_box.h"
#include "start_window.h"
#include "domain_check.h"
#include "prompts.h"
#include "run.h"

namespace veltrane::app {

namespace {

// Shows the window and runs `loop` until the window is destroyed (or the loop is asked to
// stop); then makes sure the window is gone. The window deletes itself when closed, so a
// window-manager close ends the loop as the window's own buttons do.
void run_until_destroyed(QWidget* window, QEventLoop& loop)
{
    QPointer<QWidget> alive(window);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (alive) {
        loop.exec();
    }
    // QUIT stops the loop before the deferred deletion of its window has run.
    delete alive.data();
}

// What the model refuses, as the range error box lists it: the reason of each problem, without
// the value, which the form beside the box shows.
std::vector<std::string> box_reasons(const model::Error& error)
{
    if (const auto* refused = dynamic_cast<const model::RefusedError*>(&error)) {
        return model::reasons(refused->problems());
    }
    if (const auto* domain = dynamic_cast<const model::DomainError*>(&error)) {
        return model::reasons(domain->problems());
    }
    return {error.reason()};
}

}  // namespace

PassWindows program_windows()
{
    // One set of dialogs for the run, so that each save dialog opens where the last one of
    // its kind was used.
    auto prompts = std::make_shared<results::DialogPrompts>();
    auto case_dialogs = std::make_shared<input_form::FileCaseDialogs>();
    // One memory of the values entered for the run, so that each input window pre-fills its
    // entries as the last one left them.
    auto form_memory = std::make_shared<input_form::FormMemory>();
    return {[case_dialogs, form_memory](ParameterSet& parameters, RangeErrorBox& box,
                                        std::function<void()> withdraw) {
                return input_form::build_start_window(parameters, box, std::move(withdraw),
                                                      case_dialogs, form_memory);
            },
            [prompts](const ParameterSet& parameters, const EnergyTable& data,
                      const model::Characteristics& characteristics, PassActions actions) {
                return results::build_output_window(parameters, data, characteristics,
                                                    std::move(actions), prompts);
            }};
}

PassLoop::PassLoop(RangeErrorBox& box, PassWindows windows)
    : box_(box), windows_(std::move(windows))
{
}

void PassLoop::run()
{
    RetryFlag = 1;
    while (RetryFlag == 1) {
        run_pass();
    }
}

void PassLoop::run_pass()
{
    ++passes_;
    // At the first start nothing has been entered yet: closing the input window before any
    // "OK ?" ends the program. Later, the window finishes the form with what it shows.
    bool withdrawn = false;
    std::function<void()> withdraw;
    if (passes_ == 1) {
        withdraw = [&withdrawn] { withdrawn = true; };
    }
    {
        QEventLoop input_loop;
        run_until_destroyed(windows_.input(parameters_, box_, withdraw), input_loop);
    }
    if (withdrawn) {
        RetryFlag = 0;
        return;
    }

    model::EnergyComputation computed;
    model::Characteristics characteristics{};
    if (!compute(computed, characteristics)) {
        return;  // RetryFlag is still 1: the next pass opens a new input window
    }
    const EnergyTable& data = computed.data;

    QEventLoop graph_loop;
    graph_loop_ = &graph_loop;
    QWidget* output_window =
        windows_.graph(parameters_, data, characteristics,
                       PassActions{[this] { retry(); }, [this] { end(); },
                                   // Explored values applied become the pass's own, and the
                                   // entries of the next input window.
                                   [this](const ParameterSet& applied) { parameters_ = applied; },
                                   kept_});
    run_until_destroyed(output_window, graph_loop);
    graph_loop_ = nullptr;
}

bool PassLoop::compute(model::EnergyComputation& computed,
                       model::Characteristics& characteristics)
{
    // The input window hands on only sets that RUN's tests let through, which the model
    // computes; the run step tests the set all the same before any arithmetic, as it does for
    // every front end, and names what it refuses.
    std::vector<std::string> reasons;
    try {
        model::Request request(parameters_, "as entered");
        request.ask(model::Output::pass);
        model::Result result = model::run(request);
        computed = std::move(result.energies);
        characteristics = *result.characteristics;
        return true;
    } catch (const model::Error& error) {
        reasons = box_reasons(error);
    } catch (const std::exception& failure) {
        // Such as memory running out for a large grid: the pass is given up, the run goes on.
        std::cerr << "veltrane: compute_energy_table: " << failure.what() << std::endl;
        reasons.push_back(std::string("The energies could not be computed: ") + failure.what());
    }
    box_.show(nullptr, input_form::out_of_range, reasons);
    return false;
}

void PassLoop::retry()
{
    RetryFlag = 1;
}

void PassLoop::end()
{
    RetryFlag = 0;
    if (graph_loop_ != nullptr) {
        graph_loop_->quit();
    }
}

}  // namespace veltrane::app
