/*
 * Builds and runs the SQL for an account's row in a named table, with the table name placed into
 * the statement text and every value bound as a parameter. insert and update widen their column
 * lists only as far as the table kind and the given amounts require. changes builds an
 * Sql::RowEdit naming just the descriptive columns the window changed, each paired with the stored
 * value as the one expected. rowName gives the label that a save's messages use for the row.
 */
#include "accounts/AccountRows.h"

#include "db/Database.h"

namespace AccountRows {

bool isOpeningTable(const QString &table)
{
    // The prefix match ignores case, so "saldoawal2003" counts as an opening table too.
    return table.startsWith(QLatin1String("SALDOAWAL"), Qt::CaseInsensitive);
}

void insert(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts)
{
    QString columns = QStringLiteral("nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldo");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
    // Number and name are stored trimmed, and saldo starts at 0 rather than NULL.
    QVariantList values{a.nomorakun.trimmed(), a.namaakun.trimmed(), a.standarsaldo, a.jenisakun, a.tipeakun,
                        Sql::money(Money())};
    if (isOpeningTable(table)) {
        columns += QStringLiteral(", tempsaldo");
        marks += QStringLiteral(", ?");
        values << Sql::money(Money());
    }
    // With a null pointer both amount columns are left out of the statement, so the table's column
    // defaults apply.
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
    // The key is bound last to match the WHERE placeholder, which follows every SET placeholder.
    values << a.nomorakun;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE nomorakun = ?").arg(table, sets), values);
    // Zero affected rows means no row held the number; ChartOfAccounts::add then inserts one.
    return q.numRowsAffected() > 0;
}

Sql::RowEdit changes(const QString &table, const AccountEntry &was, const AccountEntry &shown,
                     const AccountEntry &stored)
{
    // Member pointers let one loop handle every descriptive column; nomorakun is not among them,
    // so an edit never changes the key.
    static const struct
    {
        const char *column;
        QString AccountEntry::*field;
    } texts[] = {{"namaakun", &AccountEntry::namaakun},
                 {"standarsaldo", &AccountEntry::standarsaldo},
                 {"jenisakun", &AccountEntry::jenisakun},
                 {"tipeakun", &AccountEntry::tipeakun}};
    Sql::RowEdit edit(table, QStringLiteral("nomorakun = ?"), {stored.nomorakun});
    for (const auto &t : texts)
        if (shown.*t.field != was.*t.field)
            edit.text(QLatin1String(t.column), stored.*t.field, shown.*t.field);
    return edit;
}

Sql::RowEdit changes(const QString &table, const AccountEntry &loaded, const AccountEntry &shown)
{
    // The loaded row serves as both what was shown and what was stored.
    return changes(table, loaded, shown, loaded);
}

QString rowName(const QString &table, const QString &nomorakun)
{
    return QStringLiteral("Nomor akun '%1' pada %2").arg(nomorakun, table);
}

bool remove(Database &db, const QString &table, const QString &nomorakun)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorakun = ?").arg(table), {nomorakun});
    return q.numRowsAffected() > 0;
}

std::optional<QString> storedName(Database &db, const QString &table, const QString &nomorakun)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT namaakun FROM %1 WHERE nomorakun = ?").arg(table), {nomorakun});
    // No row gives nothing; a NULL name reads as an empty string.
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

} // namespace AccountRows
