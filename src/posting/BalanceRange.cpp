#include "posting/BalanceRange.h"

#include "db/Database.h"
#include "posting/LineRule.h"

#include <QSqlQuery>

namespace BalanceRange {

namespace {

// Amounts are split at 10^9: a part's sum stays far inside 64 bits for any real run.
// Sums are cast back to integers, as PostgreSQL widens a sum of BIGINT to NUMERIC.
const QString B = QStringLiteral("1000000000");

// True (1) when high * 10^9 + low lies beyond the 64-bit range. The value is first
// brought to a high part and a low part below 10^9; only near the bounds (where the
// high part is within 2 of theirs) is the exact difference computed, and then it is small.
QString beyond(const QString &high, const QString &low)
{
    const QString h = QStringLiteral("(%1 + (%2) / %3)").arg(high, low, B);
    const QString l = QStringLiteral("((%1) % %2)").arg(low, B);
    const QString over = QStringLiteral("(%1 - 9223372036)").arg(h);
    const QString under = QStringLiteral("(%1 + 9223372036)").arg(h);
    return QStringLiteral("(CASE WHEN %1 > 2 THEN 1 WHEN %1 >= -2 AND %1 * %3 + %4 - 854775807 > 0 THEN 1 "
                          "WHEN %2 < -2 THEN 1 WHEN %2 <= 2 AND %2 * %3 + %4 + 854775808 < 0 THEN 1 ELSE 0 END)")
        .arg(over, under, B, l);
}

} // namespace

namespace {

// Well inside the 64-bit range, so that floating point's rounding cannot matter.
constexpr double Near = 9.0E18;

// Every sum the check looks at is bounded by the account's turnover (all its amounts
// unsigned, and its start): while that stays well inside the range, as it does in any
// real book, nothing can leave it. Floating point only decides whether to look closer.
bool nearTheBounds(Database &db, const QString &table, const QString &lines, const QVariantList &values,
                   const QString &start)
{
    const QString real = QStringLiteral("DOUBLE PRECISION");
    const QString near = QString::number(Near, 'E', 1);
    // The whole run's turnover and the largest start bound every account's at once.
    if (!db.exists(QStringLiteral("SELECT 1 WHERE (SELECT COALESCE(SUM(ABS(CAST(COALESCE(d, 0) AS %1)) + "
                                  "ABS(CAST(COALESCE(k, 0) AS %1))), 0) FROM (%2) s) + "
                                  "(SELECT COALESCE(MAX(ABS(CAST(%4 AS %1))), 0) FROM %3 t) >= %5")
                       .arg(real, lines, table, start, near),
                   values))
        return false;
    return db.exists(QStringLiteral("SELECT 1 FROM (SELECT nomorakun, SUM(ABS(CAST(COALESCE(d, 0) AS %1)) + "
                                    "ABS(CAST(COALESCE(k, 0) AS %1))) AS turnover FROM (%2) s GROUP BY nomorakun) x "
                                    "JOIN %3 t ON t.nomorakun = x.nomorakun "
                                    "WHERE x.turnover + ABS(CAST(%4 AS %1)) >= %5")
                         .arg(real, lines, table, start, near),
                     values);
}

} // namespace

bool mayLeaveRange(double turnover, double largestStart)
{
    return turnover + largestStart >= Near;
}

std::optional<Breach> firstBreach(Database &db, const QString &table, const QString &lines,
                                  const QVariantList &values, const QString &start, const QStringList &order)
{
    if (!nearTheBounds(db, table, lines, values, start))
        return std::nullopt;
    QStringList keys;
    for (const QString &column : order)
        keys << QStringLiteral("s.") + column;
    const QString key = keys.join(QStringLiteral(", "));
    const QString by = order.join(QStringLiteral(", "));
    const QString window = QStringLiteral("OVER (PARTITION BY nomorakun ORDER BY %1 "
                                          "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)")
                               .arg(by);
    const QString sql =
        QStringLiteral(
            "WITH g AS (SELECT %12, s.nomorjurnal AS jurnal, s.nomorakun, MAX(t.standarsaldo) AS side, "
            "CAST(SUM(COALESCE(s.d, 0) / %2) AS BIGINT) AS dh, CAST(SUM(COALESCE(s.d, 0) % %2) AS BIGINT) AS dl, "
            "CAST(SUM(COALESCE(s.k, 0) / %2) AS BIGINT) AS kh, CAST(SUM(COALESCE(s.k, 0) % %2) AS BIGINT) AS kl, "
            "MAX((%3) / %2) AS sh, MAX((%3) % %2) AS sl "
            "FROM (%1) s JOIN %4 t ON t.nomorakun = s.nomorakun GROUP BY %12, s.nomorjurnal, s.nomorakun), "
            "r AS (SELECT %13, jurnal, nomorakun, dh, dl, kh, kl, sh, sl, "
            "CAST(SUM(%5) %7 AS BIGINT) AS ch, CAST(SUM(%6) %7 AS BIGINT) AS cl FROM g) "
            "SELECT jurnal, nomorakun FROM r WHERE %8 = 1 OR %9 = 1 OR %10 = 1 OR %11 = 1 "
            "ORDER BY %13, nomorakun")
            .arg(lines, B, start, table,
                 LineRule::change(QStringLiteral("side"), QStringLiteral("dh"), QStringLiteral("kh")),
                 LineRule::change(QStringLiteral("side"), QStringLiteral("dl"), QStringLiteral("kl")), window)
            .arg(beyond(QStringLiteral("dh"), QStringLiteral("dl")), beyond(QStringLiteral("kh"), QStringLiteral("kl")),
                 beyond(QStringLiteral("ch"), QStringLiteral("cl")),
                 beyond(QStringLiteral("ch + sh"), QStringLiteral("cl + sl")))
            .arg(key, by);
    QSqlQuery q = db.exec(sql, values);
    if (!q.next())
        return std::nullopt;
    return Breach{q.value(0).toString(), q.value(1).toString()};
}

QString message(const Breach &b, const QString &consequence)
{
    return QStringLiteral("Saldo akun %1 melebihi batas nilai uang pada jurnal %2; %3")
        .arg(b.nomorAkun, b.nomorJurnal, consequence);
}

} // namespace BalanceRange
