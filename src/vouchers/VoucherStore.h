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

// The header of a voucher, its amount in words included; nothing when it is missing.
std::optional<JournalHeader> header(Database &db, const VoucherKind &kind, const QString &nomor);

// Inserts a new voucher: number, counter-party, description and amount in words
// trimmed, the exact debit total as `jumlah`, posting left to its default 0.
// A number already taken throws a DbError that isDuplicateKey(). Memorial writes no counter-party.
void insert(Database &db, const VoucherKind &kind, const JournalHeader &h, const QString &userId);

// Rewrites everything but the number: a text equal to the stored one stays as stored, byte for
// byte, another is trimmed; false when no voucher has the number (deleted meanwhile).
bool update(Database &db, const VoucherKind &kind, const JournalHeader &h, const QString &userId);

} // namespace VoucherStore
