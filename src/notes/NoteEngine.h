#pragma once

#include "notes/NoteCatalogue.h"
#include "notes/NoteStages.h"

class Database;

// The three stages over one family of notes; the stage procedures of NoteStages.h call them.
//
// Each stage runs in one transaction (joining the caller's, so a statement run that calls
// stages 1 to 3 keeps all or nothing of them) under the statements lock, and throws DbError
// when a statement fails or a statement row is not single; then nothing of the run stays.
namespace Notes {

// Stage 1: every note is emptied and lists the accounts of its selection in the comparison
// source with their balance there in saldolalu; the result row "6" takes hasilusahaberjalan
// of the comparison statement row (NULL when that table has no row).
void rebuildFromComparison(Database &db, const NoteFamily &family);

// Stage 2: every account of the current source that a note selects and does not list yet
// is added (saldolalu NULL), then every row's saldo is set to the account's balance in the
// current source (NULL when it has no row there); the row "6" takes hasilusahaberjalan of
// the current statement row, and is added when missing. Both run kinds compute alike; a
// one-column run keeps the comparison balances of the last two-column run.
void fillCurrent(Database &db, const NoteFamily &family, RunKind kind);

// Stage 3, for every note that computes movements: mutasi = saldo - saldolalu with an absent
// balance as 0, then every zero amount becomes NULL and rows with neither balance go.
void computeMovements(Database &db, const NoteFamily &family);

} // namespace Notes
