#pragma once

class Database;

namespace LoadDatabase {

// Replaces the chart with the accounts of the year's opening-balance table,
// amounts included, numbered 1..n in account order. One transaction: a failure
// leaves the chart as it was. Waits for another desktop's posting run first. A year
// outside the system's years, one whose table has no rows, or one whose table holds an
// amount that is not a whole count (named, ExactMoney), is refused (YearBalances::Refused)
// and the chart stays. Throws DbError.
void MuatAkun(Database &db, int year);

} // namespace LoadDatabase
