#pragma once

#include "db/Money.h"
#include "db/RowEdit.h"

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
// a.nomorakun, as given; false when the table holds no row for it. For a new account only: an
// edit of a shown row writes what changed, through changes().
bool update(Database &db, const QString &table, const AccountEntry &a, const TypedAmounts *amounts = nullptr);

// The save of an account row a window edits: the descriptive columns in which `shown` differs from
// `was` (what the window showed), each checked against `stored`, what the window loaded of this
// row; the row is the one whose key is stored.nomorakun. A window that shows the row itself gives
// it as both; the chart gives its own row as `was` for the year tables' rows.
Sql::RowEdit changes(const QString &table, const AccountEntry &was, const AccountEntry &shown,
                     const AccountEntry &stored);
Sql::RowEdit changes(const QString &table, const AccountEntry &loaded, const AccountEntry &shown);
// The row as its save's messages name it.
QString rowName(const QString &table, const QString &nomorakun);

// Removes the account's row; false when there was none.
bool remove(Database &db, const QString &table, const QString &nomorakun);

// The stored name of the account in the table, or nothing when the table lacks it.
std::optional<QString> storedName(Database &db, const QString &table, const QString &nomorakun);

} // namespace AccountRows
