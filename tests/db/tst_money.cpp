/*
 * Checks Money, a signed 64-bit count of ten-thousandths. The tests cover parsing typed text,
 * formatting by a pattern in English or Indonesian notation, multiplying to a chosen number of
 * decimals, the two ends of the 64-bit range, and the 128-bit totals that formatWide and plainWide
 * print. Each test is data-driven: a _data slot adds one row per case, and the matching slot
 * fetches the columns and compares the result. Amounts reach format either by fromRaw on a raw
 * count or through parse, so the parse rows also fix the unit that the other tables' raw numbers
 * use.
 */
#include "db/Money.h"

#include <QtTest>
#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void refused_data();
    void refused();
    void format_data();
    void format();
    void multiply_data();
    void multiply();
    void rangeEnds_data();
    void rangeEnds();
    void wideCounts_data();
    void wideCounts();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("raw");
    // Raw counts are in ten-thousandths: 1500000 × 10000 = 15000000000.
    QTest::newRow("whole") << "1500000" << 15000000000LL;
    QTest::newRow("point") << "1.5" << 15000LL;
    // Comma and point both serve as the decimal separator.
    QTest::newRow("comma") << "1,5" << 15000LL;
    // The whole part may be left out: ",5" is read as 0.5, which is 5000 raw.
    QTest::newRow("leading separator") << ",5" << 5000LL;
    QTest::newRow("blanks") << "  12.34 " << 123400LL;
    QTest::newRow("negative") << "-0.01" << -100LL;
    QTest::newRow("four decimals") << "0.0001" << 1LL;
    // A fifth decimal is rounded at the fourth: 0.00005 is half a unit and goes up to 1, while
    // 0.00004 goes down to 0.
    QTest::newRow("fifth decimal rounds up") << "0.00005" << 1LL;
    QTest::newRow("fifth decimal rounds down") << "0.00004" << 0LL;
    // The text of the 64-bit maximum, 9223372036854775807 ten-thousandths, is still accepted.
    QTest::newRow("largest") << "922337203685477.5807" << 9223372036854775807LL;
    // Twelve whole digits and two decimals come through with no cent lost: 123456789012.99 × 10000
    // = 1234567890129900.
    QTest::newRow("no cents lost") << "123456789012.99" << 1234567890129900LL;
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, raw);
    const auto m = Money::parse(text);
    QVERIFY(m.has_value());
    QCOMPARE(m->raw(), raw);
}

void TestMoney::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "12a";
    // More than one separator is refused, so grouping marks are never read as thousands.
    QTest::newRow("grouping points") << "1.500.000";
    QTest::newRow("two separators") << "1,234,5";
    QTest::newRow("sign alone") << "-";
    // One more than 922337203685477 whole units would no longer fit in 64 bits once multiplied by
    // 10000.
    QTest::newRow("beyond range") << "922337203685478";
    QTest::newRow("far beyond range") << "99999999999999999999";
}

void TestMoney::refused()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!Money::parse(text, &error).has_value());
    // A refusal must come with a non-empty error text as well as an empty result.
    QVERIFY(!error.isEmpty());
}

void TestMoney::format_data()
{
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("indonesian");
    QTest::addColumn<QString>("expected");
    // Sections split by ';' give the positive form and the negative form; the negative section
    // shows the amount in parentheses without a minus.
    const QString two = "#,##0.00;(#,##0.00)";
    QTest::newRow("grouped two decimals") << 12345678912345LL << two << false << "1,234,567,891.23";
    QTest::newRow("negative in parentheses") << -15000LL << two << false << "(1.50)";
    QTest::newRow("zero") << 0LL << two << false << "0.00";
    // Raw 50 is 0.005, exactly half a cent, and rounds away from zero to 0.01; raw 49 stays at
    // 0.00.
    QTest::newRow("half rounds away from zero") << 50LL << two << false << "0.01";
    QTest::newRow("negative half rounds away") << -50LL << two << false << "(0.01)";
    QTest::newRow("below half") << 49LL << two << false << "0.00";
    // Raw 12345675000 is 1234567.5, which a pattern with no decimals rounds up to 1,234,568.
    QTest::newRow("whole grouped") << 12345675000LL << "#,##0;(#,##0)" << false << "1,234,568";
    QTest::newRow("whole negative") << -10000000LL << "#,##0;(#,##0)" << false << "(1,000)";
    // In Indonesian notation the pattern itself uses '.' for grouping and ',' for the decimal
    // point.
    QTest::newRow("indonesian grouped") << 12345670000LL << "#.##0;(#.##0)" << true << "1.234.567";
    QTest::newRow("indonesian negative") << -12345670000LL << "#.##0;(#.##0)" << true << "(1.234.567)";
    QTest::newRow("indonesian two decimals") << 12345678912LL << "0,00;(0,00)" << true << "1234567,89";
    QTest::newRow("indonesian negative decimals") << -5000LL << "0,00;(0,00)" << true << "(0,50)";
    // With only one section, a negative amount takes a leading minus sign.
    QTest::newRow("minus sign without section") << -5000LL << "0,00" << true << "-0,50";
    QTest::newRow("small whole") << 70000LL << "#,##0;(#,##0)" << false << "7";
}

void TestMoney::format()
{
    QFETCH(qlonglong, raw);
    QFETCH(QString, pattern);
    QFETCH(bool, indonesian);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromRaw(raw).format(pattern, indonesian ? Money::Notation::Indonesian : Money::Notation::English),
             expected);
}

void TestMoney::multiply_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("truncate");
    QTest::addColumn<QString>("expected");
    // 10.99 × 9123.45 = 100266.7155; cut to no decimals it gives 100266, and rounded to two it
    // gives 100266.72.
    QTest::newRow("cut cents") << "10.99" << "9,123.45" << 0 << true << "100266";
    QTest::newRow("rounded cents") << "10.99" << "9123.45" << 2 << false << "100266.72";
    // 1.01 × 1.01 = 1.0201, which is cut to two decimals as 1.02.
    QTest::newRow("cut two decimals") << "1.01" << "1.01" << 2 << true << "1.02";
    QTest::newRow("negative rounds away") << "-0.5" << "1" << 0 << false << "-1";
}

void TestMoney::multiply()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimals);
    QFETCH(bool, truncate);
    QFETCH(QString, expected);
    // The commas in the data are grouping marks. They are removed before parse, because parse
    // takes a comma for the decimal separator and refuses two separators.
    const auto product = Money::multiply(*Money::parse(QString(a).remove(',')), *Money::parse(QString(b).remove(',')),
                                         decimals, truncate);
    QVERIFY(product.has_value());
    QCOMPARE(product->toPlainString(), expected);
    // 900000000000000 × 100 is far past the largest amount of about 922 trillion, so the product
    // has no value.
    QVERIFY(!Money::multiply(*Money::parse("900000000000000"), *Money::parse("100"), 2, false).has_value());
}

// The smallest amount's magnitude has no 64-bit form: each pattern shows it with one sign.
void TestMoney::rangeEnds_data()
{
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("indonesian");
    QTest::addColumn<QString>("expected");
    // The least amount, -9223372036854775808 raw, is -922337203685477.5808; the largest is
    // 922337203685477.5807.
    const qlonglong least = std::numeric_limits<qint64>::min(), most = std::numeric_limits<qint64>::max();
    // Rounding .5808 to two decimals gives .58; with no decimals it carries the whole part up to
    // 478.
    QTest::newRow("smallest, two decimals") << least << "#,##0.00;(#,##0.00)" << false << "(922,337,203,685,477.58)";
    QTest::newRow("smallest, every decimal") << least << "#,##0.0000;(#,##0.0000)" << false
                                             << "(922,337,203,685,477.5808)";
    QTest::newRow("smallest, whole") << least << "#,##0;(#,##0)" << false << "(922,337,203,685,478)";
    QTest::newRow("smallest, indonesian whole") << least << "#.##0;(#.##0)" << true << "(922.337.203.685.478)";
    QTest::newRow("smallest, indonesian decimals") << least << "0,00;(0,00)" << true << "(922337203685477,58)";
    QTest::newRow("smallest, minus sign") << least << "0,00" << true << "-922337203685477,58";
    QTest::newRow("smallest, literal text")
        << least << "\"Rp\"#.##0,00;(\"Rp\"#.##0,00)" << true << "(Rp922.337.203.685.477,58)";
    // The .5807 carries the whole part up to 922,337,203,685,478.
    QTest::newRow("largest, whole rounds up") << most << "#,##0;(#,##0)" << false << "922,337,203,685,478";
    QTest::newRow("largest, indonesian decimals") << most << "0,00;(0,00)" << true << "922337203685477,58";
}

void TestMoney::rangeEnds()
{
    QFETCH(qlonglong, raw);
    QFETCH(QString, pattern);
    QFETCH(bool, indonesian);
    QFETCH(QString, expected);
    const Money m = Money::fromRaw(raw);
    QCOMPARE(m.format(pattern, indonesian ? Money::Notation::Indonesian : Money::Notation::English), expected);
    // toPlainString keeps all four decimals, and a leading minus, at both ends of the range.
    QCOMPARE(m.toPlainString(), raw < 0 ? QString("-922337203685477.5808") : QString("922337203685477.5807"));
}

// Totals of many amounts, beyond what one amount holds, print exactly.
void TestMoney::wideCounts_data()
{
    QTest::addColumn<QString>("count"); // decimal digits of a 128-bit count of 1/10000
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("indonesian");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("plain");
    const QString two = "#,##0.00;(#,##0.00)";
    // 10^19 ten-thousandths is 10^15 units, past the 64-bit limit; the plain form drops the zero
    // decimals.
    QTest::newRow("a thousand trillion") << "10000000000000000000" << two << false << "1,000,000,000,000,000.00"
                                         << "1000000000000000";
    // Twice the least 64-bit amount: -18446744073709551616 raw.
    QTest::newRow("two smallest") << "-18446744073709551616" << two << false << "(1,844,674,407,370,955.16)"
                                  << "-1844674407370955.1616";
    // Three times the largest amount; with no decimals shown, its .7421 rounds the whole part up
    // to ...433.
    QTest::newRow("three largest, whole") << "27670116110564327421"
                                          << "#,##0;(#,##0)" << false << "2,767,011,611,056,433"
                                          << "2767011611056432.7421";
    QTest::newRow("indonesian decimals") << "-27670116110564327421"
                                         << "0,00;(0,00)" << true << "(2767011611056432,74)"
                                         << "-2767011611056432.7421";
    QTest::newRow("minus sign, far beyond") << "-123456789012345678901234567"
                                            << "0,00" << true << "-12345678901234567890123,46"
                                            << "-12345678901234567890123.4567";
}

void TestMoney::wideCounts()
{
    QFETCH(QString, count);
    QFETCH(QString, pattern);
    QFETCH(bool, indonesian);
    QFETCH(QString, formatted);
    QFETCH(QString, plain);
    __int128 raw = 0;
    // Builds the 128-bit count from its digits with the sign stripped, then negates it; every
    // count in the table fits in 128 bits.
    for (QChar c : count.mid(count.startsWith('-') ? 1 : 0))
        raw = raw * 10 + c.digitValue();
    if (count.startsWith('-'))
        raw = -raw;
    QCOMPARE(Money::formatWide(raw, pattern, indonesian ? Money::Notation::Indonesian : Money::Notation::English),
             formatted);
    QCOMPARE(Money::plainWide(raw), plain);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
