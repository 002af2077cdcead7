#pragma once

#include <QString>
#include <QStringList>

class Database;

// What the sign-in and audit windows read of the session tables and the server.
namespace Sessions {

// The distinct ids of LOGININFO in id order, NULL left out (an empty id stays).
QStringList loggedInUsers(Database &db);

// The driver's name and the server's own version text, e.g. "PostgreSQL 15.5 ...".
QString serverVersion(Database &db);

} // namespace Sessions
