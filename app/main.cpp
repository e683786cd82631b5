// Veltrane: interaction energy of two spheres, cylinders or plates against their separation.

#include <cstdlib>

#include <QApplication>

#include "pass_loop.h"
#include "range_error_box.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The desktop matches the windows to the menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));
    // Between the two windows of a pass no window exists; only QUIT ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    veltrane::input_form::MessageRangeErrorBox box;
    veltrane::app::PassLoop passes(box, veltrane::app::program_windows());
    passes.run();
    return EXIT_SUCCESS;
}
