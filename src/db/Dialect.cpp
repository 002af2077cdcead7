/*
 * Produces the SQL text that differs between SQLite and PostgreSQL: column types, date parts,
 * identity resets, locking clauses and orderings. Each method picks one of two strings by
 * isPostgres(). Expressions are spliced in with QString::arg, so callers pass column names or SQL
 * expressions, not values. On SQLite, dates and times are stored as text, so the date functions
 * there work on ISO strings.
 */
#include "db/Dialect.h"

QString Dialect::identity() const
{
    return isPostgres() ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString Dialect::text(int length) const
{
    // "C" keeps account numbers in byte order ("1.1.11.000" before "1.1.2.000")
    // whatever locale the server was created with; SQLite compares bytes already.
    if (!isPostgres())
        return QStringLiteral("TEXT");
    // A length of 0 or less gives unbounded TEXT; text(20) on PostgreSQL gives VARCHAR(20) COLLATE
    // "C".
    return length > 0 ? QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(length) : QStringLiteral("TEXT COLLATE \"C\"");
}

QString Dialect::date() const
{
    return isPostgres() ? QStringLiteral("DATE") : QStringLiteral("TEXT");
}

QString Dialect::dateTime() const
{
    return isPostgres() ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("TEXT");
}

QString Dialect::time() const
{
    return isPostgres() ? QStringLiteral("TIME(0)") : QStringLiteral("TEXT");
}

QString Dialect::currentDateTime() const
{
    return isPostgres() ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("(datetime('now','localtime'))");
}

QString Dialect::emptyTable(const QString &table) const
{
    return QStringLiteral("DELETE FROM %1").arg(table);
}

QString Dialect::year(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e);
}

QString Dialect::month(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e);
}

QString Dialect::day(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e);
}

QString Dialect::dateText(const QString &e) const
{
    // On SQLite this takes the first ten characters of the stored text, so '2004-03-01 08:00:00'
    // gives '2004-03-01'.
    return isPostgres() ? QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD')").arg(e) : QStringLiteral("substr(%1, 1, 10)").arg(e);
}

QString Dialect::textDate(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(%1 AS DATE)").arg(e) : e;
}

// On SQLite, seq is set to the highest key so the next row gets one more; LOWER matches the table
// name whatever case it was written in, and a table with no sqlite_sequence row is left as it is.
QString Dialect::restartIdentity(const QString &table, const QString &column) const
{
    // setval with false makes the next number exactly MAX+1, or 1 on an empty table.
    if (isPostgres())
        return QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                              "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
            .arg(table, column);
    // AUTOINCREMENT keeps its high-water mark in sqlite_sequence, which emptying leaves alone.
    return QStringLiteral("UPDATE sqlite_sequence SET seq = COALESCE((SELECT MAX(%2) FROM %1), 0) "
                          "WHERE LOWER(name) = LOWER('%1')")
        .arg(table, column);
}

QString Dialect::inexactMoney(const QString &column) const
{
    // ExactMoney builds one of these per column and joins them with OR; on SQLite a REAL 12.75 or
    // a text '12' is found, while an integer or NULL is not.
    return isPostgres() ? QStringLiteral("FALSE") : QStringLiteral("(typeof(%1) NOT IN ('integer', 'null'))").arg(column);
}

QString Dialect::copiedMoney(const QString &column) const
{
    // Examples on SQLite: real 12.0 goes as a blob, real 12.75 stays a real, text '12' goes as a
    // blob, text 'abc' stays text, and an integer passes untouched.
    if (isPostgres())
        return column;
    // The comparison gives the text the column's numeric affinity: equal when it would convert.
    return QStringLiteral("CASE WHEN (typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER)) "
                          "OR (typeof(%1) = 'text' AND (%1 || '') = CAST(%1 AS NUMERIC)) "
                          "THEN CAST(%1 AS BLOB) ELSE %1 END")
        .arg(column);
}

QString Dialect::lockTable(const QString &table) const
{
    // SQLite locks the whole file at the transaction's first write.
    return isPostgres() ? QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table) : QString();
}

QString Dialect::keepRows() const
{
    return isPostgres() ? QStringLiteral(" FOR SHARE") : QString();
}

QString Dialect::lockRows() const
{
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

QString Dialect::byteOrder(const QString &textExpr) const
{
    return isPostgres() ? QStringLiteral("%1 COLLATE \"C\"").arg(textExpr) : textExpr;
}

QString Dialect::dateThenNumber(const QString &dateExpr, const QString &numberExpr) const
{
    // PostgreSQL puts NULL last unless told; SQLite puts it first.
    return QStringLiteral("%1 NULLS FIRST, %2").arg(dateExpr, byteOrder(numberExpr));
}
