#pragma once

#include "statements/StatementRun.h"

#include <QDate>
#include <QString>

class Database;

// The pieces the statement runs share (their bodies in StatementRun.cpp,
// StatementRunsOperating.cpp and StatementRunsPosting.cpp); not for callers of the runs.
namespace StatementRun::frame {

extern const QString StatusFirst;    // "Menentukan saldo terakhir..."
extern const QString StatusBalances; // "Pemindahan saldo terakhir..."
extern const QString StatusDone;     // "Proses perhitungan selesai"

void report(const Progress &progress, int step, const QString &status);

void newRow(Database &db, const QString &table, const QDate &date);

// What a two-column run empties besides the two statement rows.
struct Fresh
{
    bool balances = false; // the period balance pair
    QString datesTable;    // TANGGALPENJELASAN: tanggalkini and tanggallalu
    QString movementRow;   // another one-row table dated with the report date
};

// Empties the tables and gives each statement table its one row with only its date.
void freshRows(Database &db, const StatementLines::Lines &tables, const QDate &berjalan, const QDate &lalu,
               const Fresh &fresh);

// Equal dates: the current row becomes the comparison row, date included, and with
// balanceColumns the current balances the comparison ones.
void copyComparison(Database &db, const StatementLines::Lines &tables, const QString &balanceColumns);

// The body of the posting-based two-column run, inside the caller's frame.
void postingColumns(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu,
                    const Progress &progress);

} // namespace StatementRun::frame
