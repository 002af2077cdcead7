// Times batch posting and the balance replay over a generated year of a fund's journals,
// and checks the result against posting journal by journal, line by line, in memory.
// When the ledger tool is on PATH, the same year is written as its journal and
// `ledger -f <file> bal` is timed beside posting (the median of five runs each), its balances
// checked equal to the posted ones.
//
//   bench_posting [lines ...]        (default: 10000 50000 100000 200000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "db/Database.h"
#include "db/Dates.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "posting/Posting.h"
#include "posting/modPostingTransaksi.h"
#include "support/TestDb.h"
#include "common/GeneratedBooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using namespace bench;

namespace {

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

constexpr int Runs = 5;

// The middle one of the runs: one slow run on a loaded machine does not move it.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Amounts are counts of 1/10000.
QString decimal(qint64 raw)
{
    const QString sign = raw < 0 ? QStringLiteral("-") : QString();
    const quint64 v = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    return QStringLiteral("%1%2.%3").arg(sign).arg(v / 10000).arg(v % 10000, 4, 10, QChar('0'));
}

qint64 raw(QString text)
{
    text.remove(',');
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split('.');
    qint64 v = parts[0].toLongLong() * 10000;
    if (parts.size() > 1)
        v += parts[1].leftJustified(4, '0').left(4).toLongLong();
    return negative ? -v : v;
}

// The year as the ledger tool's journal: the opening balances, then every line as the change
// of its account's balance by the posting rule. Lines are unbalanced virtual postings, as
// the fund's journals need not balance line by line.
void writeLedger(const Books &b, const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&f);
    out << QDate(b.year, 1, 1).toString("yyyy/MM/dd") << " Saldo awal\n";
    for (int a = 0; a < Accounts; ++a)
        out << "    (" << accountNumber(a) << ")  " << decimal(b.opening[a]) << "\n";
    for (const Journal &j : b.journals) {
        out << "\n" << j.date.toString("yyyy/MM/dd") << " " << j.nomor << "\n";
        for (const Line &l : j.lines) {
            const qint64 d = l.debet > 0 && l.kredit <= 0 ? l.debet : 0;
            const qint64 k = l.kredit > 0 && l.debet <= 0 ? l.kredit : 0;
            const qint64 change = b.side[l.account] == QLatin1String("Debet") ? d - k : k - d;
            out << "    (" << accountNumber(l.account) << ")  " << decimal(change) << "\n";
        }
    }
}

QByteArray runLedger(const QString &ledger, const QStringList &args)
{
    QProcess p;
    p.start(ledger, args);
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

double timeLedger(const QString &ledger, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    runLedger(ledger, {"-f", file, "bal"});
    return timer.nsecsElapsed() / 1e9;
}

// Accounts whose balance by the ledger tool differs from the posted one.
int ledgerDiffers(Database &db, const QString &ledger, const QString &file)
{
    std::map<QString, qint64> balance;
    const QByteArray flat = runLedger(ledger, {"-f", file, "bal", "--flat", "--empty", "--no-total", "--balance-format",
                                               "%(account)\t%(quantity(display_total))\n"});
    for (const QByteArray &row : flat.split('\n')) {
        const QList<QByteArray> f = row.split('\t');
        if (f.size() == 2)
            balance[QString::fromUtf8(f[0])] = raw(QString::fromUtf8(f[1]).trimmed());
    }
    int wrong = 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorakun, saldo FROM %1").arg(YearTables::opening(Year)));
    while (q.next()) {
        const auto it = balance.find(q.value(0).toString());
        if (it == balance.end() || it->second != q.value(1).toLongLong())
            ++wrong;
    }
    return wrong + (int(balance.size()) != Accounts ? 1 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {10000, 50000, 100000, 200000});
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    QTemporaryDir dir;

    QTextStream out(stdout);
    bench::headline(out);
    out << "   lines  journals  load s  posting s  replay s  us/line  check\n";
    for (int lines : sizes) {
        const Books books = generate(lines);
        // Each run posts a freshly loaded year, then the ledger tool reads the same year, so
        // that both meet the same load of the machine; the last posting is checked.
        const QString file = dir.filePath(QStringLiteral("year%1.ledger").arg(lines));
        if (!ledger.isEmpty())
            writeLedger(books, file);
        std::optional<TestDb> t;
        std::vector<double> loads, posts, ledgers;
        Posting::BatchResult r;
        for (int run = 0; run < Runs; ++run) {
            t.reset();
            t.emplace();
            QElapsedTimer timer;
            timer.start();
            load(t->db(), books);
            loads.push_back(timer.nsecsElapsed() / 1e9);
            timer.restart();
            r = Posting::postUpTo(t->db(), Year, 12);
            posts.push_back(timer.nsecsElapsed() / 1e9);
            if (!ledger.isEmpty())
                ledgers.push_back(timeLedger(ledger, file));
        }
        const double loadS = median(loads), postS = median(posts);
        const double ledgerS = ledgers.empty() ? 0 : median(ledgers);
        Database &db = t->db();
        QElapsedTimer timer;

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
        if (!ledger.isEmpty()) {
            const int differ = ledgerDiffers(db, ledger, file);
            out << QString("ledger bal: %1 s, ratio %2 x%3\n")
                       .arg(ledgerS, 0, 'f', 2)
                       .arg(postS / ledgerS, 0, 'f', 2)
                       .arg(differ == 0 ? QString() : QStringLiteral(", %1 balances differ").arg(differ));
        }
        out.flush();
    }
    return 0;
}
