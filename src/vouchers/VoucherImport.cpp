#include "vouchers/VoucherImport.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

namespace VoucherImport {

QString lockKey()
{
    return QStringLiteral("vouchers");
}

const QList<KindText> &kinds()
{
    static const QList<KindText> k{
        {"ckKasMasuk", "Jurnal Kas Masuk", "Impor voucher from Jurnal Kas Masuk...", 3, "Total Voucher Kas Masuk   : "},
        {"ckKasKeluar", "Jurnal Kas Keluar", "Impor voucher from Jurnal Kas Keluar...", 5,
         "Total Voucher Kas Keluar  : "},
        {"ckBankMasuk", "Jurnal Bank Masuk", "Impor voucher from Jurnal Bank Masuk...", 7,
         "Total Voucher Bank Masuk  : "},
        {"ckBankKeluar", "Jurnal Bank Keluar", "Impor voucher from Jurnal Bank Keluar...", 9,
         "Total Voucher Bank Keluar : "},
        {"ckJurnalMemorial", "Jurnal Memorial", "Impor voucher from Jurnal Memorial...", 10,
         "Total Voucher Memorial    : "},
    };
    return k;
}

QList<int> run(Database &db, const QList<bool> &chosen, const ProgressFn &progress)
{
    const auto &vouchers = VoucherKinds::all();
    QList<int> counts(vouchers.size(), 0);
    Transaction tx(db);
    db.lockRun(lockKey());
    for (int i = 0; i < vouchers.size(); ++i) {
        if (!chosen.value(i))
            continue;
        const auto &v = vouchers[i];
        const JournalTables *j = JournalKinds::byKind(v.kind);
        if (!j)
            continue;
        // The journals of the kind that have no voucher yet.
        const QString fresh = QStringLiteral("SELECT nomorjurnal FROM %1 WHERE NOT EXISTS "
                                             "(SELECT 1 FROM %2 WHERE %2.nomorvoucher = %1.nomorjurnal)")
                                  .arg(j->header, v.header);
        counts[i] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) f").arg(fresh)).toInt();
        if (progress)
            progress(kinds()[i].progress, kinds()[i].status);
        // Lines first, while the new vouchers can still be told from the old ones.
        db.exec(QStringLiteral("INSERT INTO %1 (nomorvoucher, nomorakun, debet, kredit, debetUS, kreditUS, saldo, "
                               "saldoUS, dolar, kurs) SELECT nomorjurnal, nomorakun, debet, kredit, debetUS, kreditUS, "
                               "saldo, saldoUS, dolar, kurs FROM %2 WHERE nomorjurnal IN (%3)")
                    .arg(v.lines, j->lines, fresh));
        db.exec(QStringLiteral("INSERT INTO %1 (nomorvoucher, tanggalvoucher, keterangan, %2, jumlah) "
                               "SELECT nomorjurnal, tanggaljurnal, keterangan, %3, jumlah FROM %4 WHERE NOT EXISTS "
                               "(SELECT 1 FROM %1 WHERE %1.nomorvoucher = %4.nomorjurnal)")
                    .arg(v.header, v.counterParty, j->counterParty, j->header));
    }
    tx.commit();
    return counts;
}

QString summary(const QList<int> &counts)
{
    QStringList lines{QStringLiteral("The following transactions have beeen imported succesfully: ")};
    qint64 total = 0;
    for (int i = 0; i < kinds().size(); ++i) {
        lines << QStringLiteral("%1%2 voucher(s)").arg(kinds()[i].countLine).arg(counts.value(i));
        total += counts.value(i);
    }
    lines << QStringLiteral("Total Voucher imported    : %1 voucher(s)").arg(total);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace VoucherImport
