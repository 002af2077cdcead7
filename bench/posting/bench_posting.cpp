// Times batch posting and the balance replay over a generated year of a fund's journals,
// and checks the result against posting journal by journal, line by line, in memory.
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
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <map>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {10000, 50000, 100000, 200000});

    QTextStream out(stdout);
    bench::headline(out);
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
