#include "ledger/TransaksiImport.h"

#include "db/BulkInsert.h"
#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "db/Years.h"
#include "journals/JournalLines.h"
#include "journals/NewEntryLock.h"
#include "ledger/ImportChecks.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <limits>

namespace TransaksiImport {

QString lockKey()
{
    return QStringLiteral("IMPORTAKUN");
}

InvalidSource::InvalidSource(const QString &cause) : std::runtime_error(cause.toStdString()), m_cause(cause) {}

QString InvalidSource::text() const
{
    return QStringLiteral("Source database can't be found please verify your data source\n\n%1").arg(m_cause);
}

std::optional<Refusal> checkRange(Database &db, const QDate &from, const QDate &to)
{
    if (from.year() != to.year())
        return Refusal{QStringLiteral("Impor data transaksi harus pada tahun yang sama"),
                       QStringLiteral("Impor Transaksi")};
    if (to < from)
        return Refusal{QStringLiteral("Tanggal akhir jurnal tidak boleh lebih kecil dari tanggal awl jurnal"),
                       QStringLiteral("Tanggal Jurnal")};
    const QString table = YearTables::opening(from.year());
    if (table.isEmpty() || !db.tableExists(table))
        return Refusal{QStringLiteral("Tahun %1 tidak mempunyai tabel saldo; impor transaksi tidak dapat dilakukan")
                           .arg(from.year()),
                       QStringLiteral("Impor Transaksi")};
    return std::nullopt;
}

namespace {

// The attached source's schema name on SQLite books.
const QString Alias = QStringLiteral("marvesta_src");

struct SourceTable
{
    QString name;
    QStringList columns; // what the import reads, in the staging table's order
};

const QList<SourceTable> &sourceTables()
{
    static const QList<SourceTable> tables{
        {QStringLiteral("KVVOUCHER"),
         {QStringLiteral("no_voucher"), QStringLiteral("tanggal"), QStringLiteral("keterangan"),
          QStringLiteral("nm_operator"), QStringLiteral("jumlah_mutasi")}},
        {QStringLiteral("KVJURNAL"),
         {QStringLiteral("no_voucher"), QStringLiteral("kd_noakun"), QStringLiteral("jumlah_debet"),
          QStringLiteral("jumlah_kredit")}},
        {QStringLiteral("KVNOAKUN"),
         {QStringLiteral("kd_noakun"), QStringLiteral("nm_akun"), QStringLiteral("std_saldo"),
          QStringLiteral("jns_akun")}},
    };
    return tables;
}

// The columns of a PostgreSQL source table, named as the import's statements name it: the
// table those statements reach through the search path, whichever schema holds it (the first
// schema that exists may be the reading user's own, without the table).
const char PgColumnsOf[] = "FROM information_schema.columns c JOIN pg_namespace n ON n.nspname = c.table_schema "
                           "JOIN pg_class r ON r.relnamespace = n.oid AND r.relname = c.table_name "
                           "WHERE r.oid = to_regclass(?)";

// Reads the source through a connection: the books' own (attached file) or the source's.
struct Source
{
    Database &db;
    QString prefix; // "marvesta_src." when attached to the books
    QString schema; // SQLite schema name of the source on that connection
    QString describe;
    QString date; // its vouchers' date as text (dateText), once validated

    QString table(const QString &name) const { return prefix + name; }

    QStringList columnsOf(const QString &tableName) const
    {
        QStringList out;
        QSqlQuery q =
            db.dialect().isPostgres()
                ? db.exec(QStringLiteral("SELECT c.column_name %1").arg(QLatin1String(PgColumnsOf)), {table(tableName)})
                : db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tableName, schema});
        while (q.next())
            out << q.value(0).toString().toLower();
        return out;
    }
};

// A source date as text on the connection that reads the source, written by the source itself:
// a time stamp keeps its fraction of a second, which the driver would round into the next second
// (and day). A SQLite BLOB is written as its literal, which no date check takes for a date, whatever
// its bytes spell. A PostgreSQL time stamp with time zone is read as the local time of the source
// session's zone, as the time stamp its voucher was entered with: its text would carry the offset,
// and the driver's value is in UTC, a day off near midnight.
QString dateText(const Source &src)
{
    if (!src.db.dialect().isPostgres())
        return QStringLiteral("CASE WHEN typeof(tanggal) = 'blob' THEN 'x''' || hex(tanggal) || '''' "
                              "ELSE CAST(tanggal AS TEXT) END");
    const bool zoned = src.db.exists(
        QStringLiteral("SELECT 1 %1 AND c.column_name = 'tanggal' AND c.data_type = 'timestamp with time zone'")
            .arg(QLatin1String(PgColumnsOf)),
        {src.table(QStringLiteral("KVVOUCHER"))});
    return zoned ? QStringLiteral("CAST(CAST(tanggal AS TIMESTAMP) AS TEXT)") : QStringLiteral("CAST(tanggal AS TEXT)");
}

// The source vouchers a run reads: those dated in the range, up to the end of its last day so
// that a time of day on that day reaches the checks (whose day is the date part), and
// those whose date is missing or no real date, which no range holds and the checks list as refused.
// A time stamp with time zone compares with the range's days as the session's local midnights.
QString inRange(const Source &src)
{
    return QStringLiteral("((tanggal >= ? AND tanggal < ?) OR tanggal IS NULL OR NOT %1)")
        .arg(ImportChecks::realDateSql(src.date));
}

QVariantList range(const QDate &from, const QDate &to)
{
    return {Sql::date(from), Sql::date(to.addDays(1))};
}

// An amount as the checks read it. A SQLite real that is a whole number within range
// becomes its digits, a larger one digits beyond the range (its printed digits, or 2^63, the
// one real whose printed digits fall within it) and any other shows its fraction;
// PostgreSQL's values arrive exactly and are written out in C++.
QString amountText(const Dialect &d, const QString &column)
{
    if (d.isPostgres())
        return column;
    return QStringLiteral("CASE WHEN typeof(%1) <> 'real' THEN CAST(%1 AS TEXT) "
                          "WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "WHEN abs(%1) >= 9223372036854775807 THEN CASE WHEN %1 < 0 THEN '-' ELSE '' END || "
                          "CASE WHEN LENGTH(printf('%.0f', abs(%1))) > 19 OR printf('%.0f', abs(%1)) > "
                          "'9223372036854775807' THEN printf('%.0f', abs(%1)) ELSE '9223372036854775808' END "
                          "ELSE printf('%!.10f', %1) END")
        .arg(column);
}

// A SQLite source amount that is a plain count: an integer from 0 up, staged as it is.
QString plainCountSql(const QString &column)
{
    return QStringLiteral("CASE WHEN typeof(%1) = 'integer' AND %1 >= 0 THEN %1 END").arg(column);
}

// Tables, columns, and account numbers that must be unique; then how its date reads.
void validate(Source &src)
{
    for (const SourceTable &t : sourceTables()) {
        const QStringList have = src.columnsOf(t.name);
        if (have.isEmpty())
            throw InvalidSource(QStringLiteral("%1:\ntabel %2 tidak ada").arg(src.describe, t.name));
        for (const QString &c : t.columns)
            if (!have.contains(c))
                throw InvalidSource(
                    QStringLiteral("%1:\nkolom %2 tidak ada pada tabel %3").arg(src.describe, c, t.name));
    }
    const auto duplicates = [&](const QString &sql, const QVariantList &values) {
        QStringList out;
        QSqlQuery q = src.db.exec(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const QStringList accounts =
        duplicates(QStringLiteral("SELECT kd_noakun FROM %1 WHERE kd_noakun IS NOT NULL "
                                  "GROUP BY kd_noakun HAVING COUNT(*) > 1 ORDER BY 1")
                       .arg(src.table(QStringLiteral("KVNOAKUN"))),
                   {});
    if (!accounts.isEmpty())
        throw InvalidSource(QStringLiteral("%1:\nnomor akun ganda pada tabel KVNOAKUN: %2")
                                .arg(src.describe, accounts.join(QStringLiteral(", "))));
    src.date = dateText(src);
}

// The source's select lists: numbers as they are, amounts as text, for the checks.
QString voucherSelect(const Source &src)
{
    const Dialect &d = src.db.dialect();
    return QStringLiteral("SELECT no_voucher, %1, keterangan, nm_operator, %2 FROM %3 WHERE %4")
        .arg(src.date, amountText(d, QStringLiteral("jumlah_mutasi")), src.table(QStringLiteral("KVVOUCHER")),
             inRange(src));
}

QString lineSelect(const Source &src, const QString &vouchers)
{
    const Dialect &d = src.db.dialect();
    return QStringLiteral("SELECT j.no_voucher, TRIM(j.kd_noakun, ?), %1, %2 FROM %3 j "
                          "WHERE j.no_voucher IN (%4)")
        .arg(amountText(d, QStringLiteral("j.jumlah_debet")), amountText(d, QStringLiteral("j.jumlah_kredit")),
             src.table(QStringLiteral("KVJURNAL")), vouchers);
}

QString accountSelect(const Source &src)
{
    return QStringLiteral("SELECT kd_noakun, nm_akun, std_saldo, jns_akun FROM %1")
        .arg(src.table(QStringLiteral("KVNOAKUN")));
}

void emptyStaging(Database &db, const QString &table)
{
    db.exec(db.dialect().emptyTable(table));
}

void report(const ProgressFn &progress, int value, const QString &status = QString())
{
    if (progress)
        progress(value, status);
}

const QString HeaderStatus = QStringLiteral("Verifying and taking header of transactions");
const QString DetailStatus = QStringLiteral("Verifying and taking detail of transactions");
const QString AccountStatus = QStringLiteral("Verifying and taking detail of nomor akun");

// The attached source's lines, read in place by the checks rather than copied first.
ImportChecks::Lines attachedLines(const Source &src)
{
    const Dialect &d = src.db.dialect();
    const QString debet = QStringLiteral("j.jumlah_debet"), kredit = QStringLiteral("j.jumlah_kredit");
    return {QStringLiteral("(SELECT j.no_voucher AS sumber, TRIM(j.kd_noakun, :blanks) AS kd_noakun, %1 AS "
                           "jumlah_debet, %2 AS jumlah_kredit, %3 AS debet, %4 AS kredit FROM %5 j)")
                .arg(amountText(d, debet), amountText(d, kredit), plainCountSql(debet), plainCountSql(kredit),
                     src.table(QStringLiteral("KVJURNAL")))};
}

// Source file attached to the books' connection: set-based copies inside the transaction.
void copyAttached(Database &books, const Source &src, const QDate &from, const QDate &to, const ProgressFn &progress)
{
    report(progress, 1, HeaderStatus);
    emptyStaging(books, QStringLiteral("KVVOUCHERSUMBER"));
    report(progress, 2);
    books.exec(QStringLiteral("INSERT INTO KVVOUCHERSUMBER (sumber, nomor, tanggal, keterangan, nm_operator, "
                              "jumlah_mutasi, jumlah) SELECT no_voucher, %1, %6, keterangan, "
                              "nm_operator, %2, %3 FROM %4 WHERE %5")
                   .arg(ImportChecks::numberSql(QStringLiteral("no_voucher")),
                        amountText(src.db.dialect(), QStringLiteral("jumlah_mutasi")),
                        plainCountSql(QStringLiteral("jumlah_mutasi")), src.table(QStringLiteral("KVVOUCHER")),
                        inRange(src), src.date),
               QVariantList{ImportChecks::blanks()} + range(from, to));
    report(progress, 3);
    report(progress, -1, DetailStatus);
    emptyStaging(books, QStringLiteral("KVJURNALSUMBER"));
    report(progress, 4);
    report(progress, 5);
    report(progress, -1, AccountStatus);
    emptyStaging(books, QStringLiteral("KVNOAKUNSUMBER"));
    report(progress, 6);
    books.exec(QStringLiteral("INSERT INTO KVNOAKUNSUMBER (kd_noakun, nm_akun, std_saldo, jns_akun) %1")
                   .arg(accountSelect(src)));
}

// Rows read from a source on its own connection, ready to bind.
struct SourceRows
{
    QList<QVariantList> vouchers, lines, accounts;
};

// A source value as the text the checks read.
QVariant text(const QVariant &v)
{
    if (v.isNull())
        return Sql::nullText();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'f', 10);
    default: {
        // PostgreSQL text holds no NUL: it travels as another control character, which the checks refuse alike.
        QString t = v.toString();
        return t.contains(QChar(0)) ? t.replace(QChar(0), QChar(1)) : t;
    }
    }
}

// The count of a source amount that is a plain integer from 0 up; NULL for any other.
QVariant plainCount(const QVariant &v)
{
    switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        if (v.toLongLong() >= 0)
            return v.toLongLong();
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(v.toULongLong());
        break;
    default:
        break;
    }
    return Sql::nullInt();
}

QList<QVariantList> fetch(Database &db, const QString &sql, const QVariantList &values)
{
    QList<QVariantList> rows;
    QSqlQuery q = db.exec(sql, values);
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << text(q.value(i));
        rows << row;
    }
    return rows;
}

// The vouchers as read, with the staged number and the total's plain count beside them.
QList<QVariantList> readVouchers(const Source &src, const QDate &from, const QDate &to)
{
    QList<QVariantList> rows;
    QSqlQuery q = src.db.exec(voucherSelect(src), range(from, to));
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 5; ++i)
            row << text(q.value(i));
        row.insert(1, ImportChecks::number(row[0]));
        row << plainCount(q.value(4));
        rows << row;
    }
    return rows;
}

SourceRows readSource(const Source &src, const QDate &from, const QDate &to)
{
    SourceRows rows;
    rows.vouchers = readVouchers(src, from, to);
    rows.lines = fetch(src.db,
                       lineSelect(src, QStringLiteral("SELECT no_voucher FROM %1 WHERE %2")
                                           .arg(src.table(QStringLiteral("KVVOUCHER")), inRange(src))),
                       QVariantList{ImportChecks::blanks()} + range(from, to));
    rows.accounts = fetch(src.db, accountSelect(src), {});
    return rows;
}

void copyRows(Database &books, const SourceRows &rows, const ProgressFn &progress)
{
    report(progress, 1, HeaderStatus);
    emptyStaging(books, QStringLiteral("KVVOUCHERSUMBER"));
    report(progress, 2);
    Sql::insertRows(books, QStringLiteral("KVVOUCHERSUMBER"),
                    {{"sumber", "text"},
                     {"nomor", "text"},
                     {"tanggal", "text"},
                     {"keterangan", "text"},
                     {"nm_operator", "text"},
                     {"jumlah_mutasi", "text"},
                     {"jumlah", "bigint"}},
                    rows.vouchers);
    report(progress, 3);
    report(progress, -1, DetailStatus);
    emptyStaging(books, QStringLiteral("KVJURNALSUMBER"));
    report(progress, 4);
    Sql::insertRows(books, QStringLiteral("KVJURNALSUMBER"),
                    {{"sumber", "text"}, {"kd_noakun", "text"}, {"jumlah_debet", "text"}, {"jumlah_kredit", "text"}},
                    rows.lines);
    report(progress, 5);
    report(progress, -1, AccountStatus);
    emptyStaging(books, QStringLiteral("KVNOAKUNSUMBER"));
    report(progress, 6);
    Sql::insertRows(books, QStringLiteral("KVNOAKUNSUMBER"),
                    {{"kd_noakun", "text"}, {"nm_akun", "text"}, {"std_saldo", "text"}, {"jns_akun", "text"}},
                    rows.accounts);
}

// What Next does once the staging tables hold the source rows of the range.
void settleStaging(Database &books, const QDate &from, const QDate &to, const ImportChecks::Lines &lines,
                   const ProgressFn &progress)
{
    for (const char *table : {"KVVOUCHER", "KVJURNAL", "KVNOAKUN", "IMPORTAKUN"})
        emptyStaging(books, QString::fromLatin1(table));
    ImportChecks::run(books, from, to, lines);
    const auto &kinds = JournalKinds::all();
    int dropped = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        dropped += books
                       .exec(QStringLiteral("DELETE FROM KVVOUCHER WHERE no_voucher IN (SELECT nomorjurnal FROM %1)")
                                 .arg(kinds[i].header))
                       .numRowsAffected();
        if (i == 3)
            report(progress, 7);
    }
    if (dropped > 0)
        ImportChecks::dropLinesOfDropped(books);
    report(progress, 8);
    books.exec(books.dialect().emptyTable(QStringLiteral("KVSTAGING")));
    books.exec(QStringLiteral("INSERT INTO KVSTAGING (runid, tanggaldari, tanggalsampai) VALUES (?, ?, ?)"),
               {QUuid::createUuid().toString(QUuid::WithoutBraces), Sql::date(from), Sql::date(to)});
}

QString reasonOf(const DbError &e)
{
    return e.message();
}

// SQLite books read a SQLite source by attaching its file, read-only, for the run.
class Attachment
{
public:
    Attachment(Database &books, const QString &file) : m_books(books)
    {
        QUrl uri = QUrl::fromLocalFile(file);
        uri.setQuery(QStringLiteral("mode=ro"));
        m_books.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Alias), {uri.toString(QUrl::FullyEncoded)});
    }
    ~Attachment()
    {
        try {
            m_books.exec(QStringLiteral("DETACH DATABASE %1").arg(Alias));
        } catch (const DbError &) {
            // The connection closes the attachment at the latest when it closes.
        }
    }
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

private:
    Database &m_books;
};

// A source on its own connection, closed again whichever way the run ends.
class SourceConnection
{
public:
    explicit SourceConnection(const DataSource &ds) : m_name(ds.name) { m_db = &Database::openReadOnly(ds); }
    ~SourceConnection() { Database::close(m_name); }
    SourceConnection(const SourceConnection &) = delete;
    SourceConnection &operator=(const SourceConnection &) = delete;
    Database &db() { return *m_db; }

private:
    QString m_name;
    Database *m_db = nullptr;
};

// Runs what reads the source alone, so that its failure is told as the source's; a failure of
// any other step is the books'.
template <typename Read>
void readingSource(const DataSource &ds, Read &&read)
{
    try {
        read();
    } catch (const DbError &e) {
        throw InvalidSource(QStringLiteral("%1:\n%2").arg(ds.describe(), reasonOf(e)));
    }
}

void stageAttached(Database &books, const DataSource &ds, const QDate &from, const QDate &to,
                   const ProgressFn &progress)
{
    if (!QFileInfo::exists(ds.file))
        throw InvalidSource(QStringLiteral("%1:\nberkas tidak ada").arg(ds.describe()));
    // SQLite attaches and detaches only outside a transaction.
    std::optional<Attachment> attached;
    readingSource(ds, [&] { attached.emplace(books, ds.file); });
    Source src{books, Alias + QLatin1Char('.'), Alias, ds.describe(), QString()};
    Transaction tx(books);
    books.lockRun(lockKey());
    readingSource(ds, [&] { validate(src); });
    copyAttached(books, src, from, to, progress);
    settleStaging(books, from, to, attachedLines(src), progress);
    tx.commit();
}

void stageCopied(Database &books, const DataSource &ds, const QDate &from, const QDate &to, const ProgressFn &progress)
{
    SourceRows rows;
    readingSource(ds, [&] {
        SourceConnection conn(ds);
        Database &sdb = conn.db();
        Source src{sdb, QString(), QStringLiteral("main"), ds.describe(), QString()};
        // One snapshot of the source for every read.
        Transaction read(sdb, Database::Begin::Reading);
        if (sdb.dialect().isPostgres())
            sdb.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        validate(src);
        rows = readSource(src, from, to);
        read.commit();
    });
    Transaction tx(books);
    books.lockRun(lockKey());
    copyRows(books, rows, progress);
    settleStaging(books, from, to, ImportChecks::stagedLines(), progress);
    tx.commit();
}

} // namespace

void stage(Database &books, const QDate &from, const QDate &to, const ProgressFn &progress)
{
    const QString name = QString::fromLatin1(DataSource::Marvesta);
    if (!DataSource::isDefined(name))
        throw InvalidSource(QStringLiteral("Data source \"%1\" belum didefinisikan pada setting pengguna").arg(name));
    const DataSource ds = DataSource::fromSettings(name);
    if (!books.dialect().isPostgres() && ds.driver == Dialect::Sqlite)
        stageAttached(books, ds, from, to, progress);
    else
        stageCopied(books, ds, from, to, progress);
    report(progress, 10, QStringLiteral("Preparing data for next process"));
}

QString refillList(Database &books)
{
    books.lockRun(lockKey());
    books.exec(books.dialect().emptyTable(QStringLiteral("IMPORTVOUCHER")));
    books.exec(QStringLiteral("INSERT INTO IMPORTVOUCHER (tanggal, nomor_jurnal, keterangan, nama_operator, jumlah) "
                              "SELECT tanggal, no_voucher, substr(keterangan, 1, 250), nm_operator, jumlah_mutasi "
                              "FROM KVVOUCHER"));
    return books.scalar(QStringLiteral("SELECT runid FROM KVSTAGING")).toString();
}

namespace {

// The kinds in the order Finish writes them.
QList<const JournalTables *> finishOrder()
{
    QList<const JournalTables *> out;
    for (const char *code : {"BM", "BK", "KM", "KK", "UM", "JP"})
        for (const JournalTables &k : JournalKinds::all())
            if (k.fixedCode == QLatin1String(code))
                out << &k;
    return out;
}

// The staged number's code, compared without regard to case.
const QString Code = QStringLiteral("UPPER(substr(no_voucher, 1, 2))");

// The staged rows of one kind. The code's four spellings in ASCII, the only letters UPPER
// folds to the codes' letters, lead through the number's index to the rows to test, so
// Finish does not pass over all staged rows once per kind.
QString ofKind()
{
    QStringList spellings(4, QStringLiteral("(no_voucher >= ? AND no_voucher < ?)"));
    return QStringLiteral("(%1) AND %2 = ?").arg(spellings.join(QStringLiteral(" OR ")), Code);
}

QVariantList kindValues(const QString &code)
{
    QVariantList values;
    for (const QString &first : {code.left(1).toUpper(), code.left(1).toLower()})
        for (const QChar second : {code.at(1).toUpper(), code.at(1).toLower()})
            values << first + second << first + QChar(second.unicode() + 1);
    return values << code;
}

QString codeList()
{
    QStringList codes;
    for (const JournalTables *k : finishOrder())
        codes << QStringLiteral("'%1'").arg(k->fixedCode);
    return codes.join(QStringLiteral(", "));
}

void checkStaging(Database &db, const QString &runId)
{
    if (runId.isEmpty() || db.scalar(QStringLiteral("SELECT runid FROM KVSTAGING")).toString() != runId)
        throw Cancelled(QStringLiteral("Impor transaksi dibatalkan: daftar impor telah berubah, ulangi dengan Back"));
    QStringList taken;
    for (const JournalTables *k : finishOrder()) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT no_voucher FROM KVVOUCHER WHERE %1 IN (%2) AND EXISTS "
                                             "(SELECT 1 FROM %3 WHERE %3.nomorjurnal = KVVOUCHER.no_voucher) "
                                             "ORDER BY no_voucher")
                                  .arg(Code, codeList(), k->header));
        while (q.next())
            taken << q.value(0).toString();
    }
    if (!taken.isEmpty())
        throw Cancelled(QStringLiteral("Impor transaksi dibatalkan: nomor berikut sudah ada sebagai nomor jurnal:\n%1")
                            .arg(taken.join(QLatin1Char('\n'))));
}

// The source's one-letter codes written out, as posting compares the full words.
QString side(const QString &column)
{
    return QStringLiteral("CASE %1 WHEN 'D' THEN 'Debet' WHEN 'K' THEN 'Kredit' ELSE %1 END").arg(column);
}

QString type(const QString &column)
{
    return QStringLiteral("CASE %1 WHEN 'R' THEN 'Riil' WHEN 'N' THEN 'Nominal' ELSE %1 END").arg(column);
}

// The source accounts the chart lacks, with the normal side and type written out.
void addAccounts(Database &db)
{
    db.exec(QStringLiteral("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun) "
                           "SELECT kd_noakun, nm_akun, %1, %2 FROM KVNOAKUN WHERE NOT EXISTS "
                           "(SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = KVNOAKUN.kd_noakun)")
                .arg(side(QStringLiteral("std_saldo")), type(QStringLiteral("jns_akun"))));
}

// The year's table gets every source account and every account an imported line uses that it lacks,
// as the chart holds it (or will: a new one from the source), so that posting the year finds them all.
void addYearAccounts(Database &db, const QString &table)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, jenisakun) "
                           "SELECT kd_noakun, nm_akun, %2, %3 FROM KVNOAKUN WHERE NOT EXISTS "
                           "(SELECT 1 FROM TABELAKUN WHERE TABELAKUN.nomorakun = KVNOAKUN.kd_noakun) AND NOT EXISTS "
                           "(SELECT 1 FROM %1 WHERE %1.nomorakun = KVNOAKUN.kd_noakun)")
                .arg(table, side(QStringLiteral("std_saldo")), type(QStringLiteral("jns_akun"))));
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, jenisakun) "
                           // The year's table lacks few of the chart's accounts, if any: only they are looked
                           // up among the staged lines.
                           "SELECT nomorakun, namaakun, %2, %3 FROM TABELAKUN WHERE NOT EXISTS "
                           "(SELECT 1 FROM %1 WHERE %1.nomorakun = TABELAKUN.nomorakun) AND (nomorakun IN "
                           "(SELECT kd_noakun FROM KVNOAKUN) OR nomorakun IN (SELECT kd_noakun FROM KVJURNAL "
                           "WHERE kd_noakun IS NOT NULL))")
                .arg(table, side(QStringLiteral("standarsaldo")), type(QStringLiteral("jenisakun"))));
}

// Closes every kind to new entries' lines until Finish ends: a staged number another desktop is
// typing an entry under leaves the staging with its lines, into the returned list. Only advisory
// locks are taken here; the staging tables it prunes are written under the import's run lock alone.
QStringList claimNumbers(Database &db)
{
    QStringList busy;
    for (const JournalTables &k : JournalKinds::all()) {
        if (!finishOrder().contains(&k))
            continue;
        const QStringList held = NewEntryLock::closeForImport(
            db, k, QStringLiteral("SELECT no_voucher FROM KVVOUCHER WHERE %1").arg(ofKind()), kindValues(k.fixedCode));
        for (const QString &n : held) {
            db.exec(QStringLiteral("DELETE FROM KVJURNAL WHERE no_voucher = ?"), {n});
            db.exec(QStringLiteral("DELETE FROM KVVOUCHER WHERE no_voucher = ?"), {n});
        }
        busy << held;
    }
    busy.sort();
    return busy;
}

// A staged amount another program has made a real, a text or a blob since Next (the list shows it
// as no amount) is refused by name before any journal is written, as stored in the staging.
void refuseInexact(Database &db)
{
    const QString staged = QStringLiteral("%1 IN (%2)").arg(Code, codeList());
    const QString number = QStringLiteral("no_voucher");
    const QString consequence = QStringLiteral("tidak ada transaksi yang diimpor");
    if (const auto refused = ExactMoney::entryRefusal(
            db, QStringLiteral("KVVOUCHER"), number, {QStringLiteral("jumlah_mutasi")}, consequence, staged, {}, false))
        throw Cancelled(*refused);
    if (const auto refused = ExactMoney::entryRefusal(db, QStringLiteral("KVJURNAL"), number,
                                                      {QStringLiteral("jumlah_debet"), QStringLiteral("jumlah_kredit")},
                                                      consequence, staged, {}, false))
        throw Cancelled(*refused);
}

// The staged numbers of a kind under which lines of an entry never saved are left.
QStringList leftOverLines(Database &db, const JournalTables &k)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT l.nomorjurnal FROM %1 l WHERE l.nomorjurnal IN "
                                         "(SELECT no_voucher FROM KVVOUCHER WHERE %3) AND NOT EXISTS "
                                         "(SELECT 1 FROM %2 h WHERE h.nomorjurnal = l.nomorjurnal)")
                              .arg(k.lines, k.header, ofKind()),
                          kindValues(k.fixedCode));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Locks in the one order of every journal writer: the run lock and the kinds' gates, every header
// table, then the line tables, then the year's table and the chart.
Outcome finish(Database &books, const QString &runId)
{
    Transaction tx(books);
    books.lockRun(lockKey());
    checkStaging(books, runId);
    const QDate from = Dates::fromSql(books.scalar(QStringLiteral("SELECT tanggaldari FROM KVSTAGING")));
    const QString yearTable = YearTables::opening(from.year());
    if (yearTable.isEmpty() || !books.tableExists(yearTable))
        throw Cancelled(QStringLiteral("Tahun %1 tidak mempunyai tabel saldo; impor transaksi tidak dapat dilakukan")
                            .arg(from.year()));
    Outcome out;
    out.busy = claimNumbers(books);
    refuseInexact(books);
    const QList<const JournalTables *> kinds = finishOrder();
    QHash<const JournalTables *, QStringList> leftOver;
    for (const JournalTables &k : JournalKinds::all()) {
        if (!kinds.contains(&k))
            continue;
        const QString lock = books.dialect().lockTable(k.header);
        if (!lock.isEmpty())
            books.exec(lock);
        leftOver[&k] = leftOverLines(books, k);
    }
    for (const JournalTables *k : kinds)
        books.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, keterangan, %2, jumlah) "
                                  "SELECT no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi "
                                  "FROM KVVOUCHER WHERE %3")
                       .arg(k->header, k->counterParty, ofKind()),
                   kindValues(k->fixedCode));
    for (const JournalTables &k : JournalKinds::all()) {
        if (!kinds.contains(&k))
            continue;
        for (const QString &n : leftOver.value(&k))
            books.exec(QStringLiteral("DELETE FROM %1 WHERE nomorjurnal = ?").arg(k.lines), {n});
        // Only the imported lines lose their zero side; lines typed earlier stay as they are.
        books.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) "
                                  "SELECT no_voucher, kd_noakun, NULLIF(jumlah_debet, 0), NULLIF(jumlah_kredit, 0) "
                                  "FROM KVJURNAL WHERE %2")
                       .arg(k.lines, ofKind()),
                   kindValues(k.fixedCode));
    }
    addYearAccounts(books, yearTable);
    addAccounts(books);
    books.exec(QStringLiteral("UPDATE TABELAKUN SET standarsaldo = 'Debet' WHERE standarsaldo = 'D'"));
    books.exec(QStringLiteral("UPDATE TABELAKUN SET standarsaldo = 'Kredit' WHERE standarsaldo = 'K'"));
    books.exec(QStringLiteral("UPDATE TABELAKUN SET jenisakun = 'Riil' WHERE jenisakun = 'R'"));
    books.exec(QStringLiteral("UPDATE TABELAKUN SET jenisakun = 'Nominal' WHERE jenisakun = 'N'"));
    out.wrongCode = books
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM KVVOUCHERSUMBER WHERE alasan = ?"),
                                {ImportChecks::wrongCodeReason()})
                        .toInt();
    out.refusedVouchers =
        books.scalar(QStringLiteral("SELECT COUNT(*) FROM KVVOUCHERSUMBER WHERE alasan IS NOT NULL")).toInt() -
        out.wrongCode;
    out.refusedAccounts =
        books.scalar(QStringLiteral("SELECT COUNT(*) FROM KVNOAKUNSUMBER WHERE alasan IS NOT NULL")).toInt();
    tx.commit();
    return out;
}

QString refusedRows()
{
    return QStringLiteral("SELECT 'Voucher' AS jenis, nomor, alasan FROM KVVOUCHERSUMBER WHERE alasan IS NOT NULL "
                          "UNION ALL SELECT 'Akun', kd_noakun, alasan FROM KVNOAKUNSUMBER WHERE alasan IS NOT NULL "
                          "ORDER BY 1 DESC, 2, 3");
}

QString successText(const Outcome &outcome)
{
    QString text = QStringLiteral("Impor transaksi berhasil dengan baik");
    if (outcome.wrongCode > 0)
        text += QStringLiteral("\n%1 voucher tidak diimpor karena kode nomornya bukan BM, BK, KM, KK, UM atau JP")
                    .arg(outcome.wrongCode);
    if (!outcome.busy.isEmpty())
        text += QStringLiteral("\n%1 voucher tidak diimpor karena nomornya sedang diisi di komputer lain: %2")
                    .arg(outcome.busy.size())
                    .arg(outcome.busy.join(QStringLiteral(", ")));
    if (outcome.refusedVouchers > 0)
        text += QStringLiteral("\n%1 voucher tidak diimpor karena datanya tidak sah (lihat daftar \"%2\")")
                    .arg(outcome.refusedVouchers)
                    .arg(refusedTab());
    if (outcome.refusedAccounts > 0)
        text += QStringLiteral("\n%1 akun tidak ditambahkan karena datanya tidak sah (lihat daftar \"%2\")")
                    .arg(outcome.refusedAccounts)
                    .arg(refusedTab());
    return text;
}

QString refusedTab()
{
    return QStringLiteral("Daftar Data Ditolak");
}

} // namespace TransaksiImport
