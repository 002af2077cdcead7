#pragma once

class Database;

namespace modSaldoAwal {

// Turns the typed debit and credit opening amounts of the year into the signed
// balance on each account's normal side; empty amounts count as 0 and zeros end
// as NULL. A running balance already started (saldo not NULL) moves by the same
// change, so it stays the opening balance plus the posted lines. Running it twice
// gives the same table. Waits for another desktop's posting run first.
// Refused (YearBalances::Refused), with nothing changed: a year whose table has no
// rows, a stored amount that is not a whole count (ExactMoney), an opening or running
// balance that would leave the money range, and a year with posted journals whose opening
// balances the conversion would change (it must be unposted first). Throws DbError;
// nothing changes when it fails.
void KonversiSaldoAwal(Database &db, int year);

} // namespace modSaldoAwal
