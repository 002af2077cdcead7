// Times the two-column runs on replayed postings (two replays, the lines of the year's layout,
// the note stages and the report's command and page layout) of the balance sheet, the net
// assets and the results of operations, over a generated year posted by the posting routine:
// a year before 2003 and one after it.
//
//   bench_posting_runs [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "db/Database.h"
#include "posting/Posting.h"
#include "reports/ReportEngine.h"
#include "statements/StatementRun.h"
#include "support/TestDb.h"
#include "common/GeneratedBooks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

using namespace bench;

namespace {

double run(Database &db, const StatementRun::Kind &kind, int year, const QString &layout, int &pages)
{
    QElapsedTimer t;
    t.start();
    StatementRun::twoColumnsPosting(db, kind, QDate(year, 12, 31), QDate(year, 6, 30), {}, [&] {
        pages = reports::ReportEngine::instance().prepare(layout, {}).pageCount();
    });
    return t.nsecsElapsed() / 1e9;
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
    out << "year    lines  neraca s  aktiva bersih s  hasil usaha s  pages\n";
    for (int lines : sizes) {
        for (int year : {2002, 2004}) {
            const Books books = generate(lines, year);
            TestDb t;
            Database &db = t.db();
            load(db, books);
            Posting::postUpTo(db, year, 12);
            const bool before = year < 2003;
            int pagesN = 0, pagesA = 0, pagesH = 0;
            const double neracaS = run(db, StatementRun::neraca(), year, before ? "Neraca" : "rptNeraca2003", pagesN);
            const double aktivaS = run(db, StatementRun::aktivaBersih(), year,
                                       before ? "rptAktivaBersih" : "rptAktivaBersih2003", pagesA);
            const double hasilS = run(db, StatementRun::hasilUsaha(), year,
                                      before ? "rptHasilUsaha" : "rptHasilUsaha2003", pagesH);
            out << QString("%1 %2 %3 %4 %5  %6/%7/%8\n")
                       .arg(year)
                       .arg(lines, 8)
                       .arg(neracaS, 9, 'f', 3)
                       .arg(aktivaS, 16, 'f', 3)
                       .arg(hasilS, 14, 'f', 3)
                       .arg(pagesN)
                       .arg(pagesA)
                       .arg(pagesH);
            out.flush();
        }
    }
    return 0;
}
