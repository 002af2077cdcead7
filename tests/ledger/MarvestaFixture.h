#pragma once

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "support/TestDb.h"

#include <QDate>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// A source data source "Marvesta" for the transaction import, of the books' kind: a SQLite
// file beside SQLite books, a database of the test server beside PostgreSQL books. Its
// tables hold money as 1/10000 counts and ISO dates. Saved in the user's settings.
// A loose source keeps dates and amounts as text on PostgreSQL too, as SQLite may hold them
// (SQLite itself turns an amount that reads as a number into one); a source of text amounts
// declares its amount columns as text on both.
class MarvestaFixture
{
public:
    enum class Columns { Typed, Loose, TextAmounts };

    explicit MarvestaFixture(bool postgres, Columns columns = Columns::Typed) : m_postgres(postgres)
    {
        if (postgres) {
            m_pgName = QStringLiteral("tirasol_src_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
            TestDb::serverExec(QStringLiteral("CREATE DATABASE %1").arg(m_pgName));
            m_ds = TestDb::serverSource(QString::fromLatin1(DataSource::Marvesta), m_pgName);
        } else {
            m_ds.name = QString::fromLatin1(DataSource::Marvesta);
            m_ds.driver = Dialect::Sqlite;
            m_ds.file = m_dir.filePath(QStringLiteral("marvesta.sqlite"));
        }
        m_ds.save();
        const Dialect d(m_ds.driver);
        const bool textAmounts = columns == Columns::TextAmounts || (columns == Columns::Loose && postgres);
        const QString money = textAmounts ? d.text() : QStringLiteral("BIGINT");
        exec(QStringLiteral("CREATE TABLE KVVOUCHER (no_voucher %1, tanggal %2, keterangan %1, nm_operator %1, "
                            "jumlah_mutasi %3, cabang %1)")
                 .arg(d.text(), columns == Columns::Loose ? d.text() : d.date(), money));
        exec(QStringLiteral("CREATE TABLE KVJURNAL (no_voucher %1, kd_noakun %1, jumlah_debet %2, "
                            "jumlah_kredit %2)")
                 .arg(d.text(), money));
        exec(QStringLiteral("CREATE TABLE KVNOAKUN (kd_noakun %1, nm_akun %1, std_saldo %1, jns_akun %1)")
                 .arg(d.text()));
    }
    ~MarvestaFixture()
    {
        if (QSqlDatabase::contains(Connection)) {
            QSqlDatabase::database(Connection, false).close();
            QSqlDatabase::removeDatabase(Connection);
        }
        if (m_postgres)
            TestDb::serverExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgName));
    }
    MarvestaFixture(const MarvestaFixture &) = delete;
    MarvestaFixture &operator=(const MarvestaFixture &) = delete;

    const DataSource &source() const { return m_ds; }

    // Runs statements on the source through a connection of the fixture's own.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlDatabase h = connection();
        QSqlQuery q(h);
        bool ok = false;
        if (values.isEmpty()) { // PostgreSQL prepares no DDL
            ok = q.exec(sql);
        } else {
            q.prepare(sql);
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = q.exec();
        }
        if (!ok)
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    void voucher(const QString &nomor, const QDate &date, const QString &ket = QStringLiteral("uji"),
                 const QString &op = QStringLiteral("op"), qint64 jumlah = 0)
    {
        exec(QStringLiteral("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {nomor, date.toString(Qt::ISODate), ket, op, Money::fromUnits(jumlah).raw()});
    }
    void line(const QString &nomor, const QString &akun, qint64 debet, qint64 kredit)
    {
        exec(QStringLiteral(
                 "INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) VALUES (?, ?, ?, ?)"),
             {nomor, akun, Money::fromUnits(debet).raw(), Money::fromUnits(kredit).raw()});
    }
    void account(const QString &akun, const QString &nama, const QString &std, const QString &jns)
    {
        exec(QStringLiteral("INSERT INTO KVNOAKUN (kd_noakun, nm_akun, std_saldo, jns_akun) VALUES (?, ?, ?, ?)"),
             {akun, nama, std, jns});
    }

    // The time zone of every later session on a PostgreSQL source, this fixture's own included.
    void setSessionZone(const QString &zone)
    {
        TestDb::serverExec(QStringLiteral("ALTER DATABASE %1 SET timezone TO '%2'").arg(m_pgName, zone));
        exec(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
    }

    // The definition gone from the user's settings.
    static void undefine()
    {
        QSettings s;
        s.remove(QString::fromLatin1(DataSource::Marvesta));
    }

private:
    static constexpr const char *Connection = "marvesta_fixture";

    QSqlDatabase connection()
    {
        if (QSqlDatabase::contains(Connection))
            return QSqlDatabase::database(Connection);
        QSqlDatabase h =
            QSqlDatabase::addDatabase(m_postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), Connection);
        if (m_postgres) {
            h.setHostName(m_ds.host);
            h.setPort(m_ds.port);
            h.setUserName(m_ds.user);
            h.setDatabaseName(m_ds.database);
        } else {
            h.setDatabaseName(m_ds.file);
        }
        if (!h.open())
            qFatal("cannot open the source fixture");
        return h;
    }

    bool m_postgres;
    QTemporaryDir m_dir;
    QString m_pgName;
    DataSource m_ds;
};
