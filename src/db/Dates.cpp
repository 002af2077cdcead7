/*
 * Converts dates, times and date-times between values read from or written to SQL, the English
 * text of reports, and the program's current time. Each reader first takes a value that already
 * carries a QDate, QDateTime or QTime as it is, and otherwise parses its text. fromSqlAnyForm and
 * timeFromSql share dateAndTime, which splits a leading date from what follows it, and timeOfDay,
 * which checks that remainder. today and now go through a replaceable clock, so a test can fix the
 * time with setClock.
 */
#include "db/Dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace Dates {

namespace {
std::function<QDateTime()> &clock()
{
    // Empty until setClock fills it; while empty, now() reads the system clock.
    static std::function<QDateTime()> c;
    return c;
}
const QLocale &english()
{
    // A fixed locale, so month names in reports stay English whatever the system's language.
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}
// "8:00", "08:00:00", "08:00:00.250", "5:00 PM": one time of day, or invalid.
QTime timeOfDay(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?(?:\\s*([AaPp][Mm]))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    // With an AM/PM mark only hours 1 to 12 are taken. Without one, an hour over 23 makes QTime
    // invalid.
    if (m.hasCaptured(5)) {
        if (hour < 1 || hour > 12)
            return {};
        // "12:30 AM" gives hour 0, "12:30 PM" gives 12, and "5:00 PM" gives 17.
        hour = hour % 12 + (m.captured(5).toUpper() == QLatin1String("PM") ? 12 : 0);
    }
    // The fraction is read as milliseconds: "5" pads to "500", "12345" is cut to "123", and no
    // fraction gives 0.
    const int ms = m.captured(4).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    return QTime(hour, m.captured(2).toInt(), m.captured(3).toInt(), ms);
}

struct DateText
{
    QDate date;
    QString time; // what followed the date, its zone mark dropped; empty when nothing did
    bool matched = false;
};

// A date at the start of the text, in one of the forms fromSqlAnyForm names.
DateText dateAndTime(const QString &text)
{
    // The backreference \2 makes both separators match, so "2024-03/05" is no date.
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:[ T](.+))?$"));
    static const QRegularExpression yearLast(QStringLiteral("^(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4})(?:[ T](.+))?$"));
    static const QRegularExpression zone(QStringLiteral("(?:Z|[+-]\\d{2}(?::?\\d{2})?)$"));
    DateText out;
    QRegularExpressionMatch m = yearFirst.match(text);
    if (m.hasMatch()) {
        out.date = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    } else if ((m = yearLast.match(text)).hasMatch()) {
        // Month first and day first are both in use: only a reading that alone names a day is taken.
        const int a = m.captured(1).toInt(), b = m.captured(3).toInt(), y = m.captured(4).toInt();
        const QDate monthFirst(y, a, b), dayFirst(y, b, a);
        // "03/05/2024" reads both ways as different days and yields an invalid date. "13/05/2024"
        // can only be 13 May, and "05/05/2024" is the same either way.
        if (monthFirst.isValid() && dayFirst.isValid() && monthFirst != dayFirst)
            out.date = QDate();
        else
            out.date = monthFirst.isValid() ? monthFirst : dayFirst;
    } else {
        return out;
    }
    // Set even when the date came out invalid, so the text counts as a date and is not tried as a
    // bare time.
    out.matched = true;
    out.time = m.captured(5).trimmed();
    // A trailing zone is dropped: "10:00:00+07:00" and "10:00Z" keep only the time.
    out.time.remove(zone);
    return out;
}

} // namespace

QString toSql(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate fromSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Only the first ten characters are parsed, so "2024-03-05 10:00:00" gives 5 March 2024.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDate fromSqlAnyForm(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return fromSql(v);
    const DateText d = dateAndTime(v.toString().trimmed());
    // A remainder that is no time of day rejects the whole text: "2024-03-05 junk" gives an
    // invalid date.
    if (!d.matched || (!d.time.isEmpty() && !timeOfDay(d.time).isValid()))
        return {};
    return d.date;
}

QDateTime dateTimeFromSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    QString s = v.toString();
    s.replace(' ', 'T');
    // The fraction and zone past 19 characters are dropped: "2024-03-05 10:00:00.250" is read as
    // 10:00:00.
    return QDateTime::fromString(s.left(19), Qt::ISODate);
}

QTime timeFromSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    // A date-time text carries its time after the date.
    const DateText d = dateAndTime(s);
    // A date with nothing after it gives timeOfDay("") and so an invalid time.
    if (d.matched)
        return timeOfDay(d.time);
    return timeOfDay(s);
}

QString toSqlDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toSqlTime(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

const QStringList &monthNames()
{
    static const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    return names;
}

int monthFromName(const QString &name)
{
    const int i = int(monthNames().indexOf(name.trimmed()));
    // Matches exact, case-sensitive English names only; any other text gives 0.
    return i < 0 ? 0 : i + 1;
}

QString longDate(const QDate &d)
{
    return english().toString(d, QStringLiteral("dd MMMM yyyy"));
}

QString reportDate(const QDate &d)
{
    return english().toString(d, QStringLiteral("d MMMM yyyy"));
}

QString monthYear(const QDate &d)
{
    return english().toString(d, QStringLiteral("MMMM yyyy"));
}

QDate fromDayMonthYear(const QString &day, const QString &monthName, const QString &year)
{
    bool okD = false, okY = false;
    const int d = day.trimmed().toInt(&okD);
    const int y = year.trimmed().toInt(&okY);
    const int m = monthFromName(monthName);
    if (!okD || !okY || m == 0)
        return {};
    return QDate(y, m, d); // invalid when the day does not exist
}

int daysInMonth(int month, int year)
{
    // Returns 0 for a month outside 1 to 12.
    if (month < 1 || month > 12)
        return 0;
    return QDate(year, month, 1).daysInMonth();
}

QDate today()
{
    return now().date();
}

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

} // namespace Dates
