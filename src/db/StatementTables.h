#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed tables of the financial statements: the period balance tables the look-up
// fills and the one-row statement tables the line engine fills. The schema and the
// statements read the same lists, so a column is named in one place only.
namespace StatementTables {

// A period balance table: one row per account of the year with its balance at a date.
struct PeriodBalance
{
    QString name;            // NERACASALDO
    bool hasNamaAkun = false; // the look-up also copies namaakun
};

// The ten tables, current then comparison twin, in the order NERACASALDO, NERACASALDOLALU,
// SALDOAKTIVABERSIH(LALU), SALDOHASILUSAHA(LALU), SALDOPERUBAHANAKTIVA(LALU), SALDOARUSKAS(LALU).
const QList<PeriodBalance> &periodBalances();
// nullptr for a name that is none of the ten.
const PeriodBalance *periodBalance(const QString &name);

// A statement table and its comparison twin: `tanggal` first, then the money columns
// in this order in both tables (copies between the two go column by column).
struct StatementRow
{
    QString current;           // LAPORANNERACA
    QString comparison;        // LAPORANNERACALALU
    QStringList moneyColumns;  // every column after tanggal, in table order

    // "tanggal, depositoberjangka, ...": the explicit list for copies.
    QString columnList() const;
};

const StatementRow &neraca();                // LAPORANNERACA
const StatementRow &aktivaBersih();          // LAPORANAKTIVABERSIH
const StatementRow &hasilUsaha();            // LAPORANHASILUSAHA
const StatementRow &perubahanAktivaBersih(); // PERUBAHANAKTIVABERSIH
const StatementRow &arusKas();               // LAPORANARUSKAS
const QList<StatementRow> &statementRows();

} // namespace StatementTables
