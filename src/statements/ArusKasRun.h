#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Database;

// The runs of the cash-flow statement, inside the statement run frame
// (StatementRun::arusKas() hands them to it; call them only there).
//
// A column's lines are sums over the lines of its posted cash and bank journals, copied
// first: receipt journals (Kas Masuk, Bank Masuk) into the column's receipt table, payment
// journals (Kas Keluar, Bank Keluar) into its payment table, each line table read through
// its own kind's header (posting flag and date). Memorial and adjusting journals never count.
//
// Two columns: the comparison column lists its journals from 1 January of its year to its
// date, the current column from the calendar day after the comparison date to the report
// date; each column's closing cash comes from the posting replay of its own year up to its
// date, and the lines follow the layout of the column's year (2003 on, or before).
// One column: the balances at the report date by the look-up, the journals from 1 January,
// the 2003 lines in every year, the row then copied into the current table.
// A pre-2003 comparison column opens with the stored closing of LAPORANARUSKASLALULALU for
// its date (blank without it); more than one row for that date fails the run.
namespace ArusKasRun {

using Progress = std::function<void(int step, const QString &status)>;

void twoColumns(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress);
void oneColumn(Database &db, const QDate &berjalan, const Progress &progress);

// Two columns from the look-up and always in the 2003 layout. Equal dates give the current
// column only its opening and closing, both the comparison closing. Nothing in the window
// calls it.
void twoColumnsLookUp(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress);

// Replaces POSTINGBANKDANKASMASUK and POSTINGBANKDANKASKELUAR with the posted cash and bank
// journals dated from first to last, both included.
void IsiPostingBankDanKas(Database &db, const QDate &first, const QDate &last);

} // namespace ArusKasRun
