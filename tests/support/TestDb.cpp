/*
 * Creates and drops the books each test works on: a SQLite file in a temporary folder, or a
 * uniquely named PostgreSQL database made and dropped through an administrator connection that is
 * opened and removed around each statement. The constructor closes every open connection before
 * opening the new books, and the destructor closes them all again before the drop.
 */
#include "support/TestDb.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace {

DataSource adminSource()
{
    DataSource ds;
    ds.name = QStringLiteral("tirasol_test_admin");
    ds.driver = Dialect::Postgres;
    ds.host = qEnvironmentVariable("PGHOST", "127.0.0.1");
    // qEnvironmentVariableIntValue gives 0 when PGPORT is unset or not a number, so both cases
    // fall back to 5432.
    ds.port = qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    ds.user = qEnvironmentVariable("PGUSER", "postgres");
    // The administrator works in the server's postgres database, since the test database does not
    // exist yet when it is created and cannot be dropped from inside itself.
    ds.database = QStringLiteral("postgres");
    return ds;
}

void adminExec(const QString &sql)
{
    const DataSource ds = adminSource();
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ds.name);
        h.setHostName(ds.host);
        h.setPort(ds.port);
        h.setUserName(ds.user);
        h.setDatabaseName(ds.database);
        // An unreachable server ends the whole run, while a failing statement only logs a warning.
        if (!h.open())
            qFatal("cannot reach the PostgreSQL test server: %s", qPrintable(h.lastError().text()));
        QSqlQuery q(h);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        h.close();
    }
    QSqlDatabase::removeDatabase(ds.name);
}

} // namespace

bool TestDb::postgresRequested()
{
    // Case-insensitive prefix match: "postgres" and "PostgreSQL" both select the server, and an
    // unset variable selects SQLite.
    return qEnvironmentVariable("TIRASOL_TEST_DB").toLower().startsWith(QLatin1String("postgres"));
}

void TestDb::isolateEnvironment()
{
    isolateTestEnvironment();
}

void isolateTestEnvironment()
{
    // Static, so the folder lives until the process ends and repeated calls point at the same
    // place.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Tirasol"));
    QCoreApplication::setApplicationName(QStringLiteral("Tirasol"));
}

TestDb::TestDb() : m_dir(new QTemporaryDir), m_postgres(postgresRequested())
{
    // Drops any connection an earlier test left before the new books are opened.
    Database::closeAll();
    DataSource ds;
    ds.name = QString::fromLatin1(DataSource::Akuntansi);
    if (m_postgres) {
        // Id128 gives 32 hex digits with no braces or dashes; the first 16 make a name CREATE
        // DATABASE takes unquoted.
        m_pgName = QStringLiteral("tirasol_t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_pgName));
        const DataSource admin = adminSource();
        ds.driver = Dialect::Postgres;
        ds.host = admin.host;
        ds.port = admin.port;
        ds.user = admin.user;
        ds.database = m_pgName;
    } else {
        ds.driver = Dialect::Sqlite;
        ds.file = m_dir->filePath(QStringLiteral("akuntansi.sqlite"));
    }
    try {
        Database::open(ds);
    } catch (const DbError &e) {
        qFatal("cannot open the test database: %s", e.what());
    }
}

TestDb::~TestDb()
{
    // Connections go first, because PostgreSQL refuses to drop a database that still has sessions.
    Database::closeAll();
    if (m_postgres)
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgName));
}

void TestDb::serverExec(const QString &sql)
{
    adminExec(sql);
}

DataSource TestDb::serverSource(const QString &name, const QString &database)
{
    DataSource ds = adminSource();
    ds.name = name;
    ds.database = database;
    return ds;
}

Database &TestDb::db()
{
    return Database::get();
}
