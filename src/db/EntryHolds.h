#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
struct JournalTables;

// New entries being typed, as the runs that write or sweep a kind's lines must see them.
// A desktop typing a new journal or voucher holds its number (NewEntryLock) and stores
// its lines under it before any header exists; those lines are that desktop's, not
// left-overs. A run closes the kind to new entries' lines for its transaction and
// leaves the held numbers and their lines alone.
namespace EntryHolds {

// The space a new entry's hold of its number lives in: one per line table, as the same
// number in two kinds is two entries.
QString space(const JournalTables &kind);
// The gate a run closes to keep new entries of the kind from claiming a number or storing
// a line until its transaction ends.
QString gate(const JournalTables &kind);

// Closes the kind to new entries until the current transaction ends, waiting for those
// storing a line now, and returns those of the numbers the query `numbers` (one text
// column) gives that another desktop holds. Throws DbError.
QStringList close(Database &db, const JournalTables &kind, const QString &numbers, const QVariantList &values = {});

// The query of the numbers that have lines but no header in the kind.
QString headerlessNumbers(const JournalTables &kind);
// Deletes the kind's lines without a header, except those of the numbers `held`, and
// returns `held` sorted. Call after close() with headerlessNumbers(). Throws DbError.
QStringList removeHeaderless(Database &db, const JournalTables &kind, QStringList held);

// "Nomor berikut sedang diisi di komputer lain; <what>: ..." naming the numbers; empty when none.
QString heldNote(const QStringList &held, const QString &what);

} // namespace EntryHolds
