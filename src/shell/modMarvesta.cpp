/*
 * Holds the one program-wide state as a function-local instance, plus small helpers for days per
 * month, decimal commas and the starting date.
 */
#include "shell/modMarvesta.h"

#include "db/Dates.h"
#include "db/Years.h"

namespace modMarvesta {

ProgramState &state()
{
    static ProgramState s;
    return s;
}

void resetState()
{
    state() = ProgramState();
}

int JumlahHari(int month, int year)
{
    return Dates::daysInMonth(month, year);
}

QString KomaJadiTitik(const QString &text)
{
    const int p = int(text.indexOf(QLatin1Char(',')));
    if (p < 0)
        return text;
    // For example, "12,5,3" becomes "12.5,3": only the first comma changes.
    return text.left(p) + QLatin1Char('.') + text.mid(p + 1);
}

QDate tanggalAwalan(const QString &activeYear)
{
    const QDate today = Dates::today();
    if (Years::isSystemYear(today.year()))
        return today;
    bool ok = false;
    const int year = activeYear.toInt(&ok);
    if (!ok || !Years::isSystemYear(year))
        return today;
    // The day is clamped to the month's length in the target year, so 29 February moved into a
    // year without a leap day becomes the 28th.
    const int day = qMin(today.day(), QDate(year, today.month(), 1).daysInMonth());
    return QDate(year, today.month(), day);
}

} // namespace modMarvesta
