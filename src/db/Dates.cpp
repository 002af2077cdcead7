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
