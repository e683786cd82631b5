// The program's own dialogs, driven as a user drives them: the save dialog's filters and
// folders, and the error box.

#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include "prompts.h"
#include "save_actions.h"
#include "results_support.h"
#include "support/widget_driver.h"

namespace veltrane::testing {
namespace {

// A bare name takes the extension of the filter the user chose; PNG stays the default.
TEST(DialogPrompts, a_name_without_extension_takes_that_of_the_chosen_filter)
{
    QTemporaryDir folder;
    const ParameterSet p = confirmed_case(1, 1, 1);
    results::DialogPrompts prompts;
    const struct {
        int filters_down;
        const char* expected;
    } cases[] = {{0, "fig.png"}, {1, "fig.jpg"}, {2, "fig.tif"},
                 {3, "fig.pdf"}, {4, "fig.svg"}, {5, "fig.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
            choose(dialog, c.filters_down, folder.filePath("fig"));
        });
        EXPECT_EQ(prompts.ask_save_path(nullptr, results::figure_request(p)),
                  folder.filePath(c.expected));
    }
    // A name with an extension keeps it.
    answer_next_modal<QFileDialog>(
        [&](QFileDialog& dialog) { choose(dialog, 1, folder.filePath("fig.tif")); });
    EXPECT_EQ(prompts.ask_save_path(nullptr, results::figure_request(p)),
              folder.filePath("fig.tif"));
}

// Each dialog opens in the folder last used for its kind of file during the run, not in the
// one the other kind used last.
TEST(DialogPrompts, each_dialog_opens_where_its_kind_was_last_saved)
{
    QTemporaryDir figures;
    QTemporaryDir tables;
    const ParameterSet p = confirmed_case(1, 1, 1);
    results::DialogPrompts prompts;
    QString opened_in;
    const auto save_in = [&](const results::SaveRequest& request, const QString& path) {
        answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
            opened_in = dialog.directory().absolutePath();
            choose(dialog, 0, path);
        });
        EXPECT_EQ(prompts.ask_save_path(nullptr, request), path);
    };
    save_in(results::figure_request(p), figures.filePath("a.png"));
    save_in(results::data_request(p), tables.filePath("a.csv"));
    save_in(results::figure_request(p), figures.filePath("b.png"));
    EXPECT_EQ(opened_in.toStdString(), figures.path().toStdString());
    save_in(results::data_request(p), tables.filePath("b.csv"));
    EXPECT_EQ(opened_in.toStdString(), tables.path().toStdString());

    // A dialog cancelled after moving to another folder changes nothing.
    answer_next_modal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(tables.path());
        dialog.reject();
    });
    EXPECT_EQ(prompts.ask_save_path(nullptr, results::figure_request(p)), "");
    save_in(results::figure_request(p), figures.filePath("c.png"));
    EXPECT_EQ(opened_in.toStdString(), figures.path().toStdString());
}

// The write-failure box: the same error icon as the input window's box, one button.
TEST(DialogPrompts, the_error_box_has_the_error_icon_and_one_button)
{
    QWidget window;
    window.show();
    bool answered = false;
    answer_next_modal<QMessageBox>([&](QMessageBox& box) {
        answered = true;
        EXPECT_EQ(box.windowTitle(), "Error");
        EXPECT_EQ(box.text(), "Could not write \"x\": Permission denied");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.buttons().size(), 1);
        box.buttons().first()->click();
    });
    results::DialogPrompts().show_error(&window, "Error",
                                        "Could not write \"x\": Permission denied");
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace veltrane::testing
