#include "placed_widgets.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace veltrane::look {

namespace {

// Room for the frame of an entry field on each side, on top of the width in characters: the
// characters themselves stay fully visible.
constexpr int entry_frame = 2;

// One line of body text and the frame, as tall as a label's line plus the frame.
int entry_height()
{
    return QFontMetrics(font(FontRole::body_text)).height() + 2 * entry_frame + 2;
}

// An entry field that shows the start of a value too long for it once the user has moved on,
// rather than the end where typing left it (".00009" without its leading "." in sight). Leaving
// for another window or a popup keeps the place, to go on typing on return.
class Entry final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason) {
            setCursorPosition(0);
        }
    }
};

void place(QWidget* widget, const char* name, Spot spot, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(spot.x, spot.y, width, height);
    widget->show();
    widget->raise();
}

}  // namespace

QLabel* make_label(QWidget* window, const char* name, const QString& text, Spot spot,
                   FontRole role)
{
    auto* label = new QLabel(text, window);
    style_label(*label, role);
    const QSize own = label->sizeHint();
    const int width = spot.chars > 0 ? char_width(label->font(), spot.chars) : own.width();
    place(label, name, spot, width, own.height());
    return label;
}

QLabel* make_entry_line_label(QWidget* window, const char* name, const QString& text, Spot spot,
                              FontRole role)
{
    QLabel* label = make_label(window, name, text, spot, role);
    // An entry centres its line of body text between its frame's edges; a label's text starts
    // at its top. The same space above the label's text puts both on one line, and a raised
    // exponent keeps its height above the line.
    const int above = (entry_height() - QFontMetrics(font(FontRole::body_text)).height()) / 2;
    label->setContentsMargins(0, above, 0, 0);
    label->resize(label->width(), label->height() + above);
    return label;
}

QLineEdit* make_entry(QWidget* window, const char* name, const QString& text, Spot spot)
{
    auto* entry = new Entry(text, window);
    style_entry(*entry);
    entry->setTextMargins(0, 0, 0, 0);
    const int width = char_width(entry->font(), spot.chars) + 2 * entry_frame;
    place(entry, name, spot, width, entry_height());
    entry->setCursorPosition(0);
    return entry;
}

QRadioButton* make_radio(QWidget* window, const char* name, const QString& text, Spot spot,
                         QButtonGroup* selection, int value, int chosen)
{
    auto* radio = new QRadioButton(text, window);
    style_radio(*radio);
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
    style_button(*button);
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle& style = *button->style();
    const int chrome = style.pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                       2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const int width = char_width(button->font(), spot.chars) + chrome;
    place(button, name, spot, width, button->sizeHint().height());
    return button;
}

QLabel* make_cover_label(QWidget* window, int x, int y)
{
    auto* cover = new QLabel(window);
    const QFont cover_font = font(FontRole::cover);
    cover->setFont(cover_font);
    style_background(*cover);
    place(cover, "blank_label", Spot{x, y}, char_width(cover_font, 60),
          QFontMetrics(cover_font).height());
    return cover;
}

}  // namespace veltrane::look
