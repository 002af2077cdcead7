/*
 * Holds the notes print window kinds as one static list and finds a kind by its window name.
 */
#include "notes/ui/PenjelasanKind.h"

const QList<PenjelasanKind> &PenjelasanKind::all()
{
    using reports::NoteReports::Family;
    // The list is built once, on the first call, and never changed, so references into it stay
    // valid, such as the one CetakPenjelasan keeps.
    static const QList<PenjelasanKind> kinds{
        {QStringLiteral("CetakPenjelasanNeraca"), QStringLiteral("Mencetak Penjelasan Laporan Neraca"), Family::Neraca,
         QStringLiteral("Penjelasan Neraca belum ada, buatkan laporan Neraca terlebih dahulu"),
         QStringLiteral("Penjelasan Neraca")},
        {QStringLiteral("CetakPenjelasanHasilUsaha"), QStringLiteral("Mencetak Penjelasan Laporan Hasil Usaha"),
         Family::HasilUsaha,
         QStringLiteral("Penjelasan Hasil Usaha belum ada, buatkan laporan Hasil Usaha terlebih dahulu"),
         QStringLiteral("Penjelasan Neraca")},
    };
    return kinds;
}

const PenjelasanKind *PenjelasanKind::byWindow(const QString &window)
{
    for (const PenjelasanKind &k : all())
        if (k.window == window)
            return &k;
    // Returned when no kind has that window name.
    return nullptr;
}
