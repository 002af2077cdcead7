#pragma once

#include "accounts/AccountRows.h"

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

// Changes the descriptive columns in the two year tables and the chart, in one
// transaction, of the account whose key is a.nomorakun. A year table without the account is
// left alone; a chart without it throws DbError, and nothing is changed.
void change(Database &db, const AccountEntry &a, const QString &activeYear);

// Removes the chart row only: the year tables and journal lines keep the number.
// False when there was no row to remove.
bool remove(Database &db, const QString &nomorakun);

} // namespace ChartOfAccounts
