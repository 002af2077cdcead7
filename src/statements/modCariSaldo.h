#pragma once

#include <QDate>
#include <QString>

class Database;

// The period balance look-up every statement stands on: each account's balance at a date,
// from its opening balance of the date's year and the journals posted since 1 January.
//
// A statement column calls the pair CariJurnalPosting(1 January, date), then
// CariSaldo(table, date); PeriodeSaldo does both. Call them inside the run's Transaction,
// after lockRun below, so that no posting lands between two columns.
namespace modCariSaldo {

// Inside the caller's transaction, before anything is read: the statements lock (shared with
// the notes runs), then the posting lock, always in this order, and on SQLite the book's write
// lock; PostgreSQL's JIT off for the transaction.
void lockRun(Database &db);

// Replaces POSTINGJURNALLAPORAN with the posted journals of the six kinds dated from first
// to last, both included: nomorjurnal, tanggaljurnal and the kind text ("Kas Masuk" ..).
void CariJurnalPosting(Database &db, const QDate &first, const QDate &last);

// Refills the period balance table (one of StatementTables::periodBalances(), else
// std::invalid_argument) with one row per account of the opening-balance table of the
// date's year: nomorakun (namaakun where the table has it) and saldo = saldoawal (NULL
// counts as 0) plus the account's movement by the posting rule over the lines of the
// journals posted from 1 January to the date, each line through its own kind's header
// (posting flag and date; line stamps are not read). An account missing from the year's
// table gets no row. Writes nothing else. Throws DbError, for the caller's transaction to
// roll back, naming an account whose balance lies beyond the money range, or the first line
// or opening balance read that is not a whole count. For a year without an opening-balance table the
// period balance table ends empty and the result is false.
bool CariSaldo(Database &db, const QString &table, const QDate &date);

// One column's pair: CariJurnalPosting(1 January of the date's year, date), CariSaldo.
bool PeriodeSaldo(Database &db, const QString &table, const QDate &date);

} // namespace modCariSaldo
