/*
 * Words a write failure once from path and reason: the constructor stores the sentence for what(),
 * and message() builds it again with a capital.
 */
#include "write_error.h"

namespace veltrane::results {

namespace {

QString sentence(const QString& path, const QString& reason)
{
    return QStringLiteral("could not write \"%1\": %2").arg(path, reason);
}

}  // namespace

WriteError::WriteError(const QString& path, const QString& reason)
    : std::runtime_error(sentence(path, reason).toStdString()), path_(path), reason_(reason)
{
}

QString WriteError::message() const
{
    QString text = sentence(path_, reason_);
    text[0] = text[0].toUpper();
    return text;
}

}  // namespace veltrane::results
