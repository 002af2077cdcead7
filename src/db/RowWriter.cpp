/*
 * Writes a separate 64-bit value into each of many rows, batch by batch. rowAddress packs a
 * PostgreSQL "(block,item)" row id into one number, and appendTid turns it back into text.
 * RowWriter keeps one statement per table on SQLite, or a single statement on PostgreSQL, and
 * prepares each on first use. write() sorts each batch, binds it as a JSON object (SQLite) or as
 * array literals (PostgreSQL), and checkWritten throws when the affected count differs from the
 * rows given.
 */
#include "db/RowWriter.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <algorithm>
#include <charconv>

namespace Sql {

namespace {

// A PostgreSQL row address packed as block * 2^16 + item: a block holds far fewer items.
constexpr int ItemBits = 16;

// 24 bytes hold any qint64 in decimal: at most 19 digits plus a sign.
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
    // For example 196613 (3 * 65536 + 5) gives "(3,5)": the high bits are the block, the low 16
    // bits the item.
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
    // SQLite's rowid is already an integer.
    if (!dialect.isPostgres())
        return rowId.toLongLong();
    const QString text = rowId.toString();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // For "(3,5)" the comma is at 2, the block is "3" and the item is "5)" minus its bracket,
    // giving 3 << 16 | 5 = 196613.
    const qint64 block = QStringView(text).mid(1, comma - 1).toLongLong();
    const qint64 item = QStringView(text).mid(comma + 1).chopped(1).toLongLong();
    return (block << ItemBits) | item;
}

RowWriter::RowWriter(Database &db, const QList<Table> &tables) : m_db(db), m_tables(tables)
{
    // PostgreSQL writes every table in one statement; SQLite needs one per table.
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
        // A table with an empty batch is skipped and its statement stays unprepared until a batch
        // brings it rows.
        if (rows[t].empty())
            continue;
        // An object keyed by the row's key; JSON integers are exact to 64 bits in SQLite.
        QByteArray doc = "{";
        doc.reserve(qsizetype(rows[t].size()) * 24);
        for (const RowValue &r : rows[t]) {
            if (doc.size() > 1)
                doc += ',';
            doc += '"';
            // Each batch becomes text such as {"7":1200,"9":50}: the key as the member name, the
            // value as the member value.
            appendNumber(doc, r.row);
            doc += "\":";
            appendNumber(doc, r.value);
        }
        doc += '}';
        if (!m_prepared[t]) {
            const Table &table = m_tables[t];
            // A table without a key column is matched on the dialect's row id.
            const QString key = table.key.isEmpty() ? m_db.dialect().rowId() : table.key;
            m_statements[t] = m_db.prepare(
                QStringLiteral("UPDATE %1 SET %2 FROM json_each(?) v WHERE %1.%3 = CAST(v.key AS INTEGER)")
                    .arg(table.name, table.assignments.arg(QStringLiteral("v.value")), key));
            m_prepared[t] = true;
        }
        m_db.execPrepared(m_statements[t], {QString::fromLatin1(doc)});
        // numRowsAffected is compared with the number of rows given.
        checkWritten(t, m_statements[t].numRowsAffected(), rows[t].size(), m_statements[t].lastQuery());
    }
}

// One statement whatever the number of tables: a data-modifying WITH per table, counting
// the rows it changed. For rows by address, the span of addresses lets the server read the
// batch's pages in one pass and join the values by hashing, instead of a look-up per row.
void RowWriter::writePostgres(const std::vector<std::vector<RowValue>> &rows)
{
    QVariantList values;
    for (int t = 0; t < m_tables.size(); ++t) {
        const std::vector<RowValue> &batch = rows[t];
        const bool byAddress = m_tables[t].key.isEmpty();
        QByteArray ids = "{", stamps = "{";
        ids.reserve(qsizetype(batch.size()) * 16);
        stamps.reserve(qsizetype(batch.size()) * 16);
        for (const RowValue &r : batch) {
            if (ids.size() > 1) {
                ids += ',';
                stamps += ',';
            }
            // A tid contains a comma, so it is quoted inside the array literal, as in
            // {"(3,5)","(3,6)"}; keys stay bare, as in {7,9}.
            if (byAddress) {
                ids += '"';
                appendTid(ids, r.row);
                ids += '"';
            } else {
                appendNumber(ids, r.row);
            }
            appendNumber(stamps, r.value);
        }
        // Per table, the ids then the values are bound, and for address tables the lowest and
        // highest address after them. This matches the order of the placeholders in its part of
        // the statement.
        values << QString::fromLatin1(ids + '}') << QString::fromLatin1(stamps + '}');
        // Item 0 holds no row: an empty batch reads nothing.
        if (byAddress)
            values << tidText(batch.empty() ? 0 : batch.front().row) << tidText(batch.empty() ? 0 : batch.back().row);
    }
    // The statement's text depends only on the tables, not on the rows, so one preparation serves
    // every batch.
    if (!m_prepared[0]) {
        QStringList parts, counts;
        for (int t = 0; t < m_tables.size(); ++t) {
            const Table &table = m_tables[t];
            const QString set = table.assignments.arg(QStringLiteral("v.value"));
            if (table.key.isEmpty())
                parts << QStringLiteral("u%1 AS (UPDATE %2 SET %3 FROM unnest(CAST(? AS tid[]), CAST(? AS bigint[])) "
                                        "v(rid, value) WHERE %2.ctid = v.rid AND %2.ctid >= CAST(? AS tid) "
                                        "AND %2.ctid <= CAST(? AS tid) RETURNING 1)")
                             .arg(t)
                             .arg(table.name, set);
            else
                parts << QStringLiteral("u%1 AS (UPDATE %2 SET %3 FROM unnest(CAST(? AS bigint[]), "
                                        "CAST(? AS bigint[])) v(rid, value) WHERE %2.%4 = v.rid RETURNING 1)")
                             .arg(t)
                             .arg(table.name, set, table.key);
            // Each part's RETURNING rows are counted in one result row, with column t holding
            // table t's count.
            counts << QStringLiteral("(SELECT COUNT(*) FROM u%1)").arg(t);
        }
        m_statements[0] = m_db.prepare(QStringLiteral("WITH %1 SELECT %2")
                                           .arg(parts.join(QStringLiteral(", ")), counts.join(QStringLiteral(", "))));
        m_prepared[0] = true;
    }
    QSqlQuery &q = m_statements[0];
    m_db.execPrepared(q, values);
    // The single result row is read, and finish() below releases it so the prepared query can run
    // again.
    q.next();
    for (int t = 0; t < m_tables.size(); ++t)
        checkWritten(t, q.value(t).toLongLong(), rows[t].size(), q.lastQuery());
    q.finish();
}

void RowWriter::checkWritten(int table, qint64 written, size_t given, const QString &statement) const
{
    // Any difference from the rows given throws, naming the table and both counts.
    if (written == qint64(given))
        return;
    throw DbError(statement, QStringLiteral("Baris %1 telah diubah atau dihapus oleh pemakai lain: %2 dari %3 baris "
                                            "yang dibaca dapat ditulis")
                                 .arg(m_tables[table].name)
                                 .arg(written)
                                 .arg(given));
}

} // namespace Sql
