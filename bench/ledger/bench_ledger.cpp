// Times the data of the four ledger reports over a generated, posted fund year: the
// movements of every account and of one account for the whole year (fill and read), the
// trial balance and the worksheet as of 31 December, and the movements of every account
// laid out and written to PDF. Then the layout of the movements of every account (the
// engine's prepare) over the same book twice: with its small figures, and with amounts of
// Rp 100-999 billion on balances of hundreds of trillions, each drawn smaller to fit its box.
//
//   bench_ledger [lines ...]        (default: 10000 50000 100000 200000)
//   bench_ledger fit [lines ...]    (only the second table; default: 100000)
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

// The same journals and accounts with large figures: every line Rp 100-999 billion and every
// opening balance Rp 100-700 trillion, so running balances stay hundreds of trillions and
// within the range of one amount.
Books largeFigures(Books b)
{
    QRandomGenerator rnd(1957);
    const qint64 trillion = Q_INT64_C(10000000000000000); // raw count of Rp 1 trillion
    for (qint64 &o : b.opening)
        o = rnd.bounded(qint64(100), qint64(700)) * trillion + rnd.bounded(trillion / 100) * 100;
    for (Journal &j : b.journals)
        for (Line &l : j.lines) {
            const qint64 raw = rnd.bounded(trillion / 10, trillion) / 100 * 100;
            if (l.debet > 0)
                l.debet = raw;
            if (l.kredit > 0)
                l.kredit = raw;
        }
    return b;
}

struct Prepared
{
    double seconds = -1; // the fastest of the runs, by the clock
    double cpu = -1;     // processor time of that run
    int pages = 0;
};

// The movements of every account laid out over a posted book, a few times; the fastest run
// counts, since a busy machine only ever adds time.
Prepared prepareMovements(const Books &books, int runs)
{
    TestDb t;
    Database &db = t.db();
    load(db, books);
    Posting::postUpTo(db, Year, 12);
    MovementReports::install();
    const LedgerMovements::Request all{QDate(Year, 1, 1), QDate(Year, 12, 31), QString()};
    Prepared best;
    for (int r = 0; r < runs; ++r) {
        Prepared run;
        const double total = timed([&] {
            LedgerMovements::run(db, all, {}, [&] {
                const std::clock_t cpuStart = std::clock();
                QElapsedTimer clock;
                clock.start();
                const reports::PageList pl = engine().prepare(LedgerMovements::layout(all));
                run.seconds = clock.nsecsElapsed() / 1e9;
                run.cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
                run.pages = pl.pageCount();
            });
        });
        if (total >= 0 && (best.seconds < 0 || run.seconds < best.seconds))
            best = run;
    }
    return best;
}

void movementsTable(QTextStream &out, const QList<int> &sizes)
{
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
}

// Laying out figures that need the fit against the same book with figures that fit.
void fitTable(QTextStream &out, const QList<int> &sizes)
{
    constexpr int Runs = 3;
    out << "Mutasi Buku Besar " << Year << ", laid out (prepare; fastest of " << Runs << " runs, CPU in brackets)\n";
    out << "   lines  small figures       large figures       ratio  (CPU)  pages\n";
    for (int lines : sizes) {
        const Books books = generate(lines);
        const Prepared small = prepareMovements(books, Runs);
        const Prepared large = prepareMovements(largeFigures(books), Runs);
        const auto ratio = [](double a, double b) {
            return a > 0 && b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-");
        };
        out << QString("%1 %2 (%3) %4 (%5) %6 (%7) %8\n")
                   .arg(lines, 8)
                   .arg(seconds(small.seconds), 13)
                   .arg(seconds(small.cpu))
                   .arg(seconds(large.seconds), 11)
                   .arg(seconds(large.cpu))
                   .arg(ratio(large.seconds, small.seconds), 7)
                   .arg(ratio(large.cpu, small.cpu))
                   .arg(QString("%1/%2").arg(small.pages).arg(large.pages), 10);
        out.flush();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    isolateTestEnvironment();
    const bool fitOnly = argc > 1 && qstrcmp(argv[1], "fit") == 0;
    if (fitOnly) {
        --argc;
        ++argv;
    }
    const QList<int> sizes =
        bench::sizes(argc, argv, fitOnly ? QList<int>{100000} : QList<int>{10000, 50000, 100000, 200000});

    QTextStream out(stdout);
    bench::headline(out);
    if (!fitOnly)
        movementsTable(out, sizes);
    fitTable(out, sizes);
    return 0;
}
