/*
 * Holds the modal save dialog and warning box, built on Qt's own widgets. ask_save_path has
 * prepare_save_dialog set the dialog up before running it, then reduces the outcome to a path or
 * an empty string.
 */
#include "results/prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace veltrane::results {

void prepare_save_dialog(QFileDialog& dialog, const SaveRequest& request)
{
    // No starting folder: the dialog's own default applies. The dialog itself asks before
    // replacing an existing file.
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.selectFile(request.suggested_name);
}

QString DialogPrompts::ask_save_path(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent);
    prepare_save_dialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // An accepted dialog without a selection gives the same empty string as a cancelled one.
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void DialogPrompts::show_error(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox::warning(parent, title, message);
}

}  // namespace veltrane::results
