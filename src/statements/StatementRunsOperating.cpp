#include "db/Database.h"
#include "db/Dialect.h"
#include "db/StatementTables.h"
#include "statements/ColumnReplay.h"
#include "statements/PerubahanAktivaRun.h"
#include "statements/StatementRun.h"
#include "statements/modCariSaldo.h"

#include <stdexcept>

namespace {

using StatementLines::Column;

const QString StatusFirst = QStringLiteral("Menentukan saldo terakhir...");
const QString StatusBalances = QStringLiteral("Pemindahan saldo terakhir...");
const QString StatusDone = QStringLiteral("Proses perhitungan selesai");

void report(const PerubahanAktivaRun::Progress &progress, int step, const QString &status)
{
    if (progress)
        progress(step, status);
}

const StatementTables::StatementRow &rows()
{
    return StatementTables::perubahanAktivaBersih();
}

// The tables of the statement, without steps: what the frame and the tests read of it.
const StatementLines::Lines &perubahanAktivaTables()
{
    static const StatementLines::Lines l = [] {
        StatementLines::Lines t = StatementLines::perubahanAktiva(Column::Current);
        t.name = QStringLiteral("PerubahanAktiva");
        t.steps.clear();
        return t;
    }();
    return l;
}

void newRow(Database &db, const QString &table, const QDate &date)
{
    db.exec(QStringLiteral("INSERT INTO %1 (tanggal) VALUES (?)").arg(table), {Sql::date(date)});
}

// The column's lines by its year: the 2003 layout from 2003 on, the earlier one before.
void columnLines(Database &db, Column column, const QDate &date)
{
    if (date.year() >= 2003) {
        StatementLines::run(db, StatementLines::perubahanAktiva2003(column, date.year()), column);
        return;
    }
    if (column == Column::Comparison) {
        // An opening figure nobody can tell from the other is no opening at all.
        const qint64 stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERUBAHANAKTIVABERSIHLALULALU")).toLongLong();
        if (stored > 1)
            throw std::runtime_error("PERUBAHANAKTIVABERSIHLALULALU berisi lebih dari satu baris; aktiva bersih awal "
                                     "tahun tidak dapat ditentukan");
    }
    StatementLines::run(db, StatementLines::perubahanAktiva(column), column);
}

// Equal dates: the current column is only the comparison closing, as opening and closing.
void equalDates(Database &db)
{
    db.exec(QStringLiteral("UPDATE %1 SET aktivabersihawaltahun = (SELECT SUM(aktivabersihakhirtahun) FROM %2)")
                .arg(rows().current, rows().comparison));
    db.exec(QStringLiteral("UPDATE %1 SET aktivabersihakhirtahun = aktivabersihawaltahun").arg(rows().current));
}

void emptyAndDate(Database &db, const QDate &berjalan, const QDate &lalu, bool movements)
{
    const Dialect &d = db.dialect();
    db.exec(d.emptyTable(rows().current));
    db.exec(d.emptyTable(rows().comparison));
    db.exec(d.emptyTable(QStringLiteral("SALDOPERUBAHANAKTIVA")));
    db.exec(d.emptyTable(QStringLiteral("SALDOPERUBAHANAKTIVALALU")));
    if (movements)
        db.exec(d.emptyTable(QStringLiteral("MUTASIPERUBAHANAKTIVA")));
    newRow(db, rows().current, berjalan);
    newRow(db, rows().comparison, lalu);
    if (movements)
        newRow(db, QStringLiteral("MUTASIPERUBAHANAKTIVA"), berjalan);
}

} // namespace

namespace PerubahanAktivaRun {

void twoColumns(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    const QString replaying = QStringLiteral("Posting transactions and generating saldo akhir untuk ");
    emptyAndDate(db, berjalan, lalu, true);
    report(progress, 3, replaying + Sql::date(lalu).toString());
    ColumnReplay::replay(db, QStringLiteral("SALDOPERUBAHANAKTIVALALU"), ColumnReplay::comparison(lalu));
    report(progress, 7, QStringLiteral("Generating laporan Perubahan Aktuva Bersih ") + Sql::date(lalu).toString());
    columnLines(db, Column::Comparison, lalu);
    report(progress, 8, replaying + Sql::date(berjalan).toString());
    if (berjalan == lalu) {
        equalDates(db);
    } else {
        ColumnReplay::replay(db, QStringLiteral("SALDOPERUBAHANAKTIVA"), ColumnReplay::current(lalu, berjalan));
        report(progress, 14, replaying + Sql::date(berjalan).toString());
        columnLines(db, Column::Current, berjalan);
    }
    report(progress, 17, QStringLiteral("Generating report..."));
}

void oneColumn(Database &db, const QDate &berjalan, const Progress &progress)
{
    report(progress, 1, StatusFirst);
    db.exec(db.dialect().emptyTable(rows().comparison));
    newRow(db, rows().comparison, berjalan);
    modCariSaldo::CariJurnalPosting(db, QDate(berjalan.year(), 1, 1), berjalan);
    report(progress, 5, StatusBalances);
    modCariSaldo::CariSaldo(db, QStringLiteral("SALDOPERUBAHANAKTIVALALU"), berjalan);
    report(progress, 8, QStringLiteral("Perhitungan laporan perubahan aktiva bersih..."));
    StatementLines::run(db, StatementLines::perubahanAktiva2003(Column::Comparison, berjalan.year()),
                        Column::Comparison);
    db.exec(db.dialect().emptyTable(rows().current));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(rows().current, rows().columnList(), rows().comparison));
    report(progress, 10, StatusDone);
}

void twoColumnsLookUp(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    emptyAndDate(db, berjalan, lalu, false);
    report(progress, 1, StatusFirst);
    modCariSaldo::CariJurnalPosting(db, QDate(lalu.year(), 1, 1), lalu);
    report(progress, 5, StatusBalances);
    modCariSaldo::CariSaldo(db, QStringLiteral("SALDOPERUBAHANAKTIVALALU"), lalu);
    StatementLines::run(db, StatementLines::perubahanAktiva2003(Column::Comparison, lalu.year()), Column::Comparison);
    report(progress, 8, QStringLiteral("Perhitungan laporan perubahan aktiva bersih..."));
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
        return n;
    }();
    return k;
}

const Kind &perubahanAktivaBersih()
{
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Perubahan Aktiva Bersih");
        n.lines = &perubahanAktivaTables;
        n.computeStatus = QStringLiteral("Perhitungan laporan perubahan aktiva bersih...");
        n.oneColumnBody = &PerubahanAktivaRun::oneColumn;
        n.twoColumnsBody = &PerubahanAktivaRun::twoColumns;
        return n;
    }();
    return k;
}

} // namespace StatementRun
