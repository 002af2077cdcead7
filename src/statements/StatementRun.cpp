/*
 * Runs a statement's look-up forms inside one frame. inRun opens a transaction, takes the run
 * locks, runs the body, calls prepare and commits, and turns every error into Failed. oneColumn
 * and twoColumns either hand over to the statement's own body or fill the tables themselves. Each
 * column gets its postings, then its balances, then its lines, then the note stages, with progress
 * reported at steps 1, 5, 8 and 10. The two-column form fills the comparison column first. The two
 * Kinds here are built once, and check refuses dates before any run starts.
 */
#include "statements/StatementRun.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/StatementTables.h"
#include "db/Transaction.h"
#include "db/Years.h"
#include "statements/RunFrame.h"
#include "statements/StatementLines.h"
#include "statements/modCariSaldo.h"

namespace StatementRun {

namespace {

using namespace frame;

// Runs the body in one transaction under the run's locks; any failure rolls back.
template <typename Body> void inRun(Database &db, const Kind &kind, const Prepare &prepare, Body body)
{
    try {
        // tx lives inside the try, so an exception ends its scope before any catch below runs and
        // the commit is never reached.
        Transaction tx(db);
        modCariSaldo::lockRun(db);
        body();
        // prepare runs after every table is filled and before the commit, so the window reads the
        // rows inside the same transaction; a throw from prepare is converted like any other.
        if (prepare)
            prepare();
        tx.commit();
    } catch (const StatementLines::BeyondRange &e) {
        Failed failed(kind.statement, e.message());
        failed.setBeyond({e.column(), e.table()});
        throw failed;
    } catch (const DbError &e) {
        // A recognised condition's message already says what was kept.
        throw Failed(kind.statement, e.message(), e.condition() == DbError::Condition::Statement);
    } catch (const Failed &) {
        // A Failed from a nested frame passes unchanged; it is a std::runtime_error, so the clause
        // below would otherwise wrap it again and name the statement twice.
        throw;
    } catch (const std::exception &e) {
        // Any other exception keeps the default note that nothing was changed.
        throw Failed(kind.statement, QString::fromUtf8(e.what()));
    }
}

} // namespace

// With statement "Laporan Neraca" and reason "X", text() is "Laporan Neraca tidak dapat
// dibuat:\nX", then the blank line and "Tidak ada data yang diubah." unless sayNothingChanged is
// false; what() carries the reason alone.
Failed::Failed(const QString &statement, const QString &reason, bool sayNothingChanged)
    : std::runtime_error(reason.toStdString()), m_reason(reason),
      m_text(QStringLiteral("%1 tidak dapat dibuat:\n%2").arg(statement, reason) +
             (sayNothingChanged ? QStringLiteral("\n\nTidak ada data yang diubah.") : QString()))
{
}

const Kind &neraca()
{
    // The static is built once, on the first call, by the immediately invoked lambda, and every
    // later call returns the same Kind.
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Neraca");
        n.lines = &StatementLines::neraca2003;
        n.computeStatus = QStringLiteral("Perhitungan Laporan Neraca...");
        n.datesTable = QStringLiteral("TANGGALPENJELASAN");
        n.equalDatesBalanceColumns = QStringLiteral("nomorakun, namaakun, standarsaldo, saldo");
        n.notesComparison = &modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu;
        n.notesCurrent = &modPenjelasanNeraca::IsiSaldoPenjelasanNeraca;
        n.notesMovements = &modMutasiPenjelasanNeraca::HitungMutasiPenjelasanNeraca;
        n.linesBefore2003 = &StatementLines::neraca;
        const QString replaying = QStringLiteral("Posting transactions and generating saldo akhir untuk ");
        const QString notes = QStringLiteral("Generating Penjelasan Laporan Neraca ");
        PostingForm &p = n.posting;
        // 16 is the window's progress range for the posting-based run; the marks below stop at 1,
        // 7, 8, 9, 11, 12 and 16, and a step of -1 leaves the bar where it was.
        p.steps = 16;
        p.replayed = QStringList{QStringLiteral("namaakun"), QStringLiteral("standarsaldo")};
        p.start = {{1, QStringLiteral("Preparing Laporan Neraca ...")}};
        p.replayComparison = {{-1, replaying, Mark::Lalu}};
        p.comparisonLines = {{7, QStringLiteral("Generating Laporan Neraca "), Mark::Lalu}};
        p.comparisonNotes = {{8, notes, Mark::Lalu}};
        p.currentColumn = {{9, replaying, Mark::Berjalan}};
        p.currentNotes = {{11, notes, Mark::Lalu}};
        // Step 12 with an empty status moves the bar and keeps the text.
        p.movements = {{12, {}}};
        p.end = {{16, QStringLiteral("Generating report...")}};
        return n;
    }();
    return k;
}

const Kind &aktivaBersih()
{
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Aktiva Bersih");
        n.lines = &StatementLines::aktivaBersih2003;
        n.computeStatus = QStringLiteral("Perhitungan laporan aktiva bersih...");
        // The net assets run empties its period balance pair before a two-column run
        // (Fresh.balances).
        n.twoColumnsEmptyBalances = true;
        n.linesBefore2003 = &StatementLines::aktivaBersih;
        const QString replaying = QStringLiteral("Posting transaksi dan mendapatkan saldo akhir untuk ");
        PostingForm &p = n.posting;
        p.steps = 10;
        p.start = {{-1, replaying, Mark::Lalu}};
        p.comparisonLines = {{7, QStringLiteral("Membuat Laporan Aktiva Bersih "), Mark::Lalu}};
        p.currentColumn = {{10, replaying, Mark::Berjalan}};
        p.end = {{10, QStringLiteral("Generating report...")}};
        return n;
    }();
    return k;
}

std::optional<Refusal> check(const Kind &kind, const QDate &berjalan, const QDate &lalu, bool twoColumns)
{
    if (twoColumns) {
        // Equal dates pass here; twoColumns copies the comparison column for them.
        if (berjalan < lalu)
            return Refusal{QStringLiteral("Tanggal berjalan harus setelah tanggal yang lalu"),
                           QStringLiteral("Tanggal Laporan"), Refusal::Berjalan};
        // For example, a current date of 2003-03-31 with a comparison date of 2002-12-31 is
        // refused, because the two columns would take different layouts.
        if (berjalan.year() >= 2003 && lalu.year() < 2003)
            return Refusal{QStringLiteral("%1 mulai tahun 2003 tidak dapat dibandingkan dengan tahun sebelumnya")
                               .arg(kind.statement),
                           QStringLiteral("Tahun Laporan"), Refusal::Lalu};
    }
    const auto noTable = [&](const QDate &d, Refusal::Focus focus) {
        return Refusal{QStringLiteral("Tahun %1 tidak mempunyai tabel saldo; %2 tidak dapat dibuat")
                           .arg(d.year())
                           .arg(kind.statement),
                       QStringLiteral("Tahun Laporan"), focus};
    };
    // The current date is checked first, so when neither year has tables the focus goes to the
    // current picker.
    if (!Years::isSystemYear(berjalan.year()))
        return noTable(berjalan, Refusal::Berjalan);
    if (twoColumns && !Years::isSystemYear(lalu.year()))
        return noTable(lalu, Refusal::Lalu);
    return std::nullopt;
}

void oneColumn(Database &db, const Kind &kind, const QDate &berjalan, const Progress &progress, const Prepare &prepare)
{
    if (kind.oneColumnBody) {
        inRun(db, kind, prepare, [&] { kind.oneColumnBody(db, berjalan, progress); });
        return;
    }
    const StatementLines::Lines &lines = kind.lines();
    inRun(db, kind, prepare, [&] {
        report(progress, 1, StatusFirst);
        // The row table is emptied and then given exactly one dated row: the line engine writes
        // nothing to an empty table and fails on a second row.
        db.exec(db.dialect().emptyTable(lines.row));
        newRow(db, lines.row, berjalan);
        if (!kind.datesTable.isEmpty()) // the comparison date stays that of the last two-column run
            db.exec(QStringLiteral("UPDATE %1 SET tanggalkini = ?").arg(kind.datesTable), {Sql::date(berjalan)});
        // Postings from 1 January of the report year are gathered before CariSaldo fills the
        // balance table for the date, and the lines then read that table.
        modCariSaldo::CariJurnalPosting(db, QDate(berjalan.year(), 1, 1), berjalan);
        report(progress, 5, StatusBalances);
        modCariSaldo::CariSaldo(db, lines.balance, berjalan);
        report(progress, 8, kind.computeStatus);
        StatementLines::run(db, lines, StatementLines::Column::Current);
        if (kind.notesCurrent)
            kind.notesCurrent(db, Notes::RunKind::OneColumn);
        if (kind.notesMovements)
            kind.notesMovements(db);
        report(progress, 10, StatusDone);
    });
}

void twoColumns(Database &db, const Kind &kind, const QDate &berjalan, const QDate &lalu, const Progress &progress,
                const Prepare &prepare)
{
    if (kind.twoColumnsBody) {
        inRun(db, kind, prepare, [&] { kind.twoColumnsBody(db, berjalan, lalu, progress); });
        return;
    }
    const StatementLines::Lines &lines = kind.lines();
    inRun(db, kind, prepare, [&] {
        // Both statement rows are emptied and redated before any look-up; no movement row is
        // passed.
        freshRows(db, lines, berjalan, lalu, {kind.twoColumnsEmptyBalances, kind.datesTable, {}});
        report(progress, 1, StatusFirst);
        // The comparison column goes first: its year's postings, then its balances, then its lines
        // into the ...LALU row, then its notes.
        modCariSaldo::CariJurnalPosting(db, QDate(lalu.year(), 1, 1), lalu);
        report(progress, 5, StatusBalances);
        modCariSaldo::CariSaldo(db, lines.balanceLalu, lalu);
        StatementLines::run(db, lines, StatementLines::Column::Comparison);
        if (kind.notesComparison)
            kind.notesComparison(db);
        report(progress, 8, kind.computeStatus);
        // With equal dates the second look-up is skipped; the current row (and, when named, the
        // balance columns) is copied from the comparison column.
        if (berjalan == lalu) {
            copyComparison(db, lines, kind.equalDatesBalanceColumns);
        } else {
            modCariSaldo::CariJurnalPosting(db, QDate(berjalan.year(), 1, 1), berjalan);
            modCariSaldo::CariSaldo(db, lines.balance, berjalan);
            StatementLines::run(db, lines, StatementLines::Column::Current);
        }
        if (kind.notesCurrent)
            kind.notesCurrent(db, Notes::RunKind::TwoColumn);
        if (kind.notesMovements)
            kind.notesMovements(db);
        report(progress, 10, StatusDone);
    });
}

// inFrame gives other run bodies the same transaction, locks, prepare step and Failed conversion
// as the runs above.
void inFrame(Database &db, const Kind &kind, const Prepare &prepare, const std::function<void()> &body)
{
    inRun(db, kind, prepare, body);
}

} // namespace StatementRun
