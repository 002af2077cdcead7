#include "db/Dialect.h"
#include "db/JournalKinds.h"
#include "db/Schema.h"

QStringList Schema::voucherTables(const Dialect &d)
{
    const QString m = d.money();
    QStringList out;
    for (const VoucherKinds::Tables &k : VoucherKinds::all()) {
        // The memorial kind has no counter-party box but keeps the column, as its journal does.
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorvoucher %2 PRIMARY KEY, tanggalvoucher %3, %4 %2, "
                              "keterangan %5, jumlah %6, terbilang %7, userid %2, posting %8 NOT NULL DEFAULT 0)")
                   .arg(k.header, d.text(50), d.date(), k.counterParty, d.text(200), m, d.text(100), d.integer());
        // Lines may outlive their header until the maintenance removes them: no link.
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorvoucher %2 NOT NULL, nomorakun %2, debet %3, "
                              "kredit %3, debetUS %3, kreditUS %3, saldo %3, saldoUS %3, dolar %3, kurs %3)")
                   .arg(k.lines, d.text(50), m);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_NOMOR ON %1 (nomorvoucher)").arg(k.lines);
    }
    return out;
}
