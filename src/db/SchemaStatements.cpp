#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::statementTables(const Dialect &d)
{
    const QString m = d.money();
    QStringList out;
    // Period balances of the statement runs; the notes read them.
    for (const char *t : {"NERACASALDO", "NERACASALDOLALU", "SALDOHASILUSAHA", "SALDOHASILUSAHALALU"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorakun %2 PRIMARY KEY, namaakun %3, saldo %4)")
                   .arg(QLatin1String(t), d.text(50), d.text(80), m);
    // The balance-sheet rows: one per run and column.
    for (const char *t : {"LAPORANNERACA", "LAPORANNERACALALU"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tanggal %2, hasilusahaberjalan %3)")
                   .arg(QLatin1String(t), d.date(), m);
    // The dates of the last balance-sheet and results runs, printed above their notes.
    for (const char *t : {"TANGGALPENJELASAN", "TANGGALHASILUSAHA"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tanggalkini %2, tanggallalu %2)").arg(QLatin1String(t), d.date());
    return out;
}
