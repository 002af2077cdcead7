#pragma once

class Database;

namespace modMaintenance {

// Refills IMPORTAKUN with the journal lines of the year (numbers "KM/<year>/..."
// and the five other fixed codes) whose account is missing from the chart,
// empty or NULL.
// Runs in one transaction; the caller may hold an outer one to read the result.
void CariAkunTidakTerdaftar(Database &db, int year);

// Rows IMPORTAKUN holds now.
int jumlahAkunTidakTerdaftar(Database &db);

} // namespace modMaintenance
