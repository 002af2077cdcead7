/*
 * Checks a server and database name by opening a throwaway PostgreSQL connection, and stores the
 * two names as a small quoted file in the user's configuration folder. save takes its bytes from
 * content and its place from filePath; testConnection stands alone.
 */
#include "shell/ServerSetup.h"

#include "db/Database.h"
#include "db/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QUuid>

namespace ServerSetup {

bool testConnection(const QString &server, const QString &database, QString *cause)
{
    // A fresh UUID in the connection name keeps this trial apart from any connection the program
    // already holds, so adding it replaces none of them.
    const QString name = QStringLiteral("tirasol_test_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    bool ok = false;
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const DataSource own = DataSource::fromSettings(QString::fromLatin1(DataSource::Akuntansi));
        h.setHostName(server);
        h.setDatabaseName(database);
        if (own.driver == Dialect::Postgres && !own.user.isEmpty())
            h.setUserName(own.user);
        // Without a timeout, libpq would wait indefinitely on an unreachable server; here it gives
        // up after ten seconds.
        h.setConnectOptions(QStringLiteral("connect_timeout=10"));
        ok = h.open();
        if (!ok && cause)
            *cause = h.lastError().text();
        h.close();
    }
    // This runs after the block has destroyed h, so no handle still refers to the connection.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QByteArray content(const QString &server, const QString &database)
{
    const auto line = [](const char *key, const QString &value) {
        return QByteArray("\"") + key + "\",\"" + value.toLatin1() + "\"\r\n";
    };
    return line("ServerName", server) + line("DatabaseName", database);
}

QString filePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Marvesta.ini"));
}

bool save(const QString &server, const QString &database, QString *cause)
{
    const QString path = filePath();
    // On a first run the configuration folder may not exist yet, so it is created with its
    // parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        OutputFile::save(path, content(server, database));
    } catch (const FileError &e) {
        if (cause)
            *cause = e.message();
        return false;
    }
    return true;
}

} // namespace ServerSetup
