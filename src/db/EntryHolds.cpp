/*
 * Names two lock spaces per kind of journal: one where a new entry holds its number, and one a run
 * closes as a gate. A run uses close() to shut that gate and learn which headerless numbers
 * another desktop is typing. It then uses removeHeaderless() to delete only the other headerless
 * lines. close() must come before removeHeaderless() in the same transaction.
 */
#include "db/EntryHolds.h"

#include "db/Database.h"
#include "db/JournalKinds.h"

namespace EntryHolds {

QString space(const JournalTables &kind)
{
    return QStringLiteral("new entry ") + kind.lines;
}

QString gate(const JournalTables &kind)
{
    return QStringLiteral("import ") + kind.lines;
}

QStringList close(Database &db, const JournalTables &kind, const QString &numbers, const QVariantList &values)
{
    // The gate is taken before asking for held numbers, so no new entry can claim a number between
    // the answer and the delete.
    db.lockForTransaction(gate(kind), true);
    return db.heldElsewhere(space(kind), numbers, values);
}

QString headerlessNumbers(const JournalTables &kind)
{
    return QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %3 WHERE %3.%1 = %2.%1)")
        .arg(kind.number, kind.lines, kind.header);
}

QStringList removeHeaderless(Database &db, const JournalTables &kind, QStringList held)
{
    QString keep;
    QVariantList values;
    if (!held.isEmpty()) {
        QStringList marks;
        for (const QString &n : held) {
            marks << QStringLiteral("?");
            values << n;
        }
        // An empty held list deletes every headerless line; held {"J2","J1"} adds NOT IN (?,?) and
        // comes back as {"J1","J2"}.
        keep = QStringLiteral(" AND %1 NOT IN (%2)").arg(kind.number, marks.join(QLatin1Char(',')));
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = %1.%3)%4")
                .arg(kind.lines, kind.header, kind.number, keep),
            values);
    held.sort();
    return held;
}

QString heldNote(const QStringList &held, const QString &what)
{
    if (held.isEmpty())
        return QString();
    return QStringLiteral("Nomor berikut sedang diisi di komputer lain; %1: %2")
        .arg(what, held.join(QStringLiteral(", ")));
}

} // namespace EntryHolds
