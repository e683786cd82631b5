#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The look of both windows, defined once so that the input window and the graph window cannot
// drift apart: palette, font roles, the width of text in characters and the styling of each
// kind of widget. Where a widget goes is each window's own business.
namespace veltrane::look {

namespace colours {

constexpr QColor rgb(unsigned hex)
{
    return QColor(int(hex >> 16 & 0xff), int(hex >> 8 & 0xff), int(hex & 0xff));
}

inline constexpr QColor background = rgb(0xdafaee);  // windows, labels, radio buttons, canvases
inline constexpr QColor text = rgb(0x0738db);        // labels, radio buttons, entry fields
inline constexpr QColor entry_background = rgb(0xffcccc);
inline constexpr QColor button_text = rgb(0xff0335);
inline constexpr QColor button_background = rgb(0x8cffa5);

}  // namespace colours

// Asked for by name; fontconfig maps it to a metric-compatible face (Liberation Serif) where the
// original is not installed.
inline constexpr const char* font_family = "Times New Roman";

// Every font is bold.
enum class FontRole {
    title,            // 18 points, underlined
    section_heading,  // 14 points, underlined
    result_headline,  // 14 points
    body_text,        // 12 points: labels, entries, radio buttons, push buttons
    raised_exponent,  // 9 points: the raised "-13"
    cover,            // 18 points: the input window's blank labels are one line of it high
};

int points(FontRole role);
QFont font(FontRole role);

// Width of `chars` characters of `font`, by the font's average character width.
int char_width(const QFont& font, int chars);

// A top-level window or a canvas in the window background.
void style_background(QWidget& widget);

// Label text left-aligned within the label's width. Labels are painted opaque, so that a later
// label lying over an earlier one hides what it covers.
void style_label(QLabel& label, FontRole role);

// Entry text in body text, centred.
void style_entry(QLineEdit& entry);

void style_radio(QRadioButton& radio);

// Push button text in its colour on a flat face of the button colour, inside the style's frame.
void style_button(QPushButton& button);

}  // namespace veltrane::look
