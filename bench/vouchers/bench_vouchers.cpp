// Times the voucher list (opening, a keystroke that matches every voucher) and
// the voucher window showing one voucher, over generated Kas Masuk vouchers of
// five lines each.
//
//   bench_vouchers [vouchers ...]        (default: 5000 20000 80000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "journals/ui/JournalListWindow.h"
#include "shell/SystemSettings.h"
#include "support/TestDb.h"
#include "vouchers/VoucherKind.h"
#include "vouchers/ui/VoucherWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTextStream>
#include <algorithm>

namespace {

// Every generated voucher has this many lines, so the lines column is vouchers times five.
constexpr int LinesPerVoucher = 5;

// values is a flat list of width values per row, and up to 200 rows go into one multi-row VALUES
// statement; for example, 450 rows are sent as 200, 200 and 50.
void insertRows(Database &db, const QString &head, int width, const QVariantList &values)
{
    const int perStatement = 200;
    const int rows = int(values.size()) / width;
    const QString one = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(',') + QStringLiteral(")");
    for (int r = 0; r < rows; r += perStatement) {
        const int n = std::min(perStatement, rows - r);
        db.exec(head + QStringList(n, one).join(','), values.mid(r * width, n * width));
    }
}

// The number is unique because it ends in v, while the middle part cycles through months; v = 13
// gives KM/2004/2/13.
QString number(int v)
{
    return QStringLiteral("KM/2004/%1/%2").arg(1 + v % 12).arg(v);
}

void load(Database &db, const JournalTables &k, int vouchers)
{
    // The fixed seed makes every run generate the same dates and amounts, so timings can be
    // compared between runs.
    QRandomGenerator rnd(2004);
    QVariantList headers, lines;
    for (int v = 0; v < vouchers; ++v) {
        // 2004 has 366 days, so an offset from 0 to 365 keeps every date within that year.
        const QDate date = QDate(2004, 1, 1).addDays(rnd.bounded(366));
        headers << number(v) << date.toString(Qt::ISODate) << QStringLiteral("Peserta %1").arg(v)
                << QStringLiteral("Iuran bulan %1").arg(date.month()) << qint64(50000000) << 0;
        for (int l = 0; l < LinesPerVoucher; ++l) {
            const qint64 raw = qint64(rnd.bounded(100000000)) + 1;
            // The first line carries its amount as a debit and the other four as credits, with a
            // NULL in the other column; each line draws its own amount between 1 and 100000000.
            lines << number(v) << QStringLiteral("1.1.%1").arg(l) << (l == 0 ? QVariant(raw) : Sql::nullInt())
                  << (l == 0 ? Sql::nullInt() : QVariant(raw));
        }
    }
    // All header and line inserts go in one transaction, so a failure leaves no partial book
    // behind.
    Transaction tx(db);
    insertRows(db,
               QStringLiteral("INSERT INTO %1 (nomorvoucher, tanggalvoucher, diterimadari, keterangan, jumlah, "
                              "posting) VALUES ")
                   .arg(k.header),
               6, headers);
    insertRows(db, QStringLiteral("INSERT INTO %1 (nomorvoucher, nomorakun, debet, kredit) VALUES ").arg(k.lines), 4,
               lines);
    tx.commit();
}

// Same as a restart-and-read lap timer, but in milliseconds.
double ms(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {5000, 20000, 80000});

    // The first voucher kind supplies the tables that are loaded, the list the window opens and
    // the hand-over slot used below.
    const VoucherKind &kind = VoucherKind::all().first();
    QTextStream out(stdout);
    bench::headline(out);
    out << "vouchers    lines  list open ms  keystroke ms  show one ms  rows\n";
    for (int vouchers : sizes) {
        TestDb t;
        Database &db = t.db();
        load(db, *kind.tables, vouchers);
        QElapsedTimer timer;
        timer.start();
        // The list window's construction is what is timed as list open.
        JournalListWindow list(kind.list, nullptr);
        const double openMs = ms(timer);
        auto *cari = list.findChild<QLineEdit *>(QStringLiteral("txtCari"));
        cari->setText(QStringLiteral("K")); // every number begins with it
        const double keyMs = ms(timer);
        // rows is read after the keystroke, so it counts what the filtered list shows.
        const int rows = list.findChild<QTableView *>()->model()->rowCount();

        // The window is built before the restart, so its construction does not count toward the
        // show time.
        VoucherWindow window(kind);
        timer.restart();
        const int shows = 20;
        for (int i = 0; i < shows; ++i) {
            // Multiplying by 7919 spreads the twenty picks across the vouchers; with 5000
            // vouchers, i = 1 picks number 2919. Each show reads the number handed over through
            // the shared state.
            modMarvesta::state().handOver(kind.handOver).nomor = number((i * 7919) % vouchers);
            window.TampilkanData();
        }
        // The total over the twenty shows is divided to give the average time for one show.
        const double showMs = ms(timer) / shows;
        out << QString("%1 %2 %3 %4 %5 %6\n")
                   .arg(vouchers, 8)
                   .arg(vouchers * LinesPerVoucher, 8)
                   .arg(openMs, 13, 'f', 1)
                   .arg(keyMs, 13, 'f', 1)
                   .arg(showMs, 12, 'f', 2)
                   .arg(rows, 5);
        out.flush();
    }
    return 0;
}
