#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;

// Money columns hold 64-bit counts of 1/10000. Posting and the balance replay add
// lines into balances with SQL sums; a sum beyond that range would fail half-way
// with the database's own words. This finds it first, exactly: every amount is split
// into a high and a low part whose sums cannot overflow.
namespace BalanceRange {

struct Breach
{
    QString nomorJurnal;
    QString nomorAkun;
};

// False when no sum can leave the range: every amount's absolute value adds up to
// `turnover`, and no account starts further from 0 than `largestStart`. Only when true need
// firstBreach() look (it checks the same bound first).
bool mayLeaveRange(double turnover, double largestStart);

// `lines` is a SELECT with the columns nomorjurnal, nomorakun, d and k (a line's debit
// and credit amount by the posting rule, NULL when empty) and the columns of `order`,
// the order journals are applied in; `values` are its bound values. `start` is the
// balance each account starts from, an expression over the year table's row `t`.
// Returns the first journal, in that order, whose debit or credit sum on an account,
// change since the start, or resulting balance lies beyond the money range.
std::optional<Breach> firstBreach(Database &db, const QString &table, const QString &lines,
                                  const QVariantList &values, const QString &start, const QStringList &order);

// "Saldo akun <account> melebihi batas nilai uang pada jurnal <journal>; <consequence>"
QString message(const Breach &b, const QString &consequence);

} // namespace BalanceRange
