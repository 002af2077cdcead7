#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::ledgerTables(const Dialect &d)
{
    const QString m = d.money();
    return {
        // The general-ledger movements of the last run: one row per posted journal line.
        QStringLiteral("CREATE TABLE IF NOT EXISTS LAPORANBUKUBESAR (tanggal %1, nomorakun %2, nomorjurnal %2, "
                       "keterangan %3, debet %4, kredit %4, saldo %4)")
            .arg(d.date(), d.text(50), d.text(200), m),
        // The worksheet of the last run: one row per account of the date's year.
        QStringLiteral("CREATE TABLE IF NOT EXISTS NERACALAJUR (nomorakun %1, namaakun %2, standarsaldo %1, "
                       "awaldebet %3, awalkredit %3, saldoawal %3, mutasidebet %3, mutasikredit %3, mutasi %3, "
                       "saldo %3, saldodebet %3, saldokredit %3)")
            .arg(d.text(50), d.text(80), m),
    };
}
