#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

namespace Sql {

// A column of a bulk insert and its SQL type: "text", "date" or "bigint".
struct BulkColumn
{
    QString name;
    QString type;
};

// Inserts many rows with bound values only: multi-row VALUES on SQLite, one JSON document
// per few thousand rows on PostgreSQL, which parses long VALUES lists slowly. Values are
// texts (dates as 'yyyy-mm-dd'), 64-bit integers or NULL. Throws DbError.
void insertRows(Database &db, const QString &table, const QList<BulkColumn> &columns, const QList<QVariantList> &rows);

} // namespace Sql
