#pragma once

class Database;

namespace TutupPeriode {

// True for the years that have a closing to make (2001 to 2005).
bool bisaDitutup(int year);

// Replaces the year's closing-balance table with a copy of its opening-balance
// table, running balances included, numbered 1..n in account order. One
// transaction: a failure leaves the closing table as it was. Waits for another
// desktop's posting run to end first (a wait beyond the lock wait fails Busy, naming
// it). A year whose opening-balance table has no rows, or holds an amount that is not
// a whole count (named, ExactMoney), is refused (YearBalances::Refused) and nothing
// changes. Throws DbError.
void TutupTahun(Database &db, int year);

} // namespace TutupPeriode
