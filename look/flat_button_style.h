#pragma once

#include <QProxyStyle>

namespace veltrane::look {

// The platform's push button with its face painted flat in the button colour of the palette
// (darker while pressed) instead of the style's gradient: the frame, the text, the margins and
// so the sizes stay the style's own.
class FlatButtonStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace veltrane::look
