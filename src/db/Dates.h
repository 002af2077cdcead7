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
// A date as another program may have stored it, for a rule only the program compares (the SQL
// compares the ISO text fromSql reads): ISO, with or without its time ('2004-03-01 08:00:00',
// '2004-03-01T08:00:00.000'), or day and month either way round where only one reading is a day
// of the calendar ('12/31/2029', '31.12.2029', '01/01/2004'). Invalid for NULL and for a form
// that is none of these or reads as two days ('03/04/2004').
QDate fromSqlAnyForm(const QVariant &v);
QDateTime dateTimeFromSql(const QVariant &v);
// TIME from PostgreSQL, or text: hours with or without a leading zero, with or without seconds
// and their fraction, or with AM/PM ('8:00', '08:00:00.5', '5:00 PM'), alone or after a date.
// Invalid for NULL and for any other form.
QTime timeFromSql(const QVariant &v);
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
