#pragma once

// A graph window of a pass, opened for a test as the pass loop opens it, with the prompts
// recorded and the actions counted.

#include <memory>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "characteristics.h"
#include "compute_energy_table.h"
#include "graph_window.h"
#include "kept_curves.h"
#include "results_support.h"

namespace veltrane::testing {

class GraphWindowFixture : public ::testing::Test {
protected:
    ParameterSet parameters = confirmed_case(1, 1, 1);
    EnergyTable data;
    Characteristics found{};
    std::shared_ptr<RecordingPrompts> prompts = std::make_shared<RecordingPrompts>();
    std::shared_ptr<results::KeptCurves> kept = std::make_shared<results::KeptCurves>();
    std::vector<ParameterSet> applied;  // what each Apply handed on
    QPointer<QWidget> window;
    QTemporaryDir folder;

    void TearDown() override { delete window.data(); }

    void open()
    {
        delete window.data();
        data = compute_energy_table(parameters);
        found = characterise(parameters, data);
        results::PassActions actions{[] {}, [] {},
                                     [this](const ParameterSet& p) { applied.push_back(p); },
                                     kept};
        window = results::build_output_window(parameters, data, found, std::move(actions),
                                              prompts);
        window->show();
        QApplication::processEvents();
    }

    template <typename Widget = QWidget>
    Widget* find(const char* name) const
    {
        return window->findChild<Widget*>(name);
    }

    QCustomPlot& plot() const { return *find<QCustomPlot>("fig"); }

    void click(const char* button)
    {
        auto* target = find<QPushButton>(button);
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The plot's pixel of a point of the axes.
    QPoint pixel_of(double d, double energy) const
    {
        return QPoint(int(std::lround(plot().xAxis->coordToPixel(d))),
                      int(std::lround(plot().yAxis->coordToPixel(energy))));
    }

    // One notch of the mouse wheel at `at`, away from the user (zooms in).
    void wheel(QPoint at, int notches = 1)
    {
        QWheelEvent event(at, plot().mapToGlobal(at), {}, QPoint(0, 120 * notches),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot(), &event);
        QApplication::processEvents();
    }

    // The saved figure of the window as Save Fig writes it to `name` in the test's folder.
    QByteArray saved(const QString& name)
    {
        prompts->answer = folder.filePath(name);
        click("save_button");
        return file_bytes(prompts->answer);
    }
};

}  // namespace veltrane::testing
