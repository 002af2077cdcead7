/*
 * Records, column by column, what a window loaded and what it now shows, keeping only the columns
 * that differ, plus stamp columns that ride along with any write. save() turns them into one
 * UPDATE that sets the changed and stamp columns, but only where each changed column still holds
 * its loaded value. When that UPDATE touches no row, a second query on the same key tells a
 * conflict from a row that is gone. saveShown() turns those two outcomes into DbError with the
 * texts from missingText() and conflictText().
 */
#include "db/RowEdit.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace Sql {

RowEdit::RowEdit(QString table, QString where, QVariantList whereValues)
    : m_table(std::move(table)), m_where(std::move(where)), m_whereValues(std::move(whereValues))
{
}

void RowEdit::text(const QString &column, const QVariant &loaded, const QString &shown)
{
    // A NULL load becomes a null QString, and Qt treats it as equal to an empty one, so a NULL
    // left as an empty box is no change.
    const QString was = loaded.isNull() ? QString() : loaded.toString();
    if (shown == was)
        return;
    // Checked as shown: a NULL and an empty text look the same in a box.
    m_changed << Column{column, QVariant(was.isNull() ? QStringLiteral("") : was), QVariant(shown.trimmed()), true};
}

void RowEdit::value(const QString &column, const QVariant &loaded, const QVariant &shown)
{
    // A NULL load matches only a NULL shown value; otherwise QVariant equality decides, so a
    // loaded 0 against a NULL shown counts as a change.
    const bool same = loaded.isNull() ? shown.isNull() : (!shown.isNull() && loaded == shown);
    if (!same)
        m_changed << Column{column, loaded, shown};
}

void RowEdit::stamp(const QString &column, const QVariant &value)
{
    m_stamps << Column{column, QVariant(), value};
}

QStringList RowEdit::changedColumns() const
{
    QStringList out;
    for (const Column &c : m_changed)
        out << c.name;
    return out;
}

RowEdit::Result RowEdit::save(Database &db) const
{
    // With nothing changed no UPDATE is run; only the row's presence is checked.
    if (m_changed.isEmpty())
        return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_table, m_where), m_whereValues)
                   ? Result::Unchanged
                   : Result::Missing;
    QStringList sets, checks;
    QVariantList values;
    for (const Column &c : m_changed) {
        sets << QStringLiteral("%1 = ?").arg(c.name);
        values << c.value;
    }
    for (const Column &c : m_stamps) {
        sets << QStringLiteral("%1 = ?").arg(c.name);
        values << c.value;
    }
    // Bound values follow the placeholders in the SQL: the SET values, then the key values, then
    // the checks' loaded values.
    values << m_whereValues;
    for (const Column &c : m_changed) {
        // Only a text column may be read through COALESCE(col, ''): a date's or a number's
        // NULL is checked as NULL (a NULL date is a QString-typed NULL from Sql::date).
        if (c.text) {
            checks << QStringLiteral("COALESCE(%1, '') = ?").arg(c.name);
            values << c.loaded;
        } else if (c.loaded.isNull()) {
            // IS NULL binds nothing, so no loaded value is appended for this column.
            checks << QStringLiteral("%1 IS NULL").arg(c.name);
        } else {
            checks << QStringLiteral("%1 = ?").arg(c.name);
            values << c.loaded;
        }
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE (%3) AND %4")
            .arg(m_table, sets.join(QStringLiteral(", ")), m_where, checks.join(QStringLiteral(" AND ")));
    // No row affected means either the key misses or a check failed; the existence query below
    // tells which.
    if (db.exec(sql, values).numRowsAffected() > 0)
        return Result::Written;
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_table, m_where), m_whereValues)
               ? Result::Conflict
               : Result::Missing;
}

RowEdit::Result RowEdit::saveShown(Database &db, const QString &what, SeeChange see) const
{
    const Result r = save(db);
    if (r == Result::Missing)
        throw DbError(QStringLiteral("UPDATE %1").arg(m_table), missingText(what));
    if (r == Result::Conflict)
        throw DbError(QStringLiteral("UPDATE %1").arg(m_table), conflictText(what, see));
    return r;
}

QString RowEdit::missingText(const QString &what)
{
    return QStringLiteral("%1 sudah tidak ada; tidak ada yang diubah").arg(what);
}

QString RowEdit::conflictText(const QString &what, SeeChange see)
{
    const QString how =
        see == SeeChange::Batal ? QStringLiteral("Tekan Batal") : QStringLiteral("Tutup lalu buka lagi data itu");
    return QStringLiteral("%1 telah diubah dari desktop lain sejak dibuka di sini; tidak ada yang disimpan. "
                          "%2 untuk melihat perubahan tersebut.")
        .arg(what, how);
}

} // namespace Sql
