#pragma once

#include <QString>

#include "look.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace veltrane::look {

// Where a widget goes: the top-left corner inside the window and, for labels, entries and push
// buttons, the width in average characters of the widget's own font (0: the size of its
// text). The height follows from the font.
struct Spot {
    int x;
    int y;
    int chars = 0;
};

// The widgets of both windows in the shared look, each placed and shown at its spot over every
// widget made before it (a later widget lies over an earlier one). A label's text is cut at its
// width; a push button's text area is its width, and the style's frame and margin come on top.
// An entry shows the start of its text when it is made and whenever the user leaves it.
// A radio button is `value` of its selection and starts checked when that is the selection's
// `chosen` value.
QLabel* make_label(QWidget* window, const char* name, const QString& text, Spot spot,
                   FontRole role);
// A label on the line of an entry field ("Radius-1 =", "( nm )", a raised "-13"): placed at
// its spot like any label, with its text lowered onto the line of the entries' text.
QLabel* make_entry_line_label(QWidget* window, const char* name, const QString& text, Spot spot,
                              FontRole role);
QLineEdit* make_entry(QWidget* window, const char* name, const QString& text, Spot spot);
QRadioButton* make_radio(QWidget* window, const char* name, const QString& text, Spot spot,
                         QButtonGroup* selection, int value, int chosen);
QPushButton* make_button(QWidget* window, const char* name, const QString& text, Spot spot);

// A label without text that hides whatever an earlier build showed in one row: background
// colour, 60 characters of the 18-point bold font wide, one line of that font high. Being a
// later sibling, it also takes the mouse clicks aimed at the widgets beneath it.
QLabel* make_cover_label(QWidget* window, int x, int y);

}  // namespace veltrane::look
