#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// The balance replay of the reports.
namespace modPostingTransaksi {

// Sets tempsaldo of every row of the opening-balance table of the last date's year to its
// opening balance (empty counts as 0), then adds every line of the journals posted from
// first to last, both included, by the posting rule. Writes nothing but tempsaldo.
// Returns false, having written nothing, when the last date's year has no table.
//
// It takes the posting lock. A report reads tempsaldo inside its own Transaction around
// this call, so that no other desktop's replay or posting comes in between:
//     Transaction tx(db);
//     modPostingTransaksi::PostingLaporan(db, first, last);
//     ... read tempsaldo ...
//     tx.commit();
bool PostingLaporan(Database &db, const QDate &first, const QDate &last);

// The movement by the posting rule of every account with lines in the journals posted from
// first to last, both included, each line read through its own kind's header: a SELECT of
// one row per account with nomorakun, d and k (debit and credit sums, never NULL). The two
// dates of each kind are appended to values, in the order of the text's parameters.
// The statements' period balances are built on the same movement.
QString postedMovement(const QDate &first, const QDate &last, QVariantList &values);

// The same with 'yyyy-mm-dd' texts (gTanggalBerjalan and the like); throws
// std::invalid_argument for a text that is no date.
bool PostingLaporan(Database &db, const QString &first, const QString &last);

} // namespace modPostingTransaksi
