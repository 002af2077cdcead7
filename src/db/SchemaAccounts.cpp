#include "db/Dialect.h"
#include "db/JournalKinds.h"
#include "db/Schema.h"
#include "db/Years.h"

QStringList Schema::accountsTables(const Dialect &d)
{
    const QString m = d.money();
    QStringList out;
    // nomorurut is numbered by the database; nomorakun is the key.
    const QString accountColumns =
        QStringLiteral("nomorurut %1, nomorakun %2 NOT NULL UNIQUE, namaakun %3, standarsaldo %4, jenisakun %4, "
                       "tipeakun %4, saldodebet %5, saldokredit %5, saldoawal %5")
            .arg(d.identity(), d.text(50), d.text(80), d.text(50), m);
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS TABELAKUN (%1, saldo %2)").arg(accountColumns, m);
    // A running balance that starts NULL would stay NULL through every posting.
    for (int y = Years::First; y <= Years::Last; ++y)
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, saldo %3 DEFAULT 0, tempsaldo %3 DEFAULT 0)")
                   .arg(YearTables::opening(y), accountColumns, m);
    // Read only by a report command that nothing runs; kept so that command works.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS SALDOAWAL2000 (%1, saldo %2 DEFAULT 0, tempsaldo %2 DEFAULT 0)")
               .arg(accountColumns, m);
    for (int y = Years::FirstClosing; y <= Years::Last; ++y)
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, saldo %3 DEFAULT 0)")
                   .arg(YearTables::closing(y), accountColumns, m);
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS KELOMPOKAKUN (kelompokakun %1 PRIMARY KEY, keterangan %2, "
                          "akundari %3, akunsampai %3, standarsaldo %3, jenisakun %3)")
               .arg(d.text(15), d.text(70), d.text(50));
    // Journal lines whose account is missing from the chart, filled by the scan and the import.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS IMPORTAKUN (nomor_jurnal %1, nomor_akun %1, debet %2, kredit %2)")
               .arg(d.text(50), m);
    return out;
}

QStringList Schema::journalTables(const Dialect &d)
{
    const QString m = d.money();
    QStringList out;
    for (const JournalTables &k : JournalKinds::all()) {
        // jumlah is the exact debit total, not the text the window shows.
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorjurnal %2 PRIMARY KEY, tanggaljurnal %3, %4 %5, "
                              "keterangan %6, jumlah %7, userid %5, posting %8 NOT NULL DEFAULT 0, kurs %9, "
                              "jumlahus %9)")
                   .arg(k.header, d.text(50), d.date(), k.counterParty, d.text(50), d.text(200), m, d.integer(),
                        m);
        // Lines may exist before their header: no link to the header table.
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorjurnal %2 NOT NULL, nomorakun %2, debet %3, "
                              "kredit %3, debetUS %3, kreditUS %3, saldo %3, saldoUS %3, dolar %3, kurs %3)")
                   .arg(k.lines, d.text(50), m);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_NOMOR ON %1 (nomorjurnal)").arg(k.lines);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_TANGGAL ON %1 (tanggaljurnal, nomorjurnal)").arg(k.header);
    }
    return out;
}
