#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/StatementTables.h"

QStringList Schema::statementTables(const Dialect &d)
{
    const QString m = d.money();
    QStringList out;
    // Period balances of the statement runs; the notes and the trial balance read them.
    for (const StatementTables::PeriodBalance &p : StatementTables::periodBalances()) {
        QString columns;
        if (p.name == QLatin1String("NERACASALDO")) // the trial balance numbers its rows and splits the sides
            columns = QStringLiteral("nomorurut %1, nomorakun %2 NOT NULL UNIQUE, namaakun %3, standarsaldo %4, "
                                     "saldo %5, saldodebet %5, saldokredit %5")
                          .arg(d.identity(), d.text(50), d.text(80), d.text(50), m);
        else if (p.name == QLatin1String("NERACASALDOLALU"))
            columns = QStringLiteral("nomorakun %1 PRIMARY KEY, namaakun %2, standarsaldo %3, saldo %4")
                          .arg(d.text(50), d.text(80), d.text(50), m);
        else if (p.hasNamaAkun)
            columns = QStringLiteral("nomorakun %1 PRIMARY KEY, namaakun %2, saldo %3").arg(d.text(50), d.text(80), m);
        else
            columns = QStringLiteral("nomorakun %1 PRIMARY KEY, saldo %2").arg(d.text(50), m);
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(p.name, columns);
    }
    // The one-row statement tables and their comparison twins, the same columns in the same order.
    for (const StatementTables::StatementRow &r : StatementTables::statementRows()) {
        QStringList columns{QStringLiteral("tanggal %1").arg(d.date())};
        for (const QString &c : r.moneyColumns)
            columns << QStringLiteral("%1 %2").arg(c, m);
        for (const QString &t : {r.current, r.comparison})
            out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(t, columns.join(QStringLiteral(", ")));
    }
    // The posted journals of the last period looked up; the worksheet reads it.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS POSTINGJURNALLAPORAN (nomorjurnal %1, tanggaljurnal %2, "
                          "jenisjurnal %3)")
               .arg(d.text(50), d.date(), d.text(20));
    // The dates of the last balance-sheet and results runs, printed above their notes.
    for (const char *t : {"TANGGALPENJELASAN", "TANGGALHASILUSAHA"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tanggalkini %2, tanggallalu %2)").arg(QLatin1String(t), d.date());
    // Changes in net assets: the stored closing of the period before a pre-2003 comparison
    // column (entered by the fund, read only), and the empty movement column of that report.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS PERUBAHANAKTIVABERSIHLALULALU (tanggal %1, aktivabersihakhirtahun %2)")
               .arg(d.date(), m);
    // Cash flow: the posted cash and bank journals of a window, the lines of those journals
    // per column, and the stored closing cash before a pre-2003 comparison column (read only).
    for (const char *t : {"POSTINGBANKDANKASMASUK", "POSTINGBANKDANKASKELUAR"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorjurnal %2, tanggaljurnal %3, jenisjurnal %4)")
                   .arg(QLatin1String(t), d.text(50), d.date(), d.text(20));
    for (const char *t : {"ARUSBANKDANKASMASUK", "ARUSBANKDANKASKELUAR", "ARUSBANKDANKASMASUKLALU",
                          "ARUSBANKDANKASKELUARLALU"})
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nomorakun %2, debet %3, kredit %3)")
                   .arg(QLatin1String(t), d.text(50), m);
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS LAPORANARUSKASLALULALU (tanggal %1, kasakhirperiode %2)")
               .arg(d.date(), m);
    {
        QStringList columns{QStringLiteral("tanggal %1").arg(d.date())};
        for (const QString &c : StatementTables::perubahanAktivaBersih().moneyColumns.mid(0, 28))
            columns << QStringLiteral("%1 %2").arg(c, m);
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS MUTASIPERUBAHANAKTIVA (%1)").arg(columns.join(QStringLiteral(", ")));
    }
    return out;
}
