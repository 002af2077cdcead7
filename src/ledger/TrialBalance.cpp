/*
 * Builds the two trial balance reports: run refuses an account range that runs backwards, then
 * opens a transaction, takes the kind's lock and calls its fill function. For the trial balance,
 * that fill empties NERACASALDO, posts from January 1 of the report year up to the date, then
 * copies the year table's rows into NERACASALDO. The caller's read callback runs before the
 * commit, so it reads the filled table while the lock is still held.
 */
#include "ledger/TrialBalance.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "ledger/Worksheet.h"
#include "notes/NoteStages.h"
#include "posting/modPostingTransaksi.h"

namespace TrialBalance {

// " WHERE <column> BETWEEN ? AND ?" for a range run, with its values.
QString rangeFilter(const Request &r, const QString &column, QVariantList &values)
{
    // Without a range the filter is empty and no values are added, so every account of the year
    // table is copied.
    if (!r.range)
        return QString();
    values << r.range->from << r.range->to;
    return QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(column);
}

// The balance in the column of the normal side, NULL otherwise and when 0.
QString placed(const QString &side, const QString &balance, const char *column)
{
    // For side 'Debet' and a balance of 500, the debit column gets 500 and the credit column NULL;
    // a balance of 0 leaves both NULL.
    return QStringLiteral("CASE WHEN %1 = '%2' AND %3 <> 0 THEN %3 END").arg(side, QLatin1String(column), balance);
}

void fill(Database &db, const Request &r, const Ledger::StepFn &step)
{
    const QString table = Ledger::yearTable(db, r.date.year(), neracaSaldo().name);
    db.exec(db.dialect().emptyTable(QStringLiteral("NERACASALDO")));
    if (step)
        step(1);
    modPostingTransaksi::PostingLaporan(db, QDate(r.date.year(), 1, 1), r.date);
    if (step)
        step(6);
    QVariantList values;
    const QString where = rangeFilter(r, QStringLiteral("nomorakun"), values);
    const QString balance = QStringLiteral("COALESCE(tempsaldo, 0)");
    // ROW_NUMBER counts only the rows that pass the filter, so the numbers run from 1 with no gaps
    // in account order.
    db.exec(QStringLiteral("INSERT INTO NERACASALDO (nomorurut, nomorakun, namaakun, standarsaldo, saldo, saldodebet, "
                           "saldokredit) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY nomorakun), nomorakun, namaakun, standarsaldo, %1, %2, %3 "
                           "FROM %4%5")
                .arg(balance, placed(QStringLiteral("standarsaldo"), balance, "Debet"),
                     placed(QStringLiteral("standarsaldo"), balance, "Kredit"), table, where),
            values);
    if (step)
        step(7);
}

const Kind &neracaSaldo()
{
    static const Kind k{QStringLiteral("Laporan Neraca Saldo"), QStringLiteral("rptNeracaSaldo"),
                        Notes::statementsLockKey(), &fill};
    return k;
}

const Kind &neracaLajur()
{
    static const Kind k{QStringLiteral("Laporan Neraca Lajur"), QStringLiteral("rptNeracaLajur"),
                        QStringLiteral("NERACALAJUR"), &Worksheet::fill};
    return k;
}

void run(Database &db, const Kind &kind, const Request &r, const Ledger::StepFn &step, const Ledger::ReadFn &read)
{
    // Compared as the run compares them; a range that runs backwards could only give an empty report.
    if (r.range && !r.range->from.isEmpty() && !r.range->to.isEmpty() && r.range->from > r.range->to)
        throw Ledger::Refused(QStringLiteral("Nomor akun awal tidak boleh lebih besar dari nomor akun akhir"),
                              QStringLiteral("Nomor Akun"), QStringLiteral("txtAkunDari"));
    Ledger::yearTable(db, r.date.year(), kind.name);
    Transaction tx(db);
    // The lock is taken inside the transaction.
    Ledger::lock(db, kind.lockKey);
    kind.fill(db, r, step);
    // Reading before the commit lets the caller see the rows this run wrote.
    if (read)
        read();
    tx.commit();
}

} // namespace TrialBalance
