#include "shell/AuditLog.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/Schema.h"

// The stamp is the program's clock, local time to the second, so both
// databases record the same moment whatever the server's time zone.
void AuditLog::logIn(Database &db, const QString &userId)
{
    db.exec(QStringLiteral("INSERT INTO LOGININFO (userid, login, useridkey) VALUES (?, ?, ?)"),
            {userId, Dates::toSqlDateTime(Dates::now()), Schema::userIdKey(userId)});
}

void AuditLog::logOut(Database &db, const QString &userId)
{
    db.exec(QStringLiteral("INSERT INTO LOGOUTINFO (userid, logout, useridkey) VALUES (?, ?, ?)"),
            {userId, Dates::toSqlDateTime(Dates::now()), Schema::userIdKey(userId)});
}
