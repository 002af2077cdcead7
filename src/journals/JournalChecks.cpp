/*
 * Checks a journal window's typed header and its line totals before a save. It returns the first
 * refusal, which holds the field to focus, the message and the title. headerRefusal() runs its
 * checks in a fixed order: number, day, month, year, whether the date exists, counter-party, then
 * description. Only the earliest check that fails is reported. firstRefusal() runs the header
 * checks and then linesRefusal().
 */
#include "journals/JournalChecks.h"

#include "db/Dates.h"

QDate JournalInput::date() const
{
    const QDate d = Dates::fromDayMonthYear(tanggal, bulan, tahun);
    // Four-digit years only: the date travels as ISO text.
    return d.isValid() && d.year() >= 1000 && d.year() <= 9999 ? d : QDate();
}

namespace JournalChecks {

std::optional<JournalRefusal> headerRefusal(const JournalInput &in, const Texts &texts)
{
    using R = JournalRefusal;
    const QString empty = QStringLiteral("Sorvanta");
    // A field holding only spaces counts as empty.
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    const QString &noun = texts.noun;

    if (blank(in.nomor))
        return R{R::Nomor, QStringLiteral("Nomor %1 tidak boleh kosong").arg(noun), empty};
    if (blank(in.tanggal))
        return R{R::Tanggal, QStringLiteral("Tanggal %1 tidak boleh kosong").arg(noun), empty};
    if (blank(in.bulan))
        return R{R::Bulan, QStringLiteral("Bulan %1 tidak boleh kosong").arg(noun), empty};
    if (blank(in.tahun))
        return R{R::Tahun, QStringLiteral("Tahun %1 tidak boleh kosong").arg(noun), empty};
    // This runs only after all three date fields are present, so the message always quotes three
    // values.
    if (!in.date().isValid())
        return R{R::Tanggal,
                 QStringLiteral("Tanggal %1 tidak valid: %2 %3 %4")
                     .arg(noun, in.tanggal.trimmed(), in.bulan.trimmed(), in.tahun.trimmed()),
                 empty};
    // Skipped for kinds whose Texts clear hasCounterParty; the message is the kind's own.
    if (texts.hasCounterParty && blank(in.counterParty))
        return R{R::CounterParty, texts.counterPartyEmpty, empty};
    if (blank(in.keterangan))
        return R{R::Keterangan, QStringLiteral("Keterangan %1 tidak boleh kosong").arg(noun), empty};
    return std::nullopt;
}

std::optional<JournalRefusal> linesRefusal(const JournalTotals &totals)
{
    using R = JournalRefusal;
    // An inexact total refuses with the totals' own message, before any comparison.
    if (totals.inexact)
        return R{R::Lines, *totals.inexact, QStringLiteral("Nilai Uang Tidak Tepat")};
    // Either side alone is a line, and then the sides differ.
    if (!totals.debet && !totals.kredit)
        return R{R::Lines, QStringLiteral("Detail transaksi tidak boleh kosong"), QStringLiteral("Sorvanta")};
    // The sums are compared exactly: a debet of 100 against a kredit of 99.99 is refused.
    if (totals.debet != totals.kredit)
        return R{R::Lines, QStringLiteral("Jumlah mutasi debet dan kredit harus sama"),
                 QStringLiteral("Mutasi Tidak Balance")};
    return std::nullopt;
}

std::optional<JournalRefusal> firstRefusal(const JournalInput &in, const JournalTotals &totals, const Texts &texts)
{
    if (auto refusal = headerRefusal(in, texts))
        return refusal;
    return linesRefusal(totals);
}

std::optional<JournalRefusal> firstRefusal(const JournalInput &in, const JournalTotals &totals,
                                           const QString &counterPartyMessage)
{
    // The journal form uses the noun "jurnal" and keeps the counter-party check on.
    return firstRefusal(in, totals, Texts{QStringLiteral("jurnal"), counterPartyMessage});
}

} // namespace JournalChecks
