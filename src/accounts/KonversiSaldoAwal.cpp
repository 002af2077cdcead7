#include "accounts/KonversiSaldoAwal.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"

#include <QDate>

namespace modSaldoAwal {

namespace {

// The signed opening balance on the account's normal side; other sides keep theirs.
const QString Signed = QStringLiteral("CASE standarsaldo "
                                      "WHEN 'Debet' THEN COALESCE(saldodebet, 0) - COALESCE(saldokredit, 0) "
                                      "WHEN 'Kredit' THEN COALESCE(saldokredit, 0) - COALESCE(saldodebet, 0) "
                                      "ELSE saldoawal END");

bool anyPosted(Database &db, int year)
{
    for (const JournalTables &k : JournalKinds::all())
        if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE posting <> 0 AND tanggaljurnal BETWEEN ? AND ? LIMIT 1")
                          .arg(k.header),
                      {Sql::date(QDate(year, 1, 1)), Sql::date(QDate(year, 12, 31))}))
            return true;
    return false;
}

} // namespace

void KonversiSaldoAwal(Database &db, int year)
{
    Transaction tx(db);
    const QString table = YearBalances::lockYear(db, year);
    const QString change = QStringLiteral("(COALESCE(%1, 0) - COALESCE(saldoawal, 0))").arg(Signed);
    // The stamps of posted lines carry the old opening balance: only unposting and posting
    // again bring them and the running balance to the new one.
    if (anyPosted(db, year)) {
        const QVariant akun =
            db.scalar(QStringLiteral("SELECT nomorakun FROM %1 WHERE %2 <> 0 ORDER BY nomorakun").arg(table, change));
        if (akun.isValid())
            throw YearBalances::Refused(
                QStringLiteral("Tahun %1 sudah diposting: konversi ini mengubah saldo awal akun %2, sedangkan saldo "
                               "berjalannya sudah memuat jurnal yang diposting. Lakukan Unposting Transaksi tahun %1 "
                               "terlebih dahulu, lalu konversi dan posting kembali. Tidak ada yang diubah.")
                    .arg(year)
                    .arg(akun.toString()));
    }
    // Every SET reads the row as it was, so one statement does what zero-filling,
    // subtracting and clearing the zeros would do in turn. A running balance already
    // started moves with its opening balance, so that it stays the opening balance plus
    // the posted lines.
    db.exec(QStringLiteral("UPDATE %1 SET saldoawal = %2, saldo = saldo + %3, "
                           "saldodebet = NULLIF(saldodebet, 0), saldokredit = NULLIF(saldokredit, 0)")
                .arg(table, Signed, change));
    tx.commit();
}

} // namespace modSaldoAwal
