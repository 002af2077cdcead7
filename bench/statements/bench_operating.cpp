// Times the two-column runs of the results of operations (look-up, notes included) and of
// the changes in net assets (two replays), each with its report's command and page layout,
// over a generated year posted by the posting routine.
//
//   bench_operating [lines ...]        (default: 10000 50000 100000 200000)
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

double statementRun(Database &db, const StatementRun::Kind &kind, const QString &layout, int &pages)
{
    QElapsedTimer t;
    t.start();
    StatementRun::twoColumns(db, kind, QDate(Year, 12, 31), QDate(Year, 6, 30), {}, [&] {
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
    out << "   lines  hasil usaha 2 kol s  perubahan aktiva 2 kol s  pages\n";
    for (int lines : sizes) {
        const Books books = generate(lines);
        TestDb t;
        Database &db = t.db();
        load(db, books);
        Posting::postUpTo(db, Year, 12);
        int pagesH = 0, pagesP = 0;
        const double hasilS = statementRun(db, StatementRun::hasilUsaha(), QStringLiteral("rptHasilUsaha2003"), pagesH);
        const double perubahanS = statementRun(db, StatementRun::perubahanAktivaBersih(),
                                               QStringLiteral("rptPerubahanAktivaBersih2003"), pagesP);
        out << QString("%1 %2 %3  %4/%5\n")
                   .arg(lines, 8)
                   .arg(hasilS, 20, 'f', 3)
                   .arg(perubahanS, 25, 'f', 3)
                   .arg(pagesH)
                   .arg(pagesP);
        out.flush();
    }
    return 0;
}
