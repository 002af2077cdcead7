#include "db/RowWriter.h"

#include "db/Database.h"

#include <algorithm>
#include <charconv>

namespace Sql {

namespace {

// A PostgreSQL row address packed as block * 2^16 + item: a block holds far fewer items.
constexpr int ItemBits = 16;

void appendNumber(QByteArray &out, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

// "(block,item)"
void appendTid(QByteArray &out, qint64 address)
{
    out += '(';
    appendNumber(out, address >> ItemBits);
    out += ',';
    appendNumber(out, address & ((1 << ItemBits) - 1));
    out += ')';
}

QString tidText(qint64 address)
{
    QByteArray out;
    appendTid(out, address);
    return QString::fromLatin1(out);
}

} // namespace

qint64 rowAddress(const Dialect &dialect, const QVariant &rowId)
{
    if (!dialect.isPostgres())
        return rowId.toLongLong();
    const QString text = rowId.toString();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const qint64 block = QStringView(text).mid(1, comma - 1).toLongLong();
    const qint64 item = QStringView(text).mid(comma + 1).chopped(1).toLongLong();
    return (block << ItemBits) | item;
}

RowWriter::RowWriter(Database &db, const QList<Table> &tables) : m_db(db), m_tables(tables)
{
    const int statements = db.dialect().isPostgres() ? 1 : int(tables.size());
    m_statements.resize(statements);
    m_prepared.fill(false, statements);
}

void RowWriter::write(std::vector<std::vector<RowValue>> &rows)
{
    // In address order, so that each table is walked forwards.
    for (std::vector<RowValue> &batch : rows)
        std::sort(batch.begin(), batch.end(), [](const RowValue &a, const RowValue &b) { return a.row < b.row; });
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
        // An object keyed by rowid; JSON integers are exact to 64 bits in SQLite.
        QByteArray doc = "{";
        doc.reserve(qsizetype(rows[t].size()) * 24);
        for (const RowValue &r : rows[t]) {
            if (doc.size() > 1)
                doc += ',';
            doc += '"';
            appendNumber(doc, r.row);
            doc += "\":";
            appendNumber(doc, r.value);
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
        const std::vector<RowValue> &batch = rows[t];
        QByteArray ids = "{", stamps = "{";
        ids.reserve(qsizetype(batch.size()) * 16);
        stamps.reserve(qsizetype(batch.size()) * 16);
        for (const RowValue &r : batch) {
            if (ids.size() > 1) {
                ids += ',';
                stamps += ',';
            }
            ids += '"';
            appendTid(ids, r.row);
            ids += '"';
            appendNumber(stamps, r.value);
        }
        // Item 0 holds no row: an empty batch reads nothing.
        values << QString::fromLatin1(ids + '}') << QString::fromLatin1(stamps + '}')
               << tidText(batch.empty() ? 0 : batch.front().row) << tidText(batch.empty() ? 0 : batch.back().row);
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
