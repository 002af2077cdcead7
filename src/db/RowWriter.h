#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

class Database;
class Dialect;

namespace Sql {

// A row's address in its table (Dialect::rowId, read earlier in the same transaction) as
// one number: SQLite's rowid, or PostgreSQL's block and item.
qint64 rowAddress(const Dialect &dialect, const QVariant &rowId);

// A row by its key (or address) and the 64-bit value to write into it.
struct RowValue
{
    qint64 row;
    qint64 value;
};

// Writes a value of its own into each of many rows of some tables, a batch at a time. A
// statement per row would cost a server a round trip and SQLite a statement step per row;
// here a batch is one statement per table on SQLite (the rows bound as one JSON document)
// and one statement for every table on PostgreSQL (the rows bound as arrays; rows by
// address are read in the span of addresses they lie in). Statements are prepared once.
//
// Every row given must be written exactly once: a statement that changes another number
// of rows than it was given (a row deleted, or moved by another desktop's update) throws
// DbError, and the caller's transaction must not commit.
class RowWriter
{
public:
    struct Table
    {
        QString name;
        QString assignments; // the SET list; %1 in it stands for the row's value
        // An integer key column. Empty: rows are given by their address, which only a lock
        // on the table for the whole transaction keeps in place on PostgreSQL.
        QString key;
    };
    RowWriter(Database &db, const QList<Table> &tables);
    // rows[i] go to tables[i]; any may be empty. Sorts them by key or address.
    void write(std::vector<std::vector<RowValue>> &rows);

private:
    void writeSqlite(const std::vector<std::vector<RowValue>> &rows);
    void writePostgres(const std::vector<std::vector<RowValue>> &rows);
    void checkWritten(int table, qint64 written, size_t given, const QString &statement) const;

    Database &m_db;
    QList<Table> m_tables;
    QList<QSqlQuery> m_statements; // prepared on first use
    QList<bool> m_prepared;
};

} // namespace Sql
