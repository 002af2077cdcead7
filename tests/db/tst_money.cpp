#include "db/Money.h"

#include <QtTest>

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
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("raw");
    QTest::newRow("whole") << "1500000" << 15000000000LL;
    QTest::newRow("point") << "1.5" << 15000LL;
    QTest::newRow("comma") << "1,5" << 15000LL;
    QTest::newRow("leading separator") << ",5" << 5000LL;
    QTest::newRow("blanks") << "  12.34 " << 123400LL;
    QTest::newRow("negative") << "-0.01" << -100LL;
    QTest::newRow("four decimals") << "0.0001" << 1LL;
    QTest::newRow("fifth decimal rounds up") << "0.00005" << 1LL;
    QTest::newRow("fifth decimal rounds down") << "0.00004" << 0LL;
    QTest::newRow("largest") << "922337203685477.5807" << 9223372036854775807LL;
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
    QTest::newRow("grouping points") << "1.500.000";
    QTest::newRow("two separators") << "1,234,5";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("beyond range") << "922337203685478";
    QTest::newRow("far beyond range") << "99999999999999999999";
}

void TestMoney::refused()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!Money::parse(text, &error).has_value());
    QVERIFY(!error.isEmpty());
}

void TestMoney::format_data()
{
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("indonesian");
    QTest::addColumn<QString>("expected");
    const QString two = "#,##0.00;(#,##0.00)";
    QTest::newRow("grouped two decimals") << 12345678912345LL << two << false << "1,234,567,891.23";
    QTest::newRow("negative in parentheses") << -15000LL << two << false << "(1.50)";
    QTest::newRow("zero") << 0LL << two << false << "0.00";
    QTest::newRow("half rounds away from zero") << 50LL << two << false << "0.01";
    QTest::newRow("negative half rounds away") << -50LL << two << false << "(0.01)";
    QTest::newRow("below half") << 49LL << two << false << "0.00";
    QTest::newRow("whole grouped") << 12345675000LL << "#,##0;(#,##0)" << false << "1,234,568";
    QTest::newRow("whole negative") << -10000000LL << "#,##0;(#,##0)" << false << "(1,000)";
    QTest::newRow("indonesian grouped") << 12345670000LL << "#.##0;(#.##0)" << true << "1.234.567";
    QTest::newRow("indonesian negative") << -12345670000LL << "#.##0;(#.##0)" << true << "(1.234.567)";
    QTest::newRow("indonesian two decimals") << 12345678912LL << "0,00;(0,00)" << true << "1234567,89";
    QTest::newRow("indonesian negative decimals") << -5000LL << "0,00;(0,00)" << true << "(0,50)";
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
    QTest::newRow("cut cents") << "10.99" << "9,123.45" << 0 << true << "100266";
    QTest::newRow("rounded cents") << "10.99" << "9123.45" << 2 << false << "100266.72";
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
    const auto product = Money::multiply(*Money::parse(QString(a).remove(',')), *Money::parse(QString(b).remove(',')),
                                         decimals, truncate);
    QVERIFY(product.has_value());
    QCOMPARE(product->toPlainString(), expected);
    QVERIFY(!Money::multiply(*Money::parse("900000000000000"), *Money::parse("100"), 2, false).has_value());
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
