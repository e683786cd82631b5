#include "flat_button_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>

namespace veltrane::look {

namespace {

// The face lies inside the frame's one-pixel outline.
constexpr int frame_width = 1;
constexpr int pressed_darkness = 110;  // per cent, as QColor::darker takes it
// The focus ring: one pixel wide, two pixels of face between it and the frame.
constexpr int focus_ring_inset = frame_width + 2;
constexpr const char* key_letter_property = "veltrane_key_letter";

}  // namespace

void FlatButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return;  // the ring of the face below takes its place
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_PanelButtonCommand) {
        return;
    }
    QColor face = option->palette.color(QPalette::Button);
    if (option->state & (State_Sunken | State_On)) {
        face = face.darker(pressed_darkness);
    }
    painter->fillRect(option->rect.adjusted(frame_width, frame_width, -frame_width, -frame_width),
                      face);
    if (option->state & State_HasFocus) {
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(focus_ring_inset, focus_ring_inset,
                                                -focus_ring_inset - 1, -focus_ring_inset - 1));
        painter->restore();
    }
}

void FlatButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QVariant letter =
        widget != nullptr ? widget->property(key_letter_property) : QVariant();
    if (element == CE_PushButtonLabel && button != nullptr && letter.isValid()) {
        // Drawn as the style draws a mnemonic, from a copy of the text with "&" before it.
        QStyleOptionButton marked(*button);
        marked.text.insert(letter.toInt(), QLatin1Char('&'));
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void give_key_letter(QAbstractButton& button, int index)
{
    button.setProperty(key_letter_property, index);
    const QChar letter = button.text().at(index).toUpper();
    button.setShortcut(QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
}

}  // namespace veltrane::look
