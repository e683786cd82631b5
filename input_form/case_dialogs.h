#pragma once

#include <QString>

class QWidget;

// The dialogs of the input window's "Open…" and "Save…", behind one seam so that tests can
// answer them without a dialog.
namespace veltrane::input_form {

class CaseDialogs {
public:
    virtual ~CaseDialogs() = default;

    // The file chosen to open, a case file or a saved figure; empty when cancelled.
    virtual QString ask_open_path(QWidget* parent) = 0;

    // The file chosen to save the case to, `suggested` offered as its name; empty when
    // cancelled.
    virtual QString ask_save_path(QWidget* parent, const QString& suggested) = 0;
};

// The program's own: QFileDialog, titled "Open" and "Save", each opening where a case was last
// opened or saved during the run; keep one for the whole run. The save dialog asks before it
// replaces a file and adds ".json" to a name typed without an extension.
class FileCaseDialogs final : public CaseDialogs {
public:
    QString ask_open_path(QWidget* parent) override;
    QString ask_save_path(QWidget* parent, const QString& suggested) override;

private:
    QString folder_;
};

}  // namespace veltrane::input_form
