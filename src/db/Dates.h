#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

// Dates travel through SQL as ISO text; screens use the English month names.
namespace Dates {

QString toSql(const QDate &d);                // 'yyyy-MM-dd'
QDate fromSql(const QVariant &v);             // DATE from PostgreSQL or text from SQLite
QDateTime dateTimeFromSql(const QVariant &v);
QTime timeFromSql(const QVariant &v);         // TIME from PostgreSQL or 'HH:mm:ss' text from SQLite
QString toSqlDateTime(const QDateTime &dt);   // 'yyyy-MM-dd HH:mm:ss', local time to the second
QString toSqlTime(const QTime &t);            // 'HH:mm:ss'

const QStringList &monthNames();              // "January" .. "December"
int monthFromName(const QString &name);       // 1..12, 0 when unknown
QString longDate(const QDate &d);             // "dd MMMM yyyy", English
QString reportDate(const QDate &d);           // "d MMMM yyyy", English
QString monthYear(const QDate &d);            // "MMMM yyyy", English

// '<d> <EnglishMonth> <yyyy>' to a date; invalid when the calendar lacks it.
QDate fromDayMonthYear(const QString &day, const QString &monthName, const QString &year);

int daysInMonth(int month, int year);         // Gregorian; 0 for a month outside 1..12

// The clock every window asks; tests replace it.
QDate today();
QDateTime now();
void setClock(std::function<QDateTime()> clock); // empty function restores the system clock

} // namespace Dates
