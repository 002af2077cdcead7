#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// Money as a 64-bit count of 1/10000 units: the range and precision of the
// original server's money type, with no floating point anywhere.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    enum class Notation { English, Indonesian };

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    static Money fromUnits(qint64 units) { return fromRaw(units * Scale); }

    // Exact parse of a typed amount. Accepts an optional sign, digits and at
    // most one decimal separator ('.' or ','); more than four decimals are
    // rounded half away from zero. Anything else is refused with a reason.
    static std::optional<Money> parse(const QString &text, QString *error = nullptr);
    // True when the text is a well-formed amount that lies beyond the money range.
    static bool exceedsRange(const QString &text);

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // The magnitude of a count, taken in 128 bits: the smallest amount's has no 64-bit
    // form, and no total of 64-bit counts comes near the 128-bit edge.
    static constexpr __int128 magnitude(__int128 raw) { return raw < 0 ? -raw : raw; }

    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

    // Product of two money values (an amount times a rate), rounded to the
    // given number of decimals (0..4); cut instead of round when truncate is set.
    // Returns nothing when the result leaves the money range.
    static std::optional<Money> multiply(Money a, Money b, int decimals, bool truncate);

    // Rounds to the given number of decimals, half away from zero.
    Money rounded(int decimals) const;

    // Formats with a number pattern such as "#,##0.00;(#,##0.00)", written in
    // the given notation (Indonesian swaps the roles of '.' and ',').
    QString format(const QString &pattern, Notation notation = Notation::English) const;

    // Plain text with a point and the decimals that are needed, for files and SQL-free exports.
    QString toPlainString() const;

    // format() and toPlainString() for an exact count that may lie beyond the range of
    // one amount, such as a printed total of many.
    static QString formatWide(__int128 raw, const QString &pattern, Notation notation = Notation::English);
    static QString plainWide(__int128 raw);

private:
    qint64 m_raw = 0;
};
