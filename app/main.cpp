// Veltrane: interaction energy of two spheres, cylinders or plates against their separation.

#include <QApplication>

#include "app/pass_loop.h"
#include "input_form/range_error_box.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Between the two windows of a pass no window exists; only QUIT ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    veltrane::MessageRangeErrorBox box;
    veltrane::PassLoop passes(box, veltrane::program_windows());
    return passes.run();
}
