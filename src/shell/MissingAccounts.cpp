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
    const Dialect &d = db.dialect();
    db.exec(d.emptyTable(QStringLiteral("IMPORTAKUN")));
    for (const JournalTables &k : JournalKinds::all()) {
        // NOT EXISTS, unlike NOT IN, also takes lines whose account is NULL or empty. An amount
        // stored inexactly stays so: the list shows it as such and its save refuses it by name.
        db.exec(QStringLiteral("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) "
                               "SELECT nomorjurnal, nomorakun, %2, %3 FROM %1 "
                               "WHERE nomorjurnal LIKE ? AND NOT EXISTS "
                               "(SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = %1.nomorakun)")
                    .arg(k.lines, d.copiedMoney(QStringLiteral("debet")), d.copiedMoney(QStringLiteral("kredit"))),
                {QStringLiteral("%1/%2/%").arg(k.fixedCode).arg(year)});
    }
    tx.commit();
}

int jumlahAkunTidakTerdaftar(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPORTAKUN")).toInt();
}

} // namespace modMaintenance
