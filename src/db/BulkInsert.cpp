/*
 * Inserts rows in batches by one of two routes, chosen by the database's dialect. On PostgreSQL
 * each batch of up to 5000 rows is sent as one JSON array bound to a single parameter, and the
 * server casts each column. Elsewhere each batch of up to 2000 rows becomes one multi-row VALUES
 * statement with a placeholder per value. Batches run in the rows' order, and an empty row list
 * runs no statement.
 */
#include "db/BulkInsert.h"

#include "db/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Sql {

namespace {

void insertValues(Database &db, const QString &table, const QList<BulkColumn> &columns, const QList<QVariantList> &rows)
{
    constexpr qsizetype Batch = 2000;
    QStringList names;
    for (const BulkColumn &c : columns)
        names << c.name;
    const QString one =
        QStringLiteral("(%1)").arg(QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    // With 4500 rows of 3 columns this runs batches of 2000, 2000 and 500 rows, binding 6000, 6000
    // and 1500 values.
    for (qsizetype start = 0; start < rows.size(); start += Batch) {
        const qsizetype n = std::min(Batch, rows.size() - start);
        QVariantList values;
        values.reserve(n * columns.size());
        // Each row's values are appended flat, so a row must hold exactly as many values as there
        // are columns, or the placeholders and values fall out of line.
        for (qsizetype i = start; i < start + n; ++i)
            values << rows[i];
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(table, names.join(QStringLiteral(", ")), QStringList(n, one).join(QLatin1Char(','))),
                values);
    }
}

// Every value travels as JSON text (64-bit integers too, which JSON numbers cannot hold
// exactly) and is cast to its column's type on the server.
void insertJson(Database &db, const QString &table, const QList<BulkColumn> &columns, const QList<QVariantList> &rows)
{
    constexpr qsizetype Batch = 5000;
    QStringList names, fields;
    for (int c = 0; c < columns.size(); ++c) {
        names << columns[c].name;
        // A field is picked by its column's index: e->>0 reads a row array's first element as
        // text, and the cast then turns it into that column's type.
        fields << QStringLiteral("CAST(e->>%1 AS %2)").arg(c).arg(columns[c].type);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_array_elements(CAST(? AS json)) e")
                            .arg(table, names.join(QStringLiteral(", ")), fields.join(QStringLiteral(", ")));
    for (qsizetype start = 0; start < rows.size(); start += Batch) {
        const qsizetype n = std::min(Batch, rows.size() - start);
        QJsonArray doc;
        for (qsizetype i = start; i < start + n; ++i) {
            QJsonArray row;
            for (const QVariant &v : rows[i])
                row.append(v.isNull() ? QJsonValue() : QJsonValue(v.toString()));
            doc.append(row);
        }
        db.exec(sql, {QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact))});
    }
}

} // namespace

void insertRows(Database &db, const QString &table, const QList<BulkColumn> &columns, const QList<QVariantList> &rows)
{
    if (db.dialect().isPostgres())
        insertJson(db, table, columns, rows);
    else
        insertValues(db, table, columns, rows);
}

} // namespace Sql
