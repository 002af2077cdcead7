#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class Database;

// Posting saved journals into the running balances (saldo) of a year's opening-balance
// table, stamping each line with its account's balance after the line's journal.
//
// One rule serves the batch run and the journal windows: a debit line (credit side empty
// or 0) adds its amount to a 'Debet' account and subtracts it from a 'Kredit' account, a
// credit line does the reverse, a line with both sides or neither side changes nothing.
// Every line of a journal that carries an account is stamped with that account's balance
// after the whole journal; journals are applied in date, then number order. A balance
// row that was never started (saldo NULL) starts from its opening balance, as unposting
// would start it.
//
// Every operation here runs in one transaction under the posting lock: it does all of its
// work or none, and two desktops never post, unpost or replay at the same time. The lock is
// taken before anything is read, with the book's write lock on SQLite (YearBalances::
// waitForPosting), so that each waits for another program's write within the lock wait. A posting
// run also keeps other desktops from writing to the journal headers, the line tables and the
// year's table until it ends (in the lock order of Database::lockRun), so that it posts
// exactly the journals and lines it read, under the dates they have when it commits; a row
// that changed all the same fails the run (Failed), never posts it with a wrong balance.
// Another desktop's save, line or deletion meanwhile waits for the run, within its bounded
// lock wait.
namespace Posting {

// The lock shared by posting, unposting and the balance replay.
QString lockKey();

// Refused before anything but IMPORTAKUN was written (OutOfRange, InexactAmount: nothing at all).
class Refused : public std::runtime_error
{
public:
    enum Reason {
        NoYearTable,     // the year has no opening-balance table
        NoJournal,       // no unposted journal of that number
        OlderUnposted,   // an unposted journal of any kind is dated before this one
        MissingAccounts, // lines with an account missing from the chart or the year; IMPORTAKUN lists them
        OutOfRange,      // a balance would leave the money range; the text names the journal and the account
        InexactAmount,   // a line's amount, a journal's header total, or the start of a balance it moves,
                         // is not a whole count of 1/10000 as stored (an older book's text of a count is
                         // none); the text names the journal and the line or the header's table, or the account
        Unbalanced,      // a journal whose header states a total has debits and credits that differ, or
                         // a total that is not its debit total (the journal window and the import
                         // never save it so); the text names the journal
    };
    Refused(Reason reason, const QString &text);
    Reason reason() const { return m_reason; }
    // The message for the user.
    const QString &text() const { return m_text; }

private:
    Reason m_reason;
    QString m_text;
};

// A run that failed and was rolled back: nothing of it stays.
class Failed : public std::runtime_error
{
public:
    Failed(const QString &journals, const QString &reason);
    // The journal (or "first s.d. last" of a group) being posted when it failed; empty
    // when it failed before the journals were applied.
    const QString &journals() const { return m_journals; }
    const QString &reason() const { return m_reason; }
    // The message for the user.
    QString text() const;

private:
    QString m_journals;
    QString m_reason;
};

struct Progress
{
    int done = 0;        // journals already applied
    int total = 0;       // journals in the run
    QString nomorJurnal; // the journal being applied
};
using ProgressFn = std::function<void(const Progress &)>;

enum class Outcome { Posted, NothingToPost, MissingAccounts };

struct BatchResult
{
    Outcome outcome = Outcome::NothingToPost;
    int journals = 0; // journals posted
};

// Last day of the month of the year by the calendar.
QDate periodEnd(int year, int month);

// Batch posting: every unposted journal of the six kinds dated from 1 January of the year
// to the end of the month, into SALDOAWAL<year>. Refuses (Outcome::MissingAccounts, with
// IMPORTAKUN rebuilt and nothing else written) while a line of a journal numbered for the
// year with a fixed code uses an account missing from the chart, or a line of a journal
// to post uses an account the chart or the year's table lacks or whose normal side is
// neither 'Debet' nor 'Kredit'. Progress is reported before each group of `chunk`
// journals and once when all are posted (0: every journal while the run has at most a
// hundred, else about a hundred even groups). Throws Refused (NoYearTable; OutOfRange when a
// running balance, or a sum leading to it, would leave the money range; InexactAmount when
// a journal to post holds a header total or a line amount that is not a whole count, the
// start of a balance it moves is not, or a line IMPORTAKUN would list holds such an amount;
// Unbalanced for a journal the journal window would not have saved so: nothing is written)
// or Failed.
BatchResult postUpTo(Database &db, int year, int month, const ProgressFn &progress = {}, int chunk = 0);

// Posts one saved journal, as a journal window's Posting button does: the journal of the
// kind ("Kas Masuk" .. "Penyesuaian", JournalKinds) stored under nomorJurnal, unposted,
// into the table of the year of its stored date (not the active year), with the same rule
// and stamps as the batch run. Call it with the stored number of a journal shown in browse
// mode, after the warning list of older unposted journals (modMarvesta) let it through;
// the routine checks again under the lock.
// Throws Refused: NoJournal (no such unposted journal: "Maaf belum ada transaksi yang dapat
// diautorisasi"), NoYearTable, OlderUnposted (an unposted journal of any kind dated before
// it; one of the same day does not block), MissingAccounts (IMPORTAKUN lists the journal's
// offending lines: show NomorAkunTidakAda), OutOfRange, InexactAmount, Unbalanced (as the batch run). Throws Failed
// when the database fails; then
// nothing is written. std::invalid_argument for an unknown kind.
void postJournal(Database &db, const QString &kind, const QString &nomorJurnal);

// Year unposting: the year's journals of the six kinds are flagged unposted and every
// running balance of SALDOAWAL<year> is set to its opening balance (empty counts as 0).
// Line stamps stay until posted again. Waits for another desktop's posting run first.
// Refused, with nothing changed: Refused (NoYearTable), and YearBalances::Refused for a year
// whose table has no rows or an opening balance that is not a whole count (named,
// ExactMoney). Throws DbError.
void unpostYear(Database &db, int year);

} // namespace Posting
