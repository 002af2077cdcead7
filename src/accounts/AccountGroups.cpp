/*
 * Reads and writes the account groups held in KELOMPOKAKUN, each function issuing its own
 * statement through the given database with no state kept between calls. list returns whole rows
 * and codes only the codes that are not NULL, both sorted by code. add inserts one group, change
 * hands the columns the window edited to Sql::RowEdit keyed by the code it loaded, and remove
 * deletes by code.
 */
#include "accounts/AccountGroups.h"

#include "db/Database.h"
#include "db/RowEdit.h"

namespace AccountGroups {

QList<AccountGroup> list(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                                         "jenisakun FROM KELOMPOKAKUN ORDER BY kelompokakun"));
    QList<AccountGroup> out;
    // The values are read by position, so the SELECT's column order must stay the same as the
    // field order of AccountGroup.
    while (q.next())
        out << AccountGroup{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return out;
}

QStringList codes(Database &db)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT kelompokakun FROM KELOMPOKAKUN WHERE kelompokakun IS NOT NULL ORDER BY kelompokakun"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void add(Database &db, const AccountGroup &g)
{
    // Only the code, description and both range ends are trimmed; standarsaldo and jenisakun are
    // stored as given.
    db.exec(QStringLiteral("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                           "jenisakun) VALUES (?, ?, ?, ?, ?, ?)"),
            {g.kelompokakun.trimmed(), g.keterangan.trimmed(), g.akundari.trimmed(), g.akunsampai.trimmed(),
             g.standarsaldo, g.jenisakun});
}

void change(Database &db, const AccountGroup &loaded, const AccountGroup &shown)
{
    // The row is found by the code as loaded, and no edit covers kelompokakun, so this function
    // never renames a group.
    Sql::RowEdit edit(QStringLiteral("KELOMPOKAKUN"), QStringLiteral("kelompokakun = ?"), {loaded.kelompokakun});
    edit.text(QStringLiteral("keterangan"), loaded.keterangan, shown.keterangan);
    edit.text(QStringLiteral("akundari"), loaded.akundari, shown.akundari);
    edit.text(QStringLiteral("akunsampai"), loaded.akunsampai, shown.akunsampai);
    edit.text(QStringLiteral("standarsaldo"), loaded.standarsaldo, shown.standarsaldo);
    edit.text(QStringLiteral("jenisakun"), loaded.jenisakun, shown.jenisakun);
    // The label names the group in any error, and Batal is the SeeChange choice passed for a
    // column changed meanwhile.
    edit.saveShown(db, QStringLiteral("Kelompok akun '%1'").arg(loaded.kelompokakun), Sql::RowEdit::SeeChange::Batal);
}

bool remove(Database &db, const QString &kelompokakun)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM KELOMPOKAKUN WHERE kelompokakun = ?"), {kelompokakun});
    // Returns false when no row held the code, for example when the group was already deleted
    // elsewhere.
    return q.numRowsAffected() > 0;
}

} // namespace AccountGroups
