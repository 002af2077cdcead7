// Times the notes computation of both families, a two-column run (stages 1 to 3) and a
// one-column run after it, over generated period balances, and checks each note's row count
// and its three sums against the in-memory model of the catalogue.
//
//   bench_notes [accounts ...]        (default: 500 5000 50000)
//
// SQLite by default; TIRASOL_TEST_DB=postgresql with PGHOST, PGPORT and PGUSER for a server.

#include "common/BenchArgs.h"
#include "notes/NotesFixture.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

using namespace nfx;

// Notes whose row count or a sum differs from the model.
int verify(Database &db, const NoteSet &model, int *rows)
{
    // A note counts once as wrong however many of its four figures differ. rows collects the real
    // row counts for the caller.
    int wrong = 0;
    *rows = 0;
    for (const ::Notes::NoteFamily *f : families())
        for (const ::Notes::NoteEntry &e : f->entries) {
            qint64 count = 0, lalu = 0, kini = 0, mutasi = 0;
            // A table the model lacks expects zero rows and zero sums.
            const auto it = model.find(e.table);
            if (it != model.end())
                for (const auto &[nomor, r] : it->second) {
                    ++count;
                    lalu += r.lalu.value_or(0);
                    kini += r.kini.value_or(0);
                    mutasi += r.mutasi.value_or(0);
                }
            // COALESCE turns the NULL sum of an empty table into 0, so it matches the model's
            // zero.
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(saldolalu), 0), COALESCE(SUM(saldo), 0), "
                                       "COALESCE(SUM(mutasi), 0) FROM %1")
                            .arg(e.table));
            q.next();
            *rows += q.value(0).toInt();
            if (q.value(0).toLongLong() != count || Sql::toMoney(q.value(1))->raw() != lalu ||
                Sql::toMoney(q.value(2))->raw() != kini || Sql::toMoney(q.value(3))->raw() != mutasi)
                ++wrong;
        }
    return wrong;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    isolateTestEnvironment();
    const QList<int> sizes = bench::sizes(argc, argv, {500, 5000, 50000});

    QTextStream out(stdout);
    bench::headline(out);
    out << "accounts  note rows  load s  two-column s  one-column s  check\n";
    for (int accounts : sizes) {
        const std::vector<QString> numbers = generateAccounts(accounts);
        Books books = generateBooks(numbers, 2004);
        TestDb t;
        Database &db = t.db();
        QElapsedTimer timer;
        timer.start();
        loadBooks(db, books);
        // ANALYZE runs only on PostgreSQL, and it is counted in the load time.
        if (db.dialect().isPostgres())
            db.exec(QStringLiteral("ANALYZE"));
        const double loadS = timer.nsecsElapsed() / 1e9;

        timer.restart();
        twoColumnRun(db);
        const double twoS = timer.nsecsElapsed() / 1e9;
        // Stages 1 to 3 are modelled for every family, to match the two-column run just timed.
        NoteSet model;
        for (const ::Notes::NoteFamily *f : families()) {
            modelStage1(model, *f, books);
            modelStage2(model, *f, books);
            modelStage3(model, *f);
        }
        int rows = 0;
        int wrong = verify(db, model, &rows);

        // The later balances are written to both source tables in one transaction, outside the
        // timed interval.
        books.kini = laterBalances(numbers, 2005);
        {
            Transaction tx(db);
            fillSource(db, QStringLiteral("NERACASALDO"), books.kini);
            fillSource(db, QStringLiteral("SALDOHASILUSAHA"), books.kini);
            tx.commit();
        }
        timer.restart();
        oneColumnRun(db);
        const double oneS = timer.nsecsElapsed() / 1e9;
        // Only stages 2 and 3 are recomputed in the model, so its stage 1 rows stay from the first
        // run.
        for (const ::Notes::NoteFamily *f : families()) {
            modelStage2(model, *f, books);
            modelStage3(model, *f);
        }
        int rowsAfter = 0;
        // The check column sums the mismatches of both runs, while the rows column shows the count
        // after the two-column run.
        wrong += verify(db, model, &rowsAfter);

        out << QString("%1 %2 %3 %4 %5  %6\n")
                   .arg(accounts, 8)
                   .arg(rows, 10)
                   .arg(loadS, 7, 'f', 2)
                   .arg(twoS, 13, 'f', 3)
                   .arg(oneS, 13, 'f', 3)
                   .arg(wrong == 0 ? QStringLiteral("ok") : QStringLiteral("%1 notes WRONG").arg(wrong));
        out.flush();
    }
    return 0;
}
