#pragma once

#include <map>

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace veltrane::results {

// What a save dialog asks for.
struct SaveRequest {
    QString title;           // "Save Fig"
    QString suggested_name;  // "Sphere-Electrostatic(erg)", no extension
    QString default_suffix;  // added to a name typed without one, no dot: "png"
    QStringList filters;     // in the order shown: "PNG files (*.png)", ...
};

// The graph window's modal conversations with the user, behind one seam so that tests can
// answer them without a dialog.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The path chosen in a modal save dialog, or an empty string when it was cancelled.
    virtual QString ask_save_path(QWidget* parent, const SaveRequest& request) = 0;

    // The path of an existing file chosen in a modal open dialog (title and filters from
    // `request`), or an empty string when it was cancelled.
    virtual QString ask_open_path(QWidget* parent, const SaveRequest& request) = 0;

    // A modal error box with one button.
    virtual void show_error(QWidget* parent, const QString& title, const QString& message) = 0;
};

// Sets up a save dialog as `request` asks: title, filters in order, default suffix and the
// suggested name, in `folder` (empty: the dialog's own default). A name typed without an
// extension takes that of the filter chosen ("JPEG files (*.jpg)": ".jpg"), and the default
// suffix under a filter that names none ("All files (*.*)").
void prepare_save_dialog(QFileDialog& dialog, const SaveRequest& request,
                         const QString& folder = {});

// The program's own: QFileDialog and QMessageBox. Each dialog opens in the folder last chosen
// in a dialog of its title during the run; keep one for the whole run.
class DialogPrompts final : public Prompts {
public:
    QString ask_save_path(QWidget* parent, const SaveRequest& request) override;
    QString ask_open_path(QWidget* parent, const SaveRequest& request) override;
    void show_error(QWidget* parent, const QString& title, const QString& message) override;

private:
    std::map<QString, QString> folders_;  // by dialog title
};

}  // namespace veltrane::results
