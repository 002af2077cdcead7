/*
 * Rewrites the account, balance and detail-line tables in place so that their rows come back in
 * order, each rewrite in its own transaction that locks the table first. Rows are numbered into a
 * temporary work table on this connection. The real table is then emptied and refilled from that
 * work table, which is dropped afterwards so the next rewrite can create it again.
 * langkahMaintenance lists these rewrites as named steps for a maintenance run.
 */
#include "shell/Maintenance.h"

#include "db/Database.h"
#include "db/EntryHolds.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"

namespace modMaintenance {

namespace {

// A table of this connection only: no other desktop sees it, and a rolled-back
// run leaves nothing behind.
const QString Kerja = QStringLiteral("KERJA_RAPIKAN");

// The line columns carried through a rewrite after the number column; any other column of a lines
// table is not copied back.
const QStringList DetailKolom{"nomorakun", "debet",   "kredit", "debetUS", "kreditUS",
                              "saldo",     "saldoUS", "dolar",  "kurs"};

// A dialect that gives no lock statement returns empty text, and then nothing runs.
void kunci(Database &db, const QString &table)
{
    const QString sql = db.dialect().lockTable(table);
    if (!sql.isEmpty())
        db.exec(sql);
}

// Puts the lines back in number order through the connection's work table.
void tulisUlangDetail(Database &db, const QString &lines, const QString &numberColumn)
{
    const QString cols = (QStringList{numberColumn} + DetailKolom).join(QLatin1Char(','));
    // Lines sort by entry number, then account, so each entry's lines stay together; urutan
    // carries that order into the insert.
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT ROW_NUMBER() OVER (ORDER BY %2, nomorakun) AS urutan, %3 "
                           "FROM %4")
                .arg(Kerja, numberColumn, cols, lines));
    db.exec(db.dialect().emptyTable(lines));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY urutan").arg(lines, cols, Kerja));
    // The work table's name is fixed, so it must be gone before the next rewrite on this
    // connection creates it.
    db.exec(QStringLiteral("DROP TABLE %1").arg(Kerja));
}

} // namespace

QStringList kolomAkun()
{
    return {"nomorakun", "namaakun", "standarsaldo", "jenisakun", "tipeakun"};
}

QStringList kolomSaldo()
{
    return kolomAkun() + kolomJumlah();
}

QStringList kolomJumlah()
{
    return {"saldodebet", "saldokredit", "saldo", "saldoawal"};
}

void isiUlangUrutAkun(Database &db, const QString &target, const QString &source, const QStringList &columns)
{
    const QString cols = columns.join(QLatin1Char(','));
    Transaction tx(db);
    kunci(db, target);
    // Numbered from the source before the target is emptied, as the source may be the target.
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT ROW_NUMBER() OVER (ORDER BY nomorakun) AS nomorurut, %2 "
                           "FROM %3")
                .arg(Kerja, cols, source));
    db.exec(db.dialect().emptyTable(target));
    db.exec(QStringLiteral("INSERT INTO %1 (nomorurut,%2) SELECT nomorurut,%2 FROM %3 ORDER BY nomorurut")
                .arg(target, cols, Kerja));
    db.exec(QStringLiteral("DROP TABLE %1").arg(Kerja));
    // Restarts nomorurut after the copied rows: accounts 101, 205 and 110 come back as 1, 2 and 3
    // in account order, and the next insert gets 4.
    db.exec(db.dialect().restartIdentity(target, QStringLiteral("nomorurut")));
    tx.commit();
}

void ReorgTabelAkun(Database &db)
{
    // Passing kolomAkun rather than kolomSaldo is what leaves the amounts out.
    isiUlangUrutAkun(db, QStringLiteral("TABELAKUN"), QStringLiteral("TABELAKUN"), kolomAkun());
}

void ReorgSaldo(Database &db, const QString &table)
{
    isiUlangUrutAkun(db, table, table, kolomSaldo());
}

QStringList RapikanDetailJurnal(Database &db, const JournalTables &kind)
{
    Transaction tx(db);
    // New entries' lines have no header yet: the ones being typed now stay.
    const QStringList held = EntryHolds::close(db, kind, EntryHolds::headerlessNumbers(kind));
    // The table is locked before any line is deleted, and the held numbers are passed on so that
    // removeHeaderless leaves their lines alone.
    kunci(db, kind.lines);
    EntryHolds::removeHeaderless(db, kind, held);
    // Only a line with both debet and kredit NULL goes; one with either amount, even zero, stays.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE debet IS NULL AND kredit IS NULL").arg(kind.lines));
    tulisUlangDetail(db, kind.lines, QStringLiteral("nomorjurnal"));
    tx.commit();
    return held;
}

QStringList RapikanDetailVoucher(Database &db, const VoucherKinds::Tables &kind)
{
    Transaction tx(db);
    // Same as for journals, without the removal of lines that lack amounts.
    const QStringList held = EntryHolds::close(db, kind, EntryHolds::headerlessNumbers(kind));
    kunci(db, kind.lines);
    EntryHolds::removeHeaderless(db, kind, held);
    tulisUlangDetail(db, kind.lines, QStringLiteral("nomorvoucher"));
    tx.commit();
    return held;
}

const QList<Langkah> &langkahMaintenance()
{
    // Built on the first call; every later call returns the same list.
    static const QList<Langkah> steps = [] {
        QList<Langkah> out;
        out << Langkah{QStringLiteral("TABELAKUN"), [](Database &db) {
                           ReorgTabelAkun(db);
                           return QStringList();
                       }};
        // The closing tables of 2000 to 2003 and the opening tables of 2001 to 2004, interleaved by year.
        for (int y = Years::FirstClosing; y <= 2003; ++y) {
            // The first closing year gets no opening-table step; each later year adds its opening
            // table ahead of its closing one.
            if (y > Years::FirstClosing) {
                const QString opening = YearTables::opening(y);
                // Each lambda captures its table name by value, so each step rewrites its own
                // table after the loop has moved on.
                out << Langkah{opening, [opening](Database &db) {
                                   ReorgSaldo(db, opening);
                                   return QStringList();
                               }};
            }
            const QString closing = YearTables::closing(y);
            out << Langkah{closing, [closing](Database &db) {
                               ReorgSaldo(db, closing);
                               return QStringList();
                           }};
        }
        const QString last = YearTables::opening(2004);
        out << Langkah{last, [last](Database &db) {
                           ReorgSaldo(db, last);
                           return QStringList();
                       }};
        // One step per journal kind, then one per voucher kind, after the chart and balance
        // tables; only these steps can return held numbers.
        for (const JournalTables &k : JournalKinds::all())
            out << Langkah{k.lines, [k](Database &db) { return RapikanDetailJurnal(db, k); }};
        for (const VoucherKinds::Tables &v : VoucherKinds::all())
            out << Langkah{v.lines, [v](Database &db) { return RapikanDetailVoucher(db, v); }};
        return out;
    }();
    return steps;
}

} // namespace modMaintenance
