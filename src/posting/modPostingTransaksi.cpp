/*
 * Replays the posted journals of a period into the tempsaldo column of the opening-balance table
 * of the period's last year; posting flags and saldo are left as they are. PostingLaporan takes
 * the posting lock first. It refuses inexact amounts and running balances that leave the money
 * range with a DbError. It then resets every tempsaldo to its opening balance and adds each
 * account's net posted movement. postedMovement sums that movement per account in separate high
 * and low parts, and changeHigh and changeLow sign them by the account's normal side, so the sums
 * avoid the overflow a plain sum could hit. All of it runs in one transaction, committed only at
 * the end.
 */
#include "posting/modPostingTransaksi.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "posting/BalanceRange.h"
#include "posting/LineRule.h"
#include "posting/Posting.h"

#include <QSqlQuery>
#include <stdexcept>

namespace modPostingTransaksi {

// Placeholders come two per kind, first then last, in the kinds' order, so the caller must pass
// values unchanged to the statement that embeds this query. Lines of every kind are merged before
// grouping, and an account is flagged inexact when any one of its lines is.
QString postedMovement(const Dialect &dialect, const QDate &first, const QDate &last, QVariantList &values)
{
    QStringList parts;
    for (const JournalTables &k : JournalKinds::all()) {
        parts << QStringLiteral("SELECT l.nomorakun, %1 AS d, %2 AS k, CASE WHEN %3 THEN 1 ELSE 0 END AS inexact "
                                "FROM %4 h JOIN %5 l ON l.nomorjurnal = h.nomorjurnal "
                                "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ?")
                     .arg(LineRule::debit(QStringLiteral("l")), LineRule::credit(QStringLiteral("l")),
                          LineRule::inexact(dialect, QStringLiteral("l")), k.header, k.lines);
        values << Sql::date(first) << Sql::date(last);
    }
    // The sums of the parts cannot overflow, where the sums of the amounts can.
    const QString d = QStringLiteral("d");
    const QString k = QStringLiteral("k");
    return QStringLiteral("SELECT nomorakun, %1 AS dh, %2 AS dl, %3 AS kh, %4 AS kl, MAX(inexact) AS inexact "
                          "FROM (%5) u GROUP BY nomorakun")
        .arg(MoneyRange::sumHigh(d), MoneyRange::sumLow(d), MoneyRange::sumHigh(k), MoneyRange::sumLow(k),
             parts.join(QStringLiteral(" UNION ALL ")));
}

// Net change of the grouped high parts of alias x, signed by the account's normal side in side; a
// NULL sum counts as 0.
QString changeHigh(const QString &side, const QString &x)
{
    return LineRule::change(side, QStringLiteral("COALESCE(%1.dh, 0)").arg(x),
                            QStringLiteral("COALESCE(%1.kh, 0)").arg(x));
}

// Same as changeHigh, for the low parts, so the two can be recombined after adding the start's
// parts.
QString changeLow(const QString &side, const QString &x)
{
    return LineRule::change(side, QStringLiteral("COALESCE(%1.dl, 0)").arg(x),
                            QStringLiteral("COALESCE(%1.kl, 0)").arg(x));
}

// Reports only the first inexact line found: the earliest by date, then number, in the first kind
// that has one. Only then are the opening columns named in starts checked. Each refusal is a
// DbError whose message carries consequence.
void refuseInexact(Database &db, const QDate &first, const QDate &last, const QString &table, const QStringList &starts,
                   const QString &consequence)
{
    for (const JournalTables &k : JournalKinds::all()) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT h.nomorjurnal, l.nomorakun FROM %1 h "
                                             "JOIN %2 l ON l.nomorjurnal = h.nomorjurnal "
                                             "WHERE h.posting = 1 AND h.tanggaljurnal BETWEEN ? AND ? AND %3 "
                                             "ORDER BY h.tanggaljurnal, h.nomorjurnal")
                                  .arg(k.header, k.lines, LineRule::inexact(db.dialect(), QStringLiteral("l"))),
                              {Sql::date(first), Sql::date(last)});
        if (q.next())
            throw DbError(QString(),
                          LineRule::inexactMessage(q.value(0).toString(), q.value(1).toString(), consequence));
    }
    if (const auto refused = ExactMoney::refusal(db, table, starts, consequence))
        throw DbError(QString(), *refused);
}

// The user message for an account whose balance would leave the money range, naming the account
// and the date in long form.
QString beyondRange(const QString &account, const QDate &date)
{
    return QStringLiteral("Saldo akun %1 per %2 melebihi batas nilai uang; saldo tidak dapat dihitung")
        .arg(account, Dates::longDate(date));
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
        // jenis carries the kind's index, so lines of two kinds sharing a date and number still
        // have a fixed replay order.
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

} // namespace

bool PostingLaporan(Database &db, const QDate &first, const QDate &last)
{
    // last.year() picks the table and both dates bound BETWEEN, so neither may be invalid.
    if (!first.isValid() || !last.isValid())
        throw std::invalid_argument("replay period without valid dates");
    // A period spanning years still replays into its last year's table. A first date after the
    // last matches no line, so every tempsaldo just becomes its opening balance.
    const QString table = YearTables::opening(last.year());
    Transaction tx(db);
    // Before anything is read, as the year operations do: on SQLite a transaction that has
    // read cannot wait for the book's write lock, only fail.
    YearBalances::waitForPosting(db);
    // No table to replay into is not an error: the result is false and nothing is written.
    if (table.isEmpty() || !db.tableExists(table)) {
        tx.commit(); // a refusal must not spoil the caller's transaction
        return false;
    }
    const QString consequence = QStringLiteral("saldo tidak dapat dihitung");
    refuseInexact(db, first, last, table, {QStringLiteral("saldoawal")}, consequence);
    checkRange(db, table, first, last);
    QVariantList values;
    const QString movement = postedMovement(db.dialect(), first, last, values);
    // checkRange found every balance in range, so the one the parts make is exact.
    const QString side = QStringLiteral("%1.standarsaldo").arg(table);
    const QString start = QStringLiteral("%1.saldoawal").arg(table);
    const QString high =
        QStringLiteral("(%1 + %2)").arg(MoneyRange::high(start), changeHigh(side, QStringLiteral("x")));
    const QString low = QStringLiteral("(%1 + %2)").arg(MoneyRange::low(start), changeLow(side, QStringLiteral("x")));
    // Every row is reset first, so an account with no posted lines in the period ends at its
    // opening balance; the next update touches only accounts with movement. For example, a 'Debet'
    // account opening at 100 with posted debits of 30 and credits of 10 ends at 120.
    db.exec(QStringLiteral("UPDATE %1 SET tempsaldo = COALESCE(saldoawal, 0)").arg(table));
    db.exec(QStringLiteral("UPDATE %1 SET tempsaldo = %2 FROM (%3) x WHERE x.nomorakun = %1.nomorakun")
                .arg(table, MoneyRange::value(high, low), movement),
            values);
    tx.commit();
    return true;
}

// Trims and parses ISO text. Text that does not parse becomes an invalid date, which the overload
// above rejects with std::invalid_argument.
bool PostingLaporan(Database &db, const QString &first, const QString &last)
{
    const QDate a = QDate::fromString(first.trimmed(), Qt::ISODate);
    const QDate b = QDate::fromString(last.trimmed(), Qt::ISODate);
    return PostingLaporan(db, a, b);
}

} // namespace modPostingTransaksi
