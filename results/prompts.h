#pragma once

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

    // A modal warning box.
    virtual void show_error(QWidget* parent, const QString& title, const QString& message) = 0;
};

// Sets up a save dialog as `request` asks: title, filters in order, default suffix and the
// suggested name, with no starting folder of our own.
void prepare_save_dialog(QFileDialog& dialog, const SaveRequest& request);

// The program's own: QFileDialog and QMessageBox.
class DialogPrompts final : public Prompts {
public:
    QString ask_save_path(QWidget* parent, const SaveRequest& request) override;
    void show_error(QWidget* parent, const QString& title, const QString& message) override;
};

}  // namespace veltrane::results
