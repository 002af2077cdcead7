#include "accounts/KonversiSaldoAwal.h"
#include "accounts/TutupPeriode.h"
#include "accounts/ui/KonversiSaldoAwal.h"
#include "accounts/ui/TutupPeriode.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "posting/Posting.h"
#include "posting/PostingFixture.h"
#include "posting/modPostingTransaksi.h"
#include "posting/ui/FrmUnposting.h"
#include "shell/LoadDatabase.h"
#include "shell/ui/FrmLoadDatabase.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlDriver>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <thread>

using namespace fx;

// The year operations that read or reset the running balances, beside posting: period
// closing, conversion of opening balances, unposting and reloading the chart from a year.
class TestYearBalances : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init() { SystemSettings::setFixed(std::nullopt); }
    void besideAPostingRun_data();
    void besideAPostingRun();
    void conversionKeepsBalancesOpeningPlusPosted();
    void yearWithoutOpeningBalances_data();
    void yearWithoutOpeningBalances();
    void inexactAmountNotCopied_data();
    void inexactAmountNotCopied();
};

namespace {

using Operation = std::function<void(Database &, int)>;

Operation operation(const QString &name)
{
    if (name == "Tutup Periode")
        return &TutupPeriode::TutupTahun;
    if (name == "Konversi Saldo Awal")
        return &modSaldoAwal::KonversiSaldoAwal;
    if (name == "Unposting")
        return &Posting::unpostYear;
    return &LoadDatabase::MuatAkun;
}

// The words of the refusal, the one kind every year operation gives; empty when it went through.
QString refusalOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const YearBalances::Refused &e) {
        return e.text();
    }
    return QString();
}

// What an operation said: empty when it went through.
QString outcomeOf(const std::function<void()> &run)
{
    try {
        return refusalOf(run);
    } catch (const Posting::Refused &e) {
        return e.text();
    } catch (const DbError &e) {
        return e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
    }
}

// The operation as another desktop runs it beside a posting run, on a thread and a
// connection of its own (a connection belongs to its thread).
class Beside
{
public:
    Beside(Database &mine, const QString &op) : m_op(op)
    {
        m_source = mine.source();
        m_source.name = QStringLiteral("Desktop3");
        m_source.busyTimeoutMs = 600000; // the wait ends with the run, never with this
        m_thread = std::thread([this] { run(); });
        m_opened.acquire();
    }
    ~Beside()
    {
        m_go.release();
        m_runDone.release(2);
        if (m_thread.joinable())
            m_thread.join();
    }
    Beside(const Beside &) = delete;
    Beside &operator=(const Beside &) = delete;

    // Starts the operation and returns once it waits for a lock, or has ended.
    void start(Database &run)
    {
        m_go.release();
        if (!run.dialect().isPostgres()) {
            m_settled.acquire();
            return;
        }
        while (!m_finished && !run.exists("SELECT 1 FROM pg_locks WHERE pid = ? AND NOT granted", {m_pid}))
            QThread::msleep(2);
    }
    // Once the run has ended: what the operation said, empty when it went through.
    QString outcome()
    {
        m_runDone.release(2);
        m_thread.join();
        return m_outcome;
    }

private:
    void run()
    {
        bool opened = false;
        m_outcome = outcomeOf([&] {
            Database &db = Database::open(m_source);
            if (db.dialect().isPostgres()) {
                m_pid = db.scalar("SELECT pg_backend_pid()").toLongLong();
            } else {
                // Called while another connection holds the book's write lock: the test is
                // told, and the wait lasts until the run has ended.
                const QVariant h = db.handle().driver()->handle();
                sqlite3_busy_handler(*static_cast<sqlite3 *const *>(h.constData()), &Beside::busy, this);
            }
            opened = true;
            m_opened.release();
            m_go.acquire();
            operation(m_op)(db, 2004);
        });
        if (!opened)
            m_opened.release(); // the outcome says why
        m_finished = true;
        m_settled.release();
        Database::close(m_source.name);
    }
    static int busy(void *self, int tries)
    {
        auto *b = static_cast<Beside *>(self);
        if (tries == 0) {
            b->m_settled.release();
            b->m_runDone.acquire();
            return 1;
        }
        sqlite3_sleep(1);
        return tries < 1000;
    }

    QString m_op;
    DataSource m_source;
    std::thread m_thread;
    QSemaphore m_opened, m_go, m_settled, m_runDone;
    std::atomic<bool> m_finished{false};
    qint64 m_pid = 0;
    QString m_outcome;
};

// Three journals of 100 from account 1 (Debet, opening 10) to account 2 (Kredit, opening 10).
void smallYear(Database &db)
{
    account(db, "1", "Debet", "10");
    account(db, "2", "Kredit", "10");
    db.exec("UPDATE SALDOAWAL2004 SET saldodebet = 100000 WHERE nomorakun = '1'");
    db.exec("UPDATE SALDOAWAL2004 SET saldokredit = 100000 WHERE nomorakun = '2'");
    for (int i = 1; i <= 3; ++i) {
        const QString nomor = QString("UM/2004/%1").arg(i);
        journal(db, "Memorial", nomor, QDate(2004, 1, i));
        line(db, "Memorial", nomor, "1", "100", "");
        line(db, "Memorial", nomor, "2", "", "100");
    }
}

// Every running balance of 2004 is its opening balance plus the posted lines, as the replay gives it.
void checkBooksAgree(Database &db)
{
    Transaction tx(db);
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), QDate(2004, 12, 31)));
    QCOMPARE(queryRows(db, "SELECT nomorakun, saldo, tempsaldo FROM SALDOAWAL2004 WHERE saldo <> tempsaldo"),
             QStringList());
    tx.commit();
}

// What each operation writes that the run itself does not.
QStringList written(Database &db, const QString &op)
{
    if (op == "Tutup Periode")
        return queryRows(db, "SELECT nomorakun, saldo FROM SALDOAKHIR2004 ORDER BY nomorakun");
    if (op == "Konversi Saldo Awal")
        return queryRows(db, "SELECT nomorakun, saldoawal, saldodebet, saldokredit FROM SALDOAWAL2004 ORDER BY 1");
    if (op == "Unposting")
        return queryRows(db, "SELECT nomorjurnal, posting FROM JURNALMEMORIAL ORDER BY nomorjurnal");
    return queryRows(db, "SELECT nomorakun, saldo FROM TABELAKUN ORDER BY nomorakun");
}

// The operation's window, its year chosen, and the button that runs it.
std::unique_ptr<QDialog> windowOf(const QString &op, const QString &year, QPushButton *&proses)
{
    std::unique_ptr<QDialog> w;
    if (op == "Tutup Periode")
        w = std::make_unique<FrmTutupPeriode>();
    else if (op == "Konversi Saldo Awal")
        w = std::make_unique<KonversiSaldoAwal>();
    else if (op == "Unposting")
        w = std::make_unique<FrmUnposting>();
    else
        w = std::make_unique<FrmLoadDatabase>();
    if (auto *box = w->findChild<QComboBox *>("cbTahun"))
        box->setCurrentText(year);
    proses = w->findChild<QPushButton *>(op == "Unposting" ? "cmdOK" : "cmdProses");
    return w;
}

} // namespace

void TestYearBalances::besideAPostingRun_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("outcome");   // what it says, waiting for the run: empty when it went through
    QTest::addColumn<QStringList>("after"); // what it wrote then
    QTest::newRow("Tutup Periode") << "Tutup Periode" << "" << QStringList{"1|3100000", "2|3100000"};
    // Converting the new opening of account 1 would leave the run's stamps on the old one.
    QTest::newRow("Konversi Saldo Awal")
        << "Konversi Saldo Awal"
        << "Tahun 2004 sudah diposting: konversi ini mengubah saldo awal akun 1, sedangkan saldo berjalannya sudah "
           "memuat jurnal yang diposting. Lakukan Unposting Transaksi tahun 2004 terlebih dahulu, lalu konversi dan "
           "posting kembali. Tidak ada yang diubah."
        << QStringList{"1|100000|250000|-", "2|100000|-|100000"};
    QTest::newRow("Unposting") << "Unposting" << "" << QStringList{"UM/2004/1|0", "UM/2004/2|0", "UM/2004/3|0"};
    QTest::newRow("Load Database") << "Load Database" << "" << QStringList{"1|3100000", "2|3100000"};
}

// Another desktop's operation while a posting run is under way waits for the run: with a
// short lock wait it is refused in the program's words with nothing changed; with a long
// one it goes on once the run has ended, from the balances the run left. Reading first
// and waiting only to write, it would fail at once on SQLite (a reader cannot wait there)
// and read the balances before the run on PostgreSQL.
void TestYearBalances::besideAPostingRun()
{
    QFETCH(QString, op);
    QFETCH(QString, outcome);
    QFETCH(QStringList, after);
    TestDb t;
    Database &db = t.db();
    smallYear(db);
    db.exec("INSERT INTO SALDOAKHIR2004 (nomorakun, saldo) VALUES ('9', 10000)");
    db.exec("UPDATE SALDOAWAL2004 SET saldodebet = 250000 WHERE nomorakun = '1'");
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    other.busyTimeoutMs = 200;
    Database &second = Database::open(other);
    Beside third(db, op);

    bool tried = false;
    const auto atStep = [&](const Posting::Progress &p) {
        if (p.done != 0 || tried)
            return;
        tried = true;
        const QStringList seen = written(db, op);
        try {
            operation(op)(second, 2004);
            QFAIL("went through beside the run");
        } catch (const DbError &e) {
            if (t.isPostgres())
                QCOMPARE(e.message(), QString("Posting Transaksi sedang berjalan di komputer lain; coba lagi setelah "
                                              "selesai. Tidak ada yang diubah."));
            else
                QCOMPARE(int(e.condition()), int(DbError::Condition::Locked));
        }
        QCOMPARE(written(db, op), seen);
        third.start(db);
    };
    QCOMPARE(Posting::postUpTo(db, 2004, 1, atStep, 1).journals, 3);
    QVERIFY(tried);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(third.outcome(), outcome);
    QCOMPARE(written(db, op), after);
    checkBooksAgree(db);
    Database::close(other.name);
}

// On a posted year a conversion that changes an opening balance is refused: the running
// balances and the stamps carry the old one. Unposted, converted and posted again, the new
// opening balance is in every balance.
void TestYearBalances::conversionKeepsBalancesOpeningPlusPosted()
{
    TestDb t;
    Database &db = t.db();
    smallYear(db);
    QCOMPARE(Posting::postUpTo(db, 2004, 1).journals, 3);
    // Converting again what is converted already changes nothing and is no trouble.
    modSaldoAwal::KonversiSaldoAwal(db, 2004);
    checkBooksAgree(db);
    QCOMPARE(saldo(db, "1"), QString("310"));

    db.exec("UPDATE SALDOAWAL2004 SET saldodebet = 250000 WHERE nomorakun = '1'");
    const QStringList before = snapshot(db) + written(db, "Konversi Saldo Awal");
    QCOMPARE(refusalOf([&] { modSaldoAwal::KonversiSaldoAwal(db, 2004); }),
             QString("Tahun 2004 sudah diposting: konversi ini mengubah saldo awal akun 1, sedangkan saldo berjalannya "
                     "sudah memuat jurnal yang diposting. Lakukan Unposting Transaksi tahun 2004 terlebih dahulu, lalu "
                     "konversi dan posting kembali. Tidak ada yang diubah."));
    QCOMPARE(snapshot(db) + written(db, "Konversi Saldo Awal"), before);

    Posting::unpostYear(db, 2004);
    modSaldoAwal::KonversiSaldoAwal(db, 2004);
    QCOMPARE(saldo(db, "1"), QString("25"));
    checkBooksAgree(db);
    QCOMPARE(Posting::postUpTo(db, 2004, 1).journals, 3);
    checkBooksAgree(db);
    QCOMPARE(saldo(db, "1"), QString("325"));
    QCOMPARE(stamps(db, "Memorial", "UM/2004/3", "1"), QString("325"));
}

void TestYearBalances::yearWithoutOpeningBalances_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("title");
    QTest::newRow("Tutup Periode") << "Tutup Periode" << "Tutup Periode";
    QTest::newRow("Konversi Saldo Awal") << "Konversi Saldo Awal" << "Konversi Saldo Awal";
    QTest::newRow("Unposting") << "Unposting" << "Unposting Transaksi";
    QTest::newRow("Load Database") << "Load Database" << "Load Database";
}

// A year whose balance table has no rows (a new year, or its rows lost) is refused by name,
// in the same words by every year operation and its window, and nothing changes: not the
// chart, not the closing table, not the posted journals.
void TestYearBalances::yearWithoutOpeningBalances()
{
    QFETCH(QString, op);
    QFETCH(QString, title);
    TestDb t;
    Database &db = t.db();
    setActiveYear("2005");
    for (const char *nomor : {"1.1", "2.1"})
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, saldo) VALUES (?, ?, 'Debet', 10000)",
                {nomor, nomor});
    db.exec("INSERT INTO SALDOAKHIR2005 (nomorakun, saldo) VALUES ('9', 10000)");
    journal(db, "Kas Masuk", "KM/2005/1", QDate(2005, 3, 1), 1);
    const QString state = "SELECT nomorakun, saldo FROM SALDOAKHIR2005 UNION ALL "
                          "SELECT nomorakun, saldo FROM TABELAKUN UNION ALL "
                          "SELECT nomorjurnal, posting FROM JURNALKASMASUK ORDER BY 1";
    const QStringList before = queryRows(db, state);
    const QString words = "Tahun 2005 belum mempunyai saldo awal";
    QCOMPARE(refusalOf([&] { operation(op)(db, 2005); }), words);
    QCOMPARE(queryRows(db, state), before);

    QPushButton *proses = nullptr;
    const std::unique_ptr<QDialog> w = windowOf(op, "2005", proses);
    QVERIFY(proses);
    w->show();
    MessageRecorder rec;
    proses->click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, words);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(w->isVisible());
    QCOMPARE(queryRows(db, state), before);
}

void TestYearBalances::inexactAmountNotCopied_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("column"); // of account 2 in SALDOAWAL2004
    QTest::addColumn<QString>("stored"); // SQL literal
    QTest::addColumn<QString>("named");  // the column in the message
    QTest::addColumn<QString>("consequence");
    const QString unposting = "unposting tahun 2004 tidak dapat dilakukan. Tidak ada yang diubah.";
    const QString closing = "tutup periode tahun 2004 tidak dapat dilakukan. Tidak ada yang diubah.";
    const QString loading = "load database tahun 2004 tidak dapat dilakukan. Tidak ada yang diubah.";
    // clang-format off
    const QList<std::pair<const char *, const char *>> kinds{
        {"real with a fraction", "12345.6789"},
        {"real beyond the range", "1e20"},
        {"text", "'seratus'"},
        {"blob", "x'3132'"},
    };
    for (const auto &[name, literal] : kinds)
        QTest::addRow("Unposting, opening, %s", name)
            << "Unposting" << "Unposting Transaksi" << "saldoawal" << literal << "Saldo awal" << unposting;
    QTest::newRow("Tutup Periode, debit, real") << "Tutup Periode" << "Tutup Periode" << "saldodebet" << "12345.6789" << "Saldo debet" << closing;
    QTest::newRow("Tutup Periode, credit, text") << "Tutup Periode" << "Tutup Periode" << "saldokredit" << "'12.345,50'" << "Saldo kredit" << closing;
    QTest::newRow("Tutup Periode, running, blob") << "Tutup Periode" << "Tutup Periode" << "saldo" << "x'3132'" << "Saldo" << closing;
    QTest::newRow("Tutup Periode, opening, 1e20") << "Tutup Periode" << "Tutup Periode" << "saldoawal" << "1e20" << "Saldo awal" << closing;
    QTest::newRow("Load Database, running, real") << "Load Database" << "Load Database" << "saldo" << "12345.6789" << "Saldo" << loading;
    QTest::newRow("Load Database, opening, text") << "Load Database" << "Load Database" << "saldoawal" << "'seratus'" << "Saldo awal" << loading;
    QTest::newRow("Load Database, debit, blob") << "Load Database" << "Load Database" << "saldodebet" << "x'3132'" << "Saldo debet" << loading;
    QTest::newRow("Load Database, credit, 1e20") << "Load Database" << "Load Database" << "saldokredit" << "1e20" << "Saldo kredit" << loading;
    // clang-format on
}

// An operation that copies a year's stored amounts elsewhere (the opening balances into the
// running ones, the year into its closing table or into the chart) copies no amount that is
// no whole count: an older SQLite book's real, text or blob is refused by name in its window,
// and no table changes.
void TestYearBalances::inexactAmountNotCopied()
{
    QFETCH(QString, op);
    QFETCH(QString, title);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, named);
    QFETCH(QString, consequence);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    setActiveYear("2004");
    smallYear(db);
    QCOMPARE(Posting::postUpTo(db, 2004, 1).journals, 3);
    db.exec("INSERT INTO SALDOAKHIR2004 (nomorakun, saldo) VALUES ('9', 10000)");
    db.exec(QString("UPDATE SALDOAWAL2004 SET %1 = %2 WHERE nomorakun = '2'").arg(column, stored));
    const QStringList before = everyTable(db);

    QPushButton *proses = nullptr;
    const std::unique_ptr<QDialog> w = windowOf(op, "2004", proses);
    QVERIFY(proses);
    w->show();
    MessageRecorder rec;
    proses->click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, named + " akun 2 di SALDOAWAL2004 bukan nilai uang yang tepat; " + consequence);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(w->isVisible());
    QCOMPARE(everyTable(db), before);
}

QTEST_MAIN(TestYearBalances)
#include "tst_yearbalances.moc"
