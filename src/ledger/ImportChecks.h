#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Database;

// The checks a source voucher of the transaction import must pass, as the journal windows
// check a typed entry before saving it. They run over the source rows of the range: the
// vouchers in KVVOUCHERSUMBER (numbers as read and as staged, dates and amounts as text), the
// accounts in KVNOAKUNSUMBER, and the lines where the caller reads them (see Lines). One
// statement per rule writes the first failing rule's reason into the voucher's `alasan`;
// a voucher is refused, lines and all, when:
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
// pass go on to KVVOUCHER, KVJURNAL and KVNOAKUN, the amounts as 64-bit integers, and the
// passing lines whose account the chart lacks to IMPORTAKUN (the account rule reads them there).
// Vouchers already in the books and those of no kind code are left to the staging's later steps.
//
// An amount the source holds as a plain count (an integer from 0 up) is staged as that count
// and passes without being read as text; every other amount is read through its text.
namespace ImportChecks {

// The source lines as the books' connection reads them: an SQL relation with the columns
// sumber (the voucher's number as read), kd_noakun, jumlah_debet and jumlah_kredit (the
// amounts as text), and debet and kredit (the amount's plain count, or NULL).
struct Lines
{
    QString relation;
};

// The lines of a source read on its own connection, staged as text in KVJURNALSUMBER.
const Lines &stagedLines();

// Stages the vouchers' lines, applies the rules and keeps the passing rows, into KVVOUCHER,
// KVJURNAL, KVNOAKUN and IMPORTAKUN, which must be empty. Throws DbError.
void run(Database &books, const QDate &from, const QDate &to, const Lines &lines);

// Takes out of KVJURNAL the lines of every staged voucher that KVVOUCHER no longer holds.
void dropLinesOfDropped(Database &books);

// A voucher's staged number: its number as read, trimmed as QString::trimmed() trims and
// cut to 50 characters. numberSql() is the same in SQL over a column, binding blanks() once.
QVariant number(const QVariant &raw);
QString numberSql(const QString &column);

// The characters QString::trimmed() removes, for SQL's TRIM.
QString blanks();

} // namespace ImportChecks
