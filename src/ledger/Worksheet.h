#pragma once

#include "ledger/TrialBalance.h"

// The worksheet as of a date (TrialBalance::neracaLajur runs it).
namespace Worksheet {

// NERACALAJUR: every account of the year (or the range) with the opening balance as
// entered (awaldebet, awalkredit) and signed (saldoawal, empty when 0), the sums of the
// debit and credit amounts of its posted lines from 1 January to the date (empty without
// lines), the net movement on its normal side (mutasi, empty when 0) and the balance
// (saldo = opening, empty as 0, + mutasi; placed in saldodebet or saldokredit, both empty
// when 0). Lines are read by the posting rule, so saldoawal + mutasi = saldo on every row.
// Runs in the caller's transaction, after the worksheet's lock. Refused for a year
// without a balance table. Sums are exact however large; a figure a money column cannot hold
// (a debit or credit sum, the movement, the balance) throws DbError naming the account and the
// column, as does an amount read that is not a whole count, for the run to roll back.
void fill(Database &db, const TrialBalance::Request &r, const Ledger::StepFn &step = {});

} // namespace Worksheet
