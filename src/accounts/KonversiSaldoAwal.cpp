#include "accounts/KonversiSaldoAwal.h"

#include "db/Database.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"

#include <QDate>

namespace modSaldoAwal {

namespace {

// The signed opening balance on the account's normal side, as parts (MoneyRange): a debit
// and a credit side may differ by more than a money column holds.
QString signedPart(QString (*part)(const QString &))
{
    const QString debet = part(QStringLiteral("saldodebet"));
    const QString kredit = part(QStringLiteral("saldokredit"));
    return QStringLiteral("(CASE standarsaldo WHEN 'Debet' THEN %1 - %2 WHEN 'Kredit' THEN %2 - %1 ELSE %3 END)")
        .arg(debet, kredit, part(QStringLiteral("saldoawal")));
}

// A running balance already started moves with its opening balance: saldo - old + new,
// in parts, as the change alone may leave the range while the result does not.
QString runningPart(QString (*part)(const QString &))
{
    return QStringLiteral("(%1 - %2 + %3)")
        .arg(part(QStringLiteral("saldo")), part(QStringLiteral("saldoawal")), signedPart(part));
}

// Other sides keep theirs.
QString newOpening()
{
    return QStringLiteral("(CASE WHEN standarsaldo IN ('Debet', 'Kredit') THEN %1 ELSE saldoawal END)")
        .arg(MoneyRange::value(signedPart(MoneyRange::high), signedPart(MoneyRange::low)));
}

QString newRunning()
{
    return QStringLiteral("(CASE WHEN saldo IS NOT NULL THEN %1 END)")
        .arg(MoneyRange::value(runningPart(MoneyRange::high), runningPart(MoneyRange::low)));
}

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
    // The parts below are whole-number arithmetic: a real would be multiplied through them.
    if (const auto refused = ExactMoney::refusal(
            db, table,
            {QStringLiteral("saldodebet"), QStringLiteral("saldokredit"), QStringLiteral("saldoawal"),
             QStringLiteral("saldo")},
            QStringLiteral("konversi saldo awal tahun %1 tidak dapat dilakukan. Tidak ada yang diubah.").arg(year)))
        throw YearBalances::Refused(*refused);
    const QVariant beyond = db.scalar(
        QStringLiteral("SELECT nomorakun FROM %1 WHERE %2 = 1 OR (saldo IS NOT NULL AND %3 = 1) ORDER BY nomorakun")
            .arg(table, MoneyRange::beyond(signedPart(MoneyRange::high), signedPart(MoneyRange::low)),
                 MoneyRange::beyond(runningPart(MoneyRange::high), runningPart(MoneyRange::low))));
    if (beyond.isValid())
        throw YearBalances::Refused(QStringLiteral("Konversi saldo awal tahun %1 tidak dapat dilakukan: saldo akun %2 "
                                                   "melebihi batas nilai uang yang dapat disimpan. Tidak ada yang "
                                                   "diubah.")
                                        .arg(year)
                                        .arg(beyond.toString()));
    // The stamps of posted lines carry the old opening balance: only unposting and posting
    // again bring them and the running balance to the new one.
    if (anyPosted(db, year)) {
        const QVariant akun = db.scalar(
            QStringLiteral("SELECT nomorakun FROM %1 WHERE COALESCE(%2, 0) <> COALESCE(saldoawal, 0) ORDER BY nomorakun")
                .arg(table, newOpening()));
        if (akun.isValid())
            throw YearBalances::Refused(
                QStringLiteral("Tahun %1 sudah diposting: konversi ini mengubah saldo awal akun %2, sedangkan saldo "
                               "berjalannya sudah memuat jurnal yang diposting. Lakukan Unposting Transaksi tahun %1 "
                               "terlebih dahulu, lalu konversi dan posting kembali. Tidak ada yang diubah.")
                    .arg(year)
                    .arg(akun.toString()));
    }
    // Every SET reads the row as it was, so one statement does what zero-filling,
    // subtracting and clearing the zeros would do in turn.
    db.exec(QStringLiteral("UPDATE %1 SET saldoawal = %2, saldo = %3, "
                           "saldodebet = NULLIF(saldodebet, 0), saldokredit = NULLIF(saldokredit, 0)")
                .arg(table, newOpening(), newRunning()));
    tx.commit();
}

} // namespace modSaldoAwal
