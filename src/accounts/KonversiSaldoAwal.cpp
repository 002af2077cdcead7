#include "accounts/KonversiSaldoAwal.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

namespace modSaldoAwal {

void KonversiSaldoAwal(Database &db, int year)
{
    const QString table = YearTables::opening(year);
    if (table.isEmpty())
        throw DbError(QString(), QStringLiteral("Tahun %1 tidak dikenal").arg(year));
    Transaction tx(db);
    // Every SET reads the row as it was, so one statement does what zero-filling,
    // subtracting and clearing the zeros would do in turn. Other normal sides keep saldoawal.
    db.exec(QStringLiteral("UPDATE %1 SET "
                           "saldoawal = CASE standarsaldo "
                           "WHEN 'Debet' THEN COALESCE(saldodebet, 0) - COALESCE(saldokredit, 0) "
                           "WHEN 'Kredit' THEN COALESCE(saldokredit, 0) - COALESCE(saldodebet, 0) "
                           "ELSE saldoawal END, "
                           "saldodebet = NULLIF(saldodebet, 0), saldokredit = NULLIF(saldokredit, 0)")
                .arg(table));
    tx.commit();
}

} // namespace modSaldoAwal
