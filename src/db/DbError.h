#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A failed statement: what ran, what the driver said, and whether a key was duplicated.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &statement, const QSqlError &error);
    DbError(const QString &statement, const QString &driverText, bool duplicateKey = false);

    const QString &statement() const { return m_statement; }
    const QString &driverText() const { return m_driverText; }
    bool isDuplicateKey() const { return m_duplicate; }

    static bool isDuplicate(const QSqlError &error);

private:
    QString m_statement;
    QString m_driverText;
    bool m_duplicate = false;
};
