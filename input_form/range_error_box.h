#pragma once

#include <string>
#include <vector>

class QWidget;

namespace veltrane::input_form {

// The messages of the box: a value outside its range, and text that does not read as a number.
inline constexpr const char* out_of_range = "Out of Range";
inline constexpr const char* not_a_number = "Not a Number";

// The range error box: modal, titled "Error", the error icon and one button, with the message
// "Out of Range", or "Not a Number" for text that does not read. Its informative text names
// what failed, one reason a line, so that a joint test does not leave the user guessing which
// field to correct. Behind this interface so that tests record the calls instead of running a
// modal loop.
class RangeErrorBox {
public:
    virtual ~RangeErrorBox() = default;

    // Shows the box over `parent` (none between the windows of a pass) and returns once the
    // user has dismissed it.
    virtual void show(QWidget* parent, const std::string& message,
                      const std::vector<std::string>& reasons) = 0;
};

// The box the program shows: a QMessageBox.
class MessageRangeErrorBox final : public RangeErrorBox {
public:
    void show(QWidget* parent, const std::string& message,
              const std::vector<std::string>& reasons) override;
};

}  // namespace veltrane::input_form
