#pragma once

#include <string>
#include <vector>

#include <QString>

#include "case_dialogs.h"
#include "range_error_box.h"

namespace veltrane::testing {

// Records each range error box instead of showing it.
class RecordingRangeErrorBox final : public input_form::RangeErrorBox {
public:
    struct Call {
        QWidget* parent;
        std::vector<std::string> reasons;
        std::string message;  // "Out of Range" or "Not a Number"
    };

    void show(QWidget* parent, const std::string& message,
              const std::vector<std::string>& reasons) override
    {
        calls.push_back({parent, reasons, message});
    }

    std::vector<Call> calls;
};

// Answers the input window's "Open…" and "Save…" dialogs with scripted paths and counts them.
class RecordingCaseDialogs final : public input_form::CaseDialogs {
public:
    QString open_answer;  // empty: the user cancels
    QString save_answer;
    int opened = 0;
    std::vector<QString> suggested;  // the names the save dialog suggested

    QString ask_open_path(QWidget*) override
    {
        ++opened;
        return open_answer;
    }
    QString ask_save_path(QWidget*, const QString& name) override
    {
        suggested.push_back(name);
        return save_answer;
    }
};

}  // namespace veltrane::testing
