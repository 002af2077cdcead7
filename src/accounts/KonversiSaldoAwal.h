#pragma once

class Database;

namespace modSaldoAwal {

// Turns the typed debit and credit opening amounts of the year into the signed
// balance on each account's normal side; empty amounts count as 0 and zeros end
// as NULL. Running it twice gives the same table. The year must be a system
// year. Throws DbError; nothing changes when it fails.
void KonversiSaldoAwal(Database &db, int year);

} // namespace modSaldoAwal
