// Times the period balance look-up for one column and the two-column statement runs (with
// the balance-sheet note stages and the report's command and page layout) over a generated
// year posted by the posting routine, and checks the look-up against the balance replay.
//
//   bench_statements [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "posting/Posting.h"
#include "posting/modPostingTransaksi.h"
#include "reports/ReportEngine.h"
#include "statements/StatementRun.h"
#include "statements/modCariSaldo.h"
#include "support/TestDb.h"
#include "common/GeneratedBooks.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace bench;

namespace {

// Reads the seconds since the last start or restart and then restarts the timer, so that
// consecutive calls time back-to-back phases: first the posting, then the look-up.
double seconds(QElapsedTimer &t)
{
    const double s = t.nsecsElapsed() / 1e9;
    t.restart();
    return s;
}

// Accounts whose looked-up balance differs from the replay's tempsaldo.
int compareWithReplay(Database &db, const QDate &date)
{
    // The replay and the count share one transaction. NERACASALDO must already hold the look-up
    // for the same date, and main keeps that order.
    Transaction tx(db);
    modPostingTransaksi::PostingLaporan(db, QDate(Year, 1, 1), date);
    // The LEFT JOIN also counts an account that is in the year's opening table but has no
    // NERACASALDO row, because n.saldo is then NULL.
    const int wrong = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 y LEFT JOIN NERACASALDO n ON n.nomorakun = "
                                               "y.nomorakun WHERE n.saldo IS NULL OR n.saldo <> y.tempsaldo")
                                    .arg(YearTables::opening(Year)))
                          .toInt();
    tx.commit();
    return wrong;
}

// The timed span covers the statement run together with the report's page layout, which runs
// inside its callback and stores the page count.
double statementRun(Database &db, const StatementRun::Kind &kind, const QString &layout, int &pages)
{
    QElapsedTimer t;
    t.start();
    StatementRun::twoColumns(db, kind, QDate(Year, 12, 31), QDate(Year, 6, 30), {}, [&] {
        pages = reports::ReportEngine::instance().prepare(layout, {}).pageCount();
    });
    return seconds(t);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {10000, 50000, 100000, 200000});

    QTextStream out(stdout);
    bench::headline(out);
    out << "   lines  posting s  look-up s  neraca 2 kol s  aktiva bersih 2 kol s  check\n";
    for (int lines : sizes) {
        const Books books = generate(lines);
        TestDb t;
        Database &db = t.db();
        load(db, books);
        QElapsedTimer timer;
        timer.start();
        Posting::postUpTo(db, Year, 12);
        const double postS = seconds(timer);

        {
            // The year-end look-up runs with lockRun inside a transaction, and lookupS includes
            // the commit.
            Transaction tx(db);
            modCariSaldo::lockRun(db);
            modCariSaldo::PeriodeSaldo(db, QStringLiteral("NERACASALDO"), QDate(Year, 12, 31));
            tx.commit();
        }
        const double lookupS = seconds(timer);
        // The replay check is not timed: lookupS has already been read, and the timer is not read
        // again until statementRun starts its own.
        int wrong = compareWithReplay(db, QDate(Year, 12, 31));
        {
            Transaction tx(db);
            // The mid-year look-up overwrites NERACASALDO and is checked straight afterwards, so
            // both dates are compared against their own replay.
            modCariSaldo::PeriodeSaldo(db, QStringLiteral("NERACASALDO"), QDate(Year, 6, 30));
            tx.commit();
        }
        wrong += compareWithReplay(db, QDate(Year, 6, 30));

        int pages = 0;
        const double neracaS = statementRun(db, StatementRun::neraca(), QStringLiteral("rptNeraca2003"), pages);
        // Each statement is expected to fill exactly one page; any other page count adds one to
        // the wrong total.
        wrong += pages == 1 ? 0 : 1;
        const double aktivaS =
            statementRun(db, StatementRun::aktivaBersih(), QStringLiteral("rptAktivaBersih2003"), pages);
        wrong += pages == 1 ? 0 : 1;
        // The last column prints ok only when both balance checks and both page checks pass.
        out << QString("%1 %2 %3 %4 %5  %6\n")
                   .arg(lines, 8)
                   .arg(postS, 10, 'f', 3)
                   .arg(lookupS, 10, 'f', 3)
                   .arg(neracaS, 15, 'f', 3)
                   .arg(aktivaS, 22, 'f', 3)
                   .arg(wrong == 0 ? QStringLiteral("ok") : QStringLiteral("%1 WRONG").arg(wrong));
        out.flush();
    }
    return 0;
}
