/*
 * Fills the LAPORANBUKUBESAR work table with posted journal lines for the general-ledger movement
 * report, and gives the report engine the layout, parameters and title to print it. check refuses
 * a bad request before anything is written. run then installs the report definitions, opens one
 * transaction, takes the run lock and calls fill, then calls read before the commit. fill empties
 * the table and refuses the first inexact amount or running balance among the lines it would copy.
 * It then copies the kinds in fillOrder, one step each, and last refuses an inexact opening
 * balance of any account now in the table.
 */
#include "ledger/LedgerMovements.h"

#include "accounts/ChartOfAccounts.h"
#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "ledger/MovementReports.h"
#include "posting/LineRule.h"

#include <QSqlQuery>

namespace LedgerMovements {

namespace {

// Named in the refusal when the year has no balance table.
const QString Report = QStringLiteral("Laporan Mutasi Buku Besar");
// The consequence placed in both inexact-value messages below.
const QString Unprintable = QStringLiteral("laporan mutasi buku besar tidak dapat dicetak");

// The kinds in the order the report has always filled them.
const QList<const JournalTables *> &fillOrder()
{
    // Built once, on first use. Its six kinds make step run from 1 to 6, matching Steps.
    static const QList<const JournalTables *> order = [] {
        QList<const JournalTables *> out;
        for (const char *k : {"Bank Masuk", "Bank Keluar", "Kas Masuk", "Kas Keluar", "Memorial", "Penyesuaian"})
            out << JournalKinds::byKind(QLatin1String(k));
        return out;
    }();
    return order;
}

// The report adds the amounts it prints and prints each line's running balance: one that is
// not a whole count (a real number in an older book) is refused by name, as posting refuses it.
void refuseInexact(Database &db, const Request &r, const QString &account)
{
    const Dialect &d = db.dialect();
    QStringList parts;
    QVariantList values;
    // One SELECT per kind, joined by UNION ALL. Each part's placeholders (from, to, then the
    // account when one is given) are appended to values in the same order.
    for (const JournalTables *k : fillOrder()) {
        // A stamp counts only on a line the report copies.
        QString sql = QStringLiteral("SELECT h.tanggaljurnal, h.nomorjurnal, l.nomorakun, "
                                     "CASE WHEN %3 THEN 1 ELSE 0 END AS amount, '%2' AS lines FROM %1 h "
                                     "JOIN %2 l ON l.nomorjurnal = h.nomorjurnal "
                                     "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ? AND (%3 OR (%4 AND "
                                     "(l.debet IS NOT NULL OR l.kredit IS NOT NULL)))")
                          .arg(k->header, k->lines, LineRule::inexact(d, QStringLiteral("l")),
                               d.inexactMoney(QStringLiteral("l.saldo")));
        values << Sql::date(r.from) << Sql::date(r.to);
        if (!account.isEmpty()) {
            sql += QStringLiteral(" AND l.nomorakun = ?");
            values << account;
        }
        parts << sql;
    }
    // Sorting amount DESC puts a journal's inexact debit or credit ahead of an inexact running
    // balance in the same journal. Only the first row is read.
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorjurnal, nomorakun, amount, lines FROM (%1) u "
                                         "ORDER BY tanggaljurnal, nomorjurnal, amount DESC, nomorakun")
                              .arg(parts.join(QStringLiteral(" UNION ALL "))),
                          values);
    // No row: every line the fill would copy is exact.
    if (!q.next())
        return;
    // amount 1 means the line's debit or credit itself is inexact. 0 means only its stamped saldo
    // is, and the last column names the line table that holds it.
    if (q.value(2).toInt() == 1)
        throw DbError(QString(), LineRule::inexactMessage(q.value(0).toString(), q.value(1).toString(),
                                                          QStringLiteral("jumlah mutasinya tidak dapat dihitung")));
    const ExactMoney::Found stamp{q.value(1).toString(), QStringLiteral("saldo"), q.value(0).toString(),
                                  QStringLiteral("jurnal")};
    throw DbError(QString(), ExactMoney::message(stamp, q.value(3).toString(), Unprintable));
}

// The opening balance of every account the report prints.
void refuseInexactOpening(Database &db, const Request &r)
{
    // The opening table of the range's year. Only accounts that the filled work table holds are
    // checked.
    const QString opening = YearTables::opening(r.from.year());
    if (const auto refused =
            ExactMoney::refusal(db, opening, {QStringLiteral("saldoawal")}, Unprintable,
                                QStringLiteral("nomorakun IN (SELECT nomorakun FROM LAPORANBUKUBESAR)")))
        throw DbError(QString(), *refused);
}

} // namespace

void check(Database &db, const Request &r)
{
    if (r.from > r.to)
        throw Ledger::Refused(QStringLiteral("Dari tanggal tidak boleh sesudah sampai tanggal"),
                              QStringLiteral("Tanggal Mutasi"), QStringLiteral("DTDari"));
    // Opening balances are kept per year, so both dates must fall in one year's table.
    if (r.from.year() != r.to.year())
        throw Ledger::Refused(QStringLiteral("Laporan Mutasi Buku Besar harus pada tahun yang sama"),
                              QStringLiteral("Tahun Mutasi"));
    // Called only for its refusal; the table name it returns is not needed here.
    Ledger::yearTable(db, r.from.year(), Report);
    // An account that is blank after trimming means every account, and skips the chart look-up.
    const QString account = r.account.trimmed();
    if (!account.isEmpty() &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM TABELAKUN WHERE nomorakun = ?"), {account}).toInt() == 0)
        throw Ledger::Refused(ChartOfAccounts::notInChart(account), QStringLiteral("Nomor Akun"),
                              QStringLiteral("txtNomorAkun"));
}

void fill(Database &db, const Request &r, const Ledger::StepFn &step)
{
    // Emptied first. A refusal below leaves the emptying to the caller's rollback.
    db.exec(db.dialect().emptyTable(QStringLiteral("LAPORANBUKUBESAR")));
    const QString account = r.account.trimmed();
    // Runs before any insert, so a refused run copies nothing.
    refuseInexact(db, r, account);
    int done = 0;
    for (const JournalTables *k : fillOrder()) {
        // Each line takes the description of its own journal; a zero debit still makes a debit row.
        QString sql = QStringLiteral("INSERT INTO LAPORANBUKUBESAR (tanggal, nomorakun, nomorjurnal, keterangan, debet, "
                                     "kredit, saldo) "
                                     "SELECT h.tanggaljurnal, l.nomorakun, l.nomorjurnal, h.keterangan, l.debet, "
                                     "CASE WHEN l.debet IS NULL THEN l.kredit END, COALESCE(l.saldo, 0) "
                                     "FROM %1 h JOIN %2 l ON l.nomorjurnal = h.nomorjurnal "
                                     "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ? "
                                     "AND (l.debet IS NOT NULL OR l.kredit IS NOT NULL)")
                          .arg(k->header, k->lines);
        // Bound as from, to, then the account. BETWEEN includes both dates.
        QVariantList v{Sql::date(r.from), Sql::date(r.to)};
        if (!account.isEmpty()) {
            sql += QStringLiteral(" AND l.nomorakun = ?");
            v << account;
        }
        db.exec(sql, v);
        // done counts 1 to 6 in fillOrder.
        if (step)
            step(++done);
    }
    // Runs after the inserts, because the opening check covers only the accounts the table now
    // holds.
    refuseInexactOpening(db, r);
}

void run(Database &db, const Request &r, const Ledger::StepFn &step, const Ledger::ReadFn &read)
{
    // Runs before the transaction, so a refusal writes and locks nothing.
    check(db, r);
    // Registers the definitions outside the transaction. install skips commands that already have
    // their SQL.
    MovementReports::install();
    Transaction tx(db);
    Ledger::lock(db, QStringLiteral("LAPORANBUKUBESAR"));
    fill(db, r, step);
    // The table is read inside the transaction and lock, so another desktop's run cannot empty the
    // rows first.
    if (read)
        read();
    tx.commit();
}

// For example, 2004 with account 1100 gives rptMutasiPerAkun2004, and a blank account gives
// rptMutasiBukuBesar2004.
QString layout(const Request &r)
{
    return MovementReports::layoutName(r.from.year(), !r.account.trimmed().isEmpty());
}

// This single value binds the one placeholder of the per-account command.
QVariantList values(const Request &r)
{
    const QString account = r.account.trimmed();
    return account.isEmpty() ? QVariantList() : QVariantList{account};
}

QString title(const Request &r)
{
    return QStringLiteral("Periode: %1 - %2").arg(Dates::reportDate(r.from), Dates::reportDate(r.to));
}

} // namespace LedgerMovements
