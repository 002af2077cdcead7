#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class Dialect;

// The balance replay of the reports.
namespace modPostingTransaksi {

// Sets tempsaldo of every row of the opening-balance table of the last date's year to its
// opening balance (empty counts as 0), then adds every line of the journals posted from
// first to last, both included, by the posting rule. Writes nothing but tempsaldo.
// Returns false, having written nothing, when the last date's year has no table.
// Throws DbError, having written nothing, when a balance would leave the money range on
// the way; its text names the journal and the account.
//
// It takes the posting lock, and on SQLite the book's write lock, before it reads: a caller's
// transaction that has read already cannot wait for that lock. A report reads tempsaldo inside its own Transaction
// around this call, so that no other desktop's replay or posting comes in between:
//     Transaction tx(db);
//     modPostingTransaksi::PostingLaporan(db, first, last);
//     ... read tempsaldo ...
//     tx.commit();
bool PostingLaporan(Database &db, const QDate &first, const QDate &last);

// The movement by the posting rule of every account with lines in the journals posted from
// first to last, both included, each line read through its own kind's header: a SELECT of
// one row per account with nomorakun; dh, dl, kh and kl, the high and low parts (MoneyRange)
// of its debit and credit sums, never NULL, whose totals may lie beyond the money range; and
// inexact, 1 when one of its lines holds an amount that is not a whole count, else 0. The two
// dates of each kind are appended to values, in the order of the text's parameters.
// The statements' period balances are built on the same movement.
QString postedMovement(const Dialect &dialect, const QDate &first, const QDate &last, QVariantList &values);

// SQL: the change of a balance on the normal side `side` by a row `x` of postedMovement, as its
// high and its low part (MoneyRange); 0 where the account has no row.
QString changeHigh(const QString &side, const QString &x);
QString changeLow(const QString &side, const QString &x);

// Throws DbError naming the first line of the journals posted from first to last, or the first
// account of `table` in one of its columns `starts`, whose amount is not a whole count (a real
// number in an older book): a sum would read it rounded. The text ends with `consequence`.
void refuseInexact(Database &db, const QDate &first, const QDate &last, const QString &table, const QStringList &starts,
                   const QString &consequence);

// "Saldo akun <account> per <date> melebihi batas nilai uang; saldo tidak dapat dihitung"
QString beyondRange(const QString &account, const QDate &date);

// The same with 'yyyy-mm-dd' texts (gTanggalBerjalan and the like); throws
// std::invalid_argument for a text that is no date.
bool PostingLaporan(Database &db, const QString &first, const QString &last);

} // namespace modPostingTransaksi
