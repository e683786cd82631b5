#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "prompts.h"

namespace veltrane::testing {

// Answers the graph window's save dialogs with a scripted path and records what was asked and
// shown.
class RecordingPrompts final : public results::Prompts {
public:
    QString answer;  // empty: the user cancels
    std::vector<results::SaveRequest> requests;
    std::vector<std::pair<QString, QString>> errors;  // title, message
    QString open_answer;  // the file chosen in an open dialog; empty: cancelled
    std::vector<results::SaveRequest> open_requests;

    QString ask_save_path(QWidget*, const results::SaveRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    QString ask_open_path(QWidget*, const results::SaveRequest& request) override
    {
        open_requests.push_back(request);
        return open_answer;
    }
    void show_error(QWidget*, const QString& title, const QString& message) override
    {
        errors.emplace_back(title, message);
    }
};

}  // namespace veltrane::testing
