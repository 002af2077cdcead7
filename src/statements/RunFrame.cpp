/*
 * Holds the steps shared by statement runs: progress messages, emptying and reseeding the row and
 * balance tables before a run, and copying the comparison row into the current one. freshRows
 * leaves each row table with one row carrying only its date, for the line steps to fill
 * afterwards. copyComparison replaces the current row, and optionally its balances, with the
 * comparison's.
 */
#include "statements/RunFrame.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/StatementTables.h"

#include <stdexcept>

namespace StatementRun::frame {

const QString StatusFirst = QStringLiteral("Menentukan saldo terakhir...");
const QString StatusBalances = QStringLiteral("Pemindahan saldo terakhir...");
const QString StatusDone = QStringLiteral("Proses perhitungan selesai");

void report(const Progress &progress, int step, const QString &status)
{
    // Without a callback the run reports nothing.
    if (progress)
        progress(step, status);
}

void newRow(Database &db, const QString &table, const QDate &date)
{
    db.exec(QStringLiteral("INSERT INTO %1 (tanggal) VALUES (?)").arg(table), {Sql::date(date)});
}

// Empties both rows, the balance tables only when fresh.balances is set, and the dates and
// movement tables only when named; then inserts the comparison row dated lalu and the current row
// dated berjalan.
void freshRows(Database &db, const StatementLines::Lines &tables, const QDate &berjalan, const QDate &lalu,
               const Fresh &fresh)
{
    const Dialect &d = db.dialect();
    db.exec(d.emptyTable(tables.row));
    if (fresh.balances)
        db.exec(d.emptyTable(tables.balance));
    db.exec(d.emptyTable(tables.rowLalu));
    if (fresh.balances)
        db.exec(d.emptyTable(tables.balanceLalu));
    if (!fresh.datesTable.isEmpty())
        db.exec(d.emptyTable(fresh.datesTable));
    if (!fresh.movementRow.isEmpty())
        db.exec(d.emptyTable(fresh.movementRow));
    newRow(db, tables.rowLalu, lalu);
    newRow(db, tables.row, berjalan);
    if (!fresh.datesTable.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (tanggalkini, tanggallalu) VALUES (?, ?)").arg(fresh.datesTable),
                {Sql::date(berjalan), Sql::date(lalu)});
    if (!fresh.movementRow.isEmpty())
        newRow(db, fresh.movementRow, berjalan);
}

// Finds the statement row whose current table is the layout's row to get its column list; a layout
// matching none throws std::logic_error before any table is emptied.
void copyComparison(Database &db, const StatementLines::Lines &tables, const QString &balanceColumns)
{
    const StatementTables::StatementRow *row = nullptr;
    for (const StatementTables::StatementRow &r : StatementTables::statementRows())
        if (r.current == tables.row)
            row = &r;
    if (!row)
        throw std::logic_error("statement lines without their tables");
    const Dialect &d = db.dialect();
    // Explicit columns: the copy never depends on the tables' physical order.
    const QString columns = row->columnList();
    db.exec(d.emptyTable(tables.row));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(tables.row, columns, tables.rowLalu));
    // An empty balanceColumns copies the row alone and leaves the current balances as they are.
    if (balanceColumns.isEmpty())
        return;
    db.exec(d.emptyTable(tables.balance));
    // The balances go in ordered by account number.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY nomorakun")
                .arg(tables.balance, balanceColumns, tables.balanceLalu));
}

} // namespace StatementRun::frame
