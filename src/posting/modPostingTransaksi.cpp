#include "posting/modPostingTransaksi.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "posting/LineRule.h"
#include "posting/Posting.h"

#include <stdexcept>

namespace modPostingTransaksi {

QString postedMovement(const QDate &first, const QDate &last, QVariantList &values)
{
    QStringList parts;
    for (const JournalTables &k : JournalKinds::all()) {
        parts << QStringLiteral("SELECT l.nomorakun, %1 AS d, %2 AS k FROM %3 h JOIN %4 l ON l.nomorjurnal = h.nomorjurnal "
                                "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ?")
                     .arg(LineRule::debit(QStringLiteral("l")), LineRule::credit(QStringLiteral("l")), k.header, k.lines);
        values << Sql::date(first) << Sql::date(last);
    }
    return QStringLiteral("SELECT nomorakun, COALESCE(SUM(d), 0) AS d, COALESCE(SUM(k), 0) AS k FROM (%1) u "
                          "GROUP BY nomorakun")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

bool PostingLaporan(Database &db, const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid())
        throw std::invalid_argument("replay period without valid dates");
    const QString table = YearTables::opening(last.year());
    Transaction tx(db);
    db.lockRun(Posting::lockKey());
    if (table.isEmpty() || !db.tableExists(table)) {
        tx.commit(); // a refusal must not spoil the caller's transaction
        return false;
    }
    db.exec(QStringLiteral("UPDATE %1 SET tempsaldo = COALESCE(saldoawal, 0)").arg(table));
    QVariantList values;
    const QString movement = postedMovement(first, last, values);
    const QString change = LineRule::change(QStringLiteral("%1.standarsaldo").arg(table), QStringLiteral("x.d"),
                                            QStringLiteral("x.k"));
    db.exec(QStringLiteral("UPDATE %1 SET tempsaldo = %1.tempsaldo + %2 FROM (%3) x WHERE x.nomorakun = %1.nomorakun")
                .arg(table, change, movement),
            values);
    tx.commit();
    return true;
}

bool PostingLaporan(Database &db, const QString &first, const QString &last)
{
    const QDate a = QDate::fromString(first.trimmed(), Qt::ISODate);
    const QDate b = QDate::fromString(last.trimmed(), Qt::ISODate);
    return PostingLaporan(db, a, b);
}

} // namespace modPostingTransaksi
