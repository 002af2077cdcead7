// Lays out a generated chart and balance table of 100,000 accounts and reports
// the time of each step and the peak resident memory.
#include "db/Database.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/Renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives whole megabytes. It is the
// process's high-water mark, so each print shows the peak so far and never falls after memory is
// freed.
long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void generate(Database &db, const QString &table, int rows)
{
    // The statement is prepared once and reused for every row. Each pass binds seven values by
    // position, in the column order of the INSERT, and then executes.
    db.begin();
    QSqlQuery q(db.handle());
    q.prepare(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                             "saldokredit) VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .arg(table));
    for (int i = 0; i < rows; ++i) {
        q.addBindValue(QStringLiteral("%1.%2.%3.%4").arg(1 + i % 5).arg(1 + i / 50000).arg(i / 1000 % 50).arg(i % 1000, 3, 10, QChar('0')));
        q.addBindValue(QStringLiteral("Akun buku besar nomor %1 untuk uji kecepatan").arg(i));
        q.addBindValue(i % 2 ? QStringLiteral("Debet") : QStringLiteral("Kredit"));
        q.addBindValue(QStringLiteral("Riil"));
        q.addBindValue(QStringLiteral("Aktif"));
        // qlonglong keeps i * 1234567 from overflowing int. The debit balance runs from
        // -5000000000 (i = 0) up to just under 95000000000, so negative balances occur.
        q.addBindValue(qlonglong(i) * 1234567 % 99999999999LL - 5000000000LL);
        q.addBindValue(qlonglong(i) * 7654321 % 99999999999LL);
        // Any failed insert ends the process through qFatal, so the later timings always run on
        // complete tables.
        if (!q.exec())
            qFatal("insert failed");
    }
    db.commit();
}

void measure(reports::ReportEngine &engine, const QString &layoutName)
{
    using namespace reports;
    const Layout &layout = engine.layout(layoutName);
    const CommandDef *cmd = engine.registry().command(layout.command);
    QElapsedTimer t;
    t.start();
    // The command is closed before the run and again at the end of measure, so the two layouts
    // measured from main each start with it closed.
    engine.dataEnv().close(cmd->name);
    const ResultSet &rows = engine.dataEnv().run(cmd->name, {}, Database::get());
    // restart() returns the elapsed time and resets the timer, so fetch, layout and paint are
    // timed as separate intervals.
    const qint64 fetchMs = t.restart();
    RenderContext ctx;
    ctx.printedAt = QDateTime::currentDateTime();
    const PageList pages = layOut(layout, &rows, cmd, ctx);
    const qint64 layoutMs = t.restart();
    // Only page 0 is painted, at 96 dpi, so the paint time covers the first page alone.
    const QImage first = renderPage(pages, 0, 96);
    const qint64 paintMs = t.elapsed();
    size_t items = 0;
    for (const Page &p : pages.pages)
        items += p.items.size();
    std::printf("%-18s rows %d  fetch %lld ms  layout %lld ms  pages %d  items %zu  first page painted in %lld ms  "
                "peak RSS %ld MB\n",
                qPrintable(layoutName), rows.rowCount(), fetchMs, layoutMs, pages.pageCount(), items, paintMs,
                peakRssMb());
    engine.dataEnv().close(cmd->name);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, and that leaves both tables empty.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    DataSource ds;
    ds.name = QString::fromLatin1(DataSource::Akuntansi);
    ds.file = dir.filePath(QStringLiteral("bench.sqlite"));
    Database &db = Database::open(ds);
    QElapsedTimer t;
    t.start();
    // Both tables get the same number of rows, and the generation time covers the two together.
    generate(db, QStringLiteral("TABELAKUN"), rows);
    generate(db, QStringLiteral("SALDOAWAL2003"), rows);
    std::printf("generated %d accounts in two tables in %lld ms; peak RSS %ld MB\n", rows, t.elapsed(), peakRssMb());
    reports::ReportEngine &engine = reports::ReportEngine::instance();
    measure(engine, QStringLiteral("TabelAkun"));
    measure(engine, QStringLiteral("rptSaldoAwal2003"));
    return 0;
}
