/*
 * Reads and changes the line rows of a journal or voucher kind, taking the table and column names
 * from JournalTables. Every operation trims the number first. The operations that change data open
 * a Transaction and check the header before touching lines. A missing header, or a posted one for
 * a kind that posts, ends the call with a result code rather than an exception. A NewEntryLock,
 * when passed, stands for a number whose header is not saved yet. It is claimed or taken inside
 * the same transaction and told committed() once the commit is done.
 */
#include "journals/JournalLines.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/MoneyRange.h"
#include "db/Transaction.h"
#include "journals/NewEntryLock.h"

#include <QSqlQuery>

namespace JournalLines {

namespace {

// " AND <number> NOT IN (the posted headers)" for a kind that posts; nothing for vouchers.
QString unpostedOnly(const JournalTables &kind)
{
    // Kinds that do not post have no posted headers to exclude.
    if (!kind.posts)
        return QString();
    return QStringLiteral(" AND %1 NOT IN (SELECT %1 FROM %2 WHERE posting <> 0)").arg(kind.number, kind.header);
}

} // namespace

// True when the entry already has a line on that account; both values are trimmed.
bool hasAccount(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun)
{
    return db.exists(
        QStringLiteral("SELECT nomorakun FROM %1 WHERE %2 = ? AND nomorakun = ?").arg(kind.lines, kind.number),
        {nomor.trimmed(), akun.trimmed()});
}

bool headerExists(Database &db, const JournalTables &kind, const QString &nomor)
{
    return db.exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(kind.header, kind.number),
                     {nomor.trimmed()});
}

bool isPosted(Database &db, const JournalTables &kind, const QString &nomor)
{
    // A kind that does not post is never posted.
    if (!kind.posts)
        return false;
    return db.exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ? AND posting <> 0").arg(kind.header, kind.number),
                     {nomor.trimmed()});
}

// Only the line's own side column is written. dolar and kurs are added only when both are given. A
// debet line of 100 writes the number, nomorakun and debet. This function opens no transaction of
// its own.
void insert(Database &db, const JournalTables &kind, const NewJournalLine &line)
{
    const QString side = line.debet ? QStringLiteral("debet") : QStringLiteral("kredit");
    QVariantList values{line.nomor.trimmed(), line.akun.trimmed(), Sql::money(line.jumlah)};
    QString columns = kind.number + QStringLiteral(", nomorakun, ") + side;
    QString marks = QStringLiteral("?, ?, ?");
    if (line.dolar && line.kurs) {
        columns += QStringLiteral(", dolar, kurs");
        marks += QStringLiteral(", ?, ?");
        values << Sql::money(*line.dolar) << Sql::money(*line.kurs);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.lines, columns, marks), values);
}

EntryLine insertIntoEntry(Database &db, const JournalTables &kind, const NewJournalLine &line, NewEntryLock *newEntry)
{
    const QString n = line.nomor.trimmed();
    // Begun before the checks: a connection lost meanwhile is opened again here, and the hold
    // it took with it is then seen as lost.
    Transaction tx(db);
    if (newEntry) {
        // The number must be held by this lock; a header already saved under it means the entry
        // exists in the books.
        if (!newEntry->claim(db, n))
            return EntryLine::NumberElsewhere;
        if (headerExists(db, kind, n))
            return EntryLine::NumberInBooks;
    } else {
        // The header row first, in the one lock order: a posting run holding the headers is
        // waited for, and the line goes into the journal only as long as it is unposted.
        const QString posting = kind.posts ? QStringLiteral("posting") : QStringLiteral("0");
        // For a kind that does not post, the literal 0 is selected, so the posted check below
        // always passes. The dialect's keepRows() text is appended to the query.
        QSqlQuery q = db.exec(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = ?%4")
                                  .arg(kind.header, kind.number, posting, db.dialect().keepRows()),
                              {n});
        // Returning here leaves tx uncommitted, so its destructor rolls back.
        if (!q.next())
            return EntryLine::EntryGone;
        if (q.value(0).toInt() != 0)
            return EntryLine::EntryPosted;
    }
    insert(db, kind, line);
    tx.commit();
    // The lock hears of the commit only after it has succeeded.
    if (newEntry)
        newEntry->committed(db);
    return EntryLine::Stored;
}

// Returns true when the debet total with the new line leaves MoneyRange, and false when the kredit
// total does. Debet is checked first. It returns nothing when both totals fit.
std::optional<bool> totalBeyondRange(Database &db, const JournalTables &kind, const NewJournalLine &line)
{
    // Summed here rather than by SUM(), which fails on SQLite once it passes the range; a line
    // stored inexactly has no number to add, and is named.
    if (const auto refused = ExactMoney::entryRefusal(
            db, kind.lines, kind.number, {QStringLiteral("debet"), QStringLiteral("kredit")},
            QStringLiteral("baris baru tidak disimpan"), kind.number + QStringLiteral(" = ?"), {line.nomor.trimmed()}))
        throw DbError(QString(), *refused);
    QSqlQuery q = db.exec(QStringLiteral("SELECT debet, kredit FROM %1 WHERE %2 = ?").arg(kind.lines, kind.number),
                          {line.nomor.trimmed()});
    // The sums run in __int128 over raw amounts, so adding many stored lines cannot overflow
    // before the range check. The new line starts its own side.
    __int128 debet = line.debet ? line.jumlah.raw() : 0;
    __int128 kredit = line.debet ? 0 : line.jumlah.raw();
    while (q.next()) {
        // A side that reads as no money adds the raw value of a default Money.
        debet += Sql::toMoney(q.value(0)).value_or(Money()).raw();
        kredit += Sql::toMoney(q.value(1)).value_or(Money()).raw();
    }
    if (!MoneyRange::holds(debet))
        return true;
    if (!MoneyRange::holds(kredit))
        return false;
    return std::nullopt;
}

LineRemoval remove(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun,
                   NewEntryLock *newEntry)
{
    const QString n = nomor.trimmed();
    Transaction tx(db);
    QString condition;
    if (newEntry) {
        // Only a held number goes on; a number held elsewhere, or one whose lines have changed,
        // stops here before anything is deleted.
        switch (newEntry->take(db, n)) {
        case NewEntryLock::Claim::Held:
            break;
        case NewEntryLock::Claim::Elsewhere:
            return LineRemoval::NumberElsewhere;
        case NewEntryLock::Claim::LinesChanged:
            return LineRemoval::LinesChanged;
        }
        // Committed whatever follows: a number taken afresh has lost its left-over lines.
        if (headerExists(db, kind, n)) {
            // The commit comes before returning, so the lock's work is kept even though no line is
            // removed.
            tx.commit();
            newEntry->committed(db);
            return LineRemoval::NumberInBooks;
        }
        // Only left-over lines of a number with no saved header are deleted.
        condition = QStringLiteral(" AND %1 NOT IN (SELECT %1 FROM %2)").arg(kind.number, kind.header);
    } else {
        // A posted line's amount is in the running balances; taking it away would unbalance them.
        const QString unposted = kind.posts ? QStringLiteral(" AND posting = 0") : QString();
        // The header must exist and, for a posting kind, be unposted. Otherwise a header that is
        // still there means it is posted, and a missing one means the entry is gone.
        if (!db.exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?%3%4")
                           .arg(kind.header, kind.number, unposted, db.dialect().keepRows()),
                       {n}))
            return headerExists(db, kind, n) ? LineRemoval::Posted : LineRemoval::EntryGone;
        // The same unposted rule is repeated inside the DELETE itself.
        condition = unpostedOnly(kind);
    }
    QSqlQuery q = db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND nomorakun = ?%3").arg(kind.lines, kind.number, condition),
        {n, akun});
    // NotThere means the header passed its checks but no line matched the number and account.
    const bool removed = q.numRowsAffected() > 0;
    tx.commit();
    if (newEntry)
        newEntry->committed(db);
    return removed ? LineRemoval::Removed : LineRemoval::NotThere;
}

int removeHeaderless(Database &db, const JournalTables &kind, const QString &nomor)
{
    // Deletes the number's lines only when no header carries that number, and returns how many
    // were removed: 0 when the header exists. It opens no transaction of its own.
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE %3 = ? AND %3 NOT IN (SELECT %3 FROM %2)")
                              .arg(kind.lines, kind.header, kind.number),
                          {nomor.trimmed()});
    return q.numRowsAffected();
}

Deletion deleteJournal(Database &db, const JournalTables &kind, const QString &nomor)
{
    const QString n = nomor.trimmed();
    Transaction tx(db);
    const QString posted = kind.posts ? QStringLiteral(" AND posting = 0") : QString();
    // The header is deleted first, and for a posting kind only while it is unposted.
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3").arg(kind.header, kind.number, posted), {n});
    // When nothing was deleted, a header that still exists must be posted; otherwise there was
    // none. Returning here rolls back.
    if (q.numRowsAffected() == 0)
        return headerExists(db, kind, n) ? Deletion::Posted : Deletion::Missing;
    // The lines go in the same transaction as their header.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind.lines, kind.number), {n});
    tx.commit();
    return Deletion::Deleted;
}

} // namespace JournalLines
