#include "shell/MissingAccounts.h"

#include "db/Database.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

namespace modMaintenance {

namespace {

// The lines of the year's journals of one kind whose account is missing from the chart.
// NOT EXISTS, unlike NOT IN, also takes lines whose account is NULL or empty.
QString missing(const JournalTables &k)
{
    return QStringLiteral("nomorjurnal LIKE ? AND NOT EXISTS "
                          "(SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = %1.nomorakun)")
        .arg(k.lines);
}

QString numbersOf(const JournalTables &k, int year)
{
    return QStringLiteral("%1/%2/%").arg(k.fixedCode).arg(year);
}

} // namespace

void CariAkunTidakTerdaftar(Database &db, int year)
{
    Transaction tx(db);
    // IMPORTAKUN is shared by every desktop: one scan at a time.
    db.lockRun(QStringLiteral("IMPORTAKUN"));
    const Dialect &d = db.dialect();
    db.exec(d.emptyTable(QStringLiteral("IMPORTAKUN")));
    for (const JournalTables &k : JournalKinds::all()) {
        // An amount stored inexactly stays so: the list shows it as such and its save refuses it by name.
        db.exec(QStringLiteral("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) "
                               "SELECT nomorjurnal, nomorakun, %3, %4 FROM %1 WHERE %2")
                    .arg(k.lines, missing(k), d.copiedMoney(QStringLiteral("debet")),
                         d.copiedMoney(QStringLiteral("kredit"))),
                {numbersOf(k, year)});
    }
    tx.commit();
}

std::optional<QString> inexactAmount(Database &db, int year, const QString &consequence)
{
    for (const JournalTables &k : JournalKinds::all()) {
        if (auto refused = ExactMoney::entryRefusal(db, k.lines, QStringLiteral("nomorjurnal"),
                                                    {QStringLiteral("debet"), QStringLiteral("kredit")}, consequence,
                                                    missing(k), {numbersOf(k, year)}))
            return refused;
    }
    return std::nullopt;
}

int jumlahAkunTidakTerdaftar(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPORTAKUN")).toInt();
}

} // namespace modMaintenance
