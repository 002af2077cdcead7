/*
 * Tests CalculatorEngine through press, display, message and operandCount, then the Calculator
 * window built on it. Table rows pair space-separated keys with the '|'-separated display expected
 * after each key, so every step is checked, not only the end. Error rows check that a refused
 * result leaves the left operand alone and computing goes on, and an exhaustive walk over four-key
 * sequences copies the engine at each branch to show that none leaves it stuck. The window test
 * clicks buttons by object name and reads the readout and recorded message boxes.
 */
#include "shell/CalculatorEngine.h"
#include "shell/ui/Calculator.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The desk calculator: key sequences and what the display shows after each key.
class TestCalculator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void keySequences_data();
    void keySequences();
    void messagesLeaveTheLeftOperand_data();
    void messagesLeaveTheLeftOperand();
    void neverStopsComputing();
    void regionalSeparator();
    void windowKeys();
};

// A trailing point marks an entry still being typed, while a computed result has none: after 2 + 3
// the = shows 5, not 5. Operators apply left to right, so 2 + 3 X 4 shows 5 at X and then 20.
// 99999999 X 99999999 is 9999999800000001, which appears in exponent form.
void TestCalculator::keySequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("displays");

    // No keys and no displays, so only the fresh engine's 0. is checked.
    QTest::newRow("start") << ""
                           << "";
    QTest::newRow("leading zero kept, computes as 5") << "0 5 + 1 ="
                                                      << "0.|05.|05.|1.|6";
    QTest::newRow("second point ignored") << "1 2 . 5 ."
                                          << "1.|12.|12.|12.5|12.5";
    QTest::newRow("minus first makes a negative") << "- 7 + 3 ="
                                                  << "-0.|-7.|-7.|3.|-4";
    QTest::newRow("minus after operator") << "5 + - 3 ="
                                          << "5.|5.|-|-3.|2";
    QTest::newRow("point after minus") << "- . 5 X 2 ="
                                       << "-0.|-0.|-0.5|-0.5|2.|-1";
    QTest::newRow("chains without precedence") << "2 + 3 X 4 ="
                                               << "2.|2.|3.|5|4.|20";
    QTest::newRow("new number after result") << "2 + 3 = 7 ="
                                             << "2.|2.|3.|5|7.|7";
    QTest::newRow("equals twice") << "2 + 3 = ="
                                  << "2.|2.|3.|5|5";
    QTest::newRow("plus twice completes nothing") << "2 + + 3 ="
                                                  << "2.|2.|2.|3.|5";
    QTest::newRow("division") << "1 0 / 4 ="
                              << "1.|10.|10.|4.|2.5";
    QTest::newRow("fifteen digits") << ". 1 + . 2 ="
                                    << "0.|0.1|0.1|0.|0.2|0.3";
    QTest::newRow("exponent form") << "9 9 9 9 9 9 9 9 X 9 9 9 9 9 9 9 9 ="
                                   << "9.|99.|999.|9999.|99999.|999999.|9999999.|99999999.|99999999."
                                      "|9.|99.|999.|9999.|99999.|999999.|9999999.|99999999.|9.9999998E+15";
    QTest::newRow("small exponent") << "1 / 1 0 0 0 0 0 ="
                                    << "1.|1.|1.|10.|100.|1000.|10000.|100000.|1E-05";
    QTest::newRow("C clears everything") << "2 + 3 C 4 ="
                                         << "2.|2.|3.|0.|4.|4.";
    // CE drops only the 3, so 2 + 4 gives 6, where C above started over and gave 4.
    QTest::newRow("CE clears the entry only") << "2 + 3 CE 4 ="
                                              << "2.|2.|3.|0.|4.|6";
    // The percentage replaces the pending operator: 10 % of 50.
    QTest::newRow("percent then equals") << "5 0 + 1 0 % ="
                                         << "5.|50.|50.|1.|10.|0.1|5";
    QTest::newRow("percent then operator") << "5 0 + 1 0 % + 1 ="
                                           << "5.|50.|50.|1.|10.|0.1|5|1.|6";
    // A second % takes the percentage again, 0.1 to 0.001, and = gives 50 X 0.001 = 0.05.
    QTest::newRow("percent twice") << "5 0 + 1 0 % % ="
                                   << "5.|50.|50.|1.|10.|0.1|0.001|0.05";
    // A new number replaces the percentage, and computing goes on as usual.
    QTest::newRow("number after percent") << "5 0 + 1 0 % 3 + 2 ="
                                          << "5.|50.|50.|1.|10.|0.1|3.|53|2.|55";
    QTest::newRow("point after percent") << "5 0 + 1 0 % . 5 ="
                                         << "5.|50.|50.|1.|10.|0.1|0.|0.5|50.5";
    QTest::newRow("CE after percent") << "5 0 + 1 0 % CE 3 ="
                                      << "5.|50.|50.|1.|10.|0.1|0.|3.|53";
    // With no left operand, 10 % is just 0.1, and + 5 = gives 5.1.
    QTest::newRow("percent first") << "1 0 % + 5 ="
                                   << "1.|10.|0.1|0.1|5.|5.1";
    QTest::newRow("number after first percent") << "1 0 % 2 0 + 5 ="
                                                << "1.|10.|0.1|2.|20.|20.|5.|25";
    // A lone "-" as operand counts as 0.
    QTest::newRow("lone minus operand") << "5 + - = 4 ="
                                        << "5.|5.|-|-|-4.|-4";
    // The lone minus counts as 0, so its percentage is 0 and the result is 0.
    QTest::newRow("percent of lone minus") << "5 + - % ="
                                           << "5.|5.|-|0|0";
}

// A fresh engine shows 0.; SkipEmptyParts turns the empty start row into zero keys, and the two
// lists must be the same length so each key has its display. No key in these rows may raise a
// message.
void TestCalculator::keySequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, displays);
    CalculatorEngine calc;
    QCOMPARE(calc.display(), QString("0."));
    const QStringList k = keys.split(' ', Qt::SkipEmptyParts);
    const QStringList d = displays.split('|', Qt::SkipEmptyParts);
    QCOMPARE(k.size(), d.size());
    for (int i = 0; i < k.size(); ++i) {
        calc.press(k[i]);
        QVERIFY2(calc.display() == d[i],
                 qPrintable(QString("after key %1 (%2): %3").arg(i + 1).arg(k[i], calc.display())));
        QVERIFY(calc.message().isEmpty());
    }
}

void TestCalculator::messagesLeaveTheLeftOperand_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("display");

    QTest::newRow("divide by zero") << "6 / 0 ="
                                    << "Can't divide by zero"
                                    << "6.";
    // After 2 X 3 the / shows the result 6, so the refused division leaves 6 with no trailing
    // point.
    QTest::newRow("divide by zero after a result") << "2 X 3 / 0 . ="
                                                   << "Can't divide by zero"
                                                   << "6";
    QTest::newRow("past the range") << QString("9 ").repeated(310) + "X 2 ="
                                    << "Result is too large" << QString(310, '9') + ".";
}

// After any message only the left operand remains, and pressing / must clear the message.
void TestCalculator::messagesLeaveTheLeftOperand()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, display);
    CalculatorEngine calc;
    for (const QString &k : keys.split(' ', Qt::SkipEmptyParts))
        calc.press(k);
    QCOMPARE(calc.message(), message);
    QCOMPARE(calc.display(), display);
    QCOMPARE(calc.operandCount(), 1);
    // The calculation goes on from there.
    calc.press("/");
    QVERIFY(calc.message().isEmpty());
    calc.press("3");
    calc.press("=");
    // 6 / 3 gives 2 for both divide-by-zero rows, while the 310-digit operand divided by 3 is
    // still too large, so that row keeps its message.
    QVERIFY(calc.message().isEmpty() == (message != "Result is too large"));
    if (calc.message().isEmpty())
        QCOMPARE(calc.display(), "2");
}

// Twelve keys to depth four give 12^4 = 20736 sequences, each followed by 3 + 2 = whose display
// must parse as a number. The engine is copied at each branch, so siblings share the prefix
// without replaying it; the lambda is a std::function so it can call itself. A QVERIFY2 failure
// returns only from the current lambda call, so the currentTestFailed check stops the rest of the
// walk.
void TestCalculator::neverStopsComputing()
{
    // Every sequence of four keys leaves a calculator that still completes
    // "+ 2 =" with a number: no operand count past two, no text left on display.
    const QStringList keys{"0", "1", "7", ".", "/", "+", "X", "-", "=", "%", "C", "CE"};
    std::function<void(const CalculatorEngine &, int, QString)> walk = [&](const CalculatorEngine &c, int depth,
                                                                           const QString &path) {
        QVERIFY2(c.operandCount() <= 2, qPrintable(path));
        if (depth == 4) {
            CalculatorEngine after = c;
            after.press("3");
            after.press("+");
            after.press("2");
            after.press("=");
            bool ok = false;
            after.display().toDouble(&ok);
            QVERIFY2(ok, qPrintable(path + " -> " + after.display()));
            return;
        }
        for (const QString &k : keys) {
            CalculatorEngine next = c;
            next.press(k);
            walk(next, depth + 1, path + ' ' + k);
            if (QTest::currentTestFailed())
                return;
        }
    };
    walk(CalculatorEngine(), 0, QString());
}

// An engine built with ',' uses it both as the point key and in the display: 12,5 / 2 = shows
// 6,25.
void TestCalculator::regionalSeparator()
{
    CalculatorEngine calc(QLatin1Char(','));
    QCOMPARE(calc.display(), QString("0,"));
    for (const QString &k : QString("1 2 , 5 / 2 =").split(' '))
        calc.press(k);
    QCOMPARE(calc.display(), QString("6,25"));
}

// The window adds what the engine lacks: a refused division shows a warning box titled Calculator,
// and the readout returns to the left operand. Buttons are found by group name and index, and a
// missing one fails with its name.
void TestCalculator::windowKeys()
{
    MessageRecorder messages;
    Calculator w;
    QCOMPARE(w.objectName(), QString("Calculator"));
    QCOMPARE(w.windowTitle(), QString("Calculator"));
    QCOMPARE(w.readout(), QString("0."));
    const auto click = [&w](const QString &name) {
        auto *b = w.findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // 6 / 0 = : the message, then the left operand again; the keys are the spec's groups.
    for (const char *name : {"Number_6", "Operator_0", "Number_0", "Operator_4"})
        click(name);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QString("Can't divide by zero"));
    QCOMPARE(messages.last().title, QString("Calculator"));
    QCOMPARE(messages.last().icon, ui::Icon::Warning);
    QCOMPARE(w.readout(), QString("6."));
    for (const char *name :
         {"Cancel", "Number_2", "Decimal", "Number_5", "Operator_2", "Number_4", "Percent", "Operator_1", "Number_1",
          "CancelEntry", "Number_3", "Operator_3", "Number_1", "Operator_4"})
        click(name);
    // 2.5 X 4 % shows 0.04; + completes 2.5 x 0.04; 1 CE 3 - gives 3.1; 1 = gives 2.1.
    QCOMPARE(w.readout(), QString("2.1"));
    // The second sequence raised no further message.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(w.findChild<QPushButton *>("Operator_2")->text(), QString("X"));
    QCOMPARE(w.findChild<QLabel *>("Readout")->alignment() & Qt::AlignRight, Qt::AlignRight);
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
