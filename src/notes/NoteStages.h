#pragma once

#include <QString>

class Database;

// The notes to the financial statements, rebuilt in three stages by the statement runs.
//
// Call order (each stage in the caller's transaction, after the statements lock):
//  two columns: comparison column, stage 1, current column, stage 2 (TwoColumn), stage 3
//  one column:  current column, stage 2 (OneColumn), stage 3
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
