/*
 * Reads and writes the headers and lines of one journal kind, using the table and column names in
 * JournalTables. unposted loads a header and totals its lines through totals. totals refuses any
 * amount stored inexactly and sums in high and low parts, so the result can be tested against the
 * money range. update compares the header the window shows with the one unposted loaded, field by
 * field, through Sql::RowEdit. totalOf uses the loaded lines' total to decide how a changed total
 * is written. numberPrefix and rowName build the texts used for new numbers and messages.
 */
#include "journals/JournalStore.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"

#include <QSqlQuery>

namespace JournalStore {

QString firstUnposted(Database &db, const JournalTables &kind)
{
    // The journal list's first row: the number breaks ties between journals of one day.
    return db
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE posting = 0 ORDER BY %3 LIMIT 1")
                    .arg(kind.number, kind.header, db.dialect().dateThenNumber(kind.date, kind.number)))
        .toString();
}

std::optional<JournalHeader> unposted(Database &db, const JournalTables &kind, const QString &nomor)
{
    // The sixth column flags a total stored inexactly; such a total loads as nothing rather than
    // as a rounded amount.
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorjurnal, tanggaljurnal, %1, keterangan, jumlah, %3 FROM %2 "
                                         "WHERE posting = 0 AND nomorjurnal = ?")
                              .arg(kind.counterParty, kind.header, db.dialect().inexactMoney(QStringLiteral("jumlah"))),
                          {nomor});
    if (!q.next())
        return std::nullopt;
    JournalHeader h;
    h.nomor = q.value(0).toString();
    // The value as stored is kept beside the parsed day, so dateOf can require the row to still
    // hold exactly it.
    h.storedDate = q.value(1);
    h.tanggal = Dates::fromSql(h.storedDate);
    h.counterParty = q.value(2).toString();
    h.keterangan = q.value(3).toString();
    h.jumlah = q.value(5).toBool() ? std::nullopt : Sql::toMoney(q.value(4));
    // The debit side's total, or nothing when there is no debit, an inexact line or a sum beyond
    // the money range; totalOf compares the shown total against it.
    h.linesTotal = totals(db, kind, h.nomor).debet;
    return h;
}

QList<JournalLine> lines(Database &db, const JournalTables &kind, const QString &nomor)
{
    // A line whose account left the chart stays visible, so it can be seen and removed.
    const Dialect &d = db.dialect();
    QSqlQuery q = db.exec(QStringLiteral("SELECT d.nomorakun, a.namaakun, d.debet, d.kredit, %3, %4 FROM %1 d "
                                         "LEFT JOIN TABELAKUN a ON a.nomorakun = d.nomorakun "
                                         "WHERE d.%2 = ? ORDER BY d.nomorakun")
                              .arg(kind.lines, kind.number, d.inexactMoney(QStringLiteral("d.debet")),
                                   d.inexactMoney(QStringLiteral("d.kredit"))),
                          {nomor.trimmed()});
    QList<JournalLine> out;
    while (q.next()) {
        // Each side's amount is read only when its flag says it is exact; otherwise it stays
        // nothing and the flag tells why.
        JournalLine l{q.value(0).toString(), q.value(1).toString(), std::nullopt,
                      std::nullopt,          q.value(4).toBool(),   q.value(5).toBool()};
        if (!l.inexactDebet)
            l.debet = Sql::toMoney(q.value(2));
        if (!l.inexactKredit)
            l.kredit = Sql::toMoney(q.value(3));
        out << l;
    }
    return out;
}

JournalTotals totals(Database &db, const JournalTables &kind, const QString &nomor)
{
    // Summed in SQL, a real would be cut in the parts below: such a line is named instead.
    if (auto refused =
            ExactMoney::entryRefusal(db, kind.lines, kind.number, {QStringLiteral("debet"), QStringLiteral("kredit")},
                                     QStringLiteral("jumlah mutasinya tidak dapat dihitung"),
                                     kind.number + QStringLiteral(" = ?"), {nomor.trimmed()}))
        return JournalTotals{std::nullopt, std::nullopt, std::move(refused)};
    // In parts: a plain SUM() fails on SQLite once it passes the money range.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(debet), %3, %4, COUNT(kredit), %5, %6 FROM %1 WHERE %2 = ?")
                              .arg(kind.lines, kind.number, MoneyRange::sumHigh(QStringLiteral("debet")),
                                   MoneyRange::sumLow(QStringLiteral("debet")),
                                   MoneyRange::sumHigh(QStringLiteral("kredit")),
                                   MoneyRange::sumLow(QStringLiteral("kredit"))),
                          {nomor.trimmed()});
    if (!q.next())
        return {};
    // NULL for no amount; nothing either for a total no amount can hold, which refuses the save.
    const auto total = [&q](int at) -> std::optional<Money> {
        // COUNT skips NULLs, so zero means no line has an amount on this side.
        if (q.value(at).toLongLong() == 0)
            return std::nullopt;
        // The two part sums are joined in 128 bits, so a total past the 64-bit range can still be
        // tested before it is narrowed.
        const __int128 sum = MoneyRange::join(q.value(at + 1).toLongLong(), q.value(at + 2).toLongLong());
        if (!MoneyRange::holds(sum))
            return std::nullopt;
        return Money::fromRaw(qint64(sum));
    };
    // The third member is empty: no line was refused.
    return {total(0), total(3), std::nullopt};
}

std::optional<QString> inexactTotal(Database &db, const JournalTables &kind, const QString &nomor,
                                    const QString &consequence)
{
    // Checks only the header's stored jumlah. consequence takes the place where the other calls
    // pass their own message text.
    return ExactMoney::entryRefusal(db, kind.header, kind.number, {QStringLiteral("jumlah")}, consequence,
                                    kind.number + QStringLiteral(" = ?"), {nomor.trimmed()}, false);
}

void insert(Database &db, const JournalTables &kind, const JournalHeader &h, const QString &userId)
{
    // Number, counter-party and description are stored trimmed, which is why lines, totals and
    // lockForCorrection trim the number they look up.
    db.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, %2, keterangan, jumlah, userid) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(kind.header, kind.counterParty),
            {h.nomor.trimmed(), Sql::date(h.tanggal), h.counterParty.trimmed(), h.keterangan.trimmed(),
             Sql::money(h.jumlah), userId});
}

bool lockForCorrection(Database &db, const JournalTables &kind, const QString &nomor)
{
    // Kinds that do not post get no posting condition. For the others, a posted header counts as
    // absent, so it is never locked for correction; lockRows adds the dialect's row-lock clause to
    // the existence check.
    const QString unposted = kind.posts ? QStringLiteral(" AND posting = 0") : QString();
    return db.exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?%3%4")
                         .arg(kind.header, kind.number, unposted, db.dialect().lockRows()),
                     {nomor.trimmed()});
}

void dateOf(Sql::RowEdit &edit, const QString &column, const JournalHeader &loaded, const JournalHeader &shown)
{
    // Compared as a day, checked as stored: a text date another program wrote its own way is
    // the same day, and still the value the row must hold.
    if (shown.tanggal != loaded.tanggal)
        edit.value(column, loaded.storedDate, Sql::date(shown.tanggal));
}

void totalOf(Database &db, Sql::RowEdit &edit, const QString &table, const QString &number, const JournalHeader &loaded,
             const JournalHeader &shown)
{
    // The stored total is compared as a number: one stored inexactly has none.
    if (const auto refused = ExactMoney::entryRefusal(db, table, number, {QStringLiteral("jumlah")},
                                                      QStringLiteral("perubahan tidak disimpan"),
                                                      number + QStringLiteral(" = ?"), {loaded.nomor}, false))
        throw DbError(QString(), *refused);
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT jumlah FROM %1 WHERE %2 = ?").arg(table, number), {loaded.nomor});
    // The stored total already equals the shown one: there is nothing to write or check.
    if (Sql::toMoney(stored) == shown.jumlah)
        return;
    // A total different from the lines' sum is checked against the stored value like any edited
    // field. A total equal to that sum is written through stamp, as userid is. For example, with
    // lines summing to 500 and 450 stored, a shown 500 is stamped, while a shown 600 expects 450
    // still to be there.
    if (shown.jumlah != loaded.linesTotal)
        edit.value(QStringLiteral("jumlah"), stored, Sql::money(shown.jumlah));
    else
        edit.stamp(QStringLiteral("jumlah"), Sql::money(shown.jumlah));
}

Sql::RowEdit::Result update(Database &db, const JournalTables &kind, const JournalHeader &loaded,
                            const JournalHeader &shown, const QString &userId)
{
    // A posted journal's header is never rewritten from a window that loaded it before the posting.
    Sql::RowEdit edit(kind.header, QStringLiteral("nomorjurnal = ? AND posting = 0"), {loaded.nomor});
    dateOf(edit, QStringLiteral("tanggaljurnal"), loaded, shown);
    edit.text(kind.counterParty, loaded.counterParty, shown.counterParty);
    edit.text(QStringLiteral("keterangan"), loaded.keterangan, shown.keterangan);
    totalOf(db, edit, kind.header, QStringLiteral("nomorjurnal"), loaded, shown);
    // userid is stamped on every save, even when no field changed.
    edit.stamp(QStringLiteral("userid"), userId);
    return edit.save(db);
}

QString rowName(const QString &caption, const QString &nomor)
{
    // For example, caption "Jurnal Kas Masuk" and number "KM/1" give "Jurnal Kas Masuk nomor
    // 'KM/1'".
    return QStringLiteral("%1 nomor '%2'").arg(caption, nomor);
}

QString numberPrefix(const QString &code, const QDate &day, MonthDigits month)
{
    // The year is zero-padded to four digits; the month is padded to two only for
    // MonthDigits::Two. For example, code " KM " on 5 March 2004 gives "KM/2004/03/", or
    // "KM/2004/3/" otherwise.
    return QStringLiteral("%1/%2/%3/")
        .arg(code.trimmed())
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), month == MonthDigits::Two ? 2 : 0, 10, QLatin1Char('0'));
}

} // namespace JournalStore
