#pragma once

#include "notes/NoteStages.h"
#include "statements/StatementLines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class Database;

// The runs of a statement print window, one row of data per statement.
//
// A run is one transaction: it takes the statements lock, then the posting lock, fills the
// statement tables column by column (comparison first), calls the statement's note stages
// and lets the window prepare its report (read the rows and lay out the pages) before the
// commit. A failure anywhere rolls everything back and throws Failed; nothing of the run
// stays. The dates come as arguments; the windows keep the hand-over variables.
namespace StatementRun {

// One report of the posting-based run to the window: the progress step (below 0: the bar
// stays) and the status (empty: the text stays), followed by one of the run's dates.
struct Mark
{
    enum Date { None, Lalu, Berjalan };
    int step = -1;
    QString status;
    Date date = None;
};

// The two-column run on replayed postings: each column's balances come from the posting
// replay of its own year (ColumnReplay), and each column takes the lines of its year's layout.
struct PostingForm
{
    int steps = 0;                    // the window's progress range; 0: the statement has no such run
    QStringList replayed;             // balance columns copied beside nomorakun and saldo
    bool currentFromDayAfter = false; // the current column covers the days after the comparison date
    QString movementRow;              // another one-row table dated with the report date; empty: none
    // The reports at each stage, in the order the run passes them.
    QList<Mark> start, replayComparison, comparisonLines, comparisonNotes, currentColumn, currentLines, currentNotes,
        movements, end;
};

// The statement's own differences.
struct Kind
{
    QString statement;                                 // "Laporan Neraca": names the statement in messages
    const StatementLines::Lines &(*lines)() = nullptr; // the lines of the layout used from 2003 on
    QString computeStatus;                             // status of the line stage: "Perhitungan Laporan Neraca..."
    QString datesTable;                                // dates above the notes (TANGGALPENJELASAN); empty: none
    // Two columns empty the period balance tables first (the net assets run does).
    bool twoColumnsEmptyBalances = false;
    // Equal dates copy these columns of the comparison balances into the current table (the
    // balance sheet: its notes read them); empty: that table is left alone.
    QString equalDatesBalanceColumns;
    // Note stages; empty where the statement has none.
    std::function<void(Database &)> notesComparison;
    std::function<void(Database &, Notes::RunKind)> notesCurrent;
    std::function<void(Database &)> notesMovements;
    // A statement whose runs fill their columns otherwise (the changes in net assets replay
    // the postings): the body of each form, run in the frame's transaction and locks in
    // place of the look-up runs. The progress is (step, status) as below.
    std::function<void(Database &, const QDate &berjalan, const std::function<void(int, const QString &)> &)>
        oneColumnBody;
    std::function<void(Database &, const QDate &berjalan, const QDate &lalu,
                       const std::function<void(int, const QString &)> &)>
        twoColumnsBody;
    // The layout used before 2003; nullptr: none.
    const StatementLines::Lines &(*linesBefore2003)() = nullptr;
    // A statement whose lines depend on the column (the changes in net assets): runs the
    // column's lines for its date. Empty: lines() or linesBefore2003() by the date's year.
    std::function<void(Database &, StatementLines::Column, const QDate &)> columnLines;
    // Equal dates in the posting-based run; empty: the comparison row (and the balances
    // named above) copied into the current tables.
    std::function<void(Database &)> equalDates;
    PostingForm posting;
};

const Kind &neraca();                // CetakNeraca
const Kind &aktivaBersih();          // CetakAktivaBersih
const Kind &hasilUsaha();            // CetakPerhitunganHasilUsaha
const Kind &perubahanAktivaBersih(); // CetakPerubahanAktivaBersih
const Kind &arusKas();               // CetakArusKas

// A refused input: the message box, and the picker that gets the focus.
struct Refusal
{
    enum Focus { Berjalan, Lalu };
    QString text;
    QString title;
    Focus focus = Berjalan;
};

// The checks before a run, in order: with two columns the date order and the 2003 layout
// rule; then each date's year must be a system year (the current date first).
std::optional<Refusal> check(const Kind &kind, const QDate &berjalan, const QDate &lalu, bool twoColumns);

// Progress of a run: step 1, 5, 8, 10 and the status text of the stage that begins (the
// posting-based run: its marks; a step below 0 or an empty status leaves that part).
using Progress = std::function<void(int step, const QString &status)>;
// Called last inside the run's transaction, with every table filled: the window reads its
// report there, so another desktop's run cannot change the rows before they are read.
using Prepare = std::function<void()>;

// A run that failed and was rolled back.
class Failed : public std::runtime_error
{
public:
    Failed(const QString &statement, const QString &reason, bool sayNothingChanged = true);
    const QString &reason() const { return m_reason; }
    // "Laporan Neraca tidak dapat dibuat: ..." for the critical box.
    const QString &text() const { return m_text; }
    // A line beyond the money range: its column and its table, for the window to name it
    // as the printed statement does. Empty for any other failure.
    struct Line
    {
        QString column;
        QString table;
    };
    const std::optional<Line> &beyond() const { return m_beyond; }
    void setBeyond(const Line &line) { m_beyond = line; }

private:
    QString m_reason;
    QString m_text;
    std::optional<Line> m_beyond;
};

// Refusals are not checked here; call check() first. Throw Failed.
void oneColumn(Database &db, const Kind &kind, const QDate &berjalan, const Progress &progress = {},
               const Prepare &prepare = {});
void twoColumns(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu, const Progress &progress = {},
                const Prepare &prepare = {});

// The posting-based two-column run (kind.posting): both dates' years must hold opening
// balances (check() first). The comparison column covers 1 January to its date; the current
// column 1 January of its year, or with currentFromDayAfter the day after the comparison
// date (across a year end too), to the report date; equal dates copy the comparison column.
// Then the note stages. Throws Failed.
void twoColumnsPosting(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu,
                       const Progress &progress = {}, const Prepare &prepare = {});

// Any other body in the run's frame: one transaction, the locks, prepare before the commit,
// Failed on any error.
void inFrame(Database &db, const Kind &kind, const Prepare &prepare, const std::function<void()> &body);

} // namespace StatementRun
