#include "shell/AuditLog.h"

#include "db/Database.h"

void AuditLog::logIn(Database &db, const QString &userId)
{
    db.exec(QStringLiteral("INSERT INTO LOGININFO (userid) VALUES (?)"), {userId});
}

void AuditLog::logOut(Database &db, const QString &userId)
{
    db.exec(QStringLiteral("INSERT INTO LOGOUTINFO (userid) VALUES (?)"), {userId});
}
