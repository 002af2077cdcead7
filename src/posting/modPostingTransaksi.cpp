#include "posting/modPostingTransaksi.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "posting/BalanceRange.h"
#include "posting/LineRule.h"
#include "posting/Posting.h"

#include <QSqlQuery>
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

namespace {

// The replay adds the posted journals in date and number order; a balance that would
// leave the money range on the way is refused before tempsaldo is touched.
void checkRange(Database &db, const QString &table, const QDate &first, const QDate &last)
{
    QStringList parts;
    QVariantList values;
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i) {
        parts << QStringLiteral("SELECT %1 AS jenis, h.tanggaljurnal, h.nomorjurnal, l.nomorakun, %2 AS d, %3 AS k "
                                "FROM %4 h JOIN %5 l ON l.nomorjurnal = h.nomorjurnal "
                                "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ?")
                     .arg(i)
                     .arg(LineRule::debit(QStringLiteral("l")), LineRule::credit(QStringLiteral("l")), kinds[i].header,
                          kinds[i].lines);
        values << Sql::date(first) << Sql::date(last);
    }
    const auto breach = BalanceRange::firstBreach(
        db, table, parts.join(QStringLiteral(" UNION ALL ")), values, QStringLiteral("COALESCE(t.saldoawal, 0)"),
        {QStringLiteral("tanggaljurnal"), QStringLiteral("nomorjurnal"), QStringLiteral("jenis")});
    if (breach)
        throw DbError(QString(), BalanceRange::message(*breach, QStringLiteral("saldo tidak dapat dihitung")));
}

// A posted line whose amount the rule would read rounded is refused in the same way.
void checkExact(Database &db, const QDate &first, const QDate &last)
{
    for (const JournalTables &k : JournalKinds::all()) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT h.nomorjurnal, l.nomorakun FROM %1 h "
                                             "JOIN %2 l ON l.nomorjurnal = h.nomorjurnal "
                                             "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ? AND %3 "
                                             "ORDER BY h.tanggaljurnal, h.nomorjurnal")
                                  .arg(k.header, k.lines, LineRule::inexact(db.dialect(), QStringLiteral("l"))),
                              {Sql::date(first), Sql::date(last)});
        if (q.next())
            throw DbError(QString(), LineRule::inexactMessage(q.value(0).toString(), q.value(1).toString(),
                                                              QStringLiteral("saldo tidak dapat dihitung")));
    }
}

// So is an opening balance that is not a whole count (a real number in an older book).
void checkExactStart(Database &db, const QString &table)
{
    const QVariant akun = db.scalar(QStringLiteral("SELECT nomorakun FROM %1 WHERE %2 ORDER BY nomorakun")
                                        .arg(table, db.dialect().inexactMoney(QStringLiteral("saldoawal"))));
    if (akun.isValid())
        throw DbError(QString(), QStringLiteral("Saldo awal akun %1 di %2 bukan nilai uang yang tepat; "
                                                "saldo tidak dapat dihitung")
                                     .arg(akun.toString(), table));
}

} // namespace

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
    checkExact(db, first, last);
    checkExactStart(db, table);
    checkRange(db, table, first, last);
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
