#pragma once

#include "db/Money.h"

#include <QString>
#include <optional>

class Database;
class NewEntryLock;
struct JournalTables;

// One line as the line dialog stores it: the amount on its side, and for a
// foreign-currency line the dollars and the rate.
struct NewJournalLine
{
    QString nomor;
    QString akun;
    bool debet = true;
    Money jumlah;
    std::optional<Money> dolar;
    std::optional<Money> kurs;
};

// Writing the lines of one kind and deleting journals. Every function throws DbError.
namespace JournalLines {

bool hasAccount(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun);
bool headerExists(Database &db, const JournalTables &kind, const QString &nomor);
bool isPosted(Database &db, const JournalTables &kind, const QString &nomor);

// Names only the side's column, and dolar and kurs of a foreign-currency line:
// the rest stays NULL.
void insert(Database &db, const JournalTables &kind, const NewJournalLine &line);

// What became of a line offered to the entry a window is entering.
enum class EntryLine {
    Stored,
    EntryGone,      // the saved entry being corrected was deleted
    EntryPosted,    // the saved entry being corrected was posted (from another desktop)
    NumberInBooks,  // a header was saved under the new entry's number
    NumberElsewhere // another desktop is typing an entry under the new entry's number
};
// Stores the line only while its entry is still there, checked in the same transaction:
// the saved, unposted header of an entry being corrected (`newEntry` null), its row locked
// before the line table is written and kept from deletion and posting until the line is in; or the number `newEntry` holds for a new entry, still without a header.
// A hold lost with the connection is taken again first (NewEntryLock::claim); lines left
// under a number taken afresh are removed in the transaction that stores the line. One user
// operation: call it outside a transaction.
EntryLine insertIntoEntry(Database &db, const JournalTables &kind, const NewJournalLine &line, NewEntryLock *newEntry);

// The side whose total over the number's lines would leave the money range once
// this line is added (with the debit side first); nothing when both stay within it.
std::optional<bool> totalBeyondRange(Database &db, const JournalTables &kind, const NewJournalLine &line);

// What became of a line a window took out of the entry it shows.
enum class LineRemoval {
    Removed,
    NotThere,        // no such line under the number (any more)
    Posted,          // the entry being corrected was posted meanwhile
    EntryGone,       // the entry being corrected was deleted
    NumberInBooks,   // a header was saved under the new entry's number
    NumberElsewhere, // another desktop holds the new entry's number
    LinesChanged     // the new entry's lines changed on another desktop while its hold was lost
};
// Removes one line only from the entry the window shows, checked in the same transaction:
// the saved, unposted entry being corrected (`newEntry` null), its header row kept from
// change until the line is gone; or the new entry whose number `newEntry` holds (taken
// again first if the connection was lost, NewEntryLock::take), still without a header.
LineRemoval remove(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun,
                   NewEntryLock *newEntry);

// The lines stored under a number that never got a header: a new journal abandoned.
// Other numbers' headerless lines may be another desktop's journal in the making.
int removeHeaderless(Database &db, const JournalTables &kind, const QString &nomor);

enum class Deletion { Deleted, Posted, Missing };
// Header and lines together, in one transaction; a posted journal is left alone,
// and without its header nothing is touched.
Deletion deleteJournal(Database &db, const JournalTables &kind, const QString &nomor);

} // namespace JournalLines
