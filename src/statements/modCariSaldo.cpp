#include "statements/modCariSaldo.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/StatementTables.h"
#include "notes/NoteStages.h"
#include "posting/LineRule.h"
#include "posting/Posting.h"
#include "posting/modPostingTransaksi.h"

#include <stdexcept>

namespace modCariSaldo {

void lockRun(Database &db)
{
    db.lockRun(Notes::statementsLockKey());
    db.lockRun(Posting::lockKey());
    // PostgreSQL's JIT compiles the look-up's large statements for longer than they run.
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("SET LOCAL jit = off"));
}

void CariJurnalPosting(Database &db, const QDate &first, const QDate &last)
{
    db.exec(db.dialect().emptyTable(QStringLiteral("POSTINGJURNALLAPORAN")));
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
    db.exec(db.dialect().emptyTable(target->name));
    const QString year = YearTables::opening(date.year());
    if (year.isEmpty() || !db.tableExists(year))
        return false;
    QVariantList values;
    const QString movement = modPostingTransaksi::postedMovement(QDate(date.year(), 1, 1), date, values);
    const QString change = LineRule::change(QStringLiteral("t.standarsaldo"), QStringLiteral("x.d"), QStringLiteral("x.k"));
    const QString name = target->hasNamaAkun ? QStringLiteral("namaakun, ") : QString();
    const QString fromName = target->hasNamaAkun ? QStringLiteral("t.namaakun, ") : QString();
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, %2saldo) "
                           "SELECT t.nomorakun, %3COALESCE(t.saldoawal, 0) + COALESCE(%4, 0) "
                           "FROM %5 t LEFT JOIN (%6) x ON x.nomorakun = t.nomorakun")
                .arg(target->name, name, fromName, change, year, movement),
            values);
    return true;
}

bool PeriodeSaldo(Database &db, const QString &table, const QDate &date)
{
    if (!date.isValid())
        throw std::invalid_argument("period balance without a valid date");
    CariJurnalPosting(db, QDate(date.year(), 1, 1), date);
    return CariSaldo(db, table, date);
}

} // namespace modCariSaldo
