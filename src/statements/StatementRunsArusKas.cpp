#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/JournalKinds.h"
#include "db/StatementTables.h"
#include "posting/LineRule.h"
#include "statements/ArusKasRun.h"
#include "statements/ColumnReplay.h"
#include "statements/RunFrame.h"
#include "statements/StatementRun.h"
#include "statements/modCariSaldo.h"

#include <QSqlQuery>
#include <stdexcept>

namespace {

using StatementLines::Column;
using namespace StatementRun::frame;

const QString SaldoArusKas = QStringLiteral("SALDOARUSKAS");
const QString SaldoArusKasLalu = QStringLiteral("SALDOARUSKASLALU");

const StatementTables::StatementRow &rows()
{
    return StatementTables::arusKas();
}

// The tables of the statement, without steps: what the frame reads of it.
const StatementLines::Lines &arusKasTables()
{
    static const StatementLines::Lines l = [] {
        StatementLines::Lines t = StatementLines::arusKas(Column::Current);
        t.steps.clear();
        return t;
    }();
    return l;
}

struct Direction
{
    const char *list;     // the journal list of the direction
    const char *kinds[2]; // bank first, as the lines are copied
    bool receipts;
};

const Direction Directions[] = {
    {"POSTINGBANKDANKASMASUK", {"Bank Masuk", "Kas Masuk"}, true},
    {"POSTINGBANKDANKASKELUAR", {"Bank Keluar", "Kas Keluar"}, false},
};

const JournalTables &kindOf(const char *kind)
{
    const JournalTables *k = JournalKinds::byKind(QString::fromLatin1(kind));
    if (!k)
        throw std::logic_error("cash or bank journal kind missing");
    return *k;
}

// A line amount the sums would read rounded (a real in an older book) is refused by name,
// as posting refuses it.
void refuseInexact(Database &db, const JournalTables &k, const QDate &first, const QDate &last)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT h.%1, d.nomorakun FROM %2 d JOIN %3 h ON h.%1 = d.%1 "
                               "WHERE h.posting = 1 AND h.%4 BETWEEN ? AND ? AND %5 ORDER BY h.%4, h.%1")
                    .arg(k.number, k.lines, k.header, k.date, LineRule::inexact(db.dialect(), QStringLiteral("d"))),
                {Sql::date(first), Sql::date(last)});
    if (q.next())
        throw DbError(QString(), LineRule::inexactMessage(q.value(0).toString(), q.value(1).toString(),
                                                          QStringLiteral("arus kas tidak dapat dihitung")));
}

// Copies the lines of the column's posted cash and bank journals of the window. The
// comparison tables fill the unused side with the amount, as the fund's earlier reports did;
// the lines sum only the side that is set.
void copyLines(Database &db, Column column, const QDate &first, const QDate &last)
{
    const bool comparison = column == Column::Comparison;
    for (const Direction &dir : Directions) {
        const QString target =
            dir.receipts ? StatementLines::receiptLines(column) : StatementLines::paymentLines(column);
        db.exec(db.dialect().emptyTable(target));
        QString debet = QStringLiteral("d.debet"), kredit = QStringLiteral("d.kredit");
        if (comparison && dir.receipts)
            debet = QStringLiteral("COALESCE(d.debet, d.kredit)");
        if (comparison && !dir.receipts)
            kredit = QStringLiteral("COALESCE(d.kredit, d.debet)");
        for (const char *kind : dir.kinds) {
            const JournalTables &k = kindOf(kind);
            refuseInexact(db, k, first, last);
            db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, debet, kredit) SELECT d.nomorakun, %2, %3 "
                                   "FROM %4 d JOIN %5 h ON h.%6 = d.%6 "
                                   "WHERE h.posting = 1 AND h.%7 BETWEEN ? AND ?")
                        .arg(target, debet, kredit, k.lines, k.header, k.number, k.date),
                    {Sql::date(first), Sql::date(last)});
        }
    }
}

// One column's journals: listed, and their lines copied.
void journalsOf(Database &db, Column column, const QDate &first, const QDate &last)
{
    ArusKasRun::IsiPostingBankDanKas(db, first, last);
    copyLines(db, column, first, last);
}

// The column's lines by its year: the 2003 layout from 2003 on, the earlier one before.
void columnLines(Database &db, Column column, const QDate &date)
{
    if (date.year() >= 2003) {
        StatementLines::run(db, StatementLines::arusKas2003(column, date.year()), column);
        return;
    }
    if (column == Column::Comparison) {
        // A closing figure nobody can tell from another is no opening at all.
        const qint64 stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LAPORANARUSKASLALULALU WHERE tanggal = ?"),
                                        {Sql::date(date)})
                                  .toLongLong();
        if (stored > 1)
            throw std::runtime_error(QStringLiteral("LAPORANARUSKASLALULALU berisi lebih dari satu baris untuk tanggal "
                                                    "%1; kas awal periode tidak dapat ditentukan")
                                         .arg(Sql::date(date).toString())
                                         .toStdString());
    }
    StatementLines::run(db, StatementLines::arusKas(column), column);
}

// Each column's closing cash: the replay of the posted journals of its year up to its date.
void replayBalances(Database &db, const QString &table, const QDate &date)
{
    ColumnReplay::replay(db, table, ColumnReplay::Period{QDate(date.year(), 1, 1), date});
}

} // namespace

namespace ArusKasRun {

void IsiPostingBankDanKas(Database &db, const QDate &first, const QDate &last)
{
    for (const Direction &dir : Directions) {
        const QString list = QString::fromLatin1(dir.list);
        db.exec(db.dialect().emptyTable(list));
        for (const char *kind : dir.kinds) {
            const JournalTables &k = kindOf(kind);
            db.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, jenisjurnal) SELECT %2, %3, ? FROM %4 "
                                   "WHERE posting = 1 AND %3 BETWEEN ? AND ?")
                        .arg(list, k.number, k.date, k.header),
                    {k.kind, Sql::date(first), Sql::date(last)});
        }
    }
}

void twoColumns(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    freshRows(db, arusKasTables(), berjalan, lalu, {true, {}, {}});
    const QString balances =
        QStringLiteral("Posting transactions and generating saldo akhir untuk ") + Sql::date(lalu).toString();
    report(progress, 1, balances);
    replayBalances(db, SaldoArusKasLalu, lalu);
    const QString lines = QStringLiteral("Generating Laporan Arus Kas ") + Sql::date(lalu).toString();
    report(progress, 3, lines);
    journalsOf(db, Column::Comparison, QDate(lalu.year(), 1, 1), lalu);
    columnLines(db, Column::Comparison, lalu);
    report(progress, 5, lines);
    replayBalances(db, SaldoArusKas, berjalan);
    // The current column's journals run on from the comparison date by the calendar, across
    // a year end too: its opening is the comparison closing.
    report(progress, 7, lines);
    journalsOf(db, Column::Current, lalu.addDays(1), berjalan);
    report(progress, 9, lines);
    columnLines(db, Column::Current, berjalan);
    report(progress, 10, lines);
}

void oneColumn(Database &db, const QDate &berjalan, const Progress &progress)
{
    report(progress, 1, StatusFirst);
    db.exec(db.dialect().emptyTable(rows().comparison));
    newRow(db, rows().comparison, berjalan);
    modCariSaldo::PeriodeSaldo(db, SaldoArusKasLalu, berjalan);
    report(progress, 8, QStringLiteral("Perhitungan laporan arus kas..."));
    journalsOf(db, Column::Comparison, QDate(berjalan.year(), 1, 1), berjalan);
    // One column always has the 2003 layout, opening with the report year's opening balances.
    StatementLines::run(db, StatementLines::arusKas2003(Column::Comparison, berjalan.year()), Column::Comparison);
    db.exec(db.dialect().emptyTable(rows().current));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(rows().current, rows().columnList(), rows().comparison));
    report(progress, 10, StatusDone);
}

void twoColumnsLookUp(Database &db, const QDate &berjalan, const QDate &lalu, const Progress &progress)
{
    freshRows(db, arusKasTables(), berjalan, lalu, {true, {}, {}});
    modCariSaldo::PeriodeSaldo(db, SaldoArusKasLalu, lalu);
    journalsOf(db, Column::Comparison, QDate(lalu.year(), 1, 1), lalu);
    report(progress, 4, StatusBalances);
    report(progress, 6, QStringLiteral("Perhitungan laporan arus kas..."));
    StatementLines::run(db, StatementLines::arusKas2003(Column::Comparison, lalu.year()), Column::Comparison);
    if (berjalan == lalu) {
        StatementLines::Term closing;
        closing.source = rows().comparison;
        closing.sumOf = QStringLiteral("kasakhirperiode");
        StatementLines::run(db, {StatementLines::plain(QStringLiteral("kasawalperiode"), QList{closing})}, {},
                            rows().current);
        db.exec(QStringLiteral("UPDATE %1 SET kasakhirperiode = kasawalperiode").arg(rows().current));
    } else {
        // The comparison column is done: its balance table is left holding the report date's,
        // as the current table does.
        modCariSaldo::PeriodeSaldo(db, SaldoArusKasLalu, berjalan);
        modCariSaldo::PeriodeSaldo(db, SaldoArusKas, berjalan);
        journalsOf(db, Column::Current, lalu.addDays(1), berjalan);
        StatementLines::run(db, StatementLines::arusKas2003(Column::Current, berjalan.year()), Column::Current);
    }
    report(progress, 10, StatusDone);
}

} // namespace ArusKasRun

namespace StatementRun {

const Kind &arusKas()
{
    static const Kind k = [] {
        Kind n;
        n.statement = QStringLiteral("Laporan Arus Kas");
        n.lines = &arusKasTables;
        n.computeStatus = QStringLiteral("Perhitungan laporan arus kas...");
        n.oneColumnBody = &ArusKasRun::oneColumn;
        n.twoColumnsBody = &ArusKasRun::twoColumns;
        return n;
    }();
    return k;
}

} // namespace StatementRun
