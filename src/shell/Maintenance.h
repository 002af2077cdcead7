#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
struct JournalTables;

namespace modMaintenance {

// The account columns every chart and yearly balance table shares, bar the amounts.
QStringList kolomAkun();
// The chart's and the yearly tables' columns with the amounts.
QStringList kolomSaldo();
// The amounts among them.
QStringList kolomJumlah();

// Empties the target and refills it from the source in account-number order,
// numbering nomorurut 1..n and the next new row n+1. One transaction: the
// target stays as it was when anything fails. Source and target may be the same.
void isiUlangUrutAkun(Database &db, const QString &target, const QString &source, const QStringList &columns);

// Rewrites the chart: the account columns come back, the amounts empty.
void ReorgTabelAkun(Database &db);
// Rewrites a yearly balance table; tempsaldo comes back empty.
void ReorgSaldo(Database &db, const QString &table);

// Removes lines whose journal is gone and lines with neither amount, then puts
// the rest back in journal-number order. Lines without a header of a number another
// desktop is typing a new journal under stay; returns those numbers.
QStringList RapikanDetailJurnal(Database &db, const JournalTables &kind);
// Removes lines whose voucher is gone, bar those of vouchers being typed elsewhere (the
// numbers returned); lines without amounts stay.
QStringList RapikanDetailVoucher(Database &db, const JournalTables &kind);

// One step of the maintenance run; returns the numbers whose lines it left alone as
// another desktop's new entries.
struct Langkah
{
    QString tabel;
    std::function<QStringList(Database &)> jalankan;
};
// The twenty steps, in the order they run.
const QList<Langkah> &langkahMaintenance();

} // namespace modMaintenance
