#pragma once

#include <QString>
#include <optional>

class Database;

namespace modMaintenance {

// Refills IMPORTAKUN with the journal lines of the year (numbers "KM/<year>/..."
// and the five other fixed codes) whose account is missing from the chart,
// empty or NULL, their amounts as stored (inexactAmount finds one that is not exact).
// Runs in one transaction; the caller may hold an outer one to read the result.
void CariAkunTidakTerdaftar(Database &db, int year);

// The refusal, ending in `consequence`, naming the first amount CariAkunTidakTerdaftar would
// copy that is not a whole count (ExactMoney); nothing when every one is exact.
std::optional<QString> inexactAmount(Database &db, int year, const QString &consequence);

// Rows IMPORTAKUN holds now.
int jumlahAkunTidakTerdaftar(Database &db);

} // namespace modMaintenance
