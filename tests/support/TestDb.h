#pragma once

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh "Akuntansi" database for one test: a new SQLite file, or, when
// TIRASOL_TEST_DB=postgresql, a new database on the server that PGHOST, PGPORT
// and PGUSER name (dropped again at the end).
class TestDb
{
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    Database &db();
    bool isPostgres() const { return m_postgres; }
    static bool postgresRequested();
    // Settings and data folders of the test, so nothing touches the user's own.
    static void isolateEnvironment();
    // Runs one statement as the PostgreSQL test server's administrator (CREATE/DROP DATABASE).
    static void serverExec(const QString &sql);
    // Where the PostgreSQL test server is, for a data source of its own database.
    static DataSource serverSource(const QString &name, const QString &database);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_postgres = false;
    QString m_pgName;
};

// A second desktop on the same books, through a connection of its own.
struct OtherDesktop
{
    Database &db;
    explicit OtherDesktop(Database &mine) : db(open(mine)) {}
    ~OtherDesktop() { Database::close(QStringLiteral("Desktop2")); }
    OtherDesktop(const OtherDesktop &) = delete;
    OtherDesktop &operator=(const OtherDesktop &) = delete;
    static Database &open(Database &mine)
    {
        DataSource second = mine.source();
        second.name = QStringLiteral("Desktop2");
        return Database::open(second);
    }
};

// Points QSettings and the data folder at a temporary folder; call from initTestCase.
void isolateTestEnvironment();
