#include "db/DbError.h"

DbError::DbError(const QString &statement, const QSqlError &error)
    : DbError(statement, error.text(), isDuplicate(error))
{
}

DbError::DbError(const QString &statement, const QString &driverText, bool duplicateKey)
    : std::runtime_error(driverText.toStdString()), m_statement(statement), m_driverText(driverText),
      m_duplicate(duplicateKey)
{
}

bool DbError::isDuplicate(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL: unique_violation; SQLite: extended codes of UNIQUE and PRIMARY KEY.
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    const QString text = error.databaseText();
    return text.contains(QLatin1String("UNIQUE constraint failed"))
        || text.contains(QLatin1String("duplicate key value"));
}
