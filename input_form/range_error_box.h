#pragma once

#include <string>
#include <vector>

class QWidget;

namespace veltrane::input_form {

// The range error box: modal, titled "Error", message "Out of Range", the error icon and one
// button. Its informative text names what failed, one reason a line, so that a joint test
// does not leave the user guessing which field to correct. Behind this interface so that tests
// record the calls instead of running a modal loop.
class RangeErrorBox {
public:
    virtual ~RangeErrorBox() = default;

    // Shows the box over `parent` (none between the windows of a pass) and returns once the
    // user has dismissed it.
    virtual void show(QWidget* parent, const std::vector<std::string>& reasons) = 0;
};

// The box the program shows: a QMessageBox.
class MessageRangeErrorBox final : public RangeErrorBox {
public:
    void show(QWidget* parent, const std::vector<std::string>& reasons) override;
};

}  // namespace veltrane::input_form
