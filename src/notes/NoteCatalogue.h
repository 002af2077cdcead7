#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The two catalogues of notes: for each note table (named in db/NoteTables, in list order)
// the accounts it lists and what it holds besides them.
namespace Notes {

// The accounts of a balance source that a note lists: an account is taken when any term
// holds. A pattern has '%' as its only wildcard and a literal point; a range compares the
// account number as text in byte order, both ends included.
struct Selection
{
    QStringList like;
    QStringList equal;
    QList<std::pair<QString, QString>> between;

    bool isEmpty() const { return like.isEmpty() && equal.isEmpty() && between.isEmpty(); }
};

struct NoteEntry
{
    QString table;
    Selection accounts;
    bool resultRow = false; // also lists the current result of operations as the row "6"
    bool movements = true;  // the movements stage computes mutasi, clears zeros and drops empty rows
};

struct NoteFamily
{
    QString title;            // for messages: "neraca", "hasil usaha"
    QString comparisonSource; // balances at the comparison date; namaakun read from here
    QString currentSource;    // balances at the report date
    QString comparisonResult; // statement row whose hasilusahaberjalan the row "6" shows, comparison date
    QString currentResult;    // the same at the report date
    QList<NoteEntry> entries; // in list order
};

const NoteFamily &neraca();     // the forty balance-sheet notes
const NoteFamily &hasilUsaha(); // the twenty-two results-of-operations notes

// The extra row of the actuarial-difference note: the current result of operations.
QString resultRowAccount(); // "6"
QString resultRowName();    // "Hasil Usaha Berjalan"

} // namespace Notes
