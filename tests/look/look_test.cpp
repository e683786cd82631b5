// The look both windows share: every font role's size, weight and underline, and the colours
// and alignment each kind of widget is styled with.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <QTest>

#include "flat_button_style.h"
#include "look.h"
#include "placed_widgets.h"

namespace veltrane::testing {
namespace {

using look::FontRole;

// One row of the role table; the name serves only to label a failing row through SCOPED_TRACE.
struct RoleCase {
    FontRole role;
    const char* name;
    int pixel_size;  // one screen pixel per point
    bool underlined;
};

TEST(LookTest, every_font_role_is_bold_times_of_its_size_and_underline)
{
    // Title and cover share size 18, and section heading and result headline share 14, so within
    // each pair only the underline tells the roles apart.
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
        // QFont::pixelSize() returns -1 for a font that was sized in points, so this also requires
        // the size to be set in pixels.
        EXPECT_EQ(font.pixelSize(), c.pixel_size);
        EXPECT_EQ(font.underline(), c.underlined);
    }
}

// The palette roles are stored per row because widget classes paint from different ones: a line
// edit fills with Base and writes with Text, a push button uses Button and ButtonText, and the
// rest use Window and WindowText.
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
    // Declared before its children so that it is destroyed after them; each child then detaches
    // itself first, and the window never tries to delete a widget that lives on the stack.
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
        // Checked beside the palette because a correct background colour alone does not make Qt
        // fill a plain child widget with it.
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
    // A button without the look's styling but with the same font gives the reference height; only
    // the height is compared.
    QPushButton plain("RUN");
    plain.setFont(look::font(FontRole::body_text));
    EXPECT_EQ(button->height(), plain.sizeHint().height());
    window.show();

    const QImage image = button->grab().toImage();
    // Rows above and below the text, from frame to frame: every pixel the button colour.
    for (int y : {2, image.height() - 3}) {
        // Two pixels are left out at each side for the frame: an image 80 wide is checked from x =
        // 2 to x = 77.
        for (int x = 2; x < image.width() - 2; ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared. ASSERT ends
            // the test at the first wrong pixel.
            ASSERT_EQ(image.pixel(x, y) & 0xffffff, face & 0xffffff) << "at " << x << ", " << y;
        }
    }
    // The frame: a darker outline around the face.
    const QColor left_edge = image.pixelColor(0, image.height() / 2);
    EXPECT_LT(left_edge.lightness(), QColor(face).lightness()) << left_edge.name().toStdString();
    // The text in its colour on that face.
    bool text_colour_seen = false;
    // Scans the middle row until one pixel matches exactly; smoothed glyph edges blend with the
    // face and do not count.
    for (int x = 0; x < image.width() && !text_colour_seen; ++x) {
        text_colour_seen = image.pixelColor(x, image.height() / 2) == QColor("#ff0335");
    }
    EXPECT_TRUE(text_colour_seen);
}

// The button with the keyboard focus shows a ring of its text colour inside its face, where an
// unfocused button shows the face.
TEST(LookTest, the_focused_push_button_shows_a_ring_in_its_text_colour)
{
    QWidget window;
    window.resize(200, 100);
    look::style_background(window);
    QPushButton* first = look::make_button(&window, "first", "OK ?", {10, 20, 5});
    QPushButton* second = look::make_button(&window, "second", "RUN", {100, 20, 5});
    window.show();
    window.activateWindow();
    // A widget has keyboard focus only while its window is active, so the wait must come before
    // setFocus() and the hasFocus() check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());

    const QRgb ring = QColor("#ff0335").rgb() & 0xffffff;
    const QRgb face = QColor("#8cffa5").rgb() & 0xffffff;
    const QImage focused = first->grab().toImage();
    const QImage unfocused = second->grab().toImage();
    // Coordinates taken from the first picture are used on both, so the sizes must agree although
    // the captions differ.
    ASSERT_EQ(focused.size(), unfocused.size());
    const int w = focused.width();
    const int h = focused.height();
    for (int x = 4; x < w - 4; ++x) {
        // The top and bottom ring rows mirror each other: at a height of 30 they are rows 3 and
        // 26.
        for (int y : {3, h - 4}) {
            EXPECT_EQ(focused.pixel(x, y) & 0xffffff, ring) << x << ", " << y;
            EXPECT_EQ(unfocused.pixel(x, y) & 0xffffff, face) << x << ", " << y;
        }
    }
    for (int x : {3, w - 4}) {
        EXPECT_EQ(focused.pixel(x, h / 2) & 0xffffff, ring) << x;
    }
    // Tab moves the ring on.
    QTest::keyClick(first, Qt::Key_Tab);
    // Tab follows creation order by default, so the button made second is next in the chain.
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->grab().toImage().pixel(w / 2, 3) & 0xffffff, ring);
}

// A key letter is shown underlined and Alt with it presses the button; the text stays as given.
TEST(LookTest, a_key_letter_is_underlined_and_pressed_with_alt)
{
    QWidget window;
    window.resize(200, 100);
    look::style_background(window);
    QPushButton* marked = look::make_button(&window, "marked", "OK ?", {10, 20, 5});
    QPushButton* plain = look::make_button(&window, "plain", "OK ?", {100, 20, 5});
    // The index counts from 0, so 1 picks the "K" of "OK ?".
    look::give_key_letter(*marked, 1);
    EXPECT_EQ(marked->text(), "OK ?");
    EXPECT_EQ(marked->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
    // The pictures differ only below the text, under the "K".
    const QImage with = marked->grab().toImage();
    const QImage without = plain->grab().toImage();
    ASSERT_EQ(with.size(), without.size());
    const QFontMetrics metrics(marked->font());
    // Assumes a centred caption: in a button 80 wide, a text of 30 starts at x = 25.
    const int text_left = (with.width() - metrics.horizontalAdvance("OK ?")) / 2;
    const int k_left = text_left + metrics.horizontalAdvance("O");
    const int k_right = k_left + metrics.horizontalAdvance("K");
    int differing = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++differing;
                // Two pixels of slack on each side allow for rounding in the text's placement.
                EXPECT_GE(x, k_left - 2);
                EXPECT_LE(x, k_right + 2);
            }
        }
    }
    // Without this, two identical pictures would pass, since the column checks run only for pixels
    // that differ.
    EXPECT_GT(differing, 0);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int clicks = 0;
    QObject::connect(marked, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The key goes to the window rather than the button, so the press can only arrive through the
    // shortcut, which needs the active window awaited above.
    QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
    // A shortcut makes Qt animate the press and emit clicked() after a short delay, so the event
    // loop must run before the count is read.
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }, 1000));
}

}  // namespace
}  // namespace veltrane::testing
