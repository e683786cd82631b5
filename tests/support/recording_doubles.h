#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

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

}  // namespace veltrane::testing
