#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace reports {

class Registry;

// The printed notes to the financial statements: 40 balance-sheet notes and 22
// results notes, each a grouped command over its note table and the run's date
// table, and a layout composed from one common design and the note's variants.
namespace NoteReports {

enum class Family { Neraca, HasilUsaha };

// What a note's layout differs in from the common design.
enum Variant : unsigned {
    LongTime = 1 << 0,       // "%T" in place of "%t"
    AccountNumbers = 1 << 1, // "No. Akun" and "Nama Akun" columns in place of "Keterangan"
    NoUnitLine = 1 << 2,     // no "(dalam rupiah)" line
    DateLine = 1 << 3,       // "Tanggal:" "%d" on one line in place of date above time
    Rupiah = 1 << 4,         // detail amounts in the rupiah pattern; the sums keep the common one
    FooterHalaman = 1 << 5,  // "Halaman" "%p" "dari" "%P"
    FooterHal = 1 << 6,      // "Hal" "%p" "dari" "%P"
    FooterHalDot = 1 << 7,   // "Hal." "%p" "dari" "%P"
    LaporanCaption = 1 << 8, // preview captioned "Laporan Penjelasan ..." in place of "Penjelasan Laporan ..."
};

struct Note
{
    int position = 0; // list position and catalogue position
    QString caption;  // list caption
    QString table;    // note table, from the catalogue of note tables
    QString command;  // grouped command
    QString child;    // the command's detail level
    QString layout;   // report layout
    QString title;    // printed in the page header
    unsigned variants = 0;

    bool has(Variant v) const { return variants & v; }
    QString previewCaption(Family f) const;
    QString sql(Family f) const;             // the command's text
    QByteArray layoutSource(Family f) const; // the layout file's content
};

QString dateTable(Family f); // TANGGALPENJELASAN or TANGGALHASILUSAHA
QString heading(Family f);   // the third line of the report header
const QList<Note> &notes(Family f);
// The note printed by a layout, or null for any other layout.
const Note *byLayout(const QString &layout);

// Supplies the text of every note command and the content of every note layout
// that the registry lists. Throws ReportError when the common design is unreadable.
void compose(Registry &registry);

} // namespace NoteReports

} // namespace reports
