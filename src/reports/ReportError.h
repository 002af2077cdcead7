#pragma once

#include <QString>
#include <stdexcept>

namespace reports {

// A layout or command that cannot be used: missing, malformed or not yet supplied.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace reports
