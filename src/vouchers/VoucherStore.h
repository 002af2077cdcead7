#pragma once

#include "journals/JournalStore.h"

#include <QString>
#include <optional>

class Database;
struct VoucherKind;

// Reading and writing the voucher headers of one kind. Lines, totals, line
// deletion and the deletion of a voucher are the journals' (JournalStore,
// JournalLines) over the voucher tables. Every function throws DbError.
namespace VoucherStore {

// The lowest number in the table's text order, posted or not, whatever its date; empty without vouchers.
QString firstNumber(Database &db, const VoucherKind &kind);

// The header of a voucher, its amount in words and its lines' total included; nothing when it is missing.
std::optional<JournalHeader> header(Database &db, const VoucherKind &kind, const QString &nomor);

// Inserts a new voucher: number, counter-party, description and amount in words
// trimmed, the exact debit total as `jumlah`, posting left to its default 0.
// A number already taken throws a DbError that isDuplicateKey(). Memorial writes no counter-party.
void insert(Database &db, const VoucherKind &kind, const JournalHeader &h, const QString &userId);

// Writes what the window changed of a voucher's header, found by its number as loaded, as
// JournalStore::update does for a journal (the amount in words a text like the others);
// Missing when no voucher has the number (deleted meanwhile).
Sql::RowEdit::Result update(Database &db, const VoucherKind &kind, const JournalHeader &loaded,
                            const JournalHeader &shown, const QString &userId);

} // namespace VoucherStore
