/*
 * Inserts a five-account chart and one year's balances through parameterised INSERTs, for report
 * tests to read back. account() fills the classification columns from the account number's first
 * character, and amount() turns optional text into Money. chart() fills TABELAKUN, and balances()
 * fills a named balance table with the same accounts, in an order other than account order.
 */
#pragma once

#include "db/Database.h"
#include "db/Money.h"

#include <QString>
#include <optional>

// A small chart and one year's balances, inserted out of account order.
namespace fixture {

inline std::optional<Money> amount(const char *text)
{
    // A null pointer gives no amount rather than a parsed zero, so an omitted side can stay apart
    // from an explicit "0".
    return text ? Money::parse(QString::fromLatin1(text)) : std::nullopt;
}

inline void account(Database &db, const QString &table, const QString &nomor, const QString &nama,
                    const char *debet = nullptr, const char *kredit = nullptr)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                           "saldokredit) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {nomor, nama, nomor.startsWith('1') || nomor.startsWith('5') ? "Debet" : "Kredit",
             nomor < QStringLiteral("4") ? "Riil" : "Nominal", nomor.startsWith('1') ? "Aktif" : "Pasif",
             Sql::money(amount(debet)), Sql::money(amount(kredit))});
}

inline void chart(Database &db)
{
    account(db, "TABELAKUN", "5.1.1.001", "Beban Gaji Karyawan");
    account(db, "TABELAKUN", "1.1.2.000", "Deposito Berjangka");
    account(db, "TABELAKUN", "1.1.11.000", "Kas dan Bank");
    account(db, "TABELAKUN", "4.1.1.001", "Iuran Normal Pemberi Kerja");
    account(db, "TABELAKUN", "2.1.1.001", "Hutang Manfaat Pensiun");
}

// Debit total 3,250,000.10 and credit total 3,250,000.00.
inline void balances(Database &db, const QString &table)
{
    account(db, table, "4.1.1.001", "Iuran Normal Pemberi Kerja", "-250000.40", "0");
    account(db, table, "1.1.2.000", "Deposito Berjangka", "2000000.50", nullptr);
    account(db, table, "1.1.11.000", "Kas dan Bank", "1500000", nullptr);
    account(db, table, "2.1.1.001", "Hutang Manfaat Pensiun", nullptr, "3250000");
    account(db, table, "5.1.1.001", "Beban Gaji Karyawan", "0", nullptr);
}

} // namespace fixture
