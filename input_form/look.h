#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace veltrane::form {

// The palette of the input window.
namespace colours {
inline const char* const background = "#dafaee";  // window, labels, radio buttons, canvases
inline const char* const text = "#0738db";        // labels, radio buttons, entry fields
inline const char* const entry_background = "#ffcccc";
inline const char* const button_text = "#ff0335";
inline const char* const button_background = "#8cffa5";
}  // namespace colours

// Font roles. "Times New Roman" is asked for by name; fontconfig maps it to a metric-compatible
// face (Liberation Serif) where the original is not installed.
enum class FontRole { title, section_heading, body_text, raised_exponent, cover };
QFont font_for(FontRole role);

// Where a widget goes: the top-left corner inside the window and, for labels, entries and push
// buttons, the width in characters of the widget's own font (0: the size of its text).
struct Spot {
    int x;
    int y;
    int chars = 0;
};

// Width of `chars` characters of `font`, by the font's average character width.
int char_width(const QFont& font, int chars);

// The widgets of the input window, each placed and shown at its spot over every widget made
// before it (a later widget lies over an earlier one). A radio button is `value` of its
// selection and starts checked when that is the selection's `chosen` value.
QLabel* make_label(QWidget* window, const char* name, const QString& text, Spot spot,
                   FontRole role);
QLineEdit* make_entry(QWidget* window, const char* name, const QString& text, Spot spot);
QRadioButton* make_radio(QWidget* window, const char* name, const QString& text, Spot spot,
                         QButtonGroup* selection, int value, int chosen);
QPushButton* make_button(QWidget* window, const char* name, const QString& text, Spot spot);

// A label without text that hides whatever an earlier build showed in one row: background
// colour, 60 characters of the 18-point bold font wide, one line of that font high. Being a
// later sibling, it also takes the mouse clicks aimed at the widgets beneath it.
QLabel* make_cover_label(QWidget* window, int x, int y);

// Gives a top-level window or a canvas the window background.
void paint_background(QWidget* widget);

}  // namespace veltrane::form
