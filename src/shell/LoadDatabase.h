#pragma once

class Database;

namespace LoadDatabase {

// Replaces the chart with the accounts of the year's opening-balance table,
// amounts included, numbered 1..n in account order. One transaction: a failure
// leaves the chart as it was. The year must be a system year.
void MuatAkun(Database &db, int year);

} // namespace LoadDatabase
