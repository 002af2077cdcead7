#pragma once

#include "db/JournalKinds.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Deletion of a year's documents (journals here, vouchers in their own subsystem): every
// header of the kinds dated in the calendar year goes, then each line table is swept of
// lines whose number has no header in its kind's table (of any year) and of lines with
// neither amount, bar the lines of new entries another desktop is typing now. No other
// table is touched. One transaction under the descriptor's lock.
struct YearDeletion
{
    using Tables = JournalTables;

    QString name;         // the window's name: HapusTransaksi
    QString title;        // "Hapus Transaksi": caption and message titles
    QString warning;      // Label1
    QString question;     // "... pada tahun %1?"
    QString done;         // the completion message
    QString noYear;       // said when the active year is none of the system's years
    QString dateColumn;   // tanggaljurnal
    QString numberColumn; // nomorjurnal
    QString lockKey;      // the lock of the runs that must never meet this one
    QList<Tables> tables;
};

namespace YearDeletions {

// The six journal kinds, under the posting lock.
const YearDeletion &journals();

// Deletes the year's documents; false (nothing done) when the year is none of the
// system's years. `kept` gets the numbers whose lines stayed as another desktop's new
// entries. Throws DbError; then nothing is deleted.
bool run(Database &db, const YearDeletion &what, int year, QStringList *kept = nullptr);

} // namespace YearDeletions
