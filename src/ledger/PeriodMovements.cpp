/*
 * Sums each account's posted debits and credits over a period by joining every journal kind's
 * lines with UNION ALL and grouping them by account.
 */
#include "ledger/PeriodMovements.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "posting/LineRule.h"

namespace PeriodMovements {

QString perAccount(Database &, const QDate &first, const QDate &last, QVariantList &values)
{
    QStringList parts;
    for (const JournalTables &k : JournalKinds::all()) {
        parts << QStringLiteral("SELECT l.nomorakun, %1 AS d, %2 AS k FROM %3 h JOIN %4 l ON l.nomorjurnal = h.nomorjurnal "
                                "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ?")
                     .arg(LineRule::debit(QStringLiteral("l")), LineRule::credit(QStringLiteral("l")), k.header, k.lines);
        // Two values per kind, in union order, appended after any values the caller already put in
        // the list.
        values << Sql::date(first) << Sql::date(last);
    }
    // COALESCE turns a SUM over only NULL amounts into 0.
    return QStringLiteral("SELECT nomorakun, COALESCE(SUM(d), 0) AS d, COALESCE(SUM(k), 0) AS k FROM (%1) u "
                          "GROUP BY nomorakun")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

} // namespace PeriodMovements
