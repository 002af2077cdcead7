#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// One column of a posting-based statement run: replay the column's period into tempsaldo
// of its year's opening-balance table, then copy the result into the column's period
// balance table.
//
// Periods (the day-after rule): the comparison column covers 1 January of its year up to
// the comparison date; the current column starts on the calendar day after the comparison
// date (2004-02-28 -> 2004-02-29, 2003-12-31 -> 2004-01-01, 2003-09-30 -> 2003-10-01) and
// ends on the report date, across a year end too. Both stand on the opening balances of
// their last date's year. When the current period starts in the earlier year, that year's
// remaining lines are in the opening as well as in the replay: a line that measures a
// change (the closing net assets, the growth of investments) subtracts the year's opening,
// and the results accounts open at 0, so each counts the period once.
//
// Call inside the run's Transaction, after the statements lock; the replay takes the
// posting lock itself. Throws DbError.
namespace ColumnReplay {

struct Period
{
    QDate first;
    QDate last;
};

Period comparison(const QDate &lalu);
Period current(const QDate &lalu, const QDate &berjalan);

// Empties balanceTable, replays the period and inserts one row per account of the year's
// opening-balance table: nomorakun, the listed columns (namaakun, standarsaldo, as the
// balance table has them) and saldo = tempsaldo. The opening counts an empty saldoawal as
// 0. For a year without an opening-balance table the balance table stays empty and the
// result is false.
bool replay(Database &db, const QString &balanceTable, const Period &period, const QStringList &copied = {});

} // namespace ColumnReplay
