#include "look.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane::form {

namespace {

constexpr const char* font_family = "Times New Roman";

// Font sizes are given in points of one screen pixel each: the fixed positions of the window
// were laid out for text of that size (a 12-point "Hamaker Const. =" ends before its entry at
// x = 150, and "× 10" before the raised "-13"). At the 96 dpi of a common screen, true points
// would make body text 16 px high and run every label under the widget to its right.
constexpr int pixels_per_point = 1;

void set_size(QFont& font, int points) { font.setPixelSize(points * pixels_per_point); }

// Room for the frame of an entry field and for the bevel of a push button, on each side, on
// top of the width in characters: the characters themselves stay fully visible.
constexpr int entry_frame = 2;
constexpr int button_padding = 6;

void place(QWidget* widget, const char* name, Spot spot, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(spot.x, spot.y, width, height);
    widget->show();
    widget->raise();
}

void set_colours(QWidget* widget, const char* background, const char* text)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, QColor(QString::fromLatin1(background)));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(QString::fromLatin1(text)));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

QFont font_for(FontRole role)
{
    QFont font(QString::fromLatin1(font_family));
    font.setBold(true);
    switch (role) {
    case FontRole::title:
        set_size(font, 18);
        font.setUnderline(true);
        break;
    case FontRole::section_heading:
        set_size(font, 14);
        font.setUnderline(true);
        break;
    case FontRole::body_text:
        set_size(font, 12);
        break;
    case FontRole::raised_exponent:
        set_size(font, 9);
        break;
    case FontRole::cover:
        set_size(font, 18);
        break;
    }
    return font;
}

int char_width(const QFont& font, int chars)
{
    return chars * QFontMetrics(font).averageCharWidth();
}

QLabel* make_label(QWidget* window, const char* name, const QString& text, Spot spot,
                   FontRole role)
{
    auto* label = new QLabel(text, window);
    label->setFont(font_for(role));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_colours(label, colours::background, colours::text);
    const QSize own = label->sizeHint();
    const int width = spot.chars > 0 ? char_width(label->font(), spot.chars) : own.width();
    place(label, name, spot, width, own.height());
    return label;
}

QLineEdit* make_entry(QWidget* window, const char* name, const QString& text, Spot spot)
{
    auto* entry = new QLineEdit(text, window);
    entry->setFont(font_for(FontRole::body_text));
    entry->setAlignment(Qt::AlignCenter);
    set_colours(entry, colours::entry_background, colours::text);
    entry->setTextMargins(0, 0, 0, 0);
    const int width = char_width(entry->font(), spot.chars) + 2 * entry_frame;
    // One line of text and the frame, as tall as a label's line plus the frame.
    const int height = QFontMetrics(entry->font()).height() + 2 * entry_frame + 2;
    place(entry, name, spot, width, height);
    entry->setCursorPosition(0);
    return entry;
}

QRadioButton* make_radio(QWidget* window, const char* name, const QString& text, Spot spot,
                         QButtonGroup* selection, int value, int chosen)
{
    auto* radio = new QRadioButton(text, window);
    radio->setFont(font_for(FontRole::body_text));
    set_colours(radio, colours::background, colours::text);
    // The group, not the parent, makes the buttons exclusive: every stage build puts its own
    // group among the same siblings.
    selection->addButton(radio, value);
    radio->setChecked(value == chosen);
    place(radio, name, spot, radio->sizeHint().width(), radio->sizeHint().height());
    return radio;
}

QPushButton* make_button(QWidget* window, const char* name, const QString& text, Spot spot)
{
    auto* button = new QPushButton(text, window);
    button->setFont(font_for(FontRole::body_text));
    set_colours(button, colours::button_background, colours::button_text);
    const int width = char_width(button->font(), spot.chars) + 2 * button_padding;
    place(button, name, spot, width, button->sizeHint().height());
    return button;
}

QLabel* make_cover_label(QWidget* window, int x, int y)
{
    auto* cover = new QLabel(window);
    const QFont font = font_for(FontRole::cover);
    cover->setFont(font);
    set_colours(cover, colours::background, colours::text);
    place(cover, "blank_label", Spot{x, y}, char_width(font, 60), QFontMetrics(font).height());
    return cover;
}

void paint_background(QWidget* widget)
{
    set_colours(widget, colours::background, colours::text);
}

}  // namespace veltrane::form
