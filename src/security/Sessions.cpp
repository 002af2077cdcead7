/*
 * Two read-only queries: the sorted distinct user ids in LOGININFO, and a server version text
 * chosen by the database dialect.
 */
#include "security/Sessions.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace Sessions {

QStringList loggedInUsers(Database &db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT userid FROM LOGININFO ORDER BY userid"));
    while (q.next())
        if (!q.value(0).isNull())
            out << q.value(0).toString();
    return out;
}

QString serverVersion(Database &db)
{
    // PostgreSQL's version() already names the product, but sqlite_version() gives only the
    // number, so "SQLite " is put before it, as in "SQLite 3.45.1".
    if (db.dialect().isPostgres())
        return db.scalar(QStringLiteral("SELECT version()")).toString();
    return QStringLiteral("SQLite %1").arg(db.scalar(QStringLiteral("SELECT sqlite_version()")).toString());
}

} // namespace Sessions
