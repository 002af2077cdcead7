#include "accounts/AccountRows.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace AccountRows {

bool isOpeningTable(const QString &table)
{
    return table.startsWith(QLatin1String("SALDOAWAL"), Qt::CaseInsensitive);
}

void insert(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts)
{
    QString columns = QStringLiteral("nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldo");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
    QVariantList values{a.nomorakun.trimmed(), a.namaakun.trimmed(), a.standarsaldo, a.jenisakun, a.tipeakun,
                        Sql::money(Money())};
    if (isOpeningTable(table)) {
        columns += QStringLiteral(", tempsaldo");
        marks += QStringLiteral(", ?");
        values << Sql::money(Money());
    }
    if (amounts) {
        columns += QStringLiteral(", saldodebet, saldokredit");
        marks += QStringLiteral(", ?, ?");
        values << Sql::money(amounts->saldodebet) << Sql::money(amounts->saldokredit);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), values);
}

bool update(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts)
{
    QString sets = QStringLiteral("namaakun = ?, standarsaldo = ?, jenisakun = ?, tipeakun = ?");
    QVariantList values{a.namaakun, a.standarsaldo, a.jenisakun, a.tipeakun};
    if (amounts) {
        sets += QStringLiteral(", saldodebet = ?, saldokredit = ?");
        values << Sql::money(amounts->saldodebet) << Sql::money(amounts->saldokredit);
    }
    values << a.nomorakun;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE nomorakun = ?").arg(table, sets), values);
    return q.numRowsAffected() > 0;
}

void updateShown(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts)
{
    if (!update(db, table, a, amounts))
        throw DbError(QStringLiteral("UPDATE %1").arg(table),
                      QStringLiteral("Nomor akun '%1' sudah tidak ada pada %2; tidak ada yang diubah")
                          .arg(a.nomorakun, table));
}

bool remove(Database &db, const QString &table, const QString &nomorakun)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorakun = ?").arg(table), {nomorakun});
    return q.numRowsAffected() > 0;
}

std::optional<QString> storedName(Database &db, const QString &table, const QString &nomorakun)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT namaakun FROM %1 WHERE nomorakun = ?").arg(table), {nomorakun});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

} // namespace AccountRows
