#include "vouchers/VoucherImport.h"

#include "db/Database.h"
#include "db/EntryHolds.h"
#include "db/ExactMoney.h"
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

namespace {

// The journals of the kind that have no voucher yet.
QString freshNumbers(const JournalTables &journals, const VoucherKinds::Tables &vouchers)
{
    return QStringLiteral("SELECT nomorjurnal FROM %1 WHERE NOT EXISTS "
                          "(SELECT 1 FROM %2 WHERE %2.nomorvoucher = %1.nomorjurnal)")
        .arg(journals.header, vouchers.header);
}

// A journal amount a voucher would get as a real, a text or a blob (an older SQLite book's) is
// refused by name before any voucher is written: the voucher windows could neither show nor print it.
void refuseInexact(Database &db, const JournalTables &journals, const QString &fresh, const QVariantList &busy)
{
    const QString where = QStringLiteral("nomorjurnal IN (%1)").arg(fresh);
    const QString number = QStringLiteral("nomorjurnal");
    const QString consequence = QStringLiteral("tidak ada voucher yang dibuat");
    const QStringList lineColumns{QStringLiteral("debet"),    QStringLiteral("kredit"), QStringLiteral("debetUS"),
                                  QStringLiteral("kreditUS"), QStringLiteral("saldo"),  QStringLiteral("saldoUS"),
                                  QStringLiteral("dolar"),    QStringLiteral("kurs")};
    if (const auto refused = ExactMoney::entryRefusal(db, journals.header, number, {QStringLiteral("jumlah")},
                                                      consequence, where, busy, false))
        throw Refused(*refused);
    if (const auto refused =
            ExactMoney::entryRefusal(db, journals.lines, number, lineColumns, consequence, where, busy))
        throw Refused(*refused);
}

} // namespace

Outcome run(Database &db, const QList<bool> &chosen, const ProgressFn &progress)
{
    const auto &vouchers = VoucherKinds::all();
    Outcome out;
    out.counts = QList<int>(vouchers.size(), 0);
    Transaction tx(db);
    db.lockRun(lockKey());
    // Every chosen kind closed to new vouchers before any is written: a voucher typed under a
    // journal's number waits for its desktop, which keeps the number and its lines.
    QList<QStringList> held(vouchers.size());
    for (int i = 0; i < vouchers.size(); ++i) {
        const JournalTables *j = JournalKinds::byKind(vouchers[i].kind);
        if (chosen.value(i) && j)
            held[i] = EntryHolds::close(db, vouchers[i], freshNumbers(*j, vouchers[i]));
    }
    // Each chosen kind's journals to copy, and the numbers left for later.
    QStringList fresh(vouchers.size());
    QList<QVariantList> busy(vouchers.size());
    for (int i = 0; i < vouchers.size(); ++i) {
        const JournalTables *j = JournalKinds::byKind(vouchers[i].kind);
        if (!chosen.value(i) || !j)
            continue;
        fresh[i] = freshNumbers(*j, vouchers[i]);
        if (!held[i].isEmpty()) {
            QStringList marks;
            for (const QString &n : held[i]) {
                marks << QStringLiteral("?");
                busy[i] << n;
            }
            fresh[i] += QStringLiteral(" AND nomorjurnal NOT IN (%1)").arg(marks.join(QLatin1Char(',')));
        }
    }
    for (int i = 0; i < vouchers.size(); ++i)
        if (!fresh[i].isEmpty())
            refuseInexact(db, *JournalKinds::byKind(vouchers[i].kind), fresh[i], busy[i]);
    for (int i = 0; i < vouchers.size(); ++i) {
        if (fresh[i].isEmpty())
            continue;
        const auto &v = vouchers[i];
        const JournalTables *j = JournalKinds::byKind(v.kind);
        out.counts[i] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) f").arg(fresh[i]), busy[i]).toInt();
        // Lines a voucher never saved left under a number would join the voucher made now.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorvoucher IN (%2)").arg(v.lines, fresh[i]), busy[i]);
        if (progress)
            progress(kinds()[i].progress, kinds()[i].status);
        // Lines first, while the new vouchers can still be told from the old ones.
        db.exec(QStringLiteral("INSERT INTO %1 (nomorvoucher, nomorakun, debet, kredit, debetUS, kreditUS, saldo, "
                               "saldoUS, dolar, kurs) SELECT nomorjurnal, nomorakun, debet, kredit, debetUS, kreditUS, "
                               "saldo, saldoUS, dolar, kurs FROM %2 WHERE nomorjurnal IN (%3)")
                    .arg(v.lines, j->lines, fresh[i]),
                busy[i]);
        db.exec(QStringLiteral(
                    "INSERT INTO %1 (nomorvoucher, tanggalvoucher, keterangan, %2, jumlah) "
                    "SELECT nomorjurnal, tanggaljurnal, keterangan, %3, jumlah FROM %4 WHERE nomorjurnal IN (%5)")
                    .arg(v.header, v.counterParty, j->counterParty, j->header, fresh[i]),
                busy[i]);
        out.busy << held[i];
    }
    tx.commit();
    out.busy.sort();
    return out;
}

QString summary(const Outcome &outcome)
{
    const QList<int> &counts = outcome.counts;
    QStringList lines{QStringLiteral("The following transactions have beeen imported succesfully: ")};
    qint64 total = 0;
    for (int i = 0; i < kinds().size(); ++i) {
        lines << QStringLiteral("%1%2 voucher(s)").arg(kinds()[i].countLine).arg(counts.value(i));
        total += counts.value(i);
    }
    lines << QStringLiteral("Total Voucher imported    : %1 voucher(s)").arg(total);
    if (!outcome.busy.isEmpty())
        lines << QStringLiteral("%1 voucher tidak diimpor karena nomornya sedang diisi di komputer lain: %2")
                     .arg(outcome.busy.size())
                     .arg(outcome.busy.join(QStringLiteral(", ")));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace VoucherImport
