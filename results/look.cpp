/*
 * Turns a font role into a bold font of a fixed pixel size and colours widgets through their
 * palettes. Each styling function changes a copy of the widget's current palette and sets it back,
 * so colours it does not name stay as they were.
 */
#include "results/look.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace veltrane::results::look {

QFont font(FontRole role)
{
    QFont result(font_family);
    result.setPixelSize(pixel_size(role));
    result.setBold(true);
    return result;
}

int pixel_size(FontRole role)
{
    switch (role) {
    case FontRole::headline:
        return 14;
    case FontRole::body:
        return 12;
    case FontRole::exponent:
        return 9;
    }
    // Reached only by a value outside the enumerators, which then gets the body size.
    return 12;
}

void style_window(QWidget& window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

void style_label(QLabel& label, FontRole role)
{
    label.setFont(font(role));
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, label_text);
    label.setPalette(palette);
    // Without this a label does not paint its Window colour at all.
    label.setAutoFillBackground(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void style_button(QPushButton& button)
{
    button.setFont(font(FontRole::body));
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, button_face);
    palette.setColor(QPalette::ButtonText, button_text);
    button.setPalette(palette);
}

}  // namespace veltrane::results::look
