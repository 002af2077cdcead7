#pragma once

#include "db/Database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QtTest>

// Another program's (or desktop's) uncommitted write on the book, through a plain connection of
// its own, as the sqlite3 tool or a desktop saving a journal holds it: on SQLite the book's write
// lock, on PostgreSQL the locks of the statement. Held until end() or the end of the scope, which
// rolls it back. Lives on the thread that makes it.
class OutsideWrite
{
public:
    OutsideWrite(const DataSource &source, const QString &sql)
        : m_name(QStringLiteral("OutsideWrite_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(
            source.driver == Dialect::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (source.driver == Dialect::Postgres) {
            h.setHostName(source.host);
            h.setPort(source.port);
            h.setUserName(source.user);
            h.setDatabaseName(source.database);
        } else {
            h.setDatabaseName(source.file);
        }
        if (!h.open())
            qFatal("cannot open the outside connection: %s", qPrintable(h.lastError().text()));
        run(source.driver == Dialect::Postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        run(sql);
    }
    ~OutsideWrite() { end(false); }
    OutsideWrite(const OutsideWrite &) = delete;
    OutsideWrite &operator=(const OutsideWrite &) = delete;

    // Commits (or rolls back) and closes the connection.
    void end(bool commit = true)
    {
        if (m_name.isEmpty())
            return;
        run(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }
    // The server process of the connection (PostgreSQL).
    qint64 pid() { return value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }
    QVariant value(const QString &sql)
    {
        QSqlQuery q = run(sql);
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QSqlQuery run(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    QString m_name;
};
