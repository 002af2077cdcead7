#pragma once

#include "accounts/AccountRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Database;

// The chart of accounts (TABELAKUN) and its mirror in the active year's tables.
namespace ChartOfAccounts {

// The closing table of the year before and the opening table of the active year.
struct MirrorTables
{
    QString closing;
    QString opening;
};

// Nothing for an active year outside the system's years (the empty text included).
std::optional<MirrorTables> mirrorTables(const QString &activeYear);

// Every account in number order (text order: "1.1.11.000" before "1.1.2.000").
QList<AccountEntry> list(Database &db);

// The stored name of the account, or nothing when the chart lacks it.
std::optional<QString> storedName(Database &db, const QString &nomorakun);
// What a window or report says of a number the chart lacks.
QString notInChart(const QString &nomorakun);

// Adds the account to the two year tables of the active year, then to the chart,
// in one transaction. A year table that still holds the account (deleted from
// the chart earlier, or typed into a balance editor first) keeps its row, with
// the descriptive columns brought up to date. Throws DbError; nothing stays then.
void add(Database &db, const AccountEntry &a, const QString &activeYear);

// The chart as its window loads it: every account, and the rows the active year's two tables
// held then, by number.
struct LoadedChart
{
    QList<AccountEntry> accounts;
    std::optional<MirrorTables> tables;
    QHash<QString, AccountEntry> closing, opening;
};
LoadedChart load(Database &db, const QString &activeYear);

// Writes, in one transaction, the descriptive columns in which `shown` differs from `loaded` (one
// of chart.accounts) to the chart row and to the rows of the year tables the window loaded with
// it; each column only while it still holds what the window loaded of that row. A year table
// that lacked the account then, or lacks it now, is left alone. Throws DbError naming the row
// when the chart lacks the account, or when a column typed over was changed on another desktop
// meanwhile (saying Batal shows the change); nothing is written then.
void change(Database &db, const LoadedChart &chart, const AccountEntry &loaded, const AccountEntry &shown);

// Removes the chart row only: the year tables and journal lines keep the number.
// False when there was no row to remove.
bool remove(Database &db, const QString &nomorakun);

} // namespace ChartOfAccounts
