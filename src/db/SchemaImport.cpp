#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::importTables(const Dialect &d)
{
    const QString m = d.money();
    return {
        // The staging of the last transaction import: emptied and refilled by each Next.
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVVOUCHER (no_voucher %1 PRIMARY KEY, tanggal %2, keterangan %3, "
                       "nm_operator %3, jumlah_mutasi %4)")
            .arg(d.text(50), d.date(), d.text(), m),
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVJURNAL (no_voucher %1 NOT NULL, kd_noakun %1, jumlah_debet %2, "
                       "jumlah_kredit %2)")
            .arg(d.text(50), m),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KVJURNAL_NOMOR ON KVJURNAL (no_voucher)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVNOAKUN (kd_noakun %1 PRIMARY KEY, nm_akun %2, std_saldo %1, "
                       "jns_akun %1)")
            .arg(d.text(50), d.text(80)),
        // The source rows of the range as read, before they are checked: numbers untrimmed (and the
        // staged number beside them, whole, so that the list of refused rows names it whole), dates and
        // amounts as text (and the count of an amount the source holds as a plain count), so that a row
        // the journal windows would refuse can be named with its reason.
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVVOUCHERSUMBER (sumber %1, nomor %1, tanggal %1, keterangan %1, "
                       "nm_operator %1, jumlah_mutasi %1, jumlah %2, alasan %1)")
            .arg(d.text(), m),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KVVOUCHERSUMBER_SUMBER ON KVVOUCHERSUMBER (sumber)"),
        // Only numbers that changed when staged can collide with another's: a small index for them.
        QStringLiteral("DROP INDEX IF EXISTS IX_KVVOUCHERSUMBER_NOMOR"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KVVOUCHERSUMBER_GESER ON KVVOUCHERSUMBER (nomor) "
                       "WHERE sumber <> nomor"),
        // Lines of a source read on its own connection; an attached source file's lines are read in place.
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVJURNALSUMBER (sumber %1, kd_noakun %1, jumlah_debet %1, "
                       "jumlah_kredit %1)")
            .arg(d.text()),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_KVJURNALSUMBER_SUMBER ON KVJURNALSUMBER (sumber)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVNOAKUNSUMBER (kd_noakun %1, nm_akun %1, std_saldo %1, "
                       "jns_akun %1, alasan %1)")
            .arg(d.text()),
        // Which staging the rows above belong to, so a Finish can tell that another Next replaced it.
        QStringLiteral("CREATE TABLE IF NOT EXISTS KVSTAGING (runid %1 NOT NULL, tanggaldari %2, tanggalsampai %2)")
            .arg(d.text(40), d.date()),
        // The staged voucher list of the import's second page.
        QStringLiteral("CREATE TABLE IF NOT EXISTS IMPORTVOUCHER (tanggal %1, nomor_jurnal %2, keterangan %3, "
                       "nama_operator %2, jumlah %4)")
            .arg(d.date(), d.text(50), d.text(250), m),
    };
}

QList<Schema::Upgrade> Schema::importUpgrades(const Dialect &d)
{
    // Books made while the staged number was cut to 50 characters; SQLite never held it to a length.
    if (!d.isPostgres())
        return {};
    return {{QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                            "AND table_name = 'kvvouchersumber' AND column_name = 'nomor' "
                            "AND character_maximum_length IS NOT NULL"),
             QStringLiteral("ALTER TABLE KVVOUCHERSUMBER ALTER COLUMN nomor TYPE %1").arg(d.text())}};
}
