// Times the data of the four ledger reports over a generated, posted fund year: the
// movements of every account and of one account for the whole year (fill and read), the
// trial balance and the worksheet as of 31 December, and the movements of every account
// laid out and written to PDF.
//
//   bench_ledger [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "common/GeneratedBooks.h"
#include "db/DbError.h"
#include "ledger/LedgerMovements.h"
#include "ledger/MovementReports.h"
#include "ledger/TrialBalance.h"
#include "posting/Posting.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>
#include <sys/resource.h>

using namespace bench;

namespace {

reports::ReportEngine &engine()
{
    return reports::ReportEngine::instance();
}

// Seconds taken by the call, or -1 when it failed (the reason goes to stderr).
template <class F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    try {
        f();
    } catch (const DbError &e) {
        QTextStream(stderr) << "failed: " << e.driverText() << "\n";
        return -1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "failed: " << e.what() << "\n";
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

// The largest the process has been so far, in megabytes.
long peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

QString seconds(double s)
{
    return s < 0 ? QStringLiteral("failed") : QString::number(s, 'f', 3);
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
    out << "   lines  movements  one account  trial bal.  worksheet  movements PDF  (CPU)  pages  peak MB\n";
    const QDate first(Year, 1, 1), last(Year, 12, 31);
    for (int lines : sizes) {
        const Books books = generate(lines);
        TestDb t;
        Database &db = t.db();
        load(db, books);
        Posting::postUpTo(db, Year, 12);
        MovementReports::install();

        const LedgerMovements::Request all{first, last, QString()};
        const LedgerMovements::Request one{first, last, accountNumber(7)};
        const auto readCommand = [&](const LedgerMovements::Request &r) {
            const reports::LayoutEntry *l = engine().registry().layout(LedgerMovements::layout(r));
            return [&db, r, command = l->command] { engine().dataEnv().run(command, LedgerMovements::values(r), db); };
        };
        const double movements = timed([&] { LedgerMovements::run(db, all, {}, readCommand(all)); });
        const double perAccount = timed([&] { LedgerMovements::run(db, one, {}, readCommand(one)); });
        double balances[2];
        int i = 0;
        for (const TrialBalance::Kind *k : {&TrialBalance::neracaSaldo(), &TrialBalance::neracaLajur()}) {
            const QString command = engine().registry().layout(k->layout)->command;
            balances[i++] = timed([&] {
                TrialBalance::run(db, *k, {last, std::nullopt}, {}, [&] { engine().dataEnv().run(command, {}, db); });
            });
        }
        int pages = 0;
        QTemporaryDir dir;
        const std::clock_t cpuStart = std::clock();
        const double pdf = timed([&] {
            LedgerMovements::run(db, all, {}, [&] {
                const reports::PageList pl = engine().prepare(LedgerMovements::layout(all));
                pages = pl.pageCount();
                reports::writePdf(pl, dir.filePath(QStringLiteral("movements.pdf")));
            });
        });
        // Processor time beside the clock: on a busy machine the clock also counts waiting.
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                   .arg(lines, 8)
                   .arg(seconds(movements), 10)
                   .arg(seconds(perAccount), 12)
                   .arg(seconds(balances[0]), 11)
                   .arg(seconds(balances[1]), 10)
                   .arg(seconds(pdf), 14)
                   .arg(seconds(cpu), 6)
                   .arg(pages, 6)
                   .arg(peakMegabytes(), 8);
        out.flush();
    }
    return 0;
}
