#include "shell/MissingAccounts.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

namespace modMaintenance {

void CariAkunTidakTerdaftar(Database &db, int year)
{
    Transaction tx(db);
    // IMPORTAKUN is shared by every desktop: one scan at a time.
    db.lockRun(QStringLiteral("IMPORTAKUN"));
    db.exec(db.dialect().emptyTable(QStringLiteral("IMPORTAKUN")));
    for (const JournalTables &k : JournalKinds::all()) {
        // NOT EXISTS, unlike NOT IN, also takes lines whose account is NULL or empty.
        db.exec(QStringLiteral("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) "
                               "SELECT nomorjurnal, nomorakun, debet, kredit FROM %1 "
                               "WHERE nomorjurnal LIKE ? AND NOT EXISTS "
                               "(SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = %1.nomorakun)")
                    .arg(k.lines),
                {QStringLiteral("%1/%2/%").arg(k.fixedCode).arg(year)});
    }
    tx.commit();
}

int jumlahAkunTidakTerdaftar(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPORTAKUN")).toInt();
}

} // namespace modMaintenance
