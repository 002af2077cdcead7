/*
 * Binds each stage procedure named in NoteStages.h to its NoteEngine stage and catalogue family.
 * Neraca procedures pass Notes::neraca(), hasil usaha procedures pass Notes::hasilUsaha(), and
 * stage 2 forwards the run kind unchanged. Also defines the statements lock key.
 */
#include "notes/NoteStages.h"

#include "notes/NoteEngine.h"

QString Notes::statementsLockKey()
{
    // NoteEngine takes the lock under this same key in every stage.
    return QStringLiteral("statements");
}

void modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(Database &db)
{
    Notes::rebuildFromComparison(db, Notes::neraca());
}

void modPenjelasanNeraca::IsiSaldoPenjelasanNeraca(Database &db, Notes::RunKind kind)
{
    Notes::fillCurrent(db, Notes::neraca(), kind);
}

void modMutasiPenjelasanNeraca::HitungMutasiPenjelasanNeraca(Database &db)
{
    Notes::computeMovements(db, Notes::neraca());
}

void modPenjelasanHasilUsahaLalu::IsiPenjelasanHasilUsahaLalu(Database &db)
{
    Notes::rebuildFromComparison(db, Notes::hasilUsaha());
}

void modPenjelasanHasilUsaha::IsiSaldoPenjelasanHasilUsaha(Database &db, Notes::RunKind kind)
{
    Notes::fillCurrent(db, Notes::hasilUsaha(), kind);
}

void modMutasiPenjelasanHasilUsaha::HitungMutasiPenjelasanHasilUsaha(Database &db)
{
    Notes::computeMovements(db, Notes::hasilUsaha());
}
