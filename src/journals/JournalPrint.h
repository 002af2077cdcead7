#pragma once

#include "journals/JournalKind.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The period and the preparation of a journal print. Database functions throw DbError.
namespace JournalPrint {

// The print dialog's own look, per kind.
struct Design
{
    QString caption;  // "Mencetak Jurnal Kas Masuk"
    bool monthPreset; // optBulan selected on opening (else optTanggal)
    bool okIsDefault; // Enter presses OK
    bool listsLast;   // the month and year lists come last in the tab order
};
const Design &design(const JournalKind &kind);

struct Period
{
    QDate from;
    QDate to;
    QString title; // "Periode: March 2004"
};

// A date range; nothing when the two days lie in different years.
std::optional<Period> range(const QDate &from, const QDate &to);
// A whole month of the given year; its last day comes from that year.
Period month(int month, int year);

// Why the period's print cannot be made: the first amount it prints or adds that is stored
// inexactly (a line's debit or credit, a header's rate or dollar amount, or the line's the
// copy below would bring into the header), by name. Run before the copy, so nothing changes.
std::optional<QString> printRefusal(Database &db, const JournalTables &kind, const Period &period, bool posted);

// The same for the print of one entry (a voucher: its total and its lines).
std::optional<QString> entryPrintRefusal(Database &db, const JournalTables &kind, const QString &nomor);

// Copies a foreign-currency line's rate and USD amount into the header of each
// journal of the period and status that has such lines; the line with the lowest
// account number supplies both. Other headers keep their values.
void fillForeignCurrency(Database &db, const JournalTables &kind, const Period &period, bool posted);

} // namespace JournalPrint
