#include "posting/Posting.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"
#include "posting/BalanceRange.h"
#include "posting/LineRule.h"
#include "shell/MissingAccounts.h"

#include <QSqlQuery>
#include <algorithm>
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

// Work tables of one run, private to the connection: the journals in posting order, their
// lines as the rule reads them, and each line's stamp.
const QString Run = QStringLiteral("posting_run");
const QString Line = QStringLiteral("posting_line");
const QString Stamp = QStringLiteral("posting_stamp");

struct RunJournal
{
    int kind;
    QString nomor;
};

QString reasonOf(const DbError &e)
{
    return e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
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

void dropRunTables(Database &db)
{
    for (const QString &t : {Stamp, Line, Run})
        db.exec(QStringLiteral("DROP TABLE %1").arg(t));
}

// They live only inside the run's transaction: a failed run rolls their creation back.
void createRunTables(Database &db)
{
    const Dialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (urut INTEGER NOT NULL, jenis INTEGER NOT NULL, "
                           "nomorjurnal %2 NOT NULL, tanggaljurnal %3)")
                .arg(Run, d.text(50), d.date()));
    // akun is the account's row in the year's table, ok whether the chart and that row
    // let the line be posted.
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (rid %2 NOT NULL, jenis INTEGER NOT NULL, urut INTEGER NOT NULL, "
                           "nomorakun %3, akun INTEGER, d %4, k %4, mutasi %4, awal %4, ok INTEGER NOT NULL)")
                .arg(Line, d.rowIdType(), d.text(50), d.money()));
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (rid %2 NOT NULL, jenis INTEGER NOT NULL, urut INTEGER NOT NULL, "
                           "stempel %3 NOT NULL)")
                .arg(Stamp, d.rowIdType(), d.money()));
}

// Indexes once the rows are in, and figures for the planner.
void indexRun(Database &db)
{
    db.exec(QStringLiteral("CREATE INDEX %1_jenis ON %1 (jenis, urut)").arg(Run));
    db.exec(QStringLiteral("ANALYZE %1").arg(Run));
}

// The unposted journals of the period, numbered in posting order: date, number, kind.
void listPeriod(Database &db, const QDate &first, const QDate &last)
{
    QStringList parts;
    QVariantList values;
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i) {
        parts << QStringLiteral("SELECT %1 AS jenis, nomorjurnal, tanggaljurnal FROM %2 "
                                "WHERE posting = 0 AND tanggaljurnal BETWEEN ? AND ?")
                     .arg(i)
                     .arg(kinds[i].header);
        values << Sql::date(first) << Sql::date(last);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (urut, jenis, nomorjurnal, tanggaljurnal) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY tanggaljurnal, nomorjurnal, jenis), jenis, nomorjurnal, "
                           "tanggaljurnal FROM (%2) u")
                .arg(Run, parts.join(QStringLiteral(" UNION ALL "))),
            values);
}

std::vector<RunJournal> runJournals(Database &db)
{
    std::vector<RunJournal> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT jenis, nomorjurnal FROM %1 ORDER BY urut").arg(Run));
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString()});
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

// Every line of the run's journals, read once: the line rule's amounts, the change of the
// account's balance, the balance it starts from, and whether the line may be posted at all.
void collectLines(Database &db, const QString &table)
{
    const auto &kinds = JournalKinds::all();
    const QString l = QStringLiteral("l");
    for (int i = 0; i < kinds.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO %1 (rid, jenis, urut, nomorakun, akun, d, k, mutasi, awal, ok) "
                               "SELECT l.%2, r.jenis, r.urut, l.nomorakun, t.nomorurut, %3, %4, %5, "
                               "COALESCE(t.saldo, t.saldoawal, 0), CASE WHEN a.nomorakun IS NOT NULL "
                               "AND t.standarsaldo IN ('Debet', 'Kredit') THEN 1 ELSE 0 END "
                               "FROM %6 r JOIN %7 l ON l.nomorjurnal = r.nomorjurnal "
                               "LEFT JOIN TABELAKUN a ON a.nomorakun = l.nomorakun "
                               "LEFT JOIN %8 t ON t.nomorakun = l.nomorakun WHERE r.jenis = %9")
                    .arg(Line, db.dialect().rowId(), LineRule::debit(l), LineRule::credit(l),
                         LineRule::lineChange(l, QStringLiteral("t.standarsaldo")), Run, kinds[i].lines, table)
                    .arg(i));
}

bool hasBadLines(Database &db)
{
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE ok = 0").arg(Line));
}

// A balance beyond what a money column holds is refused before any stamp is written.
void checkRange(Database &db, const QString &table)
{
    // The journal's number is read only where a breach is looked for line by line.
    const QString lines = QStringLiteral("SELECT p.urut, (SELECT r.nomorjurnal FROM %2 r WHERE r.jenis = p.jenis "
                                         "AND r.urut = p.urut) AS nomorjurnal, p.nomorakun, p.d, p.k FROM %1 p")
                              .arg(Line, Run);
    const auto breach = BalanceRange::firstBreach(db, table, lines, {},
                                                  QStringLiteral("COALESCE(t.saldo, t.saldoawal, 0)"),
                                                  {QStringLiteral("urut")});
    if (breach)
        throw Refused(Refused::OutOfRange,
                      BalanceRange::message(*breach, QStringLiteral("tidak ada jurnal yang diposting")));
}

// Each line's stamp in one pass: its account's running balance over the run's order, the
// journal's own lines counted together (they share their place in that order).
void computeStamps(Database &db)
{
    db.exec(QStringLiteral("INSERT INTO %1 (rid, jenis, urut, stempel) "
                           "SELECT rid, jenis, urut, awal + SUM(mutasi) OVER (PARTITION BY akun ORDER BY urut "
                           "RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM %2")
                .arg(Stamp, Line));
    db.exec(QStringLiteral("CREATE INDEX %1_jenis ON %1 (jenis, urut)").arg(Stamp));
}

// Stamps of the lines of the journals numbered first..last in the run. Zero amounts
// become NULL on the way, so that a posted line shows the one side the rule read.
void applyGroup(Database &db, const std::vector<RunJournal> &journals, int first, int last)
{
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i) {
        const bool present = std::any_of(journals.begin() + (first - 1), journals.begin() + last,
                                         [i](const RunJournal &j) { return j.kind == i; });
        if (!present)
            continue;
        // Positions in the run, written in: a prepared statement costs a server two more trips.
        db.exec(QStringLiteral("UPDATE %1 SET saldo = s.stempel, debet = NULLIF(debet, 0), kredit = NULLIF(kredit, 0) "
                               "FROM %2 s WHERE s.jenis = %3 AND s.urut BETWEEN %4 AND %5 AND s.rid = %1.%6")
                    .arg(kinds[i].lines, Stamp)
                    .arg(i)
                    .arg(first)
                    .arg(last)
                    .arg(db.dialect().rowId()));
    }
}

// Every journal of the run is posted.
void markPosted(Database &db)
{
    const auto &kinds = JournalKinds::all();
    for (int i = 0; i < kinds.size(); ++i)
        db.exec(QStringLiteral("UPDATE %1 SET posting = 1 FROM %2 r WHERE r.jenis = %3 AND r.nomorjurnal = %1.nomorjurnal")
                    .arg(kinds[i].header, Run)
                    .arg(i));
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

// Applies the journals listed in the run table, whose lines are collected, in their order,
// to the year's table.
void apply(Database &db, const QString &table, const std::vector<RunJournal> &journals, const ProgressFn &progress,
           int chunk)
{
    checkRange(db, table);
    computeStamps(db);
    const int total = int(journals.size());
    if (chunk <= 0)
        chunk = defaultChunk(total);
    // The planner prices a scan of a whole line table below a few hundred look-ups by row
    // address; a step of a long run would then read every line of its kind.
    const QStringList scans{QStringLiteral("enable_hashjoin"), QStringLiteral("enable_mergejoin"),
                            QStringLiteral("enable_seqscan")};
    if (db.dialect().isPostgres()) {
        for (const QString &setting : scans)
            db.exec(QStringLiteral("SET LOCAL %1 = off").arg(setting));
    }
    for (int done = 0; done < total; done += chunk) {
        const int last = std::min(total, done + chunk);
        if (progress)
            progress({done, total, journals[done].nomor});
        try {
            applyGroup(db, journals, done + 1, last);
        } catch (const DbError &e) {
            throw Failed(journalsBetween(journals, done, last - 1), reasonOf(e));
        }
    }
    if (db.dialect().isPostgres()) {
        for (const QString &setting : scans)
            db.exec(QStringLiteral("SET LOCAL %1 TO DEFAULT").arg(setting));
    }
    try {
        markPosted(db);
    } catch (const DbError &e) {
        throw Failed(journalsBetween(journals, 0, total - 1), reasonOf(e));
    }
    db.exec(QStringLiteral("UPDATE %1 SET saldo = COALESCE(%1.saldo, %1.saldoawal, 0) + x.total "
                           "FROM (SELECT akun, SUM(mutasi) AS total FROM %2 GROUP BY akun) x "
                           "WHERE x.akun = %1.nomorurut")
                .arg(table, Line));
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
    db.lockRun(lockKey());
    withoutJit(db);
    const QString table = yearTable(db, year, QStringLiteral("posting"));
    createRunTables(db);
    listPeriod(db, QDate(year, 1, 1), periodEnd(year, month));
    indexRun(db);

    modMaintenance::CariAkunTidakTerdaftar(db, year);
    collectLines(db, table);
    if (hasBadLines(db))
        insertBadLines(db, table, year);
    if (modMaintenance::jumlahAkunTidakTerdaftar(db) > 0) {
        dropRunTables(db);
        tx.commit();
        return {Outcome::MissingAccounts, 0};
    }
    const std::vector<RunJournal> journals = runJournals(db);
    if (journals.empty()) {
        dropRunTables(db);
        tx.commit(); // the rebuilt IMPORTAKUN stays
        return {Outcome::NothingToPost, 0};
    }
    db.exec(db.dialect().emptyTable(QStringLiteral("POSTINGJURNAL")));
    db.exec(QStringLiteral("INSERT INTO POSTINGJURNAL (nomorjurnal, tanggaljurnal, jenisjurnal) "
                           "SELECT nomorjurnal, tanggaljurnal, %1 FROM %2 ORDER BY urut")
                .arg(kindTextCase(QStringLiteral("jenis")), Run));
    apply(db, table, journals, progress, chunk);
    dropRunTables(db);
    tx.commit();
    return {Outcome::Posted, int(journals.size())};
}

void postOne(Database &db, int kind, const QString &nomor)
{
    const JournalTables &k = JournalKinds::all().at(kind);
    Transaction tx(db);
    db.lockRun(lockKey());
    withoutJit(db);
    QVariant storedDate;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT tanggaljurnal FROM %1 WHERE nomorjurnal = ? AND posting = 0")
                                  .arg(k.header),
                              {nomor});
        if (!q.next())
            throw Refused(Refused::NoJournal, QStringLiteral("Maaf belum ada transaksi yang dapat diautorisasi"));
        storedDate = q.value(0);
    }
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
    createRunTables(db);
    db.exec(QStringLiteral("INSERT INTO %1 (urut, jenis, nomorjurnal, tanggaljurnal) VALUES (1, %2, ?, ?)")
                .arg(Run)
                .arg(kind),
            {nomor, Sql::date(date)});
    indexRun(db);
    collectLines(db, table);
    if (hasBadLines(db)) {
        db.lockRun(QStringLiteral("IMPORTAKUN"));
        db.exec(db.dialect().emptyTable(QStringLiteral("IMPORTAKUN")));
        insertBadLines(db, table, 0);
        dropRunTables(db);
        tx.commit();
        throw Refused(Refused::MissingAccounts,
                      QStringLiteral("Posting Transaksi tidak dapat dilakukan selama masih ada nomor akun tidak ada"));
    }
    apply(db, table, {{kind, nomor}}, {}, 1);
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
        throw Failed(QString(), reasonOf(e));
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
        throw Failed(nomorJurnal, reasonOf(e));
    }
}

void unpostYear(Database &db, int year)
{
    Transaction tx(db);
    db.lockRun(lockKey());
    const QString table = yearTable(db, year, QStringLiteral("unposting"));
    for (const JournalTables &k : JournalKinds::all())
        db.exec(QStringLiteral("UPDATE %1 SET posting = 0 WHERE posting <> 0 AND tanggaljurnal BETWEEN ? AND ?")
                    .arg(k.header),
                {Sql::date(QDate(year, 1, 1)), Sql::date(QDate(year, 12, 31))});
    db.exec(QStringLiteral("UPDATE %1 SET saldo = COALESCE(saldoawal, 0)").arg(table));
    tx.commit();
}

} // namespace Posting
