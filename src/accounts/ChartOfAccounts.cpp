#include "accounts/ChartOfAccounts.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"

namespace ChartOfAccounts {

std::optional<MirrorTables> mirrorTables(const QString &activeYear)
{
    bool ok = false;
    const int year = activeYear.trimmed().toInt(&ok);
    if (!ok || !Years::isSystemYear(year))
        return std::nullopt;
    return MirrorTables{YearTables::closing(year - 1), YearTables::opening(year)};
}

QList<AccountEntry> list(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun, tipeakun "
                                         "FROM TABELAKUN ORDER BY nomorakun"));
    QList<AccountEntry> out;
    while (q.next())
        out << AccountEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString()};
    return out;
}

QString notInChart(const QString &nomorakun)
{
    return QStringLiteral("Nomor akun %1 tidak ada di daftar nomor akun").arg(nomorakun);
}

std::optional<QString> storedName(Database &db, const QString &nomorakun)
{
    return AccountRows::storedName(db, QStringLiteral("TABELAKUN"), nomorakun);
}

void add(Database &db, const AccountEntry &a, const QString &activeYear)
{
    Transaction tx(db);
    if (const auto tables = mirrorTables(activeYear)) {
        // The closing table first, as the year tables have always been written.
        for (const QString &table : {tables->closing, tables->opening})
            if (!AccountRows::update(db, table, a))
                AccountRows::insert(db, table, a);
    }
    db.exec(QStringLiteral("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {a.nomorakun.trimmed(), a.namaakun.trimmed(), a.standarsaldo, a.jenisakun, a.tipeakun});
    tx.commit();
}

void change(Database &db, const AccountEntry &a, const QString &activeYear)
{
    Transaction tx(db);
    if (const auto tables = mirrorTables(activeYear)) {
        AccountRows::update(db, tables->closing, a);
        AccountRows::update(db, tables->opening, a);
    }
    AccountRows::updateShown(db, QStringLiteral("TABELAKUN"), a);
    tx.commit();
}

bool remove(Database &db, const QString &nomorakun)
{
    return AccountRows::remove(db, QStringLiteral("TABELAKUN"), nomorakun);
}

} // namespace ChartOfAccounts
