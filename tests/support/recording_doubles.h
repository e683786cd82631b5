#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "input_form/case_dialogs.h"
#include "input_form/range_error_box.h"
#include "results/prompts.h"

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

// Answers the graph window's save dialogs with a scripted path and records what was asked and
// shown.
class RecordingPrompts final : public results::Prompts {
public:
    QString answer;  // empty: the user cancels
    std::vector<results::SaveRequest> requests;
    std::vector<std::pair<QString, QString>> errors;  // title, message

    QString ask_save_path(QWidget*, const results::SaveRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    void show_error(QWidget*, const QString& title, const QString& message) override
    {
        errors.emplace_back(title, message);
    }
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
