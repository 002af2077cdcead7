#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/RowWriter.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "support/DbSnapshot.h"
#include "support/OutsideWrite.h"
#include "support/OutsideWriteLock.h"
#include "support/TestDb.h"

#include <QSqlQuery>
#include <QtTest>
#include <limits>

// The database layer on whichever server the environment names.
class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void schemaIsCreatedOnceWithVersion();
    void transactionRollsBackOnError();
    void transactionWaitsForAnOutsideWriter();
    void nestedFailureCannotCommit();
    void duplicateKeyIsRecognised();
    void accountNumbersSortAsBytes();
    void datesAndMoneyRoundTrip();
    void moneyReader_data();
    void moneyReader();
    void readerAgreesWithTheCheck_data();
    void readerAgreesWithTheCheck();
    void rowWriterWritesOnlyItsRows();
    void rowWriterFailsOnRowsItCannotWrite_data();
    void rowWriterFailsOnRowsItCannotWrite();
    void auditRowsGetTheCurrentTime();
    void defaultSourceIsEmbeddedFile();
    void openingWaitsForNobody_data();
    void openingWaitsForNobody();
    void moneyColumnOfAnotherTypeIsRefused_data();
    void moneyColumnOfAnotherTypeIsRefused();
    void manyRetypedColumnsAreCounted();
    void openingBehindAnotherOpening_data();
    void openingBehindAnotherOpening();
};

void TestDatabase::schemaIsCreatedOnceWithVersion()
{
    TestDb t;
    Database &db = t.db();
    QVERIFY(db.tableExists("LOGININFO"));
    QVERIFY(db.tableExists("marvesta"));
    QVERIFY(!db.tableExists("NOSUCHTABLE"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SCHEMAVERSION").toInt(), 1);
    Schema::ensure(db);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SCHEMAVERSION").toInt(), 1);
}

void TestDatabase::transactionRollsBackOnError()
{
    TestDb t;
    Database &db = t.db();
    try {
        Transaction tx(db);
        db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {"a"});
        db.exec("INSERT INTO NOSUCHTABLE VALUES (1)");
        tx.commit();
        QFAIL("the failing statement must throw");
    } catch (const DbError &e) {
        QVERIFY(e.statement().contains("NOSUCHTABLE"));
    }
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
    {
        Transaction tx(db);
        db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {"b"});
        tx.commit();
    }
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 1);
}

// An operation reads before it writes; on SQLite it must still wait for another program's
// write lock as long as its message says, which only a lock taken at the start allows.
void TestDatabase::transactionWaitsForAnOutsideWriter()
{
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL transaction waits for the rows it writes");
    Database &db = t.db();
    {
        OutsideWriteLock lock(db, QString());
        Transaction tx(db);
        const int users = db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt();
        db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {QString::number(users)});
        tx.commit();
        QVERIFY(lock.waited());
    }
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 1);
}

void TestDatabase::nestedFailureCannotCommit()
{
    TestDb t;
    Database &db = t.db();
    bool threw = false;
    try {
        Transaction outer(db);
        db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {"outer"});
        {
            Transaction inner(db); // left without commit: the whole operation fails
            db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {"inner"});
        }
        outer.commit();
    } catch (const DbError &) {
        threw = true;
    }
    QVERIFY(threw);
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM LOGININFO").toInt(), 0);
}

void TestDatabase::duplicateKeyIsRecognised()
{
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO MARVESTA (jenis) VALUES (?)", {"x"});
    try {
        db.exec("INSERT INTO MARVESTA (jenis) VALUES (?)", {"x"});
        QFAIL("a duplicate key must throw");
    } catch (const DbError &e) {
        QVERIFY(e.isDuplicateKey());
    }
    try {
        db.exec("INSERT INTO NOSUCH (jenis) VALUES (?)", {"x"});
    } catch (const DbError &e) {
        QVERIFY(!e.isDuplicateKey());
    }
}

void TestDatabase::accountNumbersSortAsBytes()
{
    TestDb t;
    Database &db = t.db();
    const QStringList numbers{"1.1.2.000", "1.1.11.000", "1.3.34.003", "1.1.1.000", "2.1.10.001"};
    for (const QString &n : numbers)
        db.exec("INSERT INTO MARVESTA (jenis) VALUES (?)", {n});
    QSqlQuery q = db.exec("SELECT jenis FROM MARVESTA ORDER BY jenis");
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, (QStringList{"1.1.1.000", "1.1.11.000", "1.1.2.000", "1.3.34.003", "2.1.10.001"}));
    // Case-insensitive search through the dialect's LOWER on both databases.
    db.exec("UPDATE MARVESTA SET kasmasuk = ? WHERE jenis = ?", {"KmA", "1.1.1.000"});
    QCOMPARE(db.scalar("SELECT jenis FROM MARVESTA WHERE " + db.dialect().lower("kasmasuk") + " LIKE ?", {"%kma%"})
                 .toString(),
             QString("1.1.1.000"));
}

void TestDatabase::datesAndMoneyRoundTrip()
{
    TestDb t;
    Database &db = t.db();
    db.exec("CREATE TABLE TMONEY (d " + db.dialect().date() + ", m " + db.dialect().money() + ")");
    const Money big = *Money::parse("900000000000.1234");
    db.exec("INSERT INTO TMONEY (d, m) VALUES (?, ?)", {Sql::date(QDate(2004, 2, 29)), Sql::money(big)});
    db.exec("INSERT INTO TMONEY (d, m) VALUES (?, ?)", {Sql::date(QDate(2004, 3, 1)), Sql::money(big)});
    db.exec("INSERT INTO TMONEY (d, m) VALUES (?, ?)", {Sql::date(QDate()), Sql::money(std::optional<Money>())});
    QCOMPARE(Sql::toMoney(db.scalar("SELECT SUM(m) FROM TMONEY")), std::optional<Money>(big + big));
    QCOMPARE(Dates::fromSql(db.scalar("SELECT MIN(d) FROM TMONEY")), QDate(2004, 2, 29));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM TMONEY WHERE d < ?", {Sql::date(QDate(2004, 3, 1))}).toInt(), 1);
    QCOMPARE(db.scalar("SELECT " + db.dialect().month("d") + " FROM TMONEY WHERE d = ?", {Sql::date(QDate(2004, 3, 1))})
                 .toInt(),
             3);
    QVERIFY(!Sql::toMoney(db.scalar("SELECT m FROM TMONEY WHERE d IS NULL")).has_value());
}

void TestDatabase::moneyReader_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("read");           // the raw count, or "refused"
    QTest::addColumn<QString>("readOnPostgres"); // the same from a PostgreSQL book
    const auto row = [](const char *tag, const QVariant &stored, const QString &read) {
        QTest::newRow(tag) << stored << read << read;
    };
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    row("highest count", QVariant(qlonglong(top)), QString::number(top));
    row("lowest count", QVariant(qlonglong(bottom)), QString::number(bottom));
    row("zero", QVariant(qlonglong(0)), "0");
    row("NULL", QVariant(QMetaType::fromType<qlonglong>()), "none");
    row("real with a fraction", QVariant(12345.6789), "refused");
    row("real past the range", QVariant(1e20), "refused");
    row("real below the range", QVariant(-1e20), "refused");
    row("real of a whole count", QVariant(5000.0), "refused");
    row("text", QVariant(QString("seratus")), "refused");
    row("blob", QVariant(QByteArray("1234")), "refused");
    // PostgreSQL gives a sum of BIGINT as numeric text: whole, it is exact; a fraction is cut nowhere.
    // SQLite gives a text as stored, which the named checks refuse, digits or not.
    row("numeric with a fraction", QVariant(QString("123.5")), "refused");
    row("numeric, small fraction", QVariant(QString("-7.0001")), "refused");
    QTest::newRow("numeric, whole") << QVariant(QString("123")) << QString("refused") << QString("123");
    QTest::newRow("numeric, zero fraction") << QVariant(QString("-123.0000")) << QString("refused") << QString("-123");
    QTest::newRow("numeric, zero") << QVariant(QString("0")) << QString("refused") << QString("0");
    row("numeric past the range", QVariant(QString("9223372036854775808")), "refused");
    row("numeric in exponent form", QVariant(QString("1e5")), "refused");
}

// The one reader of stored money: an exact count, or a refusal, never a rounded, cut or
// clamped number and never 0 for what is no number.
void TestDatabase::moneyReader()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, read);
    QFETCH(QString, readOnPostgres);
    TestDb t; // the book's database decides what a text is
    if (t.isPostgres())
        read = readOnPostgres;
    QString got;
    try {
        const std::optional<Money> m = Sql::toMoney(stored);
        got = m ? QString::number(m->raw()) : QStringLiteral("none");
    } catch (const DbError &e) {
        QVERIFY(e.message().contains("bukan nilai uang yang tepat"));
        got = QStringLiteral("refused");
    }
    QCOMPARE(got, read);
}

void TestDatabase::readerAgreesWithTheCheck_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("count") << QVariant(qlonglong(1230000));
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<qlonglong>());
    QTest::newRow("real with a fraction") << QVariant(12345.6789);
    QTest::newRow("real of a whole count") << QVariant(5000.0);
    QTest::newRow("text of digits") << QVariant(QString("1230000"));
    QTest::newRow("text of a whole numeric") << QVariant(QString("-123.0000"));
    QTest::newRow("text of zero") << QVariant(QString("0"));
    QTest::newRow("text") << QVariant(QString("seratus"));
    QTest::newRow("blob") << QVariant(QByteArray("1230000"));
}

// In a SQLite column that keeps what it was given, the reader takes exactly what the named
// check (ExactMoney, Dialect::inexactMoney) lets through: a count prints and sums as one,
// anything else is refused by name before it is read.
void TestDatabase::readerAgreesWithTheCheck()
{
    QFETCH(QVariant, stored);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    db.exec("CREATE TABLE TKEEPS (nomorakun TEXT, saldo)"); // no affinity: a value stays as given
    db.exec("INSERT INTO TKEEPS (nomorakun, saldo) VALUES (?, ?)", {"1.1", stored});
    const bool flagged = ExactMoney::first(db, "TKEEPS", {"saldo"}).has_value();
    bool refused = false;
    try {
        Sql::toMoney(db.scalar("SELECT saldo FROM TKEEPS"));
    } catch (const DbError &e) {
        QVERIFY(e.message().contains("bukan nilai uang yang tepat"));
        refused = true;
    }
    QCOMPARE(refused, flagged);
    // What SQLite computes from counts stays a count.
    if (!flagged) {
        const QVariant sum =
            db.scalar("SELECT COALESCE(SUM(saldo), 0) + CAST(? AS BIGINT) FROM TKEEPS", {qlonglong(1)});
        QCOMPARE(Sql::toMoney(sum), std::optional(Money::fromRaw(stored.isNull() ? 1 : stored.toLongLong() + 1)));
    }
}

// Rows between the written ones are left alone, the extremes of 64 bits come through
// exactly, and a writer serves batch after batch, any table's part of one empty.
void TestDatabase::rowWriterWritesOnlyItsRows()
{
    TestDb t;
    Database &db = t.db();
    const QString money = db.dialect().money();
    db.exec("CREATE TABLE TA (n INTEGER, v " + money + ", w " + money + ")");
    db.exec("CREATE TABLE TB (n INTEGER, v " + money + ")");
    for (int n = 0; n < 10; ++n) {
        db.exec("INSERT INTO TA (n, w) VALUES (?, 7)", {n});
        db.exec("INSERT INTO TB (n) VALUES (?)", {n});
    }
    Transaction tx(db);
    const auto address = [&](const QString &table, int n) {
        return Sql::rowAddress(
            db.dialect(), db.scalar(QString("SELECT %1 FROM %2 WHERE n = ?").arg(db.dialect().rowId(), table), {n}));
    };
    const qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    // TB by its key n.
    Sql::RowWriter writer(db, {{"TA", "v = %1, w = NULLIF(w, 7)", QString()}, {"TB", "v = %1", "n"}});
    std::vector<std::vector<Sql::RowValue>> first{
        {{address("TA", 8), -1}, {address("TA", 1), max}, {address("TA", 5), min}}, {}};
    writer.write(first);
    std::vector<std::vector<Sql::RowValue>> second{{}, {{9, 0}, {0, 42}}};
    writer.write(second);
    tx.commit();

    const auto column = [&](const QString &sql) {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next())
            out << (q.value(0).isNull() ? QString("-") : q.value(0).toString());
        return out.join(' ');
    };
    QCOMPARE(column("SELECT v FROM TA ORDER BY n"), QString("- %1 - - - %2 - - -1 -").arg(max).arg(min));
    QCOMPARE(column("SELECT w FROM TA ORDER BY n"), QString("7 - 7 7 7 - 7 7 - 7"));
    QCOMPARE(column("SELECT v FROM TB ORDER BY n"), QString("42 - - - - - - - - 0"));
}

void TestDatabase::rowWriterFailsOnRowsItCannotWrite_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("meanwhile"); // another desktop's statement after the rows were read
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("failsOnServer");
    const QString update = "UPDATE T SET w = 1 WHERE n = 2";
    const QString remove = "DELETE FROM T WHERE n = 2";
    QTest::newRow("by key, row updated") << true << update << false << false;
    QTest::newRow("by key, row deleted") << true << remove << true << true;
    // A server's row moves when it is updated; SQLite's rowid stays.
    QTest::newRow("by address, row updated") << false << update << false << true;
    QTest::newRow("by address, row deleted") << false << remove << true << true;
}

// Every row given is written, or the batch fails: a row that is gone, or has moved, never
// lets a batch pass as written.
void TestDatabase::rowWriterFailsOnRowsItCannotWrite()
{
    QFETCH(bool, byKey);
    QFETCH(QString, meanwhile);
    QFETCH(bool, fails);
    QFETCH(bool, failsOnServer);
    TestDb t;
    Database &db = t.db();
    db.exec("CREATE TABLE T (n INTEGER PRIMARY KEY, v " + db.dialect().money() + ", w INTEGER)");
    for (int n = 1; n <= 3; ++n)
        db.exec("INSERT INTO T (n) VALUES (?)", {n});
    std::vector<std::vector<Sql::RowValue>> rows(1);
    QSqlQuery q = db.exec(QString("SELECT n, %1 FROM T ORDER BY n").arg(db.dialect().rowId()));
    while (q.next())
        rows[0].push_back({byKey ? q.value(0).toLongLong() : Sql::rowAddress(db.dialect(), q.value(1)), 5});
    db.exec(meanwhile);

    QString failure;
    try {
        Transaction tx(db);
        Sql::RowWriter(db, {{"T", "v = %1", byKey ? QString("n") : QString()}}).write(rows);
        tx.commit();
    } catch (const DbError &e) {
        failure = e.message();
    }
    QCOMPARE(!failure.isEmpty(), t.isPostgres() ? failsOnServer : fails);
    if (!failure.isEmpty()) {
        QCOMPARE(failure, QString("Baris T telah diubah atau dihapus oleh pemakai lain: 2 dari 3 baris yang dibaca "
                                  "dapat ditulis"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM T WHERE v IS NOT NULL").toInt(), 0);
    } else {
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM T WHERE v = 5").toInt(), 3);
    }
}

void TestDatabase::auditRowsGetTheCurrentTime()
{
    TestDb t;
    Database &db = t.db();
    // Whole seconds: the stored time may be cut or rounded to the second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    db.exec("INSERT INTO LOGININFO (userid) VALUES (?)", {""});
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QDateTime at = Dates::dateTimeFromSql(db.scalar("SELECT login FROM LOGININFO"));
    QVERIFY(at.isValid());
    QVERIFY2(before <= at && at <= after, qPrintable(at.toString(Qt::ISODate)));
}

void TestDatabase::defaultSourceIsEmbeddedFile()
{
    const DataSource ds = DataSource::fromSettings("Akuntansi");
    QCOMPARE(ds.driver, Dialect::Sqlite);
    QVERIFY(ds.file.endsWith("akuntansi.sqlite"));
    QVERIFY(ds.file.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    DataSource pg = ds;
    pg.driver = Dialect::Postgres;
    pg.host = "db.example";
    pg.database = "buku";
    pg.user = "akuntan";
    pg.save();
    const DataSource back = DataSource::fromSettings("Akuntansi");
    QCOMPARE(back.driver, Dialect::Postgres);
    QCOMPARE(back.host, QString("db.example"));
    QCOMPARE(back.port, 5432);
    ds.save();
    QCOMPARE(DataSource::fromSettings("Akuntansi").driver, Dialect::Sqlite);
}

void TestDatabase::openingWaitsForNobody_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("write");
    QTest::newRow("journal header") << "INSERT INTO JURNALKASMASUK (nomorjurnal) VALUES ('KM/2004/01/0001')"
                                    << "UPDATE JURNALKASMASUK SET keterangan = 'x'";
    QTest::newRow("journal line") << "INSERT INTO DETAILKASMASUK (nomorjurnal, debet) VALUES ('KM/2004/01/0001', 1)"
                                  << "UPDATE DETAILKASMASUK SET debet = 2";
    QTest::newRow("voucher line") << "INSERT INTO DETAILVOUCHERKASMASUK (nomorvoucher, debet) VALUES ('V1', 1)"
                                  << "UPDATE DETAILVOUCHERKASMASUK SET debet = 2";
    QTest::newRow("user") << "INSERT INTO TABELUSER (userid, useridkey) VALUES ('Budi', 'budi')"
                          << "UPDATE TABELUSER SET lastlogin = NULL";
    QTest::newRow("import staging") << "INSERT INTO KVJURNAL (no_voucher) VALUES ('V1')"
                                    << "UPDATE KVJURNAL SET kd_noakun = 'x'";
}

// A book that is set up is opened beside another desktop's (or program's) uncommitted write: the
// opening only reads, and a lock wait that would run out at once never starts.
void TestDatabase::openingWaitsForNobody()
{
    QFETCH(QString, row);
    QFETCH(QString, write);
    TestDb t;
    t.db().exec(row);
    DataSource source = t.db().source();
    source.busyTimeoutMs = 1;
    Database::closeAll();
    OutsideWrite other(source, write);
    try {
        Database::open(source);
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    other.end();
}

namespace {

// The money columns given another type, as another tool or an older book has them: PostgreSQL
// alters the columns; SQLite keeps the type a table was made with, so the table is made again.
void retype(Database &db, const QString &table, const QStringList &columns, const QString &type)
{
    if (db.dialect().isPostgres()) {
        for (const QString &column : columns)
            db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, type));
        return;
    }
    QString sql = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).toString();
    for (const QString &column : columns) {
        const QRegularExpression declared(QStringLiteral("\\b%1 BIGINT\\b").arg(column));
        QVERIFY2(sql.contains(declared), qPrintable(sql));
        sql.replace(declared, QStringLiteral("%1 %2").arg(column, type).trimmed());
    }
    db.exec(QStringLiteral("DROP TABLE %1").arg(table));
    db.exec(sql);
}

} // namespace

void TestDatabase::moneyColumnOfAnotherTypeIsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("refused");
    QTest::newRow("numeric opening balance") << "SALDOAWAL2004" << "saldoawal" << "NUMERIC(19,4)" << true;
    QTest::newRow("real journal total") << "JURNALKASMASUK" << "jumlah" << "REAL" << true;
    QTest::newRow("text line amount") << "DETAILKASMASUK" << "debetUS" << "TEXT" << true;
    QTest::newRow("double statement figure") << "NERACASALDO" << "saldo" << "DOUBLE PRECISION" << true;
    QTest::newRow("real running balance") << "SALDOAWAL2004"
                                          << "saldo"
                                          << "REAL" << true;
    QTest::newRow("blob line amount") << "DETAILKASMASUK"
                                      << "debet"
                                      << "BLOB" << true;
    QTest::newRow("untyped opening balance") << "SALDOAWAL2004"
                                             << "saldoawal"
                                             << "" << true;
    QTest::newRow("integer opening balance") << "SALDOAWAL2004" << "saldoawal" << "INTEGER" << false;
    QTest::newRow("bigint journal total") << "JURNALKASMASUK"
                                          << "jumlah"
                                          << "BIGINT" << false;
}

// A book keeps a column's type as it was made; a money column that can hold a fraction of a count
// (or a text) is refused by name at the opening, before anything is created. On SQLite a column of
// integer affinity holds counts; another keeps a real or a text as it was given.
void TestDatabase::moneyColumnOfAnotherTypeIsRefused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(bool, refused);
    TestDb t;
    if (t.isPostgres() && (type == "BLOB" || type.isEmpty()))
        QSKIP("every PostgreSQL column has a type; bytes are no amount");
    Database &db = t.db();
    retype(db, table, {column}, type);
    db.exec("INSERT INTO SALDOAWAL2004 (nomorakun, saldoawal) VALUES ('1.1.01', 110000000)");
    // What the opening would otherwise make again (SQLite's retyped line table lost it already).
    db.exec("DROP INDEX IF EXISTS IX_DETAILKASMASUK_NOMOR");
    db.exec("DROP TABLE IMPORTAKUN");
    db.exec("DELETE FROM SCHEMAVERSION");
    const QStringList before = dbSnapshot(db);
    const DataSource source = db.source();
    Database::closeAll();
    try {
        Database::open(source);
        QVERIFY(!refused);
    } catch (const DbError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QCOMPARE(e.condition(), DbError::Condition::Refused);
        QVERIFY2(e.message().contains(QStringLiteral("%1.%2 (").arg(table, column)), qPrintable(e.message()));
        if (!t.isPostgres())
            QVERIFY2(e.message().contains(type.isEmpty() ? QStringLiteral("(tanpa tipe)")
                                                         : QStringLiteral("(%1)").arg(type)),
                     qPrintable(e.message()));
        QVERIFY2(e.message().contains("Tidak ada yang diubah"), qPrintable(e.message()));
        Database &after = Database::openReadOnly(source);
        QCOMPARE(dbSnapshot(after), before);
        QVERIFY(!after.exists(t.isPostgres() ? "SELECT 1 FROM pg_indexes WHERE indexname = 'ix_detailkasmasuk_nomor'"
                                             : "SELECT 1 FROM sqlite_master WHERE name = 'IX_DETAILKASMASUK_NOMOR'"));
        QVERIFY(!after.tableExists("IMPORTAKUN"));
    }
}

// A book retyped whole is refused by its first few columns and the count of the rest, in a box
// that fits the screen.
void TestDatabase::manyRetypedColumnsAreCounted()
{
    TestDb t;
    Database &db = t.db();
    retype(db, "JURNALKASMASUK", {"jumlah", "kurs", "jumlahus"}, "REAL");
    retype(db, "DETAILKASMASUK", {"debet", "kredit", "debetUS", "kreditUS", "saldo", "saldoUS", "dolar", "kurs"},
           "REAL");
    const DataSource source = db.source();
    Database::closeAll();
    try {
        Database::open(source);
        QFAIL("opened");
    } catch (const DbError &e) {
        QCOMPARE(e.condition(), DbError::Condition::Refused);
        const QString text = e.message();
        QCOMPARE(text.count("KASMASUK."), 5);
        QVERIFY2(text.contains(" dan 6 kolom uang lain bukan bilangan bulat"), qPrintable(text));
    }
}

void TestDatabase::openingBehindAnotherOpening_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("the other opening ends") << false;
    QTest::newRow("the user stops waiting") << true;
}

// An opening that must make something while another desktop's opening of the book holds on (hung
// in its work) says so through the opening wait, naming the book; it opens once the other ends,
// or, stopped, is refused with nothing changed.
void TestDatabase::openingBehindAnotherOpening()
{
    QFETCH(bool, stop);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one program alone opens a SQLite book");
    Database &db = t.db();
    db.exec("DROP INDEX IX_DETAILKASMASUK_NOMOR");
    const QStringList before = dbSnapshot(db);
    const DataSource source = db.source();
    Database::closeAll();
    OutsideWrite other(source, "SELECT pg_advisory_xact_lock(hashtext('schema'))");
    QStringList said;
    const Schema::OpeningWait previous =
        Schema::setOpeningWait([&](const QString &text, const std::function<bool()> &tryNow) {
            said << text;
            if (tryNow() || stop)
                return false;
            other.end(false);
            while (!tryNow()) {
            }
            return true;
        });
    const auto restore = qScopeGuard([&] { Schema::setOpeningWait(previous); });
    try {
        Database &opened = Database::open(source);
        QVERIFY(!stop);
        QVERIFY(opened.exists("SELECT 1 FROM pg_indexes WHERE indexname = 'ix_detailkasmasuk_nomor'"));
    } catch (const DbError &e) {
        QVERIFY2(stop, qPrintable(e.message()));
        QCOMPARE(e.condition(), DbError::Condition::Refused);
        QVERIFY2(e.message().contains("dihentikan") && e.message().contains("Tidak ada yang diubah"),
                 qPrintable(e.message()));
        other.end(false);
        Database &after = Database::openReadOnly(source);
        QCOMPARE(dbSnapshot(after), before);
        QVERIFY(!after.exists("SELECT 1 FROM pg_indexes WHERE indexname = 'ix_detailkasmasuk_nomor'"));
    }
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains("Komputer lain sedang membuka dan memperbarui database sumber data " + source.describe()),
             qPrintable(said[0]));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
