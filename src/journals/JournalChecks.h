#pragma once

#include "journals/JournalStore.h"

#include <QDate>
#include <QString>
#include <optional>

// The header fields of a journal window, as typed.
struct JournalInput
{
    QString nomor;
    QString tanggal; // day list
    QString bulan;   // month list: English month name
    QString tahun;   // year list
    QString counterParty;
    QString keterangan;

    // The date the three lists name; invalid when the calendar lacks it.
    QDate date() const;
};

// Why a save is refused, and where the focus goes then.
struct JournalRefusal
{
    enum Field { Nomor, Tanggal, Bulan, Tahun, CounterParty, Keterangan, Lines };
    Field focus;
    QString message;
    QString title;
};

namespace JournalChecks {

// What the messages call the entry ("jurnal", "Voucher"), and the counter-party's
// message; a kind without a counter-party box skips that check.
struct Texts
{
    QString noun;
    QString counterPartyEmpty;
    bool hasCounterParty = true;
};

// The first check of the typed header fields the entry fails, in the order the window runs them.
std::optional<JournalRefusal> headerRefusal(const JournalInput &in, const Texts &texts);

// Whether the lines may be saved: some line, and debits equal to credits. The totals are the
// exact sums of the stored lines.
std::optional<JournalRefusal> linesRefusal(const JournalTotals &totals);

// The header's checks, then the lines'; nothing when the entry may be saved. The window runs
// the number's own checks between the two.
std::optional<JournalRefusal> firstRefusal(const JournalInput &in, const JournalTotals &totals, const Texts &texts);

// A journal's checks.
std::optional<JournalRefusal> firstRefusal(const JournalInput &in, const JournalTotals &totals,
                                           const QString &counterPartyMessage);

} // namespace JournalChecks
