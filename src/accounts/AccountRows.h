#pragma once

#include "db/Money.h"

#include <QString>
#include <optional>

class Database;

// The descriptive columns an account carries in the chart and in every year table.
struct AccountEntry
{
    QString nomorakun;
    QString namaakun;
    QString standarsaldo;
    QString jenisakun;
    QString tipeakun;
};

// The balance as typed, debit and credit side; empty for NULL.
struct TypedAmounts
{
    std::optional<Money> saldodebet;
    std::optional<Money> saldokredit;
};

// Rows of the yearly balance tables, shared by the chart window and the balance editors.
namespace AccountRows {

// True for SALDOAWAL tables, which carry the replay column tempsaldo.
bool isOpeningTable(const QString &table);

// Inserts the account into a year table with running balances of 0, so that
// posting has a number to add to. Amounts are written only when given.
void insert(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts = nullptr);

// Sets the descriptive columns (and the amounts when given) of the row whose key is
// a.nomorakun, as given (a window passes the key as it loaded it); false when the table
// holds no row for it.
bool update(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts = nullptr);

// The same for the row a window shows, which must be there: throws DbError, naming the
// number, when no row was changed (deleted from another desktop meanwhile).
void updateShown(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts = nullptr);

// Removes the account's row; false when there was none.
bool remove(Database &db, const QString &table, const QString &nomorakun);

// The stored name of the account in the table, or nothing when the table lacks it.
std::optional<QString> storedName(Database &db, const QString &table, const QString &nomorakun);

} // namespace AccountRows
