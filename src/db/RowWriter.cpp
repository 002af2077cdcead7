#include "db/RowWriter.h"

#include "db/Database.h"

#include <algorithm>
#include <utility>

namespace Sql {

namespace {

// A PostgreSQL row address "(block,item)" as numbers, to order and bound a batch.
std::pair<qint64, qint64> tid(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return {QStringView(text).mid(1, comma - 1).toLongLong(), QStringView(text).mid(comma + 1).chopped(1).toLongLong()};
}

QString tidText(const std::pair<qint64, qint64> &t)
{
    return QStringLiteral("(%1,%2)").arg(t.first).arg(t.second);
}

} // namespace

RowWriter::RowWriter(Database &db, const QList<Table> &tables) : m_db(db), m_tables(tables)
{
    const int statements = db.dialect().isPostgres() ? 1 : int(tables.size());
    m_statements.resize(statements);
    m_prepared.fill(false, statements);
}

void RowWriter::write(const std::vector<std::vector<RowValue>> &rows)
{
    if (m_db.dialect().isPostgres())
        writePostgres(rows);
    else
        writeSqlite(rows);
}

void RowWriter::writeSqlite(const std::vector<std::vector<RowValue>> &rows)
{
    for (int t = 0; t < m_tables.size(); ++t) {
        if (rows[t].empty())
            continue;
        // In row order, so that the table is walked forwards.
        std::vector<std::pair<qint64, qint64>> sorted;
        sorted.reserve(rows[t].size());
        for (const RowValue &r : rows[t])
            sorted.emplace_back(r.row.toLongLong(), r.value);
        std::sort(sorted.begin(), sorted.end());
        // An object keyed by row id; JSON integers are exact to 64 bits in SQLite.
        QByteArray doc;
        doc.reserve(qsizetype(sorted.size()) * 24);
        doc += '{';
        for (const auto &[row, value] : sorted) {
            if (doc.size() > 1)
                doc += ',';
            doc += '"' + QByteArray::number(row) + "\":" + QByteArray::number(value);
        }
        doc += '}';
        if (!m_prepared[t]) {
            const Table &table = m_tables[t];
            m_statements[t] = m_db.prepare(
                QStringLiteral("UPDATE %1 SET %2 FROM json_each(?) v WHERE %1.rowid = CAST(v.key AS INTEGER)")
                    .arg(table.name, table.assignments.arg(QStringLiteral("v.value"))));
            m_prepared[t] = true;
        }
        m_db.execPrepared(m_statements[t], {QString::fromLatin1(doc)});
    }
}

// One statement whatever the number of tables: a data-modifying WITH per table. The span
// of addresses lets the server read the batch's pages in one pass and join the values by
// hashing, instead of a look-up per row.
void RowWriter::writePostgres(const std::vector<std::vector<RowValue>> &rows)
{
    QVariantList values;
    for (int t = 0; t < m_tables.size(); ++t) {
        std::vector<std::pair<std::pair<qint64, qint64>, qint64>> sorted;
        sorted.reserve(rows[t].size());
        for (const RowValue &r : rows[t])
            sorted.push_back({tid(r.row.toString()), r.value});
        std::sort(sorted.begin(), sorted.end());
        QStringList ids, stamps;
        for (const auto &[row, value] : sorted) {
            ids << QLatin1Char('"') + tidText(row) + QLatin1Char('"');
            stamps << QString::number(value);
        }
        const std::pair<qint64, qint64> none{0, 0}; // no row lives at item 0
        values << QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}')
               << QLatin1Char('{') + stamps.join(QLatin1Char(',')) + QLatin1Char('}')
               << tidText(sorted.empty() ? none : sorted.front().first)
               << tidText(sorted.empty() ? none : sorted.back().first);
    }
    if (!m_prepared[0]) {
        QStringList parts;
        for (int t = 0; t < m_tables.size(); ++t) {
            const Table &table = m_tables[t];
            parts << QStringLiteral("u%1 AS (UPDATE %2 SET %3 FROM unnest(CAST(? AS tid[]), CAST(? AS bigint[])) "
                                    "v(rid, value) WHERE %2.ctid = v.rid AND %2.ctid >= CAST(? AS tid) "
                                    "AND %2.ctid <= CAST(? AS tid))")
                         .arg(t)
                         .arg(table.name, table.assignments.arg(QStringLiteral("v.value")));
        }
        m_statements[0] = m_db.prepare(QStringLiteral("WITH %1 SELECT 1").arg(parts.join(QStringLiteral(", "))));
        m_prepared[0] = true;
    }
    m_db.execPrepared(m_statements[0], values);
}

} // namespace Sql
