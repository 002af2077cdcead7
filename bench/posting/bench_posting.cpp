// Times batch posting and the balance replay over a generated year of a fund's journals,
// and checks the result against posting journal by journal, line by line, in memory.
//
//   bench_posting [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "db/Database.h"
#include "db/Dates.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "posting/Posting.h"
#include "posting/modPostingTransaksi.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int Accounts = 500;
constexpr int LinesPerJournal = 5;
constexpr int Year = 2004;

struct Line
{
    int account;
    qint64 debet;  // -1: NULL
    qint64 kredit; // -1: NULL
};

struct Journal
{
    int kind;
    QString nomor;
    QDate date;
    std::vector<Line> lines;
};

QString accountNumber(int a)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(1 + a % 5)
        .arg(1 + (a / 5) % 4)
        .arg(10 + (a / 20) % 25)
        .arg(a, 3, 10, QChar('0'));
}

QVariant amount(qint64 raw)
{
    return raw < 0 ? Sql::nullInt() : QVariant(raw);
}

// Inserts rows of `width` values, many rows per statement.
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

struct Books
{
    std::vector<QString> side;   // per account
    std::vector<qint64> opening; // per account
    std::vector<Journal> journals;
};

Books generate(int lines)
{
    QRandomGenerator rnd(2004);
    Books b;
    for (int a = 0; a < Accounts; ++a) {
        b.side.push_back(a % 3 == 0 ? QStringLiteral("Kredit") : QStringLiteral("Debet"));
        b.opening.push_back(qint64(rnd.bounded(2000000000)) * 10);
    }
    const int count = lines / LinesPerJournal;
    const auto &kinds = JournalKinds::all();
    for (int j = 0; j < count; ++j) {
        Journal jr;
        jr.kind = j % 6;
        jr.nomor = QStringLiteral("%1/%2/%3").arg(kinds[jr.kind].fixedCode).arg(Year).arg(j, 6, 10, QChar('0'));
        jr.date = QDate(Year, 1, 1).addDays(qint64(j) * 366 / count);
        for (int l = 0; l < LinesPerJournal; ++l) {
            const qint64 raw = qint64(rnd.bounded(100000000)) + 1;
            const bool debit = l < 2;
            // Now and then the unused side holds 0 instead of NULL, as imported lines do.
            const qint64 other = rnd.bounded(10) == 0 ? 0 : -1;
            jr.lines.push_back({int(rnd.bounded(Accounts)), debit ? raw : other, debit ? other : raw});
        }
        b.journals.push_back(std::move(jr));
    }
    return b;
}

void load(Database &db, const Books &b)
{
    Transaction tx(db);
    QVariantList chart, year;
    for (int a = 0; a < Accounts; ++a) {
        chart << accountNumber(a) << accountNumber(a) << b.side[a];
        year << accountNumber(a) << accountNumber(a) << b.side[a] << b.opening[a] << b.opening[a];
    }
    insertRows(db, QStringLiteral("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES "), 3, chart);
    insertRows(db,
               QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) VALUES ")
                   .arg(YearTables::opening(Year)),
               5, year);
    const auto &kinds = JournalKinds::all();
    for (int k = 0; k < kinds.size(); ++k) {
        QVariantList headers, lines;
        for (const Journal &j : b.journals) {
            if (j.kind != k)
                continue;
            headers << j.nomor << Sql::date(j.date) << QStringLiteral("generated");
            for (const Line &l : j.lines)
                lines << j.nomor << accountNumber(l.account) << amount(l.debet) << amount(l.kredit);
        }
        insertRows(db, QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, keterangan) VALUES ").arg(kinds[k].header),
                   3, headers);
        insertRows(db, QStringLiteral("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES ").arg(kinds[k].lines),
                   4, lines);
    }
    tx.commit();
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("ANALYZE"));
}

// Journal by journal in date and number order; returns the number of mismatches.
int verify(Database &db, const Books &b)
{
    std::vector<const Journal *> order;
    for (const Journal &j : b.journals)
        order.push_back(&j);
    std::sort(order.begin(), order.end(), [](const Journal *x, const Journal *y) {
        return std::tie(x->date, x->nomor, x->kind) < std::tie(y->date, y->nomor, y->kind);
    });
    std::vector<qint64> balance = b.opening;
    std::map<QString, qint64> stamp; // kind|journal|account
    for (const Journal *j : order) {
        for (const Line &l : j->lines) {
            const qint64 d = l.debet > 0 && l.kredit <= 0 ? l.debet : 0;
            const qint64 k = l.kredit > 0 && l.debet <= 0 ? l.kredit : 0;
            balance[l.account] += b.side[l.account] == QLatin1String("Debet") ? d - k : k - d;
        }
        for (const Line &l : j->lines)
            stamp[QStringLiteral("%1|%2|%3").arg(j->kind).arg(j->nomor, accountNumber(l.account))] = balance[l.account];
    }
    int wrong = 0;
    const auto &kinds = JournalKinds::all();
    for (int k = 0; k < kinds.size(); ++k) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT nomorjurnal, nomorakun, saldo FROM %1").arg(kinds[k].lines));
        while (q.next()) {
            const auto it = stamp.find(QStringLiteral("%1|%2|%3").arg(k).arg(q.value(0).toString(), q.value(1).toString()));
            if (it == stamp.end() || q.value(2).isNull() || q.value(2).toLongLong() != it->second)
                ++wrong;
        }
    }
    for (int a = 0; a < Accounts; ++a) {
        const QVariant v = db.scalar(
            QStringLiteral("SELECT saldo FROM %1 WHERE nomorakun = ?").arg(YearTables::opening(Year)), {accountNumber(a)});
        if (v.toLongLong() != balance[a])
            ++wrong;
    }
    return wrong;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    isolateTestEnvironment();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 50000, 100000, 200000};

    QTextStream out(stdout);
    out << "database: " << (TestDb::postgresRequested() ? "PostgreSQL" : "SQLite") << "\n";
    out << "   lines  journals  load s  posting s  replay s  us/line  check\n";
    for (int lines : sizes) {
        const Books books = generate(lines);
        TestDb t;
        Database &db = t.db();
        QElapsedTimer timer;
        timer.start();
        load(db, books);
        const double loadS = timer.nsecsElapsed() / 1e9;

        timer.restart();
        const Posting::BatchResult r = Posting::postUpTo(db, Year, 12);
        const double postS = timer.nsecsElapsed() / 1e9;

        timer.restart();
        {
            Transaction tx(db);
            modPostingTransaksi::PostingLaporan(db, QDate(Year, 1, 1), QDate(Year, 12, 31));
            tx.commit();
        }
        const double replayS = timer.nsecsElapsed() / 1e9;

        int wrong = verify(db, books);
        wrong += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tempsaldo <> saldo").arg(YearTables::opening(Year)))
                     .toInt(); // the whole year replayed equals the posted balances
        if (r.journals != int(books.journals.size()))
            ++wrong;
        out << QString("%1 %2 %3 %4 %5 %6  %7\n")
                   .arg(lines, 8)
                   .arg(r.journals, 9)
                   .arg(loadS, 7, 'f', 2)
                   .arg(postS, 10, 'f', 3)
                   .arg(replayS, 9, 'f', 3)
                   .arg(postS * 1e6 / lines, 8, 'f', 2)
                   .arg(wrong == 0 ? QStringLiteral("ok") : QStringLiteral("%1 WRONG").arg(wrong));
        out.flush();
    }
    return 0;
}
