#pragma once

#include <QByteArray>
#include <QString>

// The database-name dialog's two services: a trial connection to a named
// PostgreSQL server and database, and the settings file "Marvesta.ini".
namespace ServerSetup {

// Opens and closes a connection of its own as the desktop's PostgreSQL user
// (the "Akuntansi" source's user, else libpq's default); the password comes from
// libpq's password or service file, never from the program. False with the cause.
bool testConnection(const QString &server, const QString &database, QString *cause);

// Two lines, each ended by CR LF: "ServerName","<server>" and "DatabaseName","<database>",
// one byte per character, written as typed.
QByteArray content(const QString &server, const QString &database);

// "Marvesta.ini" in the user's configuration folder (the program folder is not writable).
QString filePath();
// Replaces the file through the program's one file writer; false with the cause, a
// sentence in the user's words that names the file.
bool save(const QString &server, const QString &database, QString *cause);

} // namespace ServerSetup
