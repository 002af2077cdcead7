/*
 * Runs the calculator one key at a time. press sends each caption to a handler, and digits and the
 * separator build up the display text. Each operator key counts the operand just typed, and once
 * two are held it applies the pending operator to them. The left operand stays as typed text until
 * a result replaces it with a double, and toNumber and shown read both forms. A percent saves the
 * count and operator it displaces, so that a following digit can restore them.
 */
#include "shell/CalculatorEngine.h"

#include <cmath>

namespace {
const QString kDivideByZero = QStringLiteral("Can't divide by zero");
const QString kTooLarge = QStringLiteral("Result is too large");
} // namespace

CalculatorEngine::CalculatorEngine(QChar decimalSeparator) : m_sep(decimalSeparator)
{
    reset();
}

void CalculatorEngine::reset()
{
    m_pointTyped = false;
    m_operandCount = 0;
    m_lastKey = Key::None;
    // While a number is being typed the display ends with the separator (with a "." separator,
    // "0." at first), and number splits on it to place the next digit.
    m_pending = QStringLiteral(" ");
    m_display = QStringLiteral("0") + m_sep;
    m_percentEntry = false;
}

void CalculatorEngine::press(const QString &caption)
{
    m_message.clear();
    // Any caption not matched below, an unknown one included, is handled as an operator.
    if (caption.size() == 1 && caption[0].isDigit())
        number(caption[0].digitValue());
    else if (caption == QLatin1String(".") || caption == QString(m_sep))
        decimal();
    else if (caption == QLatin1String("%"))
        percent();
    else if (caption == QLatin1String("C"))
        cancel();
    else if (caption == QLatin1String("CE"))
        cancelEntry();
    else
        operatorKey(caption);
}

void CalculatorEngine::startNumber()
{
    // Only a new number right after a percent replaces the percentage, bringing back the count and
    // pending operator that percent saved.
    if (!m_percentEntry)
        return;
    m_percentEntry = false;
    m_operandCount = m_countBeforePercent;
    m_pending = m_pendingBeforePercent;
}

void CalculatorEngine::number(int digit)
{
    const QChar d = QChar(u'0' + digit);
    // The first digit of a new entry clears the display to the bare separator; each digit then
    // joins the part before it, e.g. "1." then "2" gives "12.".
    if (m_lastKey != Key::Nums) {
        startNumber();
        m_display = QString(m_sep);
        m_pointTyped = false;
    }
    if (m_pointTyped)
        m_display += d;
    else
        m_display = m_display.section(m_sep, 0, 0) + d + m_sep;
    // The display was just cleared, so the minus that started this negative entry is put back: "-"
    // then "5" gives "-5.".
    if (m_lastKey == Key::Neg)
        m_display.prepend(QLatin1Char('-'));
    m_lastKey = Key::Nums;
}

void CalculatorEngine::decimal()
{
    if (m_lastKey == Key::Neg) {
        m_display = QStringLiteral("-0") + m_sep;
    } else if (m_lastKey != Key::Nums) {
        startNumber();
        m_display = QStringLiteral("0") + m_sep;
    }
    // From here digits go after the separator: "0." then "5" gives "0.5".
    m_pointTyped = true;
    m_lastKey = Key::Nums;
}

void CalculatorEngine::operatorKey(const QString &op)
{
    m_entryAtOperator = m_display;
    // Only a freshly typed number counts as an operand; operator keys pressed one after another
    // just replace the pending one.
    if (m_lastKey == Key::Nums)
        ++m_operandCount;
    m_percentEntry = false;
    switch (m_operandCount) {
    case 0:
        if (op == QLatin1String("-") && m_lastKey != Key::Neg) {
            m_display.prepend(QLatin1Char('-'));
            m_lastKey = Key::Neg;
        }
        break;
    case 1:
        m_left = m_display;
        // A minus straight after an operator starts a negative second operand; after "=" it is
        // subtraction from the result.
        if (op == QLatin1String("-") && m_lastKey != Key::Nums && m_pending != QLatin1String("=")) {
            m_display = QStringLiteral("-");
            m_lastKey = Key::Neg;
        }
        break;
    // "12" "+" "3" "=" gives left 15, display "15" and "=" pending. A pending "=" takes the new
    // entry as the result, and an unmatched one leaves the left as it was.
    case 2: {
        m_right = m_entryAtOperator;
        const double l = toNumber(m_left);
        const double r = toNumber(m_right);
        double result = l;
        bool computed = true;
        if (m_pending == QLatin1String("+"))
            result = l + r;
        else if (m_pending == QLatin1String("-"))
            result = l - r;
        else if (m_pending == QLatin1String("X") || m_pending == QLatin1String("%"))
            result = l * r;
        else if (m_pending == QLatin1String("="))
            result = r;
        else if (m_pending == QLatin1String("/") && r != 0)
            result = l / r;
        else
            computed = false;
        if (m_pending == QLatin1String("/") && r == 0)
            m_message = kDivideByZero;
        if (computed) {
            // Past the range of a double the left operand stays, as on division by zero.
            if (std::isfinite(result))
                m_left = result;
            else
                m_message = kTooLarge;
        }
        m_display = shown(m_left);
        // The result becomes the left operand of the next operation, which is what chains them.
        m_operandCount = 1;
        break;
    }
    default:
        break;
    }
    if (m_lastKey != Key::Neg) {
        m_lastKey = Key::Ops;
        m_pending = op;
    }
}

void CalculatorEngine::percent()
{
    const double value = toNumber(m_display) / 100;
    if (!std::isfinite(value)) {
        m_message = kTooLarge;
        return;
    }
    m_display = format(value);
    // Only the first percent in a row saves state and counts as an operand; a second one divides
    // the display by 100 again.
    if (!m_percentEntry) {
        m_countBeforePercent = m_operandCount;
        m_pendingBeforePercent = m_pending;
        ++m_operandCount;
        m_percentEntry = true;
    }
    m_lastKey = Key::Percent;
    // The next operator then multiplies the left by the fraction: "200" "+" "5" "%" "=" gives 10.
    m_pending = QStringLiteral("%");
    m_pointTyped = true;
}

void CalculatorEngine::cancel()
{
    m_left = 0.0;
    m_right = 0.0;
    reset();
}

void CalculatorEngine::cancelEntry()
{
    // The operands and pending operator stay; since the last key is no longer a number, the next
    // operator does not count the cleared entry.
    m_display = QStringLiteral("0") + m_sep;
    m_pointTyped = false;
    m_lastKey = Key::ClearEntry;
}

QString CalculatorEngine::format(double value) const
{
    if (value == 0)
        value = 0; // no "-0"
    // Uppercase makes exponents read "1E+20"; 'g' drops trailing zeros, so 15.0 shows as "15"
    // without a separator.
    QString text = QString::number(value, 'g', 15).toUpper();
    text.replace(QLatin1Char('.'), m_sep);
    return text;
}

double CalculatorEngine::toNumber(const QVariant &operand) const
{
    if (operand.typeId() == QMetaType::Double)
        return operand.toDouble();
    QString text = operand.toString().trimmed();
    if (text.endsWith(m_sep))
        text.chop(1);
    text.replace(m_sep, QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    // A failed conversion that still yields an infinity is passed on, so the callers' finiteness
    // checks report it as too large rather than as 0.
    if (!ok && std::isinf(v))
        return v;
    return ok ? v : 0;
}

QString CalculatorEngine::shown(const QVariant &operand) const
{
    if (operand.typeId() == QMetaType::Double)
        return format(operand.toDouble());
    return operand.toString();
}
