#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Database;

// The checks a source voucher of the transaction import must pass, as the journal windows
// check a typed entry before saving it. They run over the source rows of the run: the
// vouchers in KVVOUCHERSUMBER (numbers as read and as staged, dates and amounts as text), the
// accounts in KVNOAKUNSUMBER, and the lines where the caller reads them (see Lines). Each rule
// is one statement that writes its reason into the rows no earlier rule refused; the tables
// of rules in ImportChecks.cpp list them in order. A voucher is refused, lines and all, when:
// Texts are counted in characters (code points), as the books' columns and the windows' boxes
// count them, so an emoji is one.
// - its number, trimmed as the journal windows trim it, is empty, longer than the journal
//   window takes (20 characters), holds a control, format or invisible character or a digit
//   other than 0-9, is not in standard form (see below), is held by another source voucher too
//   (all of them are refused), is equal to another's only once the blanks are gone (the one
//   typed without blanks stays), or is of no journal kind (BM, BK, KM, KK, UM, JP in any case);
// - its date is missing, no calendar date 'yyyy-mm-dd' (optionally with a time of day and
//   nothing else), or outside the range. The date part decides: a time of day, however close to
//   midnight, never moves a voucher into another day;
// - its description is longer than 200 characters or its operator's name than 50, or either
//   holds a control character (NUL included), on either database alike;
// - its total is missing, or it or a line amount is not a whole count of 1/10000 (the source's
//   money) from 0 up to the money range: text, thousands separators, a fraction of a count,
//   a sign, or too large a number are refused;
// - it has no line, a line's account is longer than the chart's 50 characters or neither in
//   the chart nor a usable source account,
//   a line has amounts on both sides, its debit or credit total leaves the money range or
//   the two differ, every line is empty or zero, or its total is not its lines' total.
// A source account is refused without number or name, when its number is longer than 50
// characters or holds what a voucher number may not, when its number equals another's only
// once the blanks are gone, or when the chart holds its trimmed number spelt otherwise. One the
// chart lacks is refused too when its name is longer than 80 characters or holds a control
// character, or its side or type is none the chart window offers (D/Debet, K/Kredit; R/Riil,
// N/Nominal).
// Account numbers are trimmed as the chart window trims them, in the accounts and the lines.
// Numbers are compared in standard form (TextCount::standard, NFKC: a ligature "ﬁ" is "fi", a
// full-width "Ａ" is "A"), as user ids are. A voucher or account number not in that form (a
// compatibility form, the Ohm or Angstrom sign, a letter written apart from its accent) is refused,
// naming the number whose standard form it has when the books (journals; the chart) or another
// number of the source hold one; a number in standard form is refused when the books hold
// another number of that standard form, and stays beside a source number that only resembles it.
// The vouchers and accounts that pass go on to KVVOUCHER, KVJURNAL and KVNOAKUN, the amounts
// as 64-bit integers, and the passing lines whose account the chart lacks to IMPORTAKUN.
// Vouchers already in the books are left to the staging's later steps.
//
// An amount the source holds as a plain count (an integer from 0 up) is staged as that count
// and passes without being read as text; every other amount is read through its text.
namespace ImportChecks {

// The source lines as the books' connection reads them: an SQL relation with the columns
// sumber (the voucher's number as read), kd_noakun (trimmed), jumlah_debet and jumlah_kredit
// (the amounts as text), and debet and kredit (the amount's plain count, or NULL). The relation
// may name :blanks, the characters trimmed from an account number.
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

// A voucher's staged number: its number as read, trimmed as QString::trimmed() trims, whole
// (the list of refused rows names it). numberSql() is the same in SQL over a column, binding blanks() once.
QVariant number(const QVariant &raw);
QString numberSql(const QString &column);

// Whether the text (SQL over a column) is a calendar date 'yyyy-mm-dd', alone or with a time of day.
QString realDateSql(const QString &text);

// The characters QString::trimmed() removes, for SQL's TRIM.
QString blanks();

// The reason of a voucher whose number has no journal kind's code.
QString wrongCodeReason();

} // namespace ImportChecks
