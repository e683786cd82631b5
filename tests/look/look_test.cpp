// The look both windows share: every font role's size, weight and underline, and the colours
// and alignment each kind of widget is styled with.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "look/look.h"
#include "look/placed_widgets.h"

namespace veltrane::testing {
namespace {

using look::FontRole;

struct RoleCase {
    FontRole role;
    const char* name;
    int pixel_size;  // one screen pixel per point
    bool underlined;
};

TEST(LookTest, every_font_role_is_bold_times_of_its_size_and_underline)
{
    const RoleCase cases[] = {{FontRole::title, "title", 18, true},
                              {FontRole::section_heading, "section heading", 14, true},
                              {FontRole::result_headline, "result headline", 14, false},
                              {FontRole::body_text, "body text", 12, false},
                              {FontRole::raised_exponent, "raised exponent", 9, false},
                              {FontRole::cover, "cover", 18, false}};
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = look::font(c.role);
        EXPECT_EQ(font.family(), "Times New Roman");
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pixelSize(), c.pixel_size);
        EXPECT_EQ(font.underline(), c.underlined);
    }
}

struct Painted {
    const char* name;
    const QWidget* widget;
    QPalette::ColorRole background_role;
    QColor background;
    QPalette::ColorRole text_role;
    QColor text;
};

TEST(LookTest, each_kind_of_widget_paints_its_own_colours_opaque)
{
    const QColor background("#dafaee");
    const QColor text("#0738db");
    QWidget window;
    look::style_background(window);
    QLabel label("Radius-1 =", &window);
    look::style_label(label, FontRole::body_text);
    QLineEdit entry("10", &window);
    look::style_entry(entry);
    QRadioButton radio("Sphere", &window);
    look::style_radio(radio);
    QPushButton button("OK ?", &window);
    look::style_button(button);

    const Painted cases[] = {
        {"window", &window, QPalette::Window, background, QPalette::WindowText, text},
        {"label", &label, QPalette::Window, background, QPalette::WindowText, text},
        {"entry", &entry, QPalette::Base, QColor("#ffcccc"), QPalette::Text, text},
        {"radio", &radio, QPalette::Window, background, QPalette::WindowText, text},
        {"button", &button, QPalette::Button, QColor("#8cffa5"), QPalette::ButtonText,
         QColor("#ff0335")}};
    for (const Painted& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->palette().color(c.background_role), c.background);
        EXPECT_EQ(c.widget->palette().color(c.text_role), c.text);
        EXPECT_TRUE(c.widget->autoFillBackground());
    }
    const QWidget* const body_text[] = {&label, &entry, &radio, &button};
    for (const QWidget* widget : body_text) {
        EXPECT_EQ(widget->font(), look::font(FontRole::body_text))
            << widget->metaObject()->className();
    }
    EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(entry.alignment(), Qt::AlignCenter);
}

// The face of a push button is the button colour itself, flat, inside the style's frame; the
// style's sizes stay.
TEST(LookTest, push_buttons_have_a_flat_face_of_their_colour_inside_a_frame)
{
    const QRgb face = QColor("#8cffa5").rgb();
    QWidget window;
    window.resize(200, 100);
    look::style_background(window);
    QPushButton* button = look::make_button(&window, "run_button", "RUN", {40, 20, 5});
    QPushButton plain("RUN");
    plain.setFont(look::font(FontRole::body_text));
    EXPECT_EQ(button->height(), plain.sizeHint().height());
    window.show();

    const QImage image = button->grab().toImage();
    // Rows above and below the text, from frame to frame: every pixel the button colour.
    for (int y : {2, image.height() - 3}) {
        for (int x = 2; x < image.width() - 2; ++x) {
            ASSERT_EQ(image.pixel(x, y) & 0xffffff, face & 0xffffff) << "at " << x << ", " << y;
        }
    }
    // The frame: a darker outline around the face.
    const QColor left_edge = image.pixelColor(0, image.height() / 2);
    EXPECT_LT(left_edge.lightness(), QColor(face).lightness()) << left_edge.name().toStdString();
    // The text in its colour on that face.
    bool text_colour_seen = false;
    for (int x = 0; x < image.width() && !text_colour_seen; ++x) {
        text_colour_seen = image.pixelColor(x, image.height() / 2) == QColor("#ff0335");
    }
    EXPECT_TRUE(text_colour_seen);
}

}  // namespace
}  // namespace veltrane::testing
