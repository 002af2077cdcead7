#pragma once

#include "posting/Posting.h"
#include "posting/PostingFixture.h"

#include <QSqlRecord>

// The small 2004 book of the statement tests, posted by the posting routine.
namespace sfx {

using namespace fx;

// Openings, five posted journals and one unposted of December.
inline void book2004(Database &db)
{
    account(db, "1.1.11.001", "Debet", "1000");
    account(db, "1.3.31.001", "Debet", "200");
    account(db, "1.4.11.001", "Debet", "300");
    account(db, "1.4.15.001", "Kredit", "60");
    account(db, "1.5.11.001", "Debet", "40");
    account(db, "2.1.11.001", "Kredit", "1200");
    account(db, "2.2.11.001", "Kredit", "200");
    account(db, "2.3.11.001", "Kredit", "80");
    for (const char *n : {"1.3.32.001", "4.1.11.001", "4.2.13.001"})
        account(db, n, "Debet", "");
    account(db, "3.1.11.001", "Kredit", "");
    const auto entry = [&](const QString &kind, const QString &nomor, const QDate &date, const char *debit,
                           const char *credit, const char *amount) {
        journal(db, kind, nomor, date);
        line(db, kind, nomor, debit, amount, "");
        line(db, kind, nomor, credit, "", amount);
    };
    entry("Kas Masuk", "KM/01/2004/0001", QDate(2004, 3, 10), "1.3.31.001", "3.1.11.001", "150");
    entry("Kas Keluar", "KK/01/2004/0001", QDate(2004, 5, 20), "4.1.11.001", "1.3.31.001", "30");
    entry("Memorial", "UM/01/2004/0001", QDate(2004, 6, 30), "4.2.13.001", "1.4.15.001", "20");
    entry("Kas Keluar", "KK/01/2004/0002", QDate(2004, 9, 15), "1.1.11.001", "1.3.31.001", "100");
    entry("Bank Masuk", "BM/01/2004/0001", QDate(2004, 11, 30), "1.3.32.001", "3.1.11.001", "50");
    Posting::postUpTo(db, 2004, 11);
    entry("Kas Masuk", "KM/01/2004/0002", QDate(2004, 12, 20), "1.3.31.001", "3.1.11.001", "999");
}

// A memorial of 15 June posted after everything else.
inline void backDated(Database &db)
{
    journal(db, "Memorial", "UM/01/2004/0002", QDate(2004, 6, 15));
    line(db, "Memorial", "UM/01/2004/0002", "1.5.11.001", "10", "");
    line(db, "Memorial", "UM/01/2004/0002", "1.3.31.001", "", "10");
    Posting::postJournal(db, "Memorial", "UM/01/2004/0002");
}

// A money column of the one row of a statement table, "NULL" when empty.
inline QString cell(Database &db, const QString &table, const QString &column)
{
    return text(Sql::toMoney(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table))));
}

// "nomorakun=saldo" for every row of a period balance table, in account order.
inline QStringList balances(Database &db, const QString &table)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorakun, saldo FROM %1 ORDER BY nomorakun").arg(table));
    while (q.next())
        out << QStringLiteral("%1=%2").arg(q.value(0).toString(), text(Sql::toMoney(q.value(1))));
    return out;
}

} // namespace sfx
