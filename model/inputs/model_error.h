#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace veltrane::model {

struct FieldSpec;

// The common base of everything the model refuses or cannot do: a value that does not read, a
// name or choice it does not know, a request or case it does not take, a set it cannot
// compute, a search without an answer. what() is the line for the user as the model words it;
// field() is the number it concerns, where one does (null otherwise), and reason() the reason
// alone, without the value or the name in front of it. A front end catches this one type and
// words what it shows in its own form (an exit status, a Python exception, a box).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, const FieldSpec* field = nullptr)
        : std::runtime_error(message), reason_(message), field_(field)
    {
    }

    Error(const std::string& message, std::string reason, const FieldSpec* field = nullptr)
        : std::runtime_error(message), reason_(std::move(reason)), field_(field)
    {
    }

    const std::string& reason() const noexcept { return reason_; }
    const FieldSpec* field() const noexcept { return field_; }

private:
    std::string reason_;
    const FieldSpec* field_;
};

}  // namespace veltrane::model
