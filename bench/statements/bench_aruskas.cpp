// Times the two-column cash-flow run (two replays, the copies of the cash and bank journal
// lines, both columns' lines), without and with its report's command and page layout, over
// a generated year posted by the posting routine, the cash and bank journals carrying their
// cash or bank line on its side.
//
//   bench_aruskas [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "common/GeneratedBooks.h"
#include "db/Database.h"
#include "posting/Posting.h"
#include "reports/ReportEngine.h"
#include "statements/StatementRun.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

using namespace bench;

namespace {

double run(Database &db, bool withReport, int &pages, qint64 &increase)
{
    QElapsedTimer t;
    t.start();
    StatementRun::twoColumns(db, StatementRun::arusKas(), QDate(Year, 12, 31), QDate(Year, 6, 30), {}, [&] {
        if (withReport)
            pages = reports::ReportEngine::instance().prepare(QStringLiteral("rptArusKas2003"), {}).pageCount();
    });
    const double s = t.nsecsElapsed() / 1e9;
    increase = db.scalar(QStringLiteral("SELECT kenaikankasbersih FROM LAPORANARUSKAS")).toLongLong();
    return s;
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
    out << "   lines  arus kas 2 kol s (first, again)  with report s  pages\n";
    for (int lines : sizes) {
        Books books = generate(lines);
        cashLinesOnTheirSide(books);
        TestDb t;
        Database &db = t.db();
        load(db, books);
        Posting::postUpTo(db, Year, 12);
        int pages = 0;
        qint64 increase = 0;
        const double first = run(db, false, pages, increase);
        const double again = run(db, false, pages, increase);
        const double withReport = run(db, true, pages, increase);
        out << QString("%1 %2 %3 %4  %5\n")
                   .arg(lines, 8)
                   .arg(first, 12, 'f', 3)
                   .arg(again, 8, 'f', 3)
                   .arg(withReport, 14, 'f', 3)
                   .arg(pages);
        out.flush();
    }
    return 0;
}
