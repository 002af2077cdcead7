#pragma once

#include "ledger/LedgerRun.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// The general-ledger movements between two dates of one year, for every account or one:
// LAPORANBUKUBESAR gets one row per line of a journal posted in the range (both dates
// included), with the journal's date, number and own description, the line's debit (when
// set, also 0) or else its credit, and the running balance posting stamped on the line
// (0 when unstamped). The report joins the rows to the year's opening-balance table.
//
// A run is one transaction under the table's lock: the table is emptied, filled kind by
// kind (Bank Masuk, Bank Keluar, Kas Masuk, Kas Keluar, Memorial, Penyesuaian; a step
// each) and read for the report before the commit, so two desktops' runs never mix.
namespace LedgerMovements {

constexpr int Steps = 6;

struct Request
{
    QDate from;
    QDate to;
    QString account; // empty: every account; otherwise the number, trimmed
};

// Refused, in this order: for a start date after the end date; ("Laporan Mutasi Buku Besar
// harus pada tahun yang sama", "Tahun Mutasi") for dates in two years; (Ledger::yearTable)
// for a year without a balance table; for one account that is not in the chart of accounts.
void check(Database &db, const Request &r);

// Empties LAPORANBUKUBESAR and fills it; runs in the caller's transaction and lock. Throws
// DbError naming the first line to print whose amount or running balance is not a whole count,
// or else the first printed account whose opening balance is not; the caller rolls back.
void fill(Database &db, const Request &r, const Ledger::StepFn &step = {});

// check, then in one transaction: lock, fill, read. Throws Refused, or DbError (rolled back).
void run(Database &db, const Request &r, const Ledger::StepFn &step, const Ledger::ReadFn &read);

// The year's layout: rptMutasiBukuBesar2004, or rptMutasiPerAkun2004 for one account.
QString layout(const Request &r);
// The values of the layout's command: the account for one account, else none.
QVariantList values(const Request &r);
// "Periode: 1 January 2004 - 31 March 2004".
QString title(const Request &r);

} // namespace LedgerMovements
