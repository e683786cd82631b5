#include "results/prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace veltrane::results {

QString DialogPrompts::ask_save_path(QWidget* parent, const SaveRequest& request)
{
    // No starting folder: the dialog's own default applies. The dialog itself asks before
    // replacing an existing file.
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.selectFile(request.suggested_name);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void DialogPrompts::show_error(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox::warning(parent, title, message);
}

}  // namespace veltrane::results
