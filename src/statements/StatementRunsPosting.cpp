/*
 * Runs the shared posting-based two-column form of a statement, driven by the statement's Kind and
 * its PostingForm. postingColumns resets the tables, replays the comparison balances and runs the
 * comparison lines and notes, then fills the current column either by the kind's equal-dates
 * handling or by a second replay and its lines, then the current notes and the movements. Between
 * stages it reports the form's marks. twoColumnsPosting refuses a kind without a posting form and
 * runs postingColumns inside the frame with the report's prepare step.
 */
#include "db/Dates.h"
#include "statements/ColumnReplay.h"
#include "statements/RunFrame.h"
#include "statements/StatementRun.h"

#include <stdexcept>

namespace StatementRun {

namespace frame {

namespace {

using StatementLines::Column;

// The column's lines: the statement's own choice, else the layout of the date's year.
void columnLines(Database &db, const Kind &kind, Column column, const QDate &date)
{
    // A statement's own columnLines takes over completely, including any choice by year it makes.
    if (kind.columnLines) {
        kind.columnLines(db, column, date);
        return;
    }
    // The older lines are used only when the year is before 2003 and the kind has them; otherwise
    // kind.lines() serves every year.
    const bool before2003 = date.year() < 2003 && kind.linesBefore2003;
    StatementLines::run(db, before2003 ? kind.linesBefore2003() : kind.lines(), column);
}

} // namespace

void postingColumns(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu,
                    const Progress &progress)
{
    const PostingForm &form = kind.posting;
    const StatementLines::Lines &tables = kind.lines();
    // Each mark reports its step and status, and a dated mark appends lalu or berjalan as SQL date
    // text after the status.
    const auto mark = [&](const QList<Mark> &marks) {
        for (const Mark &m : marks) {
            QString status = m.status;
            if (m.date != Mark::None)
                status += Dates::toSql(m.date == Mark::Lalu ? lalu : berjalan);
            report(progress, m.step, status);
        }
    };
    mark(form.start);
    freshRows(db, tables, berjalan, lalu, {true, kind.datesTable, form.movementRow});
    mark(form.replayComparison);
    ColumnReplay::replay(db, tables.balanceLalu, ColumnReplay::comparison(lalu), form.replayed);
    mark(form.comparisonLines);
    columnLines(db, kind, Column::Comparison, lalu);
    if (kind.notesComparison) {
        mark(form.comparisonNotes);
        kind.notesComparison(db);
    }
    mark(form.currentColumn);
    // On equal dates no current replay runs and the currentLines marks are never reported.
    if (berjalan == lalu) {
        if (kind.equalDates)
            kind.equalDates(db);
        else
            copyComparison(db, tables, kind.equalDatesBalanceColumns);
    } else {
        // currentFromDayAfter makes the current column measure only the days after the comparison
        // date; otherwise the current balances are a full comparison-style replay at the report
        // date.
        const ColumnReplay::Period period = form.currentFromDayAfter ? ColumnReplay::current(lalu, berjalan)
                                                                     : ColumnReplay::comparison(berjalan);
        ColumnReplay::replay(db, tables.balance, period, form.replayed);
        mark(form.currentLines);
        columnLines(db, kind, Column::Current, berjalan);
    }
    if (kind.notesCurrent) {
        mark(form.currentNotes);
        kind.notesCurrent(db, Notes::RunKind::TwoColumn);
    }
    if (kind.notesMovements) {
        mark(form.movements);
        kind.notesMovements(db);
    }
    mark(form.end);
}

} // namespace frame

void twoColumnsPosting(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu,
                       const Progress &progress, const Prepare &prepare)
{
    // A posting form with zero steps counts as absent, and the throw comes before inFrame, so
    // nothing is run or prepared.
    if (kind.posting.steps == 0)
        throw std::logic_error("statement without a posting-based run");
    inFrame(db, kind, prepare, [&] { frame::postingColumns(db, kind, berjalan, lalu, progress); });
}

} // namespace StatementRun
