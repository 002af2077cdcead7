#pragma once

#include <QString>

class Database;

// The notes to the financial statements, rebuilt in three stages by the statement runs.
//
// Call order (each stage in the caller's transaction, after the statements lock):
//  two columns: comparison column, stage 1, current column, stage 2 (TwoColumn), stage 3
//  one column:  current column, stage 2 (OneColumn), stage 3
//
// Stage 1 lists in each note the accounts its selection takes from the comparison balances
// (the actuarial-difference note also the row "6", the current result of operations, from
// LAPORANNERACALALU). Stage 2 adds the selected accounts of the report-date balances that
// a note lacks and sets every row's report-date balance (NULL where the account has no
// balance row; the row "6" from LAPORANNERACA). Stage 3 computes mutasi = saldo - saldolalu,
// an absent balance counting as 0, then stores zeros as NULL and drops rows with neither
// balance, in every note but SELISIHKEWAJIBANAKTUARIA.
// A stage joins the caller's transaction, so a failure anywhere in the run leaves every note
// as it was. Throws DbError, also when a statement row table holds more than one row.
namespace Notes {

enum class RunKind { OneColumn, TwoColumn };

// The lock every statement or notes run takes first, before the posting lock.
QString statementsLockKey();

} // namespace Notes

namespace modPenjelasanNeracaLalu {
void IsiPenjelasanNeracaLalu(Database &db);            // stage 1, from NERACASALDOLALU
}
namespace modPenjelasanNeraca {
void IsiSaldoPenjelasanNeraca(Database &db, Notes::RunKind kind); // stage 2, from NERACASALDO
}
namespace modMutasiPenjelasanNeraca {
void HitungMutasiPenjelasanNeraca(Database &db);       // stage 3
}
namespace modPenjelasanHasilUsahaLalu {
void IsiPenjelasanHasilUsahaLalu(Database &db);        // stage 1, from SALDOHASILUSAHALALU
}
namespace modPenjelasanHasilUsaha {
void IsiSaldoPenjelasanHasilUsaha(Database &db, Notes::RunKind kind); // stage 2, from SALDOHASILUSAHA
}
namespace modMutasiPenjelasanHasilUsaha {
void HitungMutasiPenjelasanHasilUsaha(Database &db);   // stage 3
}
