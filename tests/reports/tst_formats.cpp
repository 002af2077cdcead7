/*
 * Checks Formats::value, Formats::total and Formats::printStamp against fixed strings, so printed
 * numbers and dates depend on each format's pattern and locale code, not on the machine running
 * the test. Each data table feeds one test method, which builds a DataFormat from the row and
 * compares the result of a single call. The third argument of value says whether the input is a
 * money count in ten-thousandths: 12345678910 reads as 1,234,567.891 only when that argument is
 * true.
 */
#include "reports/Formats.h"

#include <QtTest>
#include <limits>

using namespace reports;

// Printed numbers and dates in each pattern's own notation, whatever the machine's.
class TestFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void generalAndStamps();
    void totals_data();
    void totals();
};

void TestFormats::numbers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QVariant>("value"); // raw money count; invalid for NULL
    QTest::addColumn<QString>("expected");

    // A second section after the semicolon formats negatives, and the rows expect it to replace
    // the minus sign with parentheses. Single-section patterns such as id1 and rp1 put a minus in
    // front instead, ahead of any quoted prefix like "Rp".
    const QString us2 = "#,##0.00;(#,##0.00)", gb0 = "#,##0;(#,##0)", id0 = "#.##0;(#.##0)", id2 = "0,00;(0,00)";
    const QString rp2 = "\"Rp\"#.##0,00;(\"Rp\"#.##0,00)", usd2 = "\"USD\"#.##0,00;(\"USD\"#.##0,00)";
    // The locale decides which mark groups and which one separates decimals: under 1057, "0,00"
    // prints no grouping and a comma decimal, as the id2 rows expect.
    const QString rp1 = "\"Rp\"#.##0,00", id1 = "0,00";
    auto row = [](const char *name, const QString &p, int loc, QVariant v, const char *out) {
        QTest::newRow(name) << p << loc << v << QString::fromUtf8(out);
    };
    const QVariant null;
    // value: 1,234,567.891 as a raw count of 1/10000
    const qlonglong big = 12345678910LL, neg = -12345678910LL;
    row("us2 positive", us2, 1033, big, "1,234,567.89");
    row("us2 negative", us2, 1033, neg, "(1,234,567.89)");
    row("us2 zero", us2, 1033, 0LL, "0.00");
    row("us2 null", us2, 1033, null, "");
    row("us2 below half", us2, 1033, 12345LL, "1.23");  // 1.2345
    // Rounding goes half away from zero at the pattern's last digit: 1.2350 gives 1.24 and -1.2350
    // gives (1.24).
    row("us2 half up", us2, 1033, 12350LL, "1.24");    // 1.2350
    row("us2 half away", us2, 1033, -12350LL, "(1.24)");
    // -0.004 rounds to zero and prints as a plain zero, without the negative section's
    // parentheses; -0.4999 under gb0 does the same.
    row("us2 tiny negative is zero", us2, 1033, -40LL, "0.00");
    row("gb0 positive", gb0, 2057, big, "1,234,568");
    row("gb0 negative", gb0, 2057, neg, "(1,234,568)");
    row("gb0 zero", gb0, 2057, 0LL, "0");
    row("gb0 null", gb0, 2057, null, "");
    row("gb0 rounding half", gb0, 2057, 5000LL, "1");    // 0.5
    row("gb0 rounding below half", gb0, 2057, -4999LL, "0");
    // 9999990000 is exactly 999,999.0000, so nothing rounds up.
    row("us0 same as gb0", gb0, 1033, 9999990000LL, "999,999");
    row("id0 positive", id0, 1057, big, "1.234.568");
    row("id0 negative", id0, 1057, neg, "(1.234.568)");
    row("id0 zero", id0, 1057, 0LL, "0");
    row("id0 null", id0, 1057, null, "");
    row("id2 positive", id2, 1057, big, "1234567,89");
    row("id2 negative", id2, 1057, neg, "(1234567,89)");
    row("id2 zero", id2, 1057, 0LL, "0,00");
    row("id2 rounding", id2, 1057, 12355LL, "1,24");     // 1.2355
    row("id1 negative minus", id1, 1057, -12345LL, "-1,23");
    row("id1 zero", id1, 1057, 0LL, "0,00");
    row("rp2 positive", rp2, 1057, big, "Rp1.234.567,89");
    row("rp2 negative", rp2, 1057, neg, "(Rp1.234.567,89)");
    row("rp2 zero", rp2, 1057, 0LL, "Rp0,00");
    row("usd2 negative", usd2, 1057, -5000LL, "(USD0,50)");
    row("rp1 negative", rp1, 1057, neg, "-Rp1.234.567,89");
    row("rp1 positive", rp1, 1057, 10000000LL, "Rp1.000,00");
    row("rp1 null", rp1, 1057, null, "");
    // The smallest amount, whose magnitude no 64-bit count holds: one sign in every pattern.
    const qlonglong least = std::numeric_limits<qint64>::min();
    // The qint64 minimum over 10000 is -922337203685477.5808. Two decimals round it to .58, and
    // whole units round it to ...478.
    row("us2 smallest", us2, 1033, least, "(922,337,203,685,477.58)");
    row("gb0 smallest", gb0, 2057, least, "(922,337,203,685,478)");
    row("us0 smallest", gb0, 1033, least, "(922,337,203,685,478)");
    row("id0 smallest", id0, 1057, least, "(922.337.203.685.478)");
    row("id2 smallest", id2, 1057, least, "(922337203685477,58)");
    row("id1 smallest", id1, 1057, least, "-922337203685477,58");
    row("rp2 smallest", rp2, 1057, least, "(Rp922.337.203.685.477,58)");
    row("usd2 smallest", usd2, 1057, least, "(USD922.337.203.685.477,58)");
    row("rp1 smallest", rp1, 1057, least, "-Rp922.337.203.685.477,58");
    // An empty pattern is the general format, which keeps the count's fraction as it stands: all
    // four digits here.
    row("general smallest", QString(), 1033, least, "-922337203685477.5808");
}

void TestFormats::numbers()
{
    QFETCH(QString, pattern);
    QFETCH(int, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    DataFormat f;
    f.kind = FormatKind::Number;
    f.pattern = pattern;
    f.locale = locale;
    // true marks the value as a money count, so a count of 12345 prints as 1.23 rather than as
    // 12345.
    QCOMPARE(Formats::value(value, f, true), expected);
}

void TestFormats::dates_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    const QVariant iso = QStringLiteral("2003-08-05");          // SQLite text
    const QVariant pgDate = QDate(2003, 8, 5);                  // PostgreSQL DATE
    // A date-time text also feeds date patterns, and its time part is what the H.mm.ss row prints.
    const QVariant stamp = QStringLiteral("2003-08-05 07:04:09");
    QTest::newRow("d MMMM yyyy id") << "d MMMM yyyy" << 1057 << iso << "5 Agustus 2003";
    QTest::newRow("d MMMM yyyy en") << "d MMMM yyyy" << 1033 << pgDate << "5 August 2003";
    QTest::newRow("dd MMMM yyyy") << "dd MMMM yyyy" << 1057 << pgDate << "05 Agustus 2003";
    QTest::newRow("dd-MMMM-yyyy") << "dd-MMMM-yyyy" << 2057 << iso << "05-August-2003";
    QTest::newRow("dd-MM-yy") << "dd-MM-yy" << 1057 << iso << "05-08-03";
    QTest::newRow("dd-MM-yyyy") << "dd-MM-yyyy" << 1057 << stamp << "05-08-2003";
    QTest::newRow("quoted blanks") << "d\" \"MMMM\" \"yyyy" << 1033 << iso << "5 August 2003";
    QTest::newRow("H.mm.ss") << "H.mm.ss" << 1057 << stamp << "7.04.09";
    QTest::newRow("null") << "d MMMM yyyy" << 1057 << QVariant() << "";
    // Text that does not read as a date comes back unchanged, not emptied.
    QTest::newRow("not a date") << "dd-MM-yy" << 1057 << QVariant("kemarin") << "kemarin";
}

void TestFormats::dates()
{
    QFETCH(QString, pattern);
    QFETCH(int, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    DataFormat f;
    // Only a pattern that starts with H is taken as a time; every other row here is a date.
    f.kind = pattern.startsWith('H') ? FormatKind::Time : FormatKind::Date;
    f.pattern = pattern;
    f.locale = locale;
    // false: the value is not a money count, so no scaling applies before the date pattern.
    QCOMPARE(Formats::value(value, f, false), expected);
}

void TestFormats::generalAndStamps()
{
    const DataFormat general;
    // As money in the general format, 15000000000 ten-thousandths prints as 1500000 with no zero
    // fraction, while -12345 keeps all four digits as -1.2345.
    QCOMPARE(Formats::value(QVariant(15000000000LL), general, true), QString("1500000"));
    QCOMPARE(Formats::value(QVariant(-12345LL), general, true), QString("-1.2345"));
    QCOMPARE(Formats::value(QVariant(42), general, false), QString("42"));
    // A string that is not money is returned as it stands, even one shaped like an account number.
    QCOMPARE(Formats::value(QVariant("1.1.11.000"), general, false), QString("1.1.11.000"));
    QCOMPARE(Formats::value(QVariant(), general, false), QString());

    const QDateTime at(QDate(2004, 3, 7), QTime(14, 5, 9));
    // Each stamp letter picks a fixed form: d is dd/MM/yyyy, D is a long date with the month name,
    // t is hours and minutes, T adds seconds.
    QCOMPARE(Formats::printStamp('d', at), QString("07/03/2004"));
    QCOMPARE(Formats::printStamp('D', at), QString("7 March 2004"));
    QCOMPARE(Formats::printStamp('t', at), QString("14:05"));
    QCOMPARE(Formats::printStamp('T', at), QString("14:05:09"));
}

// Sums beyond the range of one amount, under the kinds of format a sum field takes.
void TestFormats::totals_data()
{
    QTest::addColumn<QString>("pattern"); // empty: the general format
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("money");
    QTest::addColumn<QString>("expected");
    QTest::newRow("us2") << "#,##0.00;(#,##0.00)" << 1033 << true << "(1,844,674,407,370,955.16)";
    QTest::newRow("gb0") << "#,##0;(#,##0)" << 2057 << true << "(1,844,674,407,370,955)";
    QTest::newRow("id2") << "0,00;(0,00)" << 1057 << true << "(1844674407370955,16)";
    QTest::newRow("id1") << "0,00" << 1057 << true << "-1844674407370955,16";
    QTest::newRow("rp1") << "\"Rp\"#.##0,00" << 1057 << true << "-Rp1.844.674.407.370.955,16";
    QTest::newRow("general") << "" << 1033 << true << "-1844674407370955.1616";
    QTest::newRow("whole units") << "#,##0;(#,##0)" << 1033 << false << "(18,446,744,073,709,551,616)";
    QTest::newRow("whole units, general") << "" << 1033 << false << "-18446744073709551616";
}

void TestFormats::totals()
{
    QFETCH(QString, pattern);
    QFETCH(int, locale);
    QFETCH(bool, money);
    QFETCH(QString, expected);
    DataFormat f;
    // An empty pattern selects the general kind, which prints the whole fraction, as the general
    // row's four digits show.
    f.kind = pattern.isEmpty() ? FormatKind::General : FormatKind::Number;
    f.pattern = pattern;
    f.locale = locale;
    // Two of the smallest count: 2^64 beyond the 64-bit edge.
    const __int128 sum = __int128(std::numeric_limits<qint64>::min()) * 2;
    // With money false the same count prints as whole units, with no decimal point.
    QCOMPARE(Formats::total(sum, f, money), expected);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
