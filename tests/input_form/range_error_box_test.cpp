// The box the program shows for a value out of range and for text that does not read.

#include <QMessageBox>
#include <QPushButton>

#include "range_error_box.h"
#include "support/widget_driver.h"

namespace veltrane::testing {
namespace {

// Opens the box over a shown window once for each of the two messages and checks its title, texts,
// icon, button and parent while it is up. The answering callback is set up before show(), because
// the test can go on only after the box's button has been clicked.
TEST(MessageRangeErrorBox, is_a_modal_error_box_with_its_message_and_one_button)
{
    QWidget window;
    window.show();
    for (const char* message : {input_form::out_of_range, input_form::not_a_number}) {
        SCOPED_TRACE(message);
        bool answered = false;
        answer_next_modal<QMessageBox>([&](QMessageBox& box) {
            answered = true;
            EXPECT_EQ(box.windowTitle(), "Error");
            EXPECT_EQ(box.text(), message);
            EXPECT_EQ(box.informativeText(), "Step: 1e999 is beyond the largest real number\nA");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.buttons().size(), 1);
            EXPECT_TRUE(box.isModal());
            EXPECT_EQ(box.parentWidget(), &window);
            box.buttons().first()->click();
        });
        input_form::MessageRangeErrorBox().show(
            &window, message, {"Step: 1e999 is beyond the largest real number", "A"});
        // The checks above run inside the callback, so without this one a box that never appeared
        // would pass.
        EXPECT_TRUE(answered);
    }
}

}  // namespace
}  // namespace veltrane::testing
