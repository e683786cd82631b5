#include "look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "flat_button_style.h"

namespace veltrane::look {

namespace {

// Font sizes are points of one screen pixel each: the fixed positions of both windows were laid
// out for text of that size (in the input window a 12-point "Hamaker Const. =" ends before its
// entry at x = 150; in the graph window "× 10" ends before the raised "-13" at x = 200, and the
// Hamaker label's "(erg)" before the temperature label at x = 280). At the 96 dpi of a common
// screen, true points would make body text 16 pixels high and run every label under the widget
// to its right.
constexpr int pixels_per_point = 1;

// One background and one text colour for every role a widget may paint with, filled behind the
// whole widget: a push button is its colour out to its corners, and its frame is shaded from it.
void paint(QWidget& widget, QColor background, QColor text)
{
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

int points(FontRole role)
{
    switch (role) {
    case FontRole::title:
    case FontRole::cover:
        return 18;
    case FontRole::section_heading:
    case FontRole::result_headline:
        return 14;
    case FontRole::body_text:
        return 12;
    case FontRole::raised_exponent:
        return 9;
    }
    return 12;
}

QFont font(FontRole role)
{
    QFont result(QString::fromLatin1(font_family));
    result.setPixelSize(points(role) * pixels_per_point);
    result.setBold(true);
    if (role == FontRole::title || role == FontRole::section_heading) {
        result.setUnderline(true);
    }
    return result;
}

int char_width(const QFont& font, int chars)
{
    return chars * QFontMetrics(font).averageCharWidth();
}

void style_background(QWidget& widget)
{
    paint(widget, colours::background, colours::text);
}

void style_label(QLabel& label, FontRole role)
{
    label.setFont(font(role));
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paint(label, colours::background, colours::text);
}

void style_entry(QLineEdit& entry)
{
    entry.setFont(font(FontRole::body_text));
    entry.setAlignment(Qt::AlignCenter);
    paint(entry, colours::entry_background, colours::text);
}

void style_radio(QRadioButton& radio)
{
    radio.setFont(font(FontRole::body_text));
    paint(radio, colours::background, colours::text);
}

void style_button(QPushButton& button)
{
    button.setFont(font(FontRole::body_text));
    paint(button, colours::button_background, colours::button_text);
    // The style's own face is a gradient around the button colour; the face is to be that
    // colour. The button owns its style object.
    auto* flat = new FlatButtonStyle;
    flat->setParent(&button);
    button.setStyle(flat);
}

}  // namespace veltrane::look
