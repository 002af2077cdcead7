/*
 * Runs the net assets change statement in its one-column, two-column and look-up forms, and
 * describes it and the operating results statement as StatementRun kinds. The two-column form
 * hands the statement to the frame's postingColumns, which reads everything else from the Kind
 * built in perubahanAktivaBersih: its tables, its year-based choice of lines, its equal-dates
 * handling and its progress marks. The one-column and look-up forms call modCariSaldo directly for
 * each column, first the posted journal list from 1 January, then the balances, and only then run
 * the 2003 layout lines that read them. The current column is filled last in every form, because
 * it either copies the comparison row or starts where the comparison date ends.
 */
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/StatementTables.h"
#include "statements/ColumnReplay.h"
#include "statements/PerubahanAktivaRun.h"
#include "statements/RunFrame.h"
#include "statements/StatementRun.h"
#include "statements/modCariSaldo.h"

#include <stdexcept>

namespace {

using StatementLines::Column;

using namespace StatementRun::frame;

// The statement's row tables: oneColumn and equalDates read the comparison and current table names
// and the shared column list from it.
const StatementTables::StatementRow &rows()
{
    return StatementTables::perubahanAktivaBersih();
}

// The tables of the statement, without steps: what the frame and the tests read of it.
const StatementLines::Lines &perubahanAktivaTables()
{
    // Built once, on the first call, by a function-local static, so the reference handed out stays
    // valid for the program's life; the Kind keeps a pointer to this function and calls it again
    // on every run.
    static const StatementLines::Lines l = [] {
        StatementLines::Lines t = StatementLines::perubahanAktiva(Column::Current);
        t.name = QStringLiteral("PerubahanAktiva");
        t.steps.clear();
        return t;
    }();
    return l;
}

// The column's lines by its year: the 2003 layout from 2003 on, the earlier one before.
void columnLines(Database &db, Column column, const QDate &date)
{
    // The year alone picks the layout: a date of 31 December 2002 takes the older lines, and 1
    // January 2003 takes the 2003 lines with 2003 passed as their year.
    if (date.year() >= 2003) {
        StatementLines::run(db, StatementLines::perubahanAktiva2003(column, date.year()), column);
        return;
    }
    // Only the comparison column before 2003 is checked, and the count covers every row of the
    // table, not one date; zero or one row passes, two or more throw before any lines run.
    if (column == Column::Comparison) {
        // An opening figure nobody can tell from the other is no opening at all.
        const qint64 stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERUBAHANAKTIVABERSIHLALULALU")).toLongLong();
        if (stored > 1)
            throw std::runtime_error("PERUBAHANAKTIVABERSIHLALULALU berisi lebih dari satu baris; aktiva bersih awal "
                                     "tahun tidak dapat ditentukan");
    }
    // Both columns before 2003 share this older layout; only the column argument tells them apart.
    StatementLines::run(db, StatementLines::perubahanAktiva(column), column);
}

// Equal dates: the current column is only the comparison closing, as opening and closing.
void equalDates(Database &db)
{
    // The single term sums aktivabersihakhirtahun of the comparison row table, so this must run
    // after the comparison column's lines have filled that row.
    StatementLines::Term closing;
    closing.source = rows().comparison;
    closing.sumOf = QStringLiteral("aktivabersihakhirtahun");
    StatementLines::run(db, {StatementLines::plain(QStringLiteral("aktivabersihawaltahun"), QList{closing})}, {},
                        rows().current);
    // Closing is copied from opening, so both figures of the current column end equal to the
    // comparison closing.
    db.exec(QStringLiteral("UPDATE %1 SET aktivabersihakhirtahun = aktivabersihawaltahun").arg(rows().current));
}

} // namespace

namespace PerubahanAktivaRun {

// All of the two-column work happens in the shared frame, steered by the Kind below: replay,
// layout by year, equalDates for equal dates, and the progress marks of its PostingForm.
void twoColumns(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    postingColumns(db, StatementRun::perubahanAktivaBersih(), berjalan, lalu, progress);
}

void oneColumn(Database &db, const QDate &berjalan, const Progress &progress)
{
    report(progress, 1, StatusFirst);
    db.exec(db.dialect().emptyTable(rows().comparison));
    newRow(db, rows().comparison, berjalan);
    // The posted journals from 1 January of the report year up to the report date, listed before
    // the balances they belong with.
    modCariSaldo::CariJurnalPosting(db, QDate(berjalan.year(), 1, 1), berjalan);
    report(progress, 5, StatusBalances);
    modCariSaldo::CariSaldo(db, QStringLiteral("SALDOPERUBAHANAKTIVALALU"), berjalan);
    report(progress, 8, QStringLiteral("Perhitungan laporan perubahan aktiva bersih..."));
    // The 2003 layout runs here whatever the year, unlike columnLines, and it always fills the
    // comparison column.
    StatementLines::run(db, StatementLines::perubahanAktiva2003(Column::Comparison, berjalan.year()),
                        Column::Comparison);
    // The current row table is replaced by a copy of the comparison row, column by column through
    // columnList, so a one-column report prints the same figures whichever column it reads.
    db.exec(db.dialect().emptyTable(rows().current));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(rows().current, rows().columnList(), rows().comparison));
    report(progress, 10, StatusDone);
}

void twoColumnsLookUp(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    freshRows(db, perubahanAktivaTables(), berjalan, lalu, {true, {}, {}});
    report(progress, 1, StatusFirst);
    // The comparison column's year runs from 1 January of the comparison date's year, even when
    // the report date lies in a later year.
    modCariSaldo::CariJurnalPosting(db, QDate(lalu.year(), 1, 1), lalu);
    report(progress, 5, StatusBalances);
    modCariSaldo::CariSaldo(db, QStringLiteral("SALDOPERUBAHANAKTIVALALU"), lalu);
    StatementLines::run(db, StatementLines::perubahanAktiva2003(Column::Comparison, lalu.year()), Column::Comparison);
    report(progress, 8, QStringLiteral("Perhitungan laporan perubahan aktiva bersih..."));
    // With equal dates no second look-up is made: the current column is the comparison closing
    // alone.
    if (berjalan == lalu) {
        equalDates(db);
    } else {
        // The current column measures only its own period, as its lines expect: the opening
        // balances and the postings from the day after the comparison date.
        ColumnReplay::replay(db, QStringLiteral("SALDOPERUBAHANAKTIVA"), ColumnReplay::current(lalu, berjalan));
        StatementLines::run(db, StatementLines::perubahanAktiva2003(Column::Current, berjalan.year()), Column::Current);
    }
    report(progress, 10, StatusDone);
}

} // namespace PerubahanAktivaRun

namespace StatementRun {

// No one-column or two-column body and no columnLines are set, so the frame picks hasilUsaha2003
// or, for a year before 2003, hasilUsaha, and on equal dates copies the comparison through
// equalDatesBalanceColumns.
const Kind &hasilUsaha()
{
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Perhitungan Hasil Usaha");
        n.lines = &StatementLines::hasilUsaha2003;
        n.computeStatus = QStringLiteral("Perhitungan Laporan Perhitungan Hasil Usaha...");
        n.datesTable = QStringLiteral("TANGGALHASILUSAHA");
        n.equalDatesBalanceColumns = QStringLiteral("nomorakun, namaakun, saldo");
        n.notesComparison = &modPenjelasanHasilUsahaLalu::IsiPenjelasanHasilUsahaLalu;
        n.notesCurrent = &modPenjelasanHasilUsaha::IsiSaldoPenjelasanHasilUsaha;
        n.notesMovements = &modMutasiPenjelasanHasilUsaha::HitungMutasiPenjelasanHasilUsaha;
        n.linesBefore2003 = &StatementLines::hasilUsaha;
        const QString replaying = QStringLiteral("Posting transactions and generating saldo akhir untuk ");
        const QString notes = QStringLiteral("Generating Penjelasan Laporan Hasil Usaha ");
        PostingForm &p = n.posting;
        // steps sets the progress bar's range for this posting form, so the last mark, step 16,
        // fills it.
        p.steps = 16;
        p.replayed = QStringList{QStringLiteral("namaakun")};
        p.currentFromDayAfter = true;
        p.start = {{1, QStringLiteral("Preparing Laporan Hasil Usaha ...")}};
        // Step -1 carries only a status: StatementWindow::showProgress moves the bar only for a
        // step of zero or more.
        p.replayComparison = {{-1, replaying, Mark::Lalu}};
        // Kept as the fund's screens have always read it.
        p.comparisonLines = {{7, QStringLiteral("Generating Laporan Neraca "), Mark::Lalu}};
        p.comparisonNotes = {{8, notes, Mark::Lalu}};
        // An empty status leaves the window's status label as the previous mark set it; only the
        // bar moves to 9.
        p.currentColumn = {{9, {}}};
        p.currentNotes = {{11, notes, Mark::Lalu}};
        p.end = {{13, QStringLiteral("Generating report...")}, {16, {}}};
        return n;
    }();
    return k;
}

// Unlike hasilUsaha, this kind supplies its own column lines and equal-dates handling, so the
// frame defers to the functions of this file for both.
const Kind &perubahanAktivaBersih()
{
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Perubahan Aktiva Bersih");
        n.lines = &perubahanAktivaTables;
        n.computeStatus = QStringLiteral("Perhitungan laporan perubahan aktiva bersih...");
        n.oneColumnBody = &PerubahanAktivaRun::oneColumn;
        n.twoColumnsBody = &PerubahanAktivaRun::twoColumns;
        n.columnLines = &columnLines;
        n.equalDates = &equalDates;
        const QString replaying = QStringLiteral("Posting transactions and generating saldo akhir untuk ");
        PostingForm &p = n.posting;
        p.steps = 17;
        p.currentFromDayAfter = true;
        // Passed to freshRows by the frame along with the dates table, which this kind leaves
        // empty.
        p.movementRow = QStringLiteral("MUTASIPERUBAHANAKTIVA");
        p.replayComparison = {{3, replaying, Mark::Lalu}};
        p.comparisonLines = {{7, QStringLiteral("Generating laporan Perubahan Aktuva Bersih "), Mark::Lalu}};
        // Marks with Mark::Berjalan append the report date; Mark::Lalu marks append the comparison
        // date.
        p.currentColumn = {{8, replaying, Mark::Berjalan}};
        p.currentLines = {{14, replaying, Mark::Berjalan}};
        p.end = {{17, QStringLiteral("Generating report...")}};
        return n;
    }();
    return k;
}

} // namespace StatementRun
