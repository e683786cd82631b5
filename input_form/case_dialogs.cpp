#include "case_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace veltrane::input_form {

namespace {

QString chosen(QFileDialog& dialog, QString& folder)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().first();
    folder = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace

QString FileCaseDialogs::ask_open_path(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open"), folder_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Cases and figures (*.json *.png *.tif *.tiff)"),
                           QStringLiteral("All files (*)")});
    return chosen(dialog, folder_);
}

QString FileCaseDialogs::ask_save_path(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save"), folder_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Cases (*.json)")});
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.selectFile(suggested);
    return chosen(dialog, folder_);
}

}  // namespace veltrane::input_form
