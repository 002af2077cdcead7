#pragma once

#include "db/MessageError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class Database;

// Transaction import from the data source "Marvesta" (tables KVVOUCHER, KVJURNAL and
// KVNOAKUN: money as 1/10000 counts, ISO dates) into the six journal kinds.
//
// Next stages the source rows of a date range in the fixed tables KVVOUCHER, KVJURNAL
// and KVNOAKUN of the books, after the checks of ImportChecks (the refused vouchers and
// accounts stay behind with their reasons, and are neither staged nor written), lists in IMPORTAKUN the staged lines
// whose account the chart lacks (before the vouchers that are journals already leave the staging, so their lines are
// listed too), then drops those vouchers and their lines. Every staged voucher's number starts with BM, BK, KM, KK, UM
// or JP (in any case): Finish writes it into that kind's tables, unposted and without a user, zero amounts of its
// lines as NULL, and adds the source accounts that the chart or the range's year table lacks, with the normal side and
// type written out ('Debet', 'Kredit', 'Riil', 'Nominal'), and to the year's table the chart's accounts its lines use.
//
// Staging and Finish each run in one transaction under the IMPORTAKUN lock, which the
// missing-account scan and posting also take: each does all of its work or none, and two
// desktops never stage or finish at the same time.
namespace TransaksiImport {

QString lockKey(); // "IMPORTAKUN"

// A refused request, with the message and its title.
struct Refusal
{
    QString text;
    QString title;
};

// The range checks of Next, in order: both dates in one year, the end not before the
// start (equal dates pass), and a balance table for that year.
std::optional<Refusal> checkRange(Database &db, const QDate &from, const QDate &to);

// The source could not be read: missing, unreachable, without a table or column the
// import reads, or holding an account number twice. Nothing was written.
class InvalidSource : public std::runtime_error
{
public:
    explicit InvalidSource(const QString &cause);
    const QString &cause() const { return m_cause; }
    // "Source database can't be found please verify your data source" and the cause.
    QString text() const;

private:
    QString m_cause;
};

// Finish wrote nothing because the staging is no longer the one the list showed, a staged
// number has become a journal number since, or a staged amount is no whole count of 1/10000
// (the text names the number, the staging table and the column).
class Cancelled : public MessageError
{
public:
    using MessageError::MessageError;
};

// value: the progress bar's new value (-1: unchanged); status: the new status (empty: unchanged).
using ProgressFn = std::function<void(int value, const QString &status)>;

// Next: stages the range (checkRange must have passed). Throws InvalidSource when the source
// fails, DbError when the books do; the books keep their previous staging and IMPORTAKUN then.
void stage(Database &books, const QDate &from, const QDate &to, const ProgressFn &progress = {});

// The second page's list: refills IMPORTVOUCHER from the staging and returns the staging's
// run id, which Finish is given back. Call inside the transaction that reads the lists.
QString refillList(Database &books);

// What Finish left out: the source vouchers whose number has none of the six codes, the
// other source vouchers and accounts that the checks of Next refused, and the staged
// vouchers whose number another desktop is typing an entry under.
struct Outcome
{
    int wrongCode = 0;
    int refusedVouchers = 0;
    int refusedAccounts = 0;
    QStringList busy;
};

// Finish: writes the staging of the given run. Each number is written under its entry lock,
// which a journal window takes before it stores a line: the lines left under a number nobody
// holds are removed first, and a number another desktop holds is left out (Outcome::busy),
// its entry untouched. Throws Cancelled, or DbError (then nothing is written).
Outcome finish(Database &books, const QString &runId);

// The refused source rows with their reasons, vouchers first: columns jenis, nomor, alasan.
QString refusedRows();
// The second page's tab that lists them.
QString refusedTab();

// "Impor transaksi berhasil dengan baik", and what was left out when anything was.
QString successText(const Outcome &outcome);

} // namespace TransaksiImport
