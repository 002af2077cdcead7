// Times the transaction import (Next, the list page, Finish) from a generated source, then
// vouchers from journals and both year deletions on the imported year.
//
//   bench_import [lines ...]        (default: 10000 50000 100000 200000)
//
// Five lines per voucher, 500 source accounts of which 50 are new to the books.
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "ledger/HapusTransaksi.h"
#include "ledger/TransaksiImport.h"
#include "ledger/ui/DaftarImport.h"
#include "support/TestDb.h"
#include "vouchers/HapusVoucher.h"
#include "vouchers/VoucherImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

namespace {

constexpr int Accounts = 500;
constexpr int NewAccounts = 50;
constexpr int LinesPerVoucher = 5;
constexpr int Year = 2004;

QString accountNumber(int a)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(1 + a % 5)
        .arg(1 + (a / 5) % 4)
        .arg(10 + (a / 20) % 25)
        .arg(a, 3, 10, QChar('0'));
}

// rows are flattened row after row into one positional list, and each row must hold width values.
// With Batch = 400, 1000 rows become statements of 400, 400 and 200 rows.
void insertRows(Database &db, const QString &table, const QString &columns, int width, const QList<QVariantList> &rows)
{
    constexpr int Batch = 400;
    // For width 3 this is "(?,?,?)", repeated n times and joined with commas to form the VALUES
    // list.
    const QString one = QStringLiteral("(%1)").arg(QStringList(width, QStringLiteral("?")).join(','));
    for (qsizetype s = 0; s < rows.size(); s += Batch) {
        const qsizetype n = std::min<qsizetype>(Batch, rows.size() - s);
        QVariantList values;
        for (qsizetype i = s; i < s + n; ++i)
            values << rows[i];
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns, QStringList(n, one).join(',')),
                values);
    }
}

double seconds(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform must be set before the application object is built, which lets the bench run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    isolateTestEnvironment();
    QList<int> sizes;
    // A non-numeric argument becomes 0 lines, and so 0 vouchers.
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLatin1(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 50000, 100000, 200000};
    QTextStream out(stdout);
    const bool pg = TestDb::postgresRequested();
    out << (pg ? "PostgreSQL" : "SQLite") << "\n";
    out << "lines\tvouchers\tNext\tlist\tFinish\timport\tvouchers-from-journals\tdelete-vouchers\tdelete-journals\n";
    for (int lines : sizes) {
        // A fresh books database and temporary directory are made for each size and dropped at the
        // end of the iteration, so no size sees another size's data.
        TestDb t;
        Database &books = t.db();
        QTemporaryDir dir;
        DataSource ds;
        QString pgName;
        ds.name = QStringLiteral("bench_source");
        if (pg) {
            // Twelve hex characters of a new UUID keep the source database name apart from other
            // runs on the same server. The database is dropped at the end of the iteration.
            pgName = QStringLiteral("tirasol_bsrc_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            TestDb::serverExec(QStringLiteral("CREATE DATABASE %1").arg(pgName));
            ds = TestDb::serverSource(ds.name, pgName);
        } else {
            ds.driver = Dialect::Sqlite;
            ds.file = dir.filePath(QStringLiteral("marvesta.sqlite"));
        }
        // Integer division drops any remainder. For example, 10003 lines give 2000 vouchers of
        // five lines each.
        const int vouchers = lines / LinesPerVoucher;
        {
            // Opening creates the books' tables there too: the source's own three replace theirs.
            Database &src = Database::open(ds);
            const Dialect &d = src.dialect();
            Transaction tx(src);
            // The three tables are dropped and recreated inside the transaction, so the source
            // holds only the layout and the rows built here.
            for (const char *table : {"KVVOUCHER", "KVJURNAL", "KVNOAKUN"})
                src.exec(QStringLiteral("DROP TABLE %1").arg(table));
            src.exec(QStringLiteral("CREATE TABLE KVVOUCHER (no_voucher %1, tanggal %2, keterangan %1, nm_operator %1, "
                                    "jumlah_mutasi BIGINT)")
                         .arg(d.text(), d.date()));
            src.exec(QStringLiteral("CREATE TABLE KVJURNAL (no_voucher %1, kd_noakun %1, jumlah_debet BIGINT, "
                                    "jumlah_kredit BIGINT)")
                         .arg(d.text()));
            src.exec(QStringLiteral("CREATE TABLE KVNOAKUN (kd_noakun %1, nm_akun %1, std_saldo %1, jns_akun %1)")
                         .arg(d.text()));
            QList<QVariantList> acc, vou, lin;
            for (int a = 0; a < Accounts; ++a)
                acc << QVariantList{accountNumber(a), QStringLiteral("Akun %1").arg(a),
                                    a % 2 ? QStringLiteral("K") : QStringLiteral("D"),
                                    a % 3 ? QStringLiteral("R") : QStringLiteral("N")};
            static const char *codes[] = {"BM", "BK", "KM", "KK", "UM", "JP"};
            // v = 7 gives "BK/2004/000007". Dates cycle every 365 vouchers from 1 January. 2004
            // has 366 days, so 31 December never occurs.
            for (int v = 0; v < vouchers; ++v) {
                const QString nomor = QStringLiteral("%1/%2/%3").arg(codes[v % 6]).arg(Year).arg(v, 6, 10, QChar('0'));
                const QDate date = QDate(Year, 1, 1).addDays(v % 365);
                // jumlah_mutasi is 4 × 10000 = 40000, which equals the voucher's debit total.
                vou << QVariantList{nomor, date.toString(Qt::ISODate), QStringLiteral("Voucher %1").arg(v),
                                    QStringLiteral("operator"), qlonglong(LinesPerVoucher - 1) * 10000};
                // Four debit lines of 10000 and a last credit of 40000 make each voucher balance.
                // The accounts are (v*7 + l*13) % 500; for example, v = 7, l = 0 gives 49, one of
                // the accounts new to the books.
                for (int l = 0; l < LinesPerVoucher; ++l) {
                    const bool credit = l == LinesPerVoucher - 1;
                    lin << QVariantList{nomor, accountNumber((v * 7 + l * 13) % Accounts),
                                        qlonglong(credit ? 0 : 10000),
                                        qlonglong(credit ? (LinesPerVoucher - 1) * 10000 : 0)};
                }
            }
            insertRows(src, "KVNOAKUN", "kd_noakun, nm_akun, std_saldo, jns_akun", 4, acc);
            insertRows(src, "KVVOUCHER", "no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi", 5, vou);
            insertRows(src, "KVJURNAL", "no_voucher, kd_noakun, jumlah_debet, jumlah_kredit", 4, lin);
            tx.commit();
            Database::close(ds.name);
        }
        // After the source is closed under its bench name, the same settings are saved under the
        // Marvesta name.
        ds.name = QString::fromLatin1(DataSource::Marvesta);
        ds.save();
        {
            Transaction tx(books);
            QList<QVariantList> chart;
            // Starting at NewAccounts leaves accounts 0 to 49 out of both the chart and the
            // opening table of Year.
            for (int a = NewAccounts; a < Accounts; ++a)
                chart << QVariantList{accountNumber(a), QStringLiteral("Akun %1").arg(a),
                                      a % 2 ? QStringLiteral("Kredit") : QStringLiteral("Debet")};
            insertRows(books, "TABELAKUN", "nomorakun, namaakun, standarsaldo", 3, chart);
            insertRows(books, YearTables::opening(Year), "nomorakun, namaakun, standarsaldo", 3, chart);
            tx.commit();
        }

        QElapsedTimer timer;
        timer.start();
        // When BENCH_STEPS is set, each progress report goes to stderr with the seconds elapsed
        // since stage began.
        const bool steps = qEnvironmentVariableIsSet("BENCH_STEPS");
        TransaksiImport::stage(books, QDate(Year, 1, 1), QDate(Year, 12, 31), [&](int value, const QString &status) {
            if (steps)
                QTextStream(stderr) << "  " << QString::number(seconds(timer), 'f', 2) << " step " << value << ' '
                                    << status << Qt::endl;
        });
        const double next = seconds(timer);
        timer.restart();
        // The list time covers building the page and loading it.
        DaftarImport page;
        page.load();
        const double list = seconds(timer);
        timer.restart();
        const TransaksiImport::Outcome outcome =
            TransaksiImport::finish(books, books.scalar("SELECT runid FROM KVSTAGING").toString());
        // Any wrong codes, refused vouchers or refused accounts mark the row "skipped!".
        const int skipped = outcome.wrongCode + outcome.refusedVouchers + outcome.refusedAccounts;
        const double finish = seconds(timer);
        timer.restart();
        const QList<int> made = VoucherImport::run(books, {true, true, true, true, true}).counts;
        const double fromJournals = seconds(timer);
        timer.restart();
        // Vouchers are deleted before journals, and each deletion is timed separately.
        YearDeletions::run(books, HapusVoucher::descriptor(), Year);
        const double delVouchers = seconds(timer);
        timer.restart();
        YearDeletions::run(books, YearDeletions::journals(), Year);
        const double delJournals = seconds(timer);
        int total = 0;
        for (int c : made)
            total += c;
        // The import column is the sum of Next, list and Finish. The count of vouchers made from
        // journals follows in brackets.
        out << lines << '\t' << vouchers << '\t' << QString::number(next, 'f', 2) << '\t'
            << QString::number(list, 'f', 2) << '\t' << QString::number(finish, 'f', 2) << '\t'
            << QString::number(next + list + finish, 'f', 2) << '\t' << QString::number(fromJournals, 'f', 2) << " ("
            << total << ")\t" << QString::number(delVouchers, 'f', 2) << '\t' << QString::number(delJournals, 'f', 2)
            << (skipped ? "\tskipped!" : "") << Qt::endl;
        if (pg)
            TestDb::serverExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgName));
    }
    return 0;
}
