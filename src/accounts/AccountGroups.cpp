#include "accounts/AccountGroups.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RowWriter.h"

namespace AccountGroups {

QList<AccountGroup> list(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                                         "jenisakun FROM KELOMPOKAKUN ORDER BY kelompokakun"));
    QList<AccountGroup> out;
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
    db.exec(QStringLiteral("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                           "jenisakun) VALUES (?, ?, ?, ?, ?, ?)"),
            {g.kelompokakun.trimmed(), g.keterangan.trimmed(), g.akundari.trimmed(), g.akunsampai.trimmed(),
             g.standarsaldo, g.jenisakun});
}

void change(Database &db, const AccountGroup &g)
{
    QList<QVariant> values;
    Sql::keptText(values, g.keterangan);
    values << g.standarsaldo << g.jenisakun;
    Sql::keptText(values, g.akundari);
    Sql::keptText(values, g.akunsampai);
    values << g.kelompokakun;
    const QString sql = QStringLiteral("UPDATE KELOMPOKAKUN SET %1, standarsaldo = ?, jenisakun = ?, %2, %3 "
                                       "WHERE kelompokakun = ?")
                            .arg(Sql::keptTextSet(QStringLiteral("keterangan")),
                                 Sql::keptTextSet(QStringLiteral("akundari")),
                                 Sql::keptTextSet(QStringLiteral("akunsampai")));
    if (db.exec(sql, values).numRowsAffected() == 0)
        throw DbError(QStringLiteral("UPDATE KELOMPOKAKUN"),
                      QStringLiteral("Kelompok akun '%1' sudah tidak ada; tidak ada yang diubah").arg(g.kelompokakun));
}

bool remove(Database &db, const QString &kelompokakun)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM KELOMPOKAKUN WHERE kelompokakun = ?"), {kelompokakun});
    return q.numRowsAffected() > 0;
}

} // namespace AccountGroups
