#pragma once

#include <QDate>

class Database;

// The checks a source voucher of the transaction import must pass, as the journal windows
// check a typed entry before saving it. They run over the raw source rows of the range in
// KVVOUCHERSUMBER, KVJURNALSUMBER and KVNOAKUNSUMBER (numbers untrimmed, dates and amounts
// as text), one statement per rule, and write the first failing rule's reason into the
// row's `alasan`. A voucher is refused, lines and all, when:
// - its number, trimmed as the journal windows trim it, is empty, or equals another source
//   voucher's number only once the blanks are gone (the one typed without blanks stays);
// - its date is no calendar date 'yyyy-mm-dd' (a time of day may follow), or lies outside
//   the range: a time after midnight on the last day is outside, as the range's dates are;
// - its total or one of its line amounts is not a whole count of 1/10000 (the source's
//   money) from 0 up to the money range: text, thousands separators, a fraction of a count
//   (more than four decimals), a sign, or too large a number are refused;
// - it has no line, or a line's account is neither in the chart nor a usable source account;
// - its debit or credit total leaves the money range, or the two differ.
// A source account without number or name is refused too. The vouchers and accounts that
// pass go on to KVVOUCHER, KVJURNAL and KVNOAKUN, the amounts as 64-bit integers.
// Vouchers already in the books and those of no kind code are left to the staging's later steps.
namespace ImportChecks {

// Raw numbers are made staging numbers, rules applied, the passing rows copied. Throws DbError.
void run(Database &books, const QDate &from, const QDate &to);

// The characters QString::trimmed() removes, for SQL's TRIM.
QString blanks();

} // namespace ImportChecks
