#include "prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace veltrane::results {

namespace {

// The extension a filter names, without the dot: "jpg" for "JPEG files (*.jpg)"; empty for
// "All files (*.*)".
QString filter_suffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
    return pattern.match(filter).captured(1);
}

}  // namespace

void prepare_save_dialog(QFileDialog& dialog, const SaveRequest& request, const QString& folder)
{
    // The dialog itself asks before replacing an existing file.
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.default_suffix);
    // A user who picks a filter means its format, also for a name typed without extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, fallback = request.default_suffix](const QString& filter) {
                         const QString suffix = filter_suffix(filter);
                         dialog.setDefaultSuffix(suffix.isEmpty() ? fallback : suffix);
                     });
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    dialog.selectFile(request.suggested_name);
}

QString DialogPrompts::ask_save_path(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent);
    const auto known = folders_.find(request.title);
    prepare_save_dialog(dialog, request, known == folders_.end() ? QString() : known->second);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return {};
    }
    folders_[request.title] = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}

QString DialogPrompts::ask_open_path(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    const auto known = folders_.find(request.title);
    if (known != folders_.end()) {
        dialog.setDirectory(known->second);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog.selectedFiles().first();
    folders_[request.title] = QFileInfo(chosen).absolutePath();
    return chosen;
}

void DialogPrompts::show_error(QWidget* parent, const QString& title, const QString& message)
{
    // The same icon as the input window's error box.
    QMessageBox::critical(parent, title, message);
}

}  // namespace veltrane::results
