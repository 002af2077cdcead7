/*
 * Turns a line's two amount boxes, whole units and cents, into Money and back, derives a dollar
 * line's rupiah amount from its rate, and builds the note a foreign-currency line leaves in the
 * description.
 */
#include "journals/LineAmounts.h"

#include <limits>

namespace LineAmounts {

namespace {

bool digits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<Money> value(const QString &whole, const QString &cents)
{
    if (!digits(whole) || !digits(cents) || cents.size() > 2)
        return std::nullopt;
    QString w = whole;
    // Leading zeros go, one kept, so the 18-digit limit counts real digits and toLongLong cannot
    // overflow: "0012" with cents "5" becomes 12 units and 5 cents, 12.05.
    while (w.size() > 1 && w.startsWith(QLatin1Char('0')))
        w.remove(0, 1);
    if (w.size() > 18)
        return std::nullopt;
    const qint64 units = w.isEmpty() ? 0 : w.toLongLong();
    const qint64 c = cents.isEmpty() ? 0 : cents.toLongLong();
    // Computed in 128 bits so that a value just past the qint64 range is refused rather than
    // wrapped.
    const __int128 raw = static_cast<__int128>(units) * Money::Scale + c * (Money::Scale / 100);
    if (raw > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Money::fromRaw(static_cast<qint64>(raw));
}

std::optional<Money> rupiah(Money dollars, Money rate)
{
    return Money::multiply(dollars, rate, 2, true);
}

Split split(Money amount)
{
    // Integer division cuts anything below a cent, so 1234.567 gives 123456 cents, split as "1234"
    // and "56".
    const qint64 cents = qint64(Money::magnitude(amount.raw()) / (Money::Scale / 100));
    return {QString::number(cents / 100), QString::number(cents % 100).rightJustified(2, QLatin1Char('0'))};
}

QString note(Money rate, Money dollars)
{
    return QStringLiteral(" Kurs 1 USD= IDR %1 ,Jumlah Transaksi USD= %2")
        .arg(rate.toPlainString(), dollars.toPlainString());
}

} // namespace LineAmounts
