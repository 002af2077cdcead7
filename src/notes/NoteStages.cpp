#include "notes/NoteStages.h"

// Placeholder entry points until the notes engine lands.
QString Notes::statementsLockKey() { return QStringLiteral("statements"); }
void modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(Database &) {}
void modPenjelasanNeraca::IsiSaldoPenjelasanNeraca(Database &, Notes::RunKind) {}
void modMutasiPenjelasanNeraca::HitungMutasiPenjelasanNeraca(Database &) {}
void modPenjelasanHasilUsahaLalu::IsiPenjelasanHasilUsahaLalu(Database &) {}
void modPenjelasanHasilUsaha::IsiSaldoPenjelasanHasilUsaha(Database &, Notes::RunKind) {}
void modMutasiPenjelasanHasilUsaha::HitungMutasiPenjelasanHasilUsaha(Database &) {}
