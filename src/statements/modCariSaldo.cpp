/*
 * Builds the period balances that statement columns stand on, inside the caller's transaction.
 * lockRun takes the locks in a fixed order first. CariJurnalPosting then lists the posted journal
 * headers of every kind into POSTINGJURNALLAPORAN. CariSaldo computes each account's balance in
 * one INSERT…SELECT from the year's opening table plus the posted movement, and refuses NULL
 * results by throwing. PeriodeSaldo chains the two for 1 January to the date.
 */
#include "statements/modCariSaldo.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"
#include "db/StatementTables.h"
#include "db/YearBalances.h"
#include "notes/NoteStages.h"
#include "posting/modPostingTransaksi.h"

#include <stdexcept>

namespace modCariSaldo {

void lockRun(Database &db)
{
    db.lockRun(Notes::statementsLockKey());
    // The posting lock, and on SQLite the book's write lock before anything is read: a
    // transaction that has read cannot wait for it, only fail.
    YearBalances::waitForPosting(db);
    // PostgreSQL's JIT compiles the look-up's large statements for longer than they run.
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("SET LOCAL jit = off"));
}

void CariJurnalPosting(Database &db, const QDate &first, const QDate &last)
{
    db.exec(db.dialect().emptyTable(QStringLiteral("POSTINGJURNALLAPORAN")));
    // One INSERT per journal kind; the kind's text is bound as the first value, and BETWEEN keeps
    // both dates.
    for (const JournalTables &k : JournalKinds::all())
        db.exec(QStringLiteral("INSERT INTO POSTINGJURNALLAPORAN (nomorjurnal, tanggaljurnal, jenisjurnal) "
                               "SELECT nomorjurnal, tanggaljurnal, ? FROM %1 "
                               "WHERE posting = 1 AND tanggaljurnal BETWEEN ? AND ?")
                    .arg(k.header),
                {k.kind, Sql::date(first), Sql::date(last)});
}

bool CariSaldo(Database &db, const QString &table, const QDate &date)
{
    const StatementTables::PeriodBalance *target = StatementTables::periodBalance(table);
    if (!target)
        throw std::invalid_argument("not a period balance table");
    if (!date.isValid())
        throw std::invalid_argument("period balance without a valid date");
    // Emptied before the year check, so a false result leaves an empty table rather than an
    // earlier run's rows.
    db.exec(db.dialect().emptyTable(target->name));
    const QString year = YearTables::opening(date.year());
    if (year.isEmpty() || !db.tableExists(year))
        return false;
    QVariantList values;
    const QDate first(date.year(), 1, 1);
    // postedMovement fills values with the bind values of its subquery, and values is the only
    // list handed to the INSERT below.
    const QString movement = modPostingTransaksi::postedMovement(db.dialect(), first, date, values);
    const QString side = QStringLiteral("t.standarsaldo");
    const QString start = QStringLiteral("t.saldoawal");
    // The balance is carried as a high part and a low part, each opening plus change, which
    // MoneyRange::beyond and MoneyRange::value combine in the outer select.
    const QString high = QStringLiteral("(%1 + %2)")
                             .arg(MoneyRange::high(start), modPostingTransaksi::changeHigh(side, QStringLiteral("x")));
    const QString low = QStringLiteral("(%1 + %2)")
                            .arg(MoneyRange::low(start), modPostingTransaksi::changeLow(side, QStringLiteral("x")));
    const QString name = target->hasNamaAkun ? QStringLiteral("namaakun, ") : QString();
    const QString fromName = target->hasNamaAkun ? QStringLiteral("p.namaakun, ") : QString();
    // A balance beyond the money range, or from an inexact amount, is left NULL: refused below.
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, %2saldo) "
                           "SELECT p.nomorakun, %3CASE WHEN p.inexact = 0 AND %4 = 0 THEN %5 END "
                           "FROM (SELECT t.nomorakun, t.namaakun, %6 AS bh, %7 AS bl, "
                           "CASE WHEN x.inexact = 1 OR %8 THEN 1 ELSE 0 END AS inexact "
                           "FROM %9 t LEFT JOIN (%10) x ON x.nomorakun = t.nomorakun) p")
                .arg(target->name, name, fromName, MoneyRange::beyond(QStringLiteral("p.bh"), QStringLiteral("p.bl")),
                     MoneyRange::value(QStringLiteral("p.bh"), QStringLiteral("p.bl")), high, low,
                     db.dialect().inexactMoney(start), year)
                .arg(movement),
            values);
    // The first account with a NULL saldo in nomorakun order; the QVariant is invalid when no row
    // was refused.
    const QVariant refused =
        db.scalar(QStringLiteral("SELECT nomorakun FROM %1 WHERE saldo IS NULL ORDER BY nomorakun").arg(target->name));
    if (refused.isValid()) {
        const QString consequence = QStringLiteral("saldo tidak dapat dihitung");
        // The inexact check comes first, so a NULL caused by an inexact amount can be named as
        // such; the beyond-range error is thrown only once that check returns.
        modPostingTransaksi::refuseInexact(db, first, date, year, {QStringLiteral("saldoawal")}, consequence);
        throw DbError(QString(), modPostingTransaksi::beyondRange(refused.toString(), date));
    }
    return true;
}

bool PeriodeSaldo(Database &db, const QString &table, const QDate &date)
{
    if (!date.isValid())
        throw std::invalid_argument("period balance without a valid date");
    // The date is checked before CariJurnalPosting so that an invalid date leaves
    // POSTINGJURNALLAPORAN untouched.
    CariJurnalPosting(db, QDate(date.year(), 1, 1), date);
    return CariSaldo(db, table, date);
}

} // namespace modCariSaldo
