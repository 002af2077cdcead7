/*
 * Finds where replaying lines into balances would leave the money range, in two stages. A cheap
 * floating-point bound comes first, and only if that bound is reached does an exact SQL query run.
 * The exact query sums the high and low parts of every amount per journal and account, keeps
 * running sums per account in the given order, and returns the first journal whose sums fall
 * beyond range. mayLeaveRange applies the same bound to figures gathered outside SQL.
 */
#include "posting/BalanceRange.h"

#include "db/Database.h"
#include "db/MoneyRange.h"
#include "posting/LineRule.h"

#include <QSqlQuery>

namespace BalanceRange {


namespace {

// Well inside the 64-bit range, so that floating point's rounding cannot matter.
constexpr double Near = 9.0E18;

// Every sum the check looks at is bounded by the account's turnover (all its amounts
// unsigned, and its start): while that stays well inside the range, as it does in any
// real book, nothing can leave it. Floating point only decides whether to look closer.
bool nearTheBounds(Database &db, const QString &table, const QString &lines, const QVariantList &values,
                   const QString &start)
{
    // Sums are taken in floating point so that they cannot overflow themselves; they are only
    // compared with Near.
    const QString real = QStringLiteral("DOUBLE PRECISION");
    // Gives the SQL literal 9.0E+18.
    const QString near = QString::number(Near, 'E', 1);
    // The whole run's turnover and the largest start bound every account's at once.
    if (!db.exists(QStringLiteral("SELECT 1 WHERE (SELECT COALESCE(SUM(ABS(CAST(COALESCE(d, 0) AS %1)) + "
                                  "ABS(CAST(COALESCE(k, 0) AS %1))), 0) FROM (%2) s) + "
                                  "(SELECT COALESCE(MAX(ABS(CAST(%4 AS %1))), 0) FROM %3 t) >= %5")
                       .arg(real, lines, table, start, near),
                   values))
        return false;
    // The same bound, per account: that account's turnover plus its own start. Only accounts
    // present in the year table take part.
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
    // Near is the same bound that nearTheBounds' first query uses. For example, 8.5E18 + 0.5E18
    // reaches 9.0E18, so the result is true.
    return turnover + largestStart >= Near;
}

std::optional<Breach> firstBreach(Database &db, const QString &table, const QString &lines,
                                  const QVariantList &values, const QString &start, const QStringList &order)
{
    if (!nearTheBounds(db, table, lines, values, start))
        return std::nullopt;
    // Inside g the order columns are read from the lines as s.<column>. In r and the final ORDER
    // BY, they are g's own output columns, so no prefix is used.
    QStringList keys;
    for (const QString &column : order)
        keys << QStringLiteral("s.") + column;
    const QString key = keys.join(QStringLiteral(", "));
    const QString by = order.join(QStringLiteral(", "));
    // Each row's sums cover every earlier journal of the same account plus the current one. The
    // result is the change since the start, up to and including this journal.
    const QString window = QStringLiteral("OVER (PARTITION BY nomorakun ORDER BY %1 "
                                          "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)")
                               .arg(by);
    // The three arg calls fill %1–%7, then %8–%11, then %12–%17, each multi-arg call replacing the
    // lowest placeholders left. A new placeholder must keep this numbering. Step g sums high and
    // low parts separately, per journal and account, and picks up the account's normal side and
    // start. Step r turns those sums into running changes. The final select keeps the rows where
    // the debit sum, credit sum, change, or change plus start lies beyond range, earliest first.
    const QString sql =
        QStringLiteral(
            "WITH g AS (SELECT %12, s.nomorjurnal AS jurnal, s.nomorakun, MAX(t.standarsaldo) AS side, "
            "CAST(SUM(%2) AS BIGINT) AS dh, CAST(SUM(%14) AS BIGINT) AS dl, "
            "CAST(SUM(%15) AS BIGINT) AS kh, CAST(SUM(%16) AS BIGINT) AS kl, "
            "MAX(%3) AS sh, MAX(%17) AS sl "
            "FROM (%1) s JOIN %4 t ON t.nomorakun = s.nomorakun GROUP BY %12, s.nomorjurnal, s.nomorakun), "
            "r AS (SELECT %13, jurnal, nomorakun, dh, dl, kh, kl, sh, sl, "
            "CAST(SUM(%5) %7 AS BIGINT) AS ch, CAST(SUM(%6) %7 AS BIGINT) AS cl FROM g) "
            "SELECT jurnal, nomorakun FROM r WHERE %8 = 1 OR %9 = 1 OR %10 = 1 OR %11 = 1 "
            "ORDER BY %13, nomorakun")
            .arg(lines, MoneyRange::high(QStringLiteral("s.d")), MoneyRange::high(start), table,
                 LineRule::change(QStringLiteral("side"), QStringLiteral("dh"), QStringLiteral("kh")),
                 LineRule::change(QStringLiteral("side"), QStringLiteral("dl"), QStringLiteral("kl")), window)
            .arg(MoneyRange::beyond(QStringLiteral("dh"), QStringLiteral("dl")),
                 MoneyRange::beyond(QStringLiteral("kh"), QStringLiteral("kl")),
                 MoneyRange::beyond(QStringLiteral("ch"), QStringLiteral("cl")),
                 MoneyRange::beyond(QStringLiteral("ch + sh"), QStringLiteral("cl + sl")))
            .arg(key, by, MoneyRange::low(QStringLiteral("s.d")), MoneyRange::high(QStringLiteral("s.k")),
                 MoneyRange::low(QStringLiteral("s.k")), MoneyRange::low(start));
    QSqlQuery q = db.exec(sql, values);
    // No row means that no journal breaches the range, even though the bound was reached.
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
