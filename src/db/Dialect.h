#pragma once

#include <QString>

// The few places where SQLite and PostgreSQL need different SQL text.
class Dialect
{
public:
    enum Kind { Sqlite, Postgres };

    explicit Dialect(Kind k = Sqlite) : m_kind(k) {}
    Kind kind() const { return m_kind; }
    bool isPostgres() const { return m_kind == Postgres; }

    QString identity() const;                 // auto-numbered integer key column type
    QString text(int length = 0) const;        // text column; byte-order collation on both
    QString money() const { return QStringLiteral("BIGINT"); }
    // True where a money column holds something other than a whole count or NULL. SQLite
    // keeps a REAL or text a column was given (books imported before money was exact hold
    // 12.75); PostgreSQL's BIGINT cannot, so there it is FALSE.
    QString inexactMoney(const QString &column) const;
    // A money column's value as a copy into another money column keeps it. SQLite's integer
    // column would turn a real of whole value or a text of a number into a count; such an
    // amount goes as a blob of its text, so it stays one inexactMoney finds. As it is elsewhere.
    QString copiedMoney(const QString &column) const;
    QString integer() const { return QStringLiteral("INTEGER"); }
    QString date() const;
    QString dateTime() const;
    QString time() const;                     // time of day, seconds precision
    QString boolean() const { return QStringLiteral("SMALLINT"); }
    // A row's own address in its table, for writing back rows read earlier in the same
    // transaction; valid until the row is next updated.
    QString rowId() const { return isPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid"); }
    QString rowIdType() const { return isPostgres() ? QStringLiteral("TID") : QStringLiteral("INTEGER"); }
    QString currentDateTime() const;           // local time, seconds precision
    QString emptyTable(const QString &table) const;
    QString lower(const QString &expr) const { return QStringLiteral("LOWER(%1)").arg(expr); }
    QString year(const QString &dateExpr) const;        // integer year of a date column
    QString month(const QString &dateExpr) const;       // integer month
    QString day(const QString &dateExpr) const;         // integer day of month
    QString dateText(const QString &dateExpr) const;    // 'yyyy-mm-dd' text of a date column
    QString textDate(const QString &textExpr) const;    // a date column's value from checked 'yyyy-mm-dd' text
    // Sets an identity column's numbering so the next row follows the table's highest number.
    QString restartIdentity(const QString &table, const QString &column) const;
    // Keeps other desktops from writing to the table until the transaction ends; empty on SQLite.
    QString lockTable(const QString &table) const;
    // Ends a SELECT whose rows no other desktop may delete or change until the transaction
    // ends (a delete under way is waited for); empty on SQLite, where the first write waits.
    QString keepRows() const;
    // The same for rows the transaction is about to change itself; empty on SQLite.
    QString lockRows() const;
    // Text in code point order, the order of SQLite, whatever collation the server or the column has.
    QString byteOrder(const QString &textExpr) const;
    // The order of entries by date: undated ones first, then by number in code point order.
    // Journal lists, the first journal shown and the warning list of unposted journals all use it.
    QString dateThenNumber(const QString &dateExpr, const QString &numberExpr) const;

private:
    Kind m_kind;
};
