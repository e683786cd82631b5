#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QPushButton;
class QWidget;

namespace veltrane::results::look {

// The palette shared with the input window.
inline constexpr QColor background{0xda, 0xfa, 0xee};    // "#dafaee": window and labels
inline constexpr QColor label_text{0x07, 0x38, 0xdb};    // "#0738db"
inline constexpr QColor button_text{0xff, 0x03, 0x35};   // "#ff0335"
inline constexpr QColor button_face{0x8c, 0xff, 0xa5};   // "#8cffa5"

inline constexpr const char* font_family = "Times New Roman";  // fontconfig: Liberation Serif

// The font roles the graph window uses; every one is bold.
enum class FontRole {
    headline,  // result headline, 14 points
    body,      // labels and buttons, 12 points
    exponent,  // the raised "-13", 9 points
};

// Sizes are points of one screen pixel each, as in the input window: the fixed positions were
// laid out for text of that size ("× 10" ends before the raised "-13" at x = 200, and the
// Hamaker label's "(erg)" before the temperature label at x = 280). True points at a common
// screen's 96 dpi would make body text 16 pixels high and run labels under their neighbours.
int pixel_size(FontRole role);
QFont font(FontRole role);

// A top-level window in the background colour.
void style_window(QWidget& window);

// A label in the label colours, painted opaque so that a later label lying over it hides what
// it covers.
void style_label(QLabel& label, FontRole role);

void style_button(QPushButton& button);

}  // namespace veltrane::results::look
