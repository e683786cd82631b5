#include "range_error_box.h"

#include <QMessageBox>
#include <QStringList>

namespace veltrane::input_form {

void MessageRangeErrorBox::show(QWidget* parent, const std::string& message,
                                const std::vector<std::string>& reasons)
{
    QStringList lines;
    for (const std::string& reason : reasons) {
        lines << QString::fromStdString(reason);
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString::fromStdString(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("range_error_box"));
    box.setInformativeText(lines.join(QLatin1Char('\n')));
    box.exec();
}

}  // namespace veltrane::input_form
