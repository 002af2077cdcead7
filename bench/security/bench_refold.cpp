// Times the opening of a book whose users' keys an earlier version's fold made: every key of
// the user table and of both audit tables is refolded at once, then a second opening finds
// nothing to do. Checks that no key is left stale.
//
//   bench_refold [users audit-rows-per-table]        (default: 10000 100000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "db/BulkInsert.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Users whose keys are an earlier fold (upper case), and audit rows of them with the same keys.
void staleBook(Database &db, int users, int auditRows)
{
    QList<QVariantList> rows;
    for (int i = 0; i < users; ++i) {
        const QString id = QStringLiteral("Pemakai%1").arg(i, 6, 10, QLatin1Char('0'));
        rows << QVariantList{id, id.toUpper()};
    }
    const QList<Sql::BulkColumn> columns{{QStringLiteral("userid"), QStringLiteral("text")},
                                         {QStringLiteral("useridkey"), QStringLiteral("text")}};
    Sql::insertRows(db, QStringLiteral("TABELUSER"), columns, rows);
    QList<QVariantList> audit;
    for (int i = 0; i < auditRows; ++i)
        audit << rows[i % users];
    for (const char *table : {"LOGININFO", "LOGOUTINFO"})
        Sql::insertRows(db, QString::fromLatin1(table), columns, audit);
}

int stale(Database &db)
{
    int n = 0;
    for (const char *table : {"TABELUSER", "LOGININFO", "LOGOUTINFO"})
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE useridkey IS NULL OR useridkey <> LOWER(userid)")
                           .arg(QLatin1String(table)))
                 .toInt();
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {10000, 100000});
    const int users = sizes.value(0), auditRows = sizes.value(1, 10 * users);

    QTextStream out(stdout);
    bench::headline(out);
    out << "users  audit rows/table  refold s  second opening s  check\n";
    TestDb t;
    Database &db = t.db();
    staleBook(db, users, auditRows);
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("ANALYZE"));
    const DataSource source = db.source();
    Database::closeAll();
    try {
        QElapsedTimer timer;
        timer.start();
        Database::open(source);
        const double refoldS = timer.nsecsElapsed() / 1e9;
        Database::closeAll();
        timer.restart();
        Database &again = Database::open(source);
        const double secondS = timer.nsecsElapsed() / 1e9;
        const int left = stale(again);
        out << qSetFieldWidth(5) << users << qSetFieldWidth(0) << "  " << qSetFieldWidth(16) << auditRows
            << qSetFieldWidth(0) << "  " << qSetFieldWidth(8) << QString::number(refoldS, 'f', 2) << qSetFieldWidth(0)
            << "  " << qSetFieldWidth(16) << QString::number(secondS, 'f', 2) << qSetFieldWidth(0) << "  "
            << (left == 0 ? "ok" : QStringLiteral("%1 keys stale").arg(left)) << "\n";
        return left == 0 ? 0 : 1;
    } catch (const DbError &e) {
        out << "failed: " << e.message() << "\n";
        return 2;
    }
}
