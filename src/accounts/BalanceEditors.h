#pragma once

#include "accounts/AccountRows.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// One member of the ten yearly balance editors: its table, captions and the
// points where the two generations differ.
struct BalanceEditor
{
    QString name;     // window objectName and dispatch name, e.g. "SaldoAwal2003"
    QString caption;  // window title, e.g. "Saldo Awal Tahun 2003"
    QString table;    // SALDOAWAL2003
    QString layout;   // printed list, e.g. "rptSaldoAwal2003"
    // First generation: looks the number up before adding and keeps the amounts
    // out of its statements (so its amount fields are never enabled).
    bool checksBeforeAdd = false;
    bool writesAmounts = true;
    // The duplicate message: %1 is the number as typed, %2 the stored name.
    QString duplicateMessage;
};

// One row of an editor's list.
struct BalanceRow
{
    AccountEntry account;
    TypedAmounts amounts;
    // A stored amount that is not an exact count (a real in an older book): its amount above is
    // empty, and a change never writes that column.
    bool inexactDebet = false;
    bool inexactKredit = false;
};

namespace BalanceEditors {

// SaldoAkhir2000, SaldoAwal2001, SaldoAkhir2001, ..., SaldoAwal2005, in menu order.
const QList<BalanceEditor> &all();
const BalanceEditor *byName(const QString &name);

QList<BalanceRow> list(Database &db, const BalanceEditor &e);

// Why the printed list cannot be made: the first amount stored inexactly, by name. The list
// prints and adds every amount, and such an amount has no number to print.
std::optional<QString> printRefusal(Database &db, const BalanceEditor &e);

// The first generation's look-up: the stored name when the number is in the table.
std::optional<QString> storedName(Database &db, const BalanceEditor &e, const QString &nomorakun);

// Add and change write the amounts only for members that write them. Throw
// DbError (isDuplicateKey() for a number the table already holds).
void add(Database &db, const BalanceEditor &e, const BalanceRow &row);
// Writes the columns in which `shown` differs from `loaded` (a row of list()), found by the number
// it loaded, each only while it still holds what was loaded (NULL included). Throws DbError naming
// the row when it is gone, or when a column typed over was changed on another desktop meanwhile
// (saying Batal shows the change); nothing is written then.
void change(Database &db, const BalanceEditor &e, const BalanceRow &loaded, const BalanceRow &shown);
bool remove(Database &db, const BalanceEditor &e, const QString &nomorakun);

} // namespace BalanceEditors
