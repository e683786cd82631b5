// The input window on a laptop's screen, 1366 x 768 (VELTRANE_TEST_SCREEN): the form of both
// repulsions is taller than the screen's free height, so the window keeps within the screen
// and scrolls, and every stage is reached.

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "form_fixture.h"

namespace veltrane::testing {
namespace {

using LaptopScreenTest = InputFormTest;

// Whether the whole of the widget lies inside the window, where it can be seen and clicked.
bool in_view(const QWidget* window, const char* name)
{
    const QWidget* widget = newest<QWidget>(window, name);
    return widget != nullptr &&
           window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

// Notches of the mouse wheel over the widget named, towards the user (down the form) where
// `notches` is negative. The labels, entries and radio buttons leave the wheel to the window;
// an event sent by a test is not handed on, so it goes to the window at that point.
void wheel_over(QWidget* window, const char* name, int notches)
{
    QWidget* over = newest<QWidget>(window, name);
    ASSERT_NE(over, nullptr);
    const QPointF at = over->mapTo(window, QPointF(over->width() / 2.0, over->height() / 2.0));
    QWheelEvent event(at, window->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &event);
}

TEST_F(LaptopScreenTest, both_repulsions_keep_within_the_screen_and_every_stage_is_reached)
{
    ASSERT_EQ(window()->screen()->geometry().size(), QSize(1366, 768));
    reach_parameter_stage(1, 3);
    const QRect free = window()->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(window()->frameGeometry()));
    EXPECT_LT(window()->height(), 740 + 125);
    EXPECT_TRUE(newest<QScrollBar>(window(), "form_scroll_bar")->isVisible());

    // Shown at its foot once the stage is built: the grid, RUN and Model….
    for (const char* name : {"min_d_in", "step_in", "run_button", "model_button"}) {
        EXPECT_TRUE(in_view(window(), name)) << name;
    }
    // The wheel scrolls up to the title, and back down.
    wheel_over(window(), "Hamaker_label", 10);
    EXPECT_TRUE(in_view(window(), "Title_label"));
    EXPECT_FALSE(in_view(window(), "run_button"));
    wheel_over(window(), "radius1_in", -10);
    EXPECT_TRUE(in_view(window(), "run_button"));

    // A refused field is scrolled into view with the focus.
    type({{"radius1_in", "0"}, {"step_in", "0.2"}});
    click(window(), "run_button");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_TRUE(in_view(window(), "radius1_in"));
    type({{"radius1_in", "10"}});
    wheel_over(window(), "radius1_in", -10);
    click(window(), "run_button");
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_TRUE(window_destroyed());
    EXPECT_EQ(parameters.step, Number{0.2});
}

// The form of one repulsion fits and does not scroll.
TEST_F(LaptopScreenTest, one_repulsion_fits_without_scrolling)
{
    reach_parameter_stage(2, 1);
    EXPECT_TRUE(window()->screen()->availableGeometry().contains(window()->frameGeometry()));
    EXPECT_FALSE(newest<QScrollBar>(window(), "form_scroll_bar")->isVisible());
}

}  // namespace
}  // namespace veltrane::testing
