#include "posting/Posting.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/RowWriter.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "db/Years.h"
#include "posting/BalanceRange.h"
#include "posting/LineRule.h"
#include "shell/MissingAccounts.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Posting {

Refused::Refused(Reason reason, const QString &text)
    : std::runtime_error(text.toStdString()), m_reason(reason), m_text(text)
{
}

Failed::Failed(const QString &journals, const QString &reason)
    : std::runtime_error(reason.toStdString()), m_journals(journals), m_reason(reason)
{
}

QString Failed::text() const
{
    const QString where = m_journals.isEmpty() ? QString() : QStringLiteral(" pada jurnal %1").arg(m_journals);
    return QStringLiteral("Posting Transaksi gagal%1:\n%2\n\nTidak ada jurnal yang diposting.").arg(where, m_reason);
}

QString lockKey()
{
    return QStringLiteral("posting");
}

QDate periodEnd(int year, int month)
{
    return QDate(year, month, Dates::daysInMonth(month, year));
}

namespace {

// Work tables of one run, private to the connection: the journals in posting order, and
// the accounts a line may be posted to.
const QString Run = QStringLiteral("posting_run");
const QString Postable = QStringLiteral("posting_akun");

struct RunJournal
{
    int kind;
    QString nomor;
    std::optional<qint64> jumlah; // the header's total, when it states one
};

// A row of the year's table that a line may be posted to: where its balance starts.
struct YearRow
{
    qint64 nomorUrut; // its key
    QString nomorAkun;
    qint64 start;
};

struct YearRows
{
    std::vector<YearRow> rows;
    QHash<qint64, int> byNomorUrut;
    double largestStart = 0; // in absolute value
    QSet<QString> inexactStart; // accounts whose start is no whole count of 1/10000
};

// A line of the run as the rule reads it.
struct RunLine
{
    qint64 row;    // its address in its kind's line table (Sql::rowAddress), kept by the run's lock
    qint64 change; // of its account's balance
    int urut;      // its journal's place in the run, from 1
    int account;   // in YearRows::rows
    int kind;
};

struct RunLines
{
    std::vector<RunLine> lines;
    bool allPostable = true; // every line's account is in the chart and the year, of a known side
    double turnover = 0;     // the sum of every change in absolute value
    int beyond = -1;         // a line whose change itself lies beyond the money range
    int inexactUrut = 0;     // the first journal with a line whose amount is not a whole count
    QString inexactAkun;     // that line's account
    // Per journal of the run (by urut): the sums of its lines' debit and credit columns, as
    // the journal window totals them.
    std::vector<__int128> debet, kredit;
};

const QString NothingPosted = QStringLiteral("tidak ada jurnal yang diposting");

QString reasonOf(const DbError &e)
{
    return e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
}

// A failure while journals were written names them; a wait for another desktop that ran out
// is about that desktop, not the journals, and is told once the run has rolled back.
[[noreturn]] void fail(const QString &journals, const DbError &e)
{
    if (e.condition() == DbError::Condition::Busy)
        throw e;
    throw Failed(journals, reasonOf(e));
}

QString yearTable(Database &db, int year, const QString &operation)
{
    const QString table = YearTables::opening(year);
    if (table.isEmpty() || !db.tableExists(table))
        throw Refused(Refused::NoYearTable, QStringLiteral("Tahun %1 tidak mempunyai tabel saldo; %2 tidak dapat dilakukan")
                                                .arg(year)
                                                .arg(operation));
    return table;
}

// PostgreSQL's JIT compiles the run's large statements for longer than they take to run.
void withoutJit(Database &db)
{
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("SET LOCAL jit = off"));
}

// They live only inside the run's transaction: a failed run rolls their creation back.
void createRunTables(Database &db)
{
    const Dialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (urut INTEGER NOT NULL, jenis INTEGER NOT NULL, "
                           "nomorjurnal %2 NOT NULL, tanggaljurnal %3, jumlah %4)")
                .arg(Run, d.text(50), d.date(), d.money()));
    // akun is the account's row in the year's table, sisi its normal side, awal its start.
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (nomorakun %2 NOT NULL, akun INTEGER NOT NULL, sisi %2 NOT NULL, "
                           "awal %3 NOT NULL)")
                .arg(Postable, d.text(50), d.money()));
}

void dropRunTables(Database &db)
{
    for (const QString &t : {Postable, Run})
        db.exec(QStringLiteral("DROP TABLE %1").arg(t));
}

// Indexes once the rows are in, and figures for the planner.
void indexRun(Database &db)
{
    db.exec(QStringLiteral("CREATE INDEX %1_jenis ON %1 (jenis, urut)").arg(Run));
    db.exec(QStringLiteral("ANALYZE %1").arg(Run));
}

// A header total the comparison with its lines would read rounded, or as 0, is refused by
// name before anything is compared or written.
void refuseInexactTotal(Database &db, int kind, const QString &where, const QVariantList &values)
{
    const JournalTables &k = JournalKinds::all().at(kind);
    if (const auto refused = ExactMoney::entryRefusal(db, k.header, QStringLiteral("nomorjurnal"),
                                                      {QStringLiteral("jumlah")}, NothingPosted, where, values, false))
        throw Refused(Refused::InexactAmount, *refused);
}

void refuseInexactTotals(Database &db, const QDate &first, const QDate &last)
{
    for (int i = 0; i < JournalKinds::all().size(); ++i)
        refuseInexactTotal(db, i, QStringLiteral("posting = 0 AND tanggaljurnal BETWEEN ? AND ?"),
                           {Sql::date(first), Sql::date(last)});
}

// The unposted journals of the period, numbered in posting order: date, number, kind.
void listPeriod(Database &db, const QDate &first, const QDate &last)
{
    QStringList parts;
    QVariantList values;
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i) {
        parts << QStringLiteral("SELECT %1 AS jenis, nomorjurnal, tanggaljurnal, jumlah FROM %2 "
                                "WHERE posting = 0 AND tanggaljurnal BETWEEN ? AND ?")
                     .arg(i)
                     .arg(kinds[i].header);
        values << Sql::date(first) << Sql::date(last);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (urut, jenis, nomorjurnal, tanggaljurnal, jumlah) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY tanggaljurnal, nomorjurnal, jenis), jenis, nomorjurnal, "
                           "tanggaljurnal, jumlah FROM (%2) u")
                .arg(Run, parts.join(QStringLiteral(" UNION ALL "))),
            values);
}

std::vector<RunJournal> runJournals(Database &db)
{
    std::vector<RunJournal> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT jenis, nomorjurnal, jumlah FROM %1 ORDER BY urut").arg(Run));
    while (q.next()) {
        std::optional<qint64> jumlah;
        if (!q.value(2).isNull())
            jumlah = q.value(2).toLongLong();
        out.push_back({q.value(0).toInt(), q.value(1).toString(), jumlah});
    }
    return out;
}

// Lines of the run's journals of one kind whose account the chart or the year's table
// lacks, or whose normal side is neither 'Debet' nor 'Kredit'. With the year, lines that
// the fixed-code scan has listed already are left out.
QString badLines(int kind, const QString &table, int fixedScanYear, QVariantList &values)
{
    const JournalTables &k = JournalKinds::all().at(kind);
    QString sql = QStringLiteral("SELECT l.nomorjurnal, l.nomorakun, l.debet, l.kredit FROM %1 l "
                                 "JOIN %2 r ON r.nomorjurnal = l.nomorjurnal AND r.jenis = %3 "
                                 "WHERE (NOT EXISTS (SELECT 1 FROM TABELAKUN a WHERE a.nomorakun = l.nomorakun) "
                                 "OR NOT EXISTS (SELECT 1 FROM %4 y WHERE y.nomorakun = l.nomorakun "
                                 "AND y.standarsaldo IN ('Debet', 'Kredit')))")
                      .arg(k.lines, Run)
                      .arg(kind)
                      .arg(table);
    if (fixedScanYear) {
        sql += QStringLiteral(" AND NOT (l.nomorakun IS NOT NULL AND l.nomorjurnal LIKE ? "
                              "AND NOT EXISTS (SELECT 1 FROM TABELAKUN a WHERE a.nomorakun = l.nomorakun))");
        values << QStringLiteral("%1/%2/%").arg(k.fixedCode).arg(fixedScanYear);
    }
    return sql;
}

void insertBadLines(Database &db, const QString &table, int fixedScanYear)
{
    for (int i = 0; i < JournalKinds::all().size(); ++i) {
        QVariantList values;
        const QString select = badLines(i, table, fixedScanYear, values);
        db.exec(QStringLiteral("INSERT INTO IMPORTAKUN (nomor_jurnal, nomor_akun, debet, kredit) %1").arg(select), values);
    }
}

void lockTable(Database &db, const QString &table)
{
    const QString sql = db.dialect().lockTable(table);
    if (!sql.isEmpty())
        db.exec(sql);
}

// Other desktops may read but not write the journals until the run ends: it posts the
// headers as it read them (date, total, unposted) with the lines it read, and a line's
// address stays where it was read. Taken in the one lock order (Database::lockRun): the
// import's run lock, the header tables, then the line tables. SQLite has one write lock
// for the file: taken now, before the first read, no other program's write comes between
// what the run reads and what it writes.
void lockJournals(Database &db)
{
    db.lockRun(QStringLiteral("IMPORTAKUN"));
    if (!db.dialect().isPostgres()) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE 0 = 1").arg(JournalKinds::all().front().header));
        return;
    }
    for (const JournalTables &k : JournalKinds::all())
        lockTable(db, k.header);
    for (const JournalTables &k : JournalKinds::all())
        lockTable(db, k.lines);
}

// ... and the year's table after them: the balances start where the run read them.
void lockRunTables(Database &db, const QString &table)
{
    lockJournals(db);
    lockTable(db, table);
}

// The accounts of the chart that the year's table holds with a normal side the rule knows:
// the ones a line may be posted to, with where their balances start, in one read of the
// year's table. One look-up per line, in an index that holds all a line needs, costs SQLite
// far less than one in the chart and one in the year. A start is copied as stored: an older
// book's text or real of a whole count would become a count in the work table's integer column.
void listAccounts(Database &db, const QString &table)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, akun, sisi, awal) "
                           "SELECT t.nomorakun, t.nomorurut, t.standarsaldo, %3 "
                           "FROM %2 t WHERE t.standarsaldo IN ('Debet', 'Kredit') "
                           "AND EXISTS (SELECT 1 FROM TABELAKUN a WHERE a.nomorakun = t.nomorakun)")
                .arg(Postable, table, db.dialect().copiedMoney(QStringLiteral("COALESCE(t.saldo, t.saldoawal, 0)"))));
    db.exec(QStringLiteral("CREATE INDEX %1_nomor ON %1 (nomorakun, akun, sisi)").arg(Postable));
}

YearRows readYear(Database &db)
{
    YearRows out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT akun, nomorakun, awal, %2 FROM %1")
                              .arg(Postable, db.dialect().inexactMoney(QStringLiteral("awal"))));
    while (q.next()) {
        const qint64 start = q.value(2).toLongLong();
        if (q.value(3).toBool())
            out.inexactStart.insert(q.value(1).toString());
        out.byNomorUrut.insert(q.value(0).toLongLong(), int(out.rows.size()));
        out.rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), start});
        out.largestStart = std::max(out.largestStart, std::abs(double(start)));
    }
    return out;
}

// Every line of the run's journals, read once: the line rule's change of its account's
// balance, whether the line may be posted at all, and whether its amounts are exact.
RunLines readLines(Database &db, const YearRows &year)
{
    RunLines out;
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT l.%1, r.urut, x.akun, %2, "
                                             "CASE WHEN %7 THEN COALESCE(l.nomorakun, '') END, l.debet, l.kredit FROM %3 r "
                                             "JOIN %4 l ON l.nomorjurnal = r.nomorjurnal "
                                             "LEFT JOIN %5 x ON x.nomorakun = l.nomorakun WHERE r.jenis = %6")
                                  .arg(db.dialect().rowId(),
                                       LineRule::lineChange(QStringLiteral("l"), QStringLiteral("x.sisi")), Run,
                                       kinds[i].lines, Postable)
                                  .arg(i)
                                  .arg(LineRule::inexact(db.dialect(), QStringLiteral("l"))));
        while (q.next()) {
            const int urut = q.value(1).toInt();
            if (urut >= int(out.debet.size())) {
                out.debet.resize(urut + 1, 0);
                out.kredit.resize(urut + 1, 0);
            }
            out.debet[urut] += q.value(5).toLongLong();
            out.kredit[urut] += q.value(6).toLongLong();
            if (!q.value(4).isNull() && (out.inexactUrut == 0 || q.value(1).toInt() < out.inexactUrut)) {
                out.inexactUrut = q.value(1).toInt();
                out.inexactAkun = q.value(4).toString();
            }
            if (q.value(2).isNull()) {
                out.allPostable = false;
                continue;
            }
            const auto account = year.byNomorUrut.constFind(q.value(2).toLongLong());
            if (account == year.byNomorUrut.constEnd())
                throw DbError(QString(), QStringLiteral("Akun baris jurnal tidak ada di antara akun yang dibaca"));
            bool exact = false;
            const qint64 change = q.value(3).toLongLong(&exact);
            // SQLite turns an integer result beyond 64 bits into floating point.
            if (!exact && out.beyond < 0)
                out.beyond = int(out.lines.size());
            out.turnover += std::abs(double(change));
            out.lines.push_back({Sql::rowAddress(db.dialect(), q.value(0)), change, q.value(1).toInt(), *account, i});
        }
    }
    return out;
}

Refused outOfRange(const QString &nomorJurnal, const QString &nomorAkun)
{
    return Refused(Refused::OutOfRange,
                   BalanceRange::message({nomorJurnal, nomorAkun}, QStringLiteral("tidak ada jurnal yang diposting")));
}

// A line whose amount the rule would read rounded is refused before anything is written.
void refuseInexact(Database &db, const RunLines &run)
{
    if (run.inexactUrut == 0)
        return;
    const QString nomor =
        db.scalar(QStringLiteral("SELECT nomorjurnal FROM %1 WHERE urut = ?").arg(Run), {run.inexactUrut}).toString();
    throw Refused(Refused::InexactAmount,
                  LineRule::inexactMessage(nomor, run.inexactAkun, QStringLiteral("tidak ada jurnal yang diposting")));
}

// A start the rule would read rounded (a real number in an older book) is refused the same way.
void refuseInexactStart(const RunLines &run, const YearRows &year, const std::vector<RunJournal> &journals,
                        const QString &table)
{
    if (year.inexactStart.isEmpty())
        return;
    const RunLine *first = nullptr;
    for (const RunLine &line : run.lines)
        if (year.inexactStart.contains(year.rows[line.account].nomorAkun) && (!first || line.urut < first->urut))
            first = &line;
    if (!first)
        return;
    throw Refused(Refused::InexactAmount,
                  QStringLiteral("Saldo akun %1 di %2 bukan nilai uang yang tepat (jurnal %3); "
                                 "tidak ada jurnal yang diposting")
                      .arg(year.rows[first->account].nomorAkun, table, journals[first->urut - 1].nomor));
}

// A journal whose header states a total, as the journal window and the import save it, is
// posted only as they would have saved it: its lines balance and its total is their debit
// total. Otherwise it is being corrected on another desktop or was changed by hand. A header
// without a total was never saved so (older books) and keeps the rule of its lines alone.
void refuseUnbalanced(const RunLines &run, const std::vector<RunJournal> &journals)
{
    for (size_t u = 1; u <= journals.size(); ++u) {
        const RunJournal &j = journals[u - 1];
        if (!j.jumlah)
            continue;
        const __int128 d = u < run.debet.size() ? run.debet[u] : 0;
        const __int128 k = u < run.kredit.size() ? run.kredit[u] : 0;
        if (d != k)
            throw Refused(Refused::Unbalanced,
                          QStringLiteral("Jumlah mutasi debet dan kredit jurnal %1 tidak sama; "
                                         "tidak ada jurnal yang diposting")
                              .arg(j.nomor));
        if (__int128(*j.jumlah) != d)
            throw Refused(Refused::Unbalanced,
                          QStringLiteral("Jumlah jurnal %1 tidak sama dengan jumlah mutasinya; "
                                         "tidak ada jurnal yang diposting")
                              .arg(j.nomor));
    }
}

// A balance beyond what a money column holds is refused before any stamp is written.
void checkRange(Database &db, const QString &table, const RunLines &run, const YearRows &year,
                const std::vector<RunJournal> &journals)
{
    if (run.beyond < 0 && !BalanceRange::mayLeaveRange(run.turnover, year.largestStart))
        return;
    QStringList parts;
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i)
        parts << QStringLiteral("SELECT r.urut, r.nomorjurnal, l.nomorakun, %1 AS d, %2 AS k FROM %3 r "
                                "JOIN %4 l ON l.nomorjurnal = r.nomorjurnal WHERE r.jenis = %5")
                     .arg(LineRule::debit(QStringLiteral("l")), LineRule::credit(QStringLiteral("l")), Run,
                          kinds[i].lines)
                     .arg(i);
    const auto breach =
        BalanceRange::firstBreach(db, table, parts.join(QStringLiteral(" UNION ALL ")), {},
                                  QStringLiteral("COALESCE(t.saldo, t.saldoawal, 0)"), {QStringLiteral("urut")});
    if (breach)
        throw outOfRange(breach->nomorJurnal, breach->nomorAkun);
    if (run.beyond >= 0) {
        const RunLine &line = run.lines[run.beyond];
        throw outOfRange(journals[line.urut - 1].nomor, year.rows[line.account].nomorAkun);
    }
}

// The lines in the run's order: the positions in RunLines::lines, journal after journal.
std::vector<int> inRunOrder(const RunLines &run, int journals)
{
    std::vector<int> first(journals + 2, 0);
    for (const RunLine &line : run.lines)
        ++first[line.urut + 1];
    for (int u = 1; u < int(first.size()); ++u)
        first[u] += first[u - 1];
    std::vector<int> order(run.lines.size());
    for (int i = 0; i < int(run.lines.size()); ++i)
        order[first[run.lines[i].urut]++] = i;
    return order;
}

// Each line's stamp: its account's balance after the line's whole journal. `balances`
// starts at the year's starts and ends at the balances after the run.
std::vector<qint64> computeStamps(const RunLines &run, const std::vector<int> &order, std::vector<qint64> &balances)
{
    std::vector<qint64> stamps(run.lines.size());
    for (size_t begin = 0; begin < order.size();) {
        const int urut = run.lines[order[begin]].urut;
        size_t end = begin;
        // Sums wrap modulo 2^64: the range check has found every journal's balances in range,
        // so they come out exact even where a sum part-way through a journal would not.
        for (; end < order.size() && run.lines[order[end]].urut == urut; ++end) {
            const RunLine &line = run.lines[order[end]];
            balances[line.account] = qint64(quint64(balances[line.account]) + quint64(line.change));
        }
        for (size_t i = begin; i < end; ++i)
            stamps[order[i]] = balances[run.lines[order[i]].account];
        begin = end;
    }
    return stamps;
}

// Writes the stamps of the lines order[begin..end). Zero amounts become NULL on the way,
// so that a posted line shows the one side the rule read.
void writeStamps(Sql::RowWriter &writer, const RunLines &run, const std::vector<int> &order,
                 const std::vector<qint64> &stamps, size_t begin, size_t end)
{
    std::vector<std::vector<Sql::RowValue>> byKind(JournalKinds::all().size());
    for (size_t i = begin; i < end; ++i) {
        const RunLine &line = run.lines[order[i]];
        byKind[line.kind].push_back({line.row, stamps[order[i]]});
    }
    writer.write(byKind);
}

// Every journal of the run is posted as it was read: unposted, of the date it was listed
// under. One changed or deleted meanwhile fails the run.
void markPosted(Database &db, int total)
{
    const auto &kinds = JournalKinds::all();
    int marked = 0;
    for (int i = 0; i < kinds.size(); ++i)
        marked += db.exec(QStringLiteral("UPDATE %1 SET posting = 1 FROM %2 r WHERE r.jenis = %3 "
                                         "AND r.nomorjurnal = %1.nomorjurnal AND %1.posting = 0 "
                                         "AND %1.tanggaljurnal = r.tanggaljurnal")
                              .arg(kinds[i].header, Run)
                              .arg(i))
                      .numRowsAffected();
    if (marked != total)
        throw DbError(QString(), QStringLiteral("Jurnal telah diubah atau dihapus oleh pemakai lain: %1 dari %2 "
                                                "jurnal dapat ditandai diposting")
                                     .arg(marked)
                                     .arg(total));
}

QString journalsBetween(const std::vector<RunJournal> &journals, int first, int last)
{
    return first == last ? journals[first].nomor
                         : QStringLiteral("%1 s.d. %2").arg(journals[first].nomor, journals[last].nomor);
}

// Every journal while a run is short; about a hundred steps however long it is.
int defaultChunk(int total)
{
    return std::max(1, (total + 99) / 100);
}

// Applies the journals listed in the run table, whose lines are read, in their order, to
// the year's table.
void apply(Database &db, const QString &table, const YearRows &year, const RunLines &run,
           const std::vector<RunJournal> &journals, const ProgressFn &progress, int chunk)
{
    checkRange(db, table, run, year, journals);
    const int total = int(journals.size());
    const std::vector<int> order = inRunOrder(run, total);
    std::vector<qint64> balances;
    for (const YearRow &row : year.rows)
        balances.push_back(row.start);
    const std::vector<qint64> stamps = computeStamps(run, order, balances);

    QList<Sql::RowWriter::Table> lineTables;
    for (const JournalTables &k : JournalKinds::all())
        lineTables.push_back({k.lines, QStringLiteral("saldo = %1, debet = NULLIF(debet, 0), kredit = NULLIF(kredit, 0)"),
                              QString()}); // by address: no key, and the run's lock keeps them in place
    Sql::RowWriter writer(db, lineTables);
    if (chunk <= 0)
        chunk = defaultChunk(total);
    size_t begin = 0;
    for (int done = 0; done < total; done += chunk) {
        const int last = std::min(total, done + chunk);
        if (progress)
            progress({done, total, journals[done].nomor});
        size_t end = begin;
        while (end < order.size() && run.lines[order[end]].urut <= last)
            ++end;
        try {
            writeStamps(writer, run, order, stamps, begin, end);
        } catch (const DbError &e) {
            fail(journalsBetween(journals, done, last - 1), e);
        }
        begin = end;
    }
    try {
        markPosted(db, total);
    } catch (const DbError &e) {
        fail(journalsBetween(journals, 0, total - 1), e);
    }
    std::vector<bool> moved(year.rows.size(), false);
    for (const RunLine &line : run.lines)
        moved[line.account] = true;
    std::vector<std::vector<Sql::RowValue>> after(1);
    for (size_t a = 0; a < year.rows.size(); ++a) {
        if (moved[a])
            after[0].push_back({year.rows[a].nomorUrut, balances[a]});
    }
    try {
        Sql::RowWriter(db, {{table, QStringLiteral("saldo = %1"), QStringLiteral("nomorurut")}}).write(after);
    } catch (const DbError &e) {
        fail(journalsBetween(journals, 0, total - 1), e);
    }
    if (progress)
        progress({total, total, journals.back().nomor});
}

QString kindTextCase(const QString &column)
{
    QString sql = QStringLiteral("CASE %1").arg(column);
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(kinds[i].kind);
    return sql + QStringLiteral(" END");
}

BatchResult postPeriod(Database &db, int year, int month, const ProgressFn &progress, int chunk)
{
    Transaction tx(db);
    // The posting lock, and on SQLite the book's write lock, before the first read: a
    // transaction that has read cannot wait for the write lock, only fail.
    YearBalances::waitForPosting(db);
    withoutJit(db);
    const QString table = yearTable(db, year, QStringLiteral("posting"));
    lockRunTables(db, table);
    refuseInexactTotals(db, QDate(year, 1, 1), periodEnd(year, month));
    // IMPORTAKUN's list and file show the amounts it copies: an inexact one would reach them as a number.
    if (const auto refused = modMaintenance::inexactAmount(db, year, NothingPosted))
        throw Refused(Refused::InexactAmount, *refused);
    createRunTables(db);
    listPeriod(db, QDate(year, 1, 1), periodEnd(year, month));
    indexRun(db);

    modMaintenance::CariAkunTidakTerdaftar(db, year);
    listAccounts(db, table);
    const YearRows accounts = readYear(db);
    const RunLines lines = readLines(db, accounts);
    refuseInexact(db, lines);
    if (!lines.allPostable)
        insertBadLines(db, table, year);
    if (modMaintenance::jumlahAkunTidakTerdaftar(db) > 0) {
        dropRunTables(db);
        tx.commit();
        return {Outcome::MissingAccounts, 0};
    }
    const std::vector<RunJournal> journals = runJournals(db);
    refuseInexactStart(lines, accounts, journals, table);
    refuseUnbalanced(lines, journals);
    if (journals.empty()) {
        dropRunTables(db);
        tx.commit(); // the rebuilt IMPORTAKUN stays
        return {Outcome::NothingToPost, 0};
    }
    db.exec(db.dialect().emptyTable(QStringLiteral("POSTINGJURNAL")));
    db.exec(QStringLiteral("INSERT INTO POSTINGJURNAL (nomorjurnal, tanggaljurnal, jenisjurnal) "
                           "SELECT nomorjurnal, tanggaljurnal, %1 FROM %2 ORDER BY urut")
                .arg(kindTextCase(QStringLiteral("jenis")), Run));
    apply(db, table, accounts, lines, journals, progress, chunk);
    dropRunTables(db);
    tx.commit();
    return {Outcome::Posted, int(journals.size())};
}

void postOne(Database &db, int kind, const QString &nomor)
{
    const JournalTables &k = JournalKinds::all().at(kind);
    Transaction tx(db);
    YearBalances::waitForPosting(db); // as postPeriod
    withoutJit(db);
    // Read under the lock: the journal is posted as it stands when the run commits.
    lockJournals(db);
    QVariant storedDate;
    QVariant jumlah;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT tanggaljurnal, jumlah FROM %1 WHERE nomorjurnal = ? AND posting = 0")
                                  .arg(k.header),
                              {nomor});
        if (!q.next())
            throw Refused(Refused::NoJournal, QStringLiteral("Maaf belum ada transaksi yang dapat diautorisasi"));
        storedDate = q.value(0);
        jumlah = q.value(1);
    }
    refuseInexactTotal(db, kind, QStringLiteral("nomorjurnal = ? AND posting = 0"), {nomor});
    const QDate date = Dates::fromSql(storedDate);
    if (!date.isValid())
        throw Refused(Refused::NoYearTable,
                      QStringLiteral("Jurnal %1 tidak bertanggal; posting tidak dapat dilakukan").arg(nomor));
    const QString table = yearTable(db, date.year(), QStringLiteral("posting"));
    for (const JournalTables &other : JournalKinds::all()) {
        if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE posting = 0 AND tanggaljurnal < ?").arg(other.header),
                      {Sql::date(date)}))
            throw Refused(Refused::OlderUnposted,
                          QStringLiteral("Posting tidak dapat dilakukan selama masih ada transaksi yang belum "
                                         "diposting sebelum tanggal: %1")
                              .arg(Dates::longDate(date)));
    }
    lockTable(db, table);
    createRunTables(db);
    db.exec(QStringLiteral("INSERT INTO %1 (urut, jenis, nomorjurnal, tanggaljurnal, jumlah) VALUES (1, %2, ?, ?, ?)")
                .arg(Run)
                .arg(kind),
            {nomor, Sql::date(date), jumlah.isNull() ? Sql::nullInt() : jumlah});
    indexRun(db);
    listAccounts(db, table);
    const YearRows accounts = readYear(db);
    const RunLines lines = readLines(db, accounts);
    refuseInexact(db, lines);
    if (!lines.allPostable) {
        db.lockRun(QStringLiteral("IMPORTAKUN"));
        db.exec(db.dialect().emptyTable(QStringLiteral("IMPORTAKUN")));
        insertBadLines(db, table, 0);
        dropRunTables(db);
        tx.commit();
        throw Refused(Refused::MissingAccounts,
                      QStringLiteral("Posting Transaksi tidak dapat dilakukan selama masih ada nomor akun tidak ada"));
    }
    const std::vector<RunJournal> journals = runJournals(db);
    refuseInexactStart(lines, accounts, journals, table);
    refuseUnbalanced(lines, journals);
    apply(db, table, accounts, lines, journals, {}, 1);
    dropRunTables(db);
    tx.commit();
}

} // namespace

BatchResult postUpTo(Database &db, int year, int month, const ProgressFn &progress, int chunk)
{
    if (month < 1 || month > 12)
        throw std::invalid_argument("month outside 1..12");
    try {
        return postPeriod(db, year, month, progress, chunk);
    } catch (const DbError &e) {
        throw Failed(QString(), reasonOf(e.withBusyRuns()));
    }
}

void postJournal(Database &db, const QString &kind, const QString &nomorJurnal)
{
    const JournalTables *k = JournalKinds::byKind(kind);
    if (!k)
        throw std::invalid_argument("unknown journal kind");
    const int index = int(k - JournalKinds::all().data());
    try {
        postOne(db, index, nomorJurnal);
    } catch (const DbError &e) {
        if (e.condition() == DbError::Condition::Busy)
            throw Failed(QString(), reasonOf(e.withBusyRuns()));
        throw Failed(nomorJurnal, reasonOf(e));
    }
}

void unpostYear(Database &db, int year)
{
    Transaction tx(db);
    // Before the year's table is looked for: on SQLite a transaction that has read cannot wait.
    YearBalances::waitForPosting(db);
    yearTable(db, year, QStringLiteral("unposting"));
    const QString table = YearBalances::lockYear(db, year);
    // The headers first, in the one lock order, so that a journal window's save waits for it.
    for (const JournalTables &k : JournalKinds::all())
        lockTable(db, k.header);
    // Every running balance starts again from its opening balance, copied as stored.
    if (const auto refused = ExactMoney::refusal(
            db, table, {QStringLiteral("saldoawal")},
            QStringLiteral("unposting tahun %1 tidak dapat dilakukan. Tidak ada yang diubah.").arg(year)))
        throw YearBalances::Refused(*refused);
    for (const JournalTables &k : JournalKinds::all())
        db.exec(QStringLiteral("UPDATE %1 SET posting = 0 WHERE posting <> 0 AND tanggaljurnal BETWEEN ? AND ?")
                    .arg(k.header),
                {Sql::date(QDate(year, 1, 1)), Sql::date(QDate(year, 12, 31))});
    db.exec(QStringLiteral("UPDATE %1 SET saldo = COALESCE(saldoawal, 0)").arg(table));
    tx.commit();
}

} // namespace Posting
