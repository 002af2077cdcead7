#include "accounts/KonversiSaldoAwal.h"
#include "accounts/TutupPeriode.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "db/YearBalances.h"
#include "posting/Posting.h"
#include "posting/PostingFixture.h"
#include "posting/modPostingTransaksi.h"
#include "shell/LoadDatabase.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>
#include <functional>

using namespace fx;

// The year operations that read or reset the running balances, beside posting: period
// closing, conversion of opening balances, unposting and reloading the chart from a year.
class TestYearBalances : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void besideAPostingRun_data();
    void besideAPostingRun();
    void conversionKeepsBalancesOpeningPlusPosted();
    void yearWithoutOpeningBalances_data();
    void yearWithoutOpeningBalances();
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

// The refusal's words, whichever kind of refusal the operation gives; empty when it went through.
QString refusalOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const YearBalances::Refused &e) {
        return e.text();
    } catch (const Posting::Refused &e) {
        return e.text();
    }
    return QString();
}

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

} // namespace

void TestYearBalances::besideAPostingRun_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("during"); // what it writes, as it stands while the run is under way
    QTest::addColumn<QStringList>("after");  // what it wrote once done after the run
    QTest::newRow("Tutup Periode") << "Tutup Periode" << QStringList{"9|10000"}
                                   << QStringList{"1|3100000", "2|3100000"};
    QTest::newRow("Konversi Saldo Awal") << "Konversi Saldo Awal"
                                         << QStringList{"1|100000|100000|-", "2|100000|-|100000"}
                                         << QStringList{"1|100000|100000|-", "2|100000|-|100000"};
    QTest::newRow("Unposting") << "Unposting" << QStringList{"UM/2004/1|1", "UM/2004/2|1", "UM/2004/3|1"}
                               << QStringList{"UM/2004/1|0", "UM/2004/2|0", "UM/2004/3|0"};
    QTest::newRow("Load Database") << "Load Database" << QStringList{"1|-", "2|-"}
                                   << QStringList{"1|3100000", "2|3100000"};
}

// Another desktop's operation while a posting run is under way waits for the run no longer
// than its lock wait, then is refused in the program's words with nothing changed; done
// after the run, it reads the balances the run left.
void TestYearBalances::besideAPostingRun()
{
    QFETCH(QString, op);
    QFETCH(QStringList, during);
    QFETCH(QStringList, after);
    TestDb t;
    Database &db = t.db();
    smallYear(db);
    db.exec("INSERT INTO SALDOAKHIR2004 (nomorakun, saldo) VALUES ('9', 10000)");
    DataSource other = db.source();
    other.name = QStringLiteral("KeduaDesktop");
    other.busyTimeoutMs = 200;
    Database &second = Database::open(other);

    bool tried = false;
    const auto atStep = [&](const Posting::Progress &p) {
        if (p.done != 0 || tried)
            return;
        tried = true;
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
    };
    QCOMPARE(Posting::postUpTo(db, 2004, 1, atStep, 1).journals, 3);
    QVERIFY(tried);
    QCOMPARE(written(db, op), during);
    checkBooksAgree(db);

    operation(op)(second, 2004);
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
    for (const char *op : {"Tutup Periode", "Konversi Saldo Awal", "Unposting"})
        QTest::newRow(op) << op;
}

// A year whose balance table has no rows (a new year, or its rows lost) is refused by name,
// and nothing changes: not the closing table, not the posted journals.
void TestYearBalances::yearWithoutOpeningBalances()
{
    QFETCH(QString, op);
    TestDb t;
    Database &db = t.db();
    db.exec("INSERT INTO SALDOAKHIR2005 (nomorakun, saldo) VALUES ('9', 10000)");
    journal(db, "Kas Masuk", "KM/2005/1", QDate(2005, 3, 1), 1);
    const QString state = "SELECT nomorakun, saldo FROM SALDOAKHIR2005 UNION ALL "
                          "SELECT nomorjurnal, posting FROM JURNALKASMASUK";
    const QStringList before = queryRows(db, state);
    QCOMPARE(refusalOf([&] { operation(op)(db, 2005); }), QString("Tahun 2005 belum mempunyai saldo awal"));
    QCOMPARE(queryRows(db, state), before);
}

QTEST_MAIN(TestYearBalances)
#include "tst_yearbalances.moc"
