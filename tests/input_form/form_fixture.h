#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QPointer>

#include "support/recording_doubles.h"
#include "support/widget_driver.h"
#include "start_window.h"
#include "parameter_set.h"

namespace veltrane::testing {

using namespace model;

// One input window over its own parameter set, shown on the offscreen platform.
class InputFormTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { delete window_.data(); }

    void open()
    {
        delete window_.data();
        window_ = input_form::build_start_window(parameters, box, {}, {}, memory);
        window_->show();
    }

    QWidget* window() const { return window_; }

    // Deletion on close is deferred to the event loop; this lets it happen.
    bool window_destroyed() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_.isNull();
    }

    void type(std::initializer_list<std::pair<const char*, QString>> entries)
    {
        for (const auto& [name, text] : entries) {
            type_into(window_, name, text);
        }
    }

    // The particle stage's radio button for `shape` (1 to 4), then its "OK ?".
    void choose_particle(int shape)
    {
        click(window_, QStringLiteral("type_button%1").arg(shape).toLatin1().constData());
        click(window_, "ok_button");
    }

    // Sizes 10, 10 and 100 as the shape asks for them, the given repulsion and unit, "OK ?".
    void confirm_geometry(int interaction = 1, int unit = 1)
    {
        const int shape = static_cast<int>(parameters.shape);
        if (shape == 1 || shape == 2) {
            type({{"radius1_in", "10"}, {"radius2_in", "10"}});
        } else {
            type({{"radius1_in", "10"}});  // a plate pair, or a sphere against a plate
        }
        if (shape == 2 || shape == 3) {
            type({{"length_in", "100"}});
        }
        click(window_, QStringLiteral("interaction_button%1").arg(interaction).toLatin1().constData());
        click(window_, QStringLiteral("unit_button%1").arg(unit).toLatin1().constData());
        click(window_, "ok_button2");
    }

    void reach_parameter_stage(int shape, int interaction, int unit = 1)
    {
        choose_particle(shape);
        confirm_geometry(interaction, unit);
    }

    ParameterSet parameters;
    // The values entered, kept from one window to the next over `parameters`, as a run keeps
    // them from pass to pass.
    std::shared_ptr<input_form::FormMemory> memory = std::make_shared<input_form::FormMemory>();
    RecordingRangeErrorBox box;

private:
    QPointer<QWidget> window_;
};

}  // namespace veltrane::testing
