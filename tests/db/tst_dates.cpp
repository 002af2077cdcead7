/*
 * Table-driven Qt tests of the readers in Dates that turn stored values into a QTime or QDate.
 * Each _data method builds rows pairing a stored QVariant with the expected result. The matching
 * test fetches one row at a time and compares the reader's output with it, where an invalid value
 * means the input is refused. storedDates runs two readers over the same rows: fromSqlAnyForm is
 * checked against the read column and fromSql against the iso column.
 */
#include "db/Dates.h"

#include <QtTest>

// Dates and hours stored in the forms other programs write: each form that names one day or one
// time of day is read; any other reads as nothing, for the caller to refuse.
class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedHours_data();
    void storedHours();
    void storedDates_data();
    void storedDates();
};

void TestDates::storedHours_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QTime>("read"); // invalid: not read
    QTest::newRow("08:00:00") << QVariant("08:00:00") << QTime(8, 0);
    QTest::newRow("no leading zero") << QVariant("8:00:00") << QTime(8, 0);
    QTest::newRow("no leading zero, no seconds") << QVariant("8:00") << QTime(8, 0);
    QTest::newRow("blanks around") << QVariant(" 08:00 ") << QTime(8, 0);
    QTest::newRow("fraction of a second") << QVariant("17:30:15.250") << QTime(17, 30, 15, 250);
    QTest::newRow("afternoon") << QVariant("5:00 PM") << QTime(17, 0);
    // Twelve-hour notation puts 12 AM at the start of the day, so this reads as hour 0, not 12.
    QTest::newRow("midnight in twelve hours") << QVariant("12:00 am") << QTime(0, 0);
    QTest::newRow("after a date") << QVariant("2004-03-01 08:00:00") << QTime(8, 0);
    // The date before the T is dropped and the Z shifts nothing; the .5 becomes 500 milliseconds.
    QTest::newRow("after an ISO date, with a zone") << QVariant("1899-12-30T8:00:00.5Z") << QTime(8, 0, 0, 500);
    QTest::newRow("TIME of PostgreSQL") << QVariant(QTime(7, 59, 59)) << QTime(7, 59, 59);
    QTest::newRow("a dot for the colon") << QVariant("8.00") << QTime();
    QTest::newRow("hour 25") << QVariant("25:00") << QTime();
    // An hour above 12 with PM is refused rather than pushed past 23.
    QTest::newRow("13 PM") << QVariant("13:00 PM") << QTime();
    QTest::newRow("more after the seconds") << QVariant("08:00:00 pagi") << QTime();
    QTest::newRow("a date alone") << QVariant("2004-03-01") << QTime();
    // Plain numbers are refused; only strings and values already typed as times are read.
    QTest::newRow("a number") << QVariant(0.3333) << QTime();
    QTest::newRow("NULL") << QVariant() << QTime();
}

void TestDates::storedHours()
{
    QFETCH(QVariant, stored);
    QFETCH(QTime, read);
    QCOMPARE(Dates::timeFromSql(stored), read);
}

void TestDates::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("read"); // invalid: not read
    QTest::addColumn<QDate>("iso");  // what the reader of the SQL's own form gives
    // An invalid QDate in either column means that reader refuses the row.
    const QDate none;
    const QDate march1(2004, 3, 1), dec31(2029, 12, 31);
    QTest::newRow("ISO") << QVariant("2004-03-01") << march1 << march1;
    QTest::newRow("with its time") << QVariant("2004-03-01 00:00:00") << march1 << march1;
    QTest::newRow("ISO with T and a zone") << QVariant("2004-03-01T08:00:00.000Z") << march1 << march1;
    QTest::newRow("year first without zeros") << QVariant("2004-3-1") << march1 << none;
    QTest::newRow("year first with slashes") << QVariant("2004/03/01") << march1 << march1;
    // The field order is settled only when one field is above 12. Here 31 can only be the day, so
    // 12/31 must be month first.
    QTest::newRow("month first, day above 12") << QVariant("12/31/2029") << dec31 << none;
    QTest::newRow("day first, day above 12") << QVariant("31/12/2029") << dec31 << none;
    QTest::newRow("day first with dots") << QVariant("31.12.2029") << dec31 << none;
    QTest::newRow("day and month alike") << QVariant("01/01/2004") << QDate(2004, 1, 1) << none;
    QTest::newRow("with a time") << QVariant("12/31/2029 23:59:59") << dec31 << none;
    QTest::newRow("DATE of PostgreSQL") << QVariant(march1) << march1 << march1;
    // 3 April and 4 March are both real days, so the order cannot be chosen and nothing is read.
    QTest::newRow("either way round") << QVariant("03/04/2004") << none << none;
    // Neither 30 February nor a month 30 exists, so both orders fail.
    QTest::newRow("no such day either way") << QVariant("02/30/2004") << none << none;
    QTest::newRow("30 February") << QVariant("2004-02-30") << none << none;
    // The any-form reader refuses the whole value when its time is unreadable, while fromSql still
    // reads the date part.
    QTest::newRow("a time not read") << QVariant("2004-03-01 8.00") << none << march1;
    QTest::newRow("month by name") << QVariant("1 March 2004") << none << none;
    QTest::newRow("two-digit year") << QVariant("12/31/29") << none << none;
    QTest::newRow("a day number") << QVariant(38047) << none << none;
    QTest::newRow("NULL") << QVariant() << none << none;
}

void TestDates::storedDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, read);
    QFETCH(QDate, iso);
    QCOMPARE(Dates::fromSqlAnyForm(stored), read);
    // Dates the SQL compares are read in its own form only, as before.
    QCOMPARE(Dates::fromSql(stored), iso);
}

QTEST_MAIN(TestDates)
#include "tst_dates.moc"
