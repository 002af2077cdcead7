#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Database;

// The runs of the statement of changes in net assets, inside the statement run frame
// (StatementRun::perubahanAktivaBersih() hands them to it; call them only there).
//
// Two columns: each column's balances come from the posting replay (ColumnReplay): the
// comparison from 1 January to its date, the current from the day after it to the report
// date. Each column takes the lines of its own year's layout (2003 on, or before). With
// equal dates the current column holds only its opening and closing, both the comparison
// closing. MUTASIPERUBAHANAKTIVA gets its one row with only the date.
// One column: the balances at the report date by the look-up, the comparison column's lines
// of the 2003 layout, the row then copied into the current table.
// A pre-2003 comparison column opens with the one stored row of PERUBAHANAKTIVABERSIHLALULALU
// (blank without it); more than one row there fails the run.
namespace PerubahanAktivaRun {

using Progress = std::function<void(int step, const QString &status)>;

void twoColumns(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress);
void oneColumn(Database &db, const QDate &berjalan, const Progress &progress);

// Two columns from the look-up: the comparison balances from 1 January to its date, the
// current column's over the day after it to the report date (as the replay run), both in
// the 2003 layout. Nothing in the window calls it.
void twoColumnsLookUp(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress);

} // namespace PerubahanAktivaRun
