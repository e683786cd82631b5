// Test entry point for widget tests: the application object must exist before any widget.

#include <QApplication>
#include <gtest/gtest.h>

#include "offscreen_screen.h"

int main(int argc, char** argv)
{
    veltrane::testing::configure_offscreen_screen();
    QApplication application(argc, argv);
    // Windows come and go pass after pass; none of them closing may end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
