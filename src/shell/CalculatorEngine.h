#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

// The desk calculator's key-by-key state, kept apart from its window so every
// key sequence can be checked without one. Operations chain left to right
// without precedence; each operator key completes the pending one.
class CalculatorEngine
{
public:
    enum class Key { None, Nums, Neg, Ops, Percent, ClearEntry };

    explicit CalculatorEngine(QChar decimalSeparator = QLatin1Char('.'));

    // The keys, by caption: "0".."9", ".", "/", "+", "X", "-", "=", "%", "C", "CE".
    void press(const QString &caption);

    QString display() const { return m_display; }
    // A message raised by the last key ("Can't divide by zero"); empty when none.
    QString message() const { return m_message; }

    int operandCount() const { return m_operandCount; }
    QString pendingOperator() const { return m_pending; }
    Key lastKey() const { return m_lastKey; }

    // The plain text form of a computed value: no grouping, 15 significant digits.
    QString format(double value) const;
    // Display text as a number; a trailing separator is allowed, and a text that
    // is no number (a lone "-") counts as 0.
    double toNumber(const QVariant &operand) const;

private:
    void number(int digit);
    void decimal();
    void operatorKey(const QString &op);
    void percent();
    void cancel();
    void cancelEntry();
    void reset();
    void startNumber();
    QString shown(const QVariant &operand) const;

    QChar m_sep;
    QString m_display;
    QString m_message;
    QVariant m_left; // text as typed, or a computed double
    QVariant m_right;
    QString m_entryAtOperator;
    bool m_pointTyped = false;
    int m_operandCount = 0;
    Key m_lastKey = Key::None;
    QString m_pending;
    // A percentage on the display is an entry still waiting for its operator; a
    // new number replaces it, so the count and operator before it come back.
    bool m_percentEntry = false;
    int m_countBeforePercent = 0;
    QString m_pendingBeforePercent;
};
