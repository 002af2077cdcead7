#include "db/Dates.h"

#include <QLocale>

namespace Dates {

namespace {
std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}
const QLocale &english()
{
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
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
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime dateTimeFromSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    QString s = v.toString();
    s.replace(' ', 'T');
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
    QString s = v.toString().trimmed();
    // A date-time text carries its time after the blank or the 'T'.
    if (s.size() > 8 && (s.contains(' ') || s.contains('T')))
        s = s.mid(qMax(s.indexOf(' '), s.indexOf('T')) + 1);
    const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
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
