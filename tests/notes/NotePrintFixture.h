/*
 * Fills a note family's date table and its note tables with fixed rows, as a statement run leaves
 * them, so note reports print against known data. dates() replaces the date row with one pair of
 * dates. row() appends one note row whose amounts are given as text. saham() adds two share rows.
 * Call dates() before printing: the report command joins each note row to that date row.
 */
#pragma once

#include "db/Database.h"
#include "db/Money.h"
#include "reports/NoteReports.h"

#include <QDate>
#include <QString>
#include <optional>

// Note and date tables filled as a statement run leaves them.
namespace notefixture {

using reports::NoteReports::Family;

inline std::optional<Money> amount(const char *text)
{
    // A null pointer gives no amount, which the tests use for an empty cell such as a missing
    // movement.
    return text ? Money::parse(QString::fromLatin1(text)) : std::nullopt;
}

inline void dates(Database &db, Family f, const QDate &kini, const QDate &lalu)
{
    const QString table = reports::NoteReports::dateTable(f);
    db.exec(QStringLiteral("DELETE FROM ") + table);
    db.exec(QStringLiteral("INSERT INTO %1 (tanggalkini, tanggallalu) VALUES (?, ?)").arg(table),
            {Sql::date(kini), Sql::date(lalu)});
}

inline void row(Database &db, const QString &table, const QString &nomor, const QString &nama, const char *saldo,
                const char *saldolalu, const char *mutasi)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldo, saldolalu, mutasi) VALUES (?, ?, ?, ?, ?)")
                .arg(table),
            {nomor, nama, Sql::money(amount(saldo)), Sql::money(amount(saldolalu)), Sql::money(amount(mutasi))});
}

// The two shares of the Saham note: 800 -> 1,300 and 500 -> 200.
inline void saham(Database &db, const QString &table = QStringLiteral("SAHAM"))
{
    // The higher account number goes in first. The printed page shows the .001 account first, so
    // that order comes from the report sorting by account number.
    row(db, table, "1.1.17.003", "Saham PT Beta", "200", "500", "-300");
    row(db, table, "1.1.17.001", "Saham PT Alfa", "1300", "800", "500");
}

} // namespace notefixture
