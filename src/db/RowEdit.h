#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;

namespace Sql {

// The save of one row a window edits. Only the columns whose shown value differs from
// the one the window loaded are written, so a save with nothing typed writes nothing
// (NULL stays NULL) and keeps what another desktop saved meanwhile. A written column
// must still hold what the window loaded: when another desktop changed it meanwhile,
// nothing is written and save() says so, as it does for a row that is gone.
class RowEdit
{
public:
    enum class Result {
        Written,   // the changed columns were written
        Unchanged, // nothing was changed; the row is there
        Missing,   // no row matches the key (and the extra condition)
        Conflict,  // a changed column was changed on another desktop meanwhile; nothing written
    };

    // How the window that shows a Conflict lets the user see the other desktop's change.
    enum class SeeChange {
        Reopen, // closing the window and opening the data again
        Batal,  // its Batal, which reads the row again as stored
    };

    // where: the row's key and any further condition ("nomorakun = ?", "... AND posting = 0").
    RowEdit(QString table, QString where, QVariantList whereValues);

    // A text as loaded (NULL reads as empty) and as the window gives it back: the same text
    // is no change; another is stored trimmed.
    void text(const QString &column, const QVariant &loaded, const QString &shown);
    // Any other value in its SQL form (Sql::money, Sql::date): a change when the two differ,
    // NULL equal only to NULL.
    void value(const QString &column, const QVariant &loaded, const QVariant &shown);
    // Written with every save that writes anything (who saved), never compared.
    void stamp(const QString &column, const QVariant &value);

    bool changed() const { return !m_changed.isEmpty(); }
    QStringList changedColumns() const;

    Result save(Database &db) const;
    // save(), throwing DbError in the user's words for Missing and Conflict; `what` names the
    // row as a user knows it ("Kelompok akun '20'").
    Result saveShown(Database &db, const QString &what, SeeChange see = SeeChange::Reopen) const;

    // The messages saveShown() gives.
    static QString missingText(const QString &what);
    static QString conflictText(const QString &what, SeeChange see = SeeChange::Reopen);

private:
    struct Column
    {
        QString name;
        QVariant loaded;
        QVariant value;
        bool text = false; // checked as a box shows it: NULL as empty
    };
    QString m_table;
    QString m_where;
    QVariantList m_whereValues;
    QList<Column> m_changed;
    QList<Column> m_stamps;
};

} // namespace Sql
