#include "look/flat_button_style.h"

#include <QPainter>
#include <QStyleOption>

namespace veltrane::look {

namespace {

// The face lies inside the frame's one-pixel outline.
constexpr int frame_width = 1;
constexpr int pressed_darkness = 110;  // per cent, as QColor::darker takes it

}  // namespace

void FlatButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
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
}

}  // namespace veltrane::look
