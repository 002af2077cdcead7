/*
 * Fills the NERACALAJUR work table for the worksheet as of a date. For each account of the year's
 * balance table, or of the range, it joins the movements posted from 1 January to the date. It
 * works out the debit and credit sums, the net movement and the balance as high and low parts,
 * then inserts one row per account. A row whose figure lies beyond the money range, or that reads
 * an inexact amount, gets a NULL saldo. After the insert, the lowest such account is looked up,
 * and refuse re-reads the same parts query to throw a DbError naming the cause.
 */
#include "ledger/Worksheet.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/MoneyRange.h"
#include "posting/modPostingTransaksi.h"

#include <QSqlQuery>

namespace Worksheet {

using TrialBalance::Request;

namespace {

// Tail of the messages for a balance that cannot be worked out; also handed to refuseInexact as
// the consequence it names.
const QString Consequence = QStringLiteral("saldo tidak dapat dihitung");

// NULL where the parts' value lies beyond the money range.
QString exact(const QString &high, const QString &low)
{
    // The CASE has no ELSE, so any non-zero result of beyond yields NULL; otherwise the parts are
    // combined into one value.
    return QStringLiteral("CASE WHEN %1 = 0 THEN %2 END")
        .arg(MoneyRange::beyond(high, low), MoneyRange::value(high, low));
}

// Why a row got no balance: an inexact amount it reads, else the first figure of it, as the
// report prints them, that a money column cannot hold.
[[noreturn]] void refuse(Database &db, const QString &parts, QVariantList values, const QString &table,
                         const QString &account, const QDate &date)
{
    // values arrives by copy, so the account for the trailing "p.nomorakun = ?" is appended after
    // the parts query's own placeholder values without touching the caller's list.
    values << account;
    QSqlQuery q = db.exec(QStringLiteral("SELECT p.inexact, %1, %2, %3 FROM (%4) p WHERE p.nomorakun = ?")
                              .arg(MoneyRange::beyond(QStringLiteral("p.dh"), QStringLiteral("p.dl")),
                                   MoneyRange::beyond(QStringLiteral("p.kh"), QStringLiteral("p.kl")),
                                   MoneyRange::beyond(QStringLiteral("p.ch"), QStringLiteral("p.cl")), parts),
                          values);
    // No row for the account: the cause is unknown here, so the general beyond-range message is
    // thrown.
    if (!q.next())
        throw DbError(QString(), modPostingTransaksi::beyondRange(account, date));
    // Causes are tested in order: an inexact amount, then the debit sum, the credit sum and the
    // movement; a balance beyond the range is not tested and reaches the final throw.
    if (q.value(0).toInt())
        modPostingTransaksi::refuseInexact(
            db, QDate(date.year(), 1, 1), date, table,
            {QStringLiteral("saldoawal"), QStringLiteral("saldodebet"), QStringLiteral("saldokredit")}, Consequence);
    if (q.value(1).toInt())
        throw DbError(QString(), QStringLiteral("Mutasi debet akun %1 melebihi batas nilai uang; jumlahnya tidak dapat "
                                                "dicetak")
                                     .arg(account));
    if (q.value(2).toInt())
        throw DbError(QString(), QStringLiteral("Mutasi kredit akun %1 melebihi batas nilai uang; jumlahnya tidak "
                                                "dapat dicetak")
                                     .arg(account));
    if (q.value(3).toInt())
        throw DbError(QString(),
                      QStringLiteral("Mutasi akun %1 melebihi batas nilai uang; %2").arg(account, Consequence));
    throw DbError(QString(), modPostingTransaksi::beyondRange(account, date));
}

} // namespace

// Steps 3, 6 and 7 are reported through step when it is set; step 7 is only reached when no row
// was refused.
void fill(Database &db, const Request &r, const Ledger::StepFn &step)
{
    // Passes the worksheet kind's name to Ledger::yearTable, which is where the year's balance
    // table is found or the run is refused.
    const QString table = Ledger::yearTable(db, r.date.year(), TrialBalance::neracaLajur().name);
    if (step)
        step(3);
    // Emptied first so that rows of an earlier run never mix with this one.
    db.exec(db.dialect().emptyTable(QStringLiteral("NERACALAJUR")));
    const QDate first(r.date.year(), 1, 1);
    QVariantList values;
    // postedMovement appends its placeholder values first and rangeFilter appends after it. This
    // matches the text, where the movement subquery (%9) comes before the WHERE (%10); swapping
    // the two calls would bind the dates and range bounds to the wrong placeholders.
    const QString movements = modPostingTransaksi::postedMovement(db.dialect(), first, r.date, values);
    const QString where = TrialBalance::rangeFilter(r, QStringLiteral("s.nomorakun"), values);
    const QString side = QStringLiteral("s.standarsaldo");
    // The change on the account's normal side, as high and low parts, built from the joined
    // movement sums x.
    const QString ch = modPostingTransaksi::changeHigh(side, QStringLiteral("x"));
    const QString cl = modPostingTransaksi::changeLow(side, QStringLiteral("x"));
    const Dialect &d = db.dialect();
    // Each account's sums as parts (MoneyRange), and whether an amount it reads is inexact.
    const QString parts =
        QStringLiteral("SELECT s.nomorakun, s.namaakun, s.standarsaldo, s.saldodebet, s.saldokredit, s.saldoawal, "
                       "x.dh, x.dl, x.kh, x.kl, %1 AS ch, %2 AS cl, %3 + %1 AS bh, %4 + %2 AS bl, "
                       "CASE WHEN x.inexact = 1 OR %5 OR %6 OR %7 THEN 1 ELSE 0 END AS inexact "
                       "FROM %8 s LEFT JOIN (%9) x ON x.nomorakun = s.nomorakun%10")
            .arg(ch, cl, MoneyRange::high(QStringLiteral("s.saldoawal")),
                 MoneyRange::low(QStringLiteral("s.saldoawal")), d.inexactMoney(QStringLiteral("s.saldoawal")),
                 d.inexactMoney(QStringLiteral("s.saldodebet")), d.inexactMoney(QStringLiteral("s.saldokredit")), table,
                 movements)
            .arg(where);
    // A row with a figure beyond the range, or read from an inexact amount, gets no balance:
    // the run is refused below, naming it.
    const QString refused = QStringLiteral("p.inexact = 1 OR %1 = 1 OR %2 = 1 OR %3 = 1 OR %4 = 1")
                                .arg(MoneyRange::beyond(QStringLiteral("p.dh"), QStringLiteral("p.dl")),
                                     MoneyRange::beyond(QStringLiteral("p.kh"), QStringLiteral("p.kl")),
                                     MoneyRange::beyond(QStringLiteral("p.ch"), QStringLiteral("p.cl")),
                                     MoneyRange::beyond(QStringLiteral("p.bh"), QStringLiteral("p.bl")));
    // saldo is NULL for a refused row and otherwise the combined balance parts. The mutasi columns
    // go through exact, so they are NULL on their own when beyond the range.
    const QString rows =
        QStringLiteral("SELECT p.nomorakun, p.namaakun, p.standarsaldo, p.saldodebet, p.saldokredit, p.saldoawal, "
                       "%1 AS mutasidebet, %2 AS mutasikredit, %3 AS mutasi, "
                       "CASE WHEN %4 THEN NULL ELSE %5 END AS saldo FROM (%6) p")
            .arg(exact(QStringLiteral("p.dh"), QStringLiteral("p.dl")),
                 exact(QStringLiteral("p.kh"), QStringLiteral("p.kl")),
                 exact(QStringLiteral("p.ch"), QStringLiteral("p.cl")), refused,
                 MoneyRange::value(QStringLiteral("p.bh"), QStringLiteral("p.bl")), parts);
    if (step)
        step(6);
    // saldo and the two placed columns all read the same q.saldo, so a NULL balance leaves
    // saldodebet and saldokredit empty too.
    const QString balance = QStringLiteral("q.saldo");
    // NULLIF turns a zero opening balance or zero movement into an empty cell. The values list
    // carries the movement dates and range bounds for the nested parts query.
    db.exec(
        QStringLiteral("INSERT INTO NERACALAJUR (nomorakun, namaakun, standarsaldo, awaldebet, awalkredit, saldoawal, "
                       "mutasidebet, mutasikredit, mutasi, saldo, saldodebet, saldokredit) "
                       "SELECT q.nomorakun, q.namaakun, q.standarsaldo, q.saldodebet, q.saldokredit, "
                       "NULLIF(q.saldoawal, 0), q.mutasidebet, q.mutasikredit, NULLIF(q.mutasi, 0), %1, %2, %3 "
                       "FROM (%4) q")
            .arg(balance, TrialBalance::placed(QStringLiteral("q.standarsaldo"), balance, "Debet"),
                 TrialBalance::placed(QStringLiteral("q.standarsaldo"), balance, "Kredit"), rows),
        values);
    // Every balance is set otherwise, so a missing one is a refused row.
    const QVariant account =
        db.scalar(QStringLiteral("SELECT nomorakun FROM NERACALAJUR WHERE saldo IS NULL ORDER BY nomorakun"));
    // A valid value means at least one row lacks a balance; the lowest such account number is the
    // one refuse explains, and the thrown DbError is what rolls the run back.
    if (account.isValid())
        refuse(db, parts, values, table, account.toString(), r.date);
    // Final step, reached only when every row got its balance.
    if (step)
        step(7);
}

} // namespace Worksheet
