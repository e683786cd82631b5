#pragma once

#include <QProxyStyle>

class QAbstractButton;

namespace veltrane::look {

// The platform's push button with its face painted flat in the button colour of the palette
// (darker while pressed) instead of the style's gradient: the frame, the text, the margins and
// so the sizes stay the style's own. A button with the keyboard focus shows a ring of its text
// colour inside the face; a button given a key letter shows that letter underlined.
class FlatButtonStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Alt with the letter at `index` of the button's text presses the button, and the letter is
// shown underlined. The text itself stays as it is: no "&" is put into it.
void give_key_letter(QAbstractButton& button, int index);

}  // namespace veltrane::look
