#pragma once

#include <QString>
#include <stdexcept>

// An operation refused before anything was written, carrying the message for the user.
class MessageError : public std::runtime_error
{
public:
    explicit MessageError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
