#include "db/Dates.h"
#include "db/JournalKinds.h"
#include "ledger/MarvestaFixture.h"
#include "ledger/TransaksiImport.h"
#include "ledger/ui/DaftarImport.h"
#include "ledger/ui/ImportTransaksi.h"
#include "ledger/ui/LedgerToolWindows.h"
#include "posting/Posting.h"
#include "support/InjectedFailure.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QDate Day(2003, 3, 10);
const QString Awkward = QString::fromUtf8("Kas 'masuk' \"x\" \\ é, {1,2}");

// Accounts of the books: in the chart and in the year's table.
void bookAccount(Database &db, const QString &nomor, const QString &side)
{
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun) VALUES (?, ?, ?, 'Riil')",
            {nomor, nomor, side});
    db.exec("INSERT INTO SALDOAWAL2003 (nomorakun, namaakun, standarsaldo, jenisakun, saldoawal, saldo) "
            "VALUES (?, ?, ?, 'Riil', 0, 0)",
            {nomor, nomor, side});
}

// One voucher per code, one of no code ("XX"), one whose number is a Memorial journal
// already; every line balanced with 0 on its unused side; one line on an account the
// books lack.
void sampleSource(MarvestaFixture &src)
{
    src.account("1.1.1.000", "Kas", "D", "R");
    src.account("4.1.1.000", "Iuran", "K", "N");
    src.account("5.1.1.000", "Beban baru", "D", "N");
    src.account("2.1.1.000", "Utang baru", "K", "R");
    const QStringList numbers{"BM/2003/001", "BK/2003/001", "KM/2003/001", "kk/2003/001",
                              "UM/2003/001", "JP/2003/001", "XX/2003/001", "BK/2003/050"};
    qint64 n = 0;
    for (const QString &nomor : numbers) {
        ++n;
        // Texts and amounts that a careless copy would change.
        if (nomor == "KM/2003/001")
            src.voucher(nomor, Day, Awkward, "operator", 987654321012);
        else
            src.voucher(nomor, Day, "voucher " + nomor, "operator", 100 + n);
        src.line(nomor, nomor.startsWith("BK/2003/050") ? "5.1.1.000" : "1.1.1.000", 100 + n, 0);
        src.line(nomor, "4.1.1.000", 0, 100 + n);
    }
    src.line("KM/2003/001", "5.1.1.000", 7, 0);
    src.line("KM/2003/001", "1.1.1.000", 0, 7);
}

void sampleBooks(Database &db)
{
    bookAccount(db, "1.1.1.000", "Debet");
    bookAccount(db, "4.1.1.000", "Kredit");
    db.exec("INSERT INTO JURNALMEMORIAL (nomorjurnal, tanggaljurnal, keterangan, posting) VALUES "
            "('BK/2003/050', '2003-02-01', 'ada', 0)");
    db.exec("INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet, kredit) VALUES "
            "('BK/2003/050', '1.1.1.000', 1, NULL), ('BK/2003/050', '4.1.1.000', NULL, 1)");
    // A line typed with a zero side, whose journal is not saved yet.
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet, kredit) VALUES "
            "('KM/2003/900', '1.1.1.000', 0, 50000)");
}

// Everything the import may write.
QStringList snapshot(Database &db)
{
    QStringList out;
    for (const char *sql : {"SELECT * FROM KVVOUCHER ORDER BY no_voucher",
                            "SELECT * FROM KVJURNAL ORDER BY no_voucher, kd_noakun, jumlah_debet",
                            "SELECT * FROM KVNOAKUN ORDER BY kd_noakun", "SELECT runid FROM KVSTAGING",
                            "SELECT * FROM IMPORTAKUN ORDER BY nomor_jurnal, nomor_akun, debet",
                            "SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM TABELAKUN ORDER BY nomorakun",
                            "SELECT nomorakun, standarsaldo FROM SALDOAWAL2003 ORDER BY nomorakun"})
        out << queryRows(db, sql);
    for (const JournalTables &k : JournalKinds::all()) {
        out << queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorjurnal").arg(k.header));
        out << queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorjurnal, nomorakun, debet").arg(k.lines));
    }
    return out;
}

// Fails the import of Kas Masuk journals.
struct Page1
{
    ImportTransaksi w;
    Page1(const QDate &from, const QDate &to)
    {
        w.show();
        w.findChild<QDateEdit *>("DTDari")->setDate(from);
        w.findChild<QDateEdit *>("DTSampai")->setDate(to);
    }
    QString status() { return w.findChild<QLabel *>("lblProgress")->text(); }
};

QStringList listRows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    out.sort();
    return out;
}

} // namespace

// The transaction import: staging, the list page and Finish, on the books' database.
class TestImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { MarvestaFixture::undefine(); }
    void windowsAtRest();
    void importsEveryKindOnce();
    void badSources_data();
    void badSources();
    void finishFailureWritesNothing();
    void finishRechecksUnderTheLock_data();
    void finishRechecksUnderTheLock();
    void dateChecks_data();
    void dateChecks();
    void backStartsAfresh();
    void screenshots();
};

void TestImport::initTestCase()
{
    isolateTestEnvironment();
    registerLedgerToolWindows();
}

void TestImport::windowsAtRest()
{
    TestDb t;
    QWidget *w = ui::createWindow("ImportTransaksi", nullptr);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Import Transaksi"));
    QCOMPARE(w->findChild<QDateEdit *>("DTDari")->displayFormat(), QString("dd-MMM-yy"));
    QCOMPARE(w->findChild<QDateEdit *>("DTSampai")->date(), Dates::today());
    QCOMPARE(w->findChild<QPushButton *>("cmdNext")->text(), QString("&Next >>"));
    QCOMPARE(w->findChild<QProgressBar *>("ProgressBar")->maximum(), 10);
    QVERIFY(w->findChild<QLabel *>("lblProgress")->text().isEmpty());
    delete w;
    DaftarImport list;
    QCOMPARE(list.windowTitle(), QString("Daftar transaksi yang diimport"));
    auto *tabs = list.findChild<QTabWidget *>("SSTab1");
    QCOMPARE(tabs->tabText(0), QString("Daftar Transaksi"));
    QCOMPARE(tabs->tabText(1), QString("Daftar Nomor Akun Baru"));
    QCOMPARE(list.findChild<QPushButton *>("cmdBack")->text(), QString("<< &Back"));
    QCOMPARE(list.findChild<QPushButton *>("cmdCancel")->text(), QString("&Close"));
}

void TestImport::importsEveryKindOnce()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    MessageRecorder rec;
    QString found, akun;
    QStringList missing;
    ModalInterceptor modal([&](QDialog *d) {
        auto *page = qobject_cast<DaftarImport *>(d);
        found = page->findChild<QLabel *>("lblFound")->text();
        akun = page->findChild<QLabel *>("lblAkun")->text();
        missing = listRows(page->findChild<QTreeWidget *>("ListAkun"));
        page->cmdFinish_Click();
        return page->result();
    });
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();

    QCOMPARE(modal.opened, QStringList{"DaftarImport"});
    QCOMPARE(found, QString("Total= 7 item(s)"));
    // The line of the voucher that is a journal already is listed too.
    QCOMPARE(akun, QString("Total= 2 item(s)"));
    QCOMPARE(missing, (QStringList{"BK/2003/050|5.1.1.000|108|0", "KM/2003/001|5.1.1.000|7|0"}));
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Impor transaksi berhasil dengan baik\n1 voucher tidak diimpor karena kode "
                                      "nomornya bukan BM, BK, KM, KK, UM atau JP"));
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    QCOMPARE(p.w.result(), int(QDialog::Accepted));

    const QStringList headers{"JURNALBANKMASUK|BM/2003/001|2003-03-10|operator|101|posting=0|user=-",
                              "JURNALBANKKELUAR|BK/2003/001|2003-03-10|operator|102|posting=0|user=-",
                              "JURNALKASMASUK|KM/2003/001|2003-03-10|operator|987654321012|posting=0|user=-",
                              "JURNALKASKELUAR|kk/2003/001|2003-03-10|operator|104|posting=0|user=-",
                              "JURNALMEMORIAL|BK/2003/050|2003-02-01|-|-|posting=0|user=-",
                              "JURNALMEMORIAL|UM/2003/001|2003-03-10|operator|105|posting=0|user=-",
                              "JURNALPENYESUAIAN|JP/2003/001|2003-03-10|operator|106|posting=0|user=-"};
    QStringList got;
    for (const JournalTables &k : JournalKinds::all())
        for (const QString &row :
             queryRows(db, QStringLiteral("SELECT nomorjurnal, %1, %2, jumlah / 10000, 'posting=' || posting, "
                                          "'user=' || COALESCE(userid, '-') FROM %3 ORDER BY nomorjurnal")
                               .arg(db.dialect().dateText("tanggaljurnal"), k.counterParty, k.header)))
            got << k.header + "|" + row;
    got.sort();
    QStringList want = headers;
    want.sort();
    QCOMPARE(got, want);
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, nomorakun, debet / 10000, kredit / 10000 FROM DETAILKASMASUK "
                           "ORDER BY nomorjurnal, nomorakun, COALESCE(debet, -1)"),
             (QStringList{"KM/2003/001|1.1.1.000|-|7", "KM/2003/001|1.1.1.000|103|-", "KM/2003/001|4.1.1.000|-|103",
                          "KM/2003/001|5.1.1.000|7|-", "KM/2003/900|1.1.1.000|0|5"}));
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM DETAILJURNALMEMORIAL"), QStringList{"4"});
    QCOMPARE(queryRows(db, "SELECT keterangan FROM JURNALKASMASUK"), QStringList{Awkward});
    QCOMPARE(queryRows(db, "SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM TABELAKUN "
                           "WHERE nomorakun IN ('5.1.1.000', '2.1.1.000') ORDER BY nomorakun"),
             (QStringList{"2.1.1.000|Utang baru|Kredit|Riil", "5.1.1.000|Beban baru|Debet|Nominal"}));
    QCOMPARE(queryRows(db, "SELECT nomorakun, standarsaldo, jenisakun FROM SALDOAWAL2003 "
                           "WHERE nomorakun IN ('5.1.1.000', '2.1.1.000') ORDER BY nomorakun"),
             (QStringList{"2.1.1.000|Kredit|Riil", "5.1.1.000|Debet|Nominal"}));

    // The imported journals post like typed ones.
    const Posting::BatchResult posted = Posting::postUpTo(db, 2003, 12);
    QCOMPARE(int(posted.outcome), int(Posting::Outcome::Posted));
    QCOMPARE(posted.journals, 7);
}

void TestImport::badSources_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no definition") << "undefined"
                                   << "belum didefinisikan";
    QTest::newRow("no file or database") << "missing"
                                         << "Marvesta";
    QTest::newRow("missing table") << "DROP TABLE KVNOAKUN"
                                   << "tabel KVNOAKUN tidak ada";
    QTest::newRow("missing column") << "ALTER TABLE KVVOUCHER DROP COLUMN nm_operator"
                                    << "kolom nm_operator tidak ada pada tabel KVVOUCHER";
    QTest::newRow("duplicate voucher after cutting")
        << "voucher" << QString("nomor voucher ganda pada tabel KVVOUCHER: %1").arg(QString(50, 'A'));
    QTest::newRow("duplicate account") << "account"
                                       << "nomor akun ganda pada tabel KVNOAKUN: 1.1.1.000";
}

void TestImport::badSources()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    const QStringList before = snapshot(db);
    QVERIFY(before.join(' ').contains("BM/2003/001"));

    DataSource moved = src.source();
    if (fault == "undefined") {
        MarvestaFixture::undefine();
    } else if (fault == "missing") {
        if (moved.driver == Dialect::Postgres)
            moved.database = "tirasol_no_such_source";
        else
            moved.file += ".missing";
        moved.save();
    } else if (fault == "voucher") {
        src.voucher(QString(50, 'A') + "1", Day);
        src.voucher(QString(50, 'A') + "2", Day);
    } else if (fault == "account") {
        src.account("1.1.1.000", "Kas lagi", "D", "R");
    } else {
        src.exec(fault);
    }
    MessageRecorder rec;
    ModalInterceptor modal;
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();

    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Invalid Data Source"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith("Source database can't be found please verify your data source\n"));
    QVERIFY2(rec.last().text.contains(cause), qPrintable(rec.last().text));
    QCOMPARE(p.status(), QString("Import transaksi failed"));
    QVERIFY(modal.opened.isEmpty());
    QVERIFY(p.w.isVisible());
    QCOMPARE(snapshot(db), before);
    if (fault == "missing" && moved.driver == Dialect::Sqlite)
        QVERIFY(!QFile::exists(moved.file));
    QVERIFY(!Database::isOpen(DataSource::Marvesta));
}

void TestImport::finishFailureWritesNothing()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("JURNALKASMASUK"));
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    DaftarImport page;
    page.load();
    page.show();
    page.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.startsWith("Impor Transaksi gagal:\n"), qPrintable(rec.last().text));
    QVERIFY(rec.last().text.contains("injected failure"));
    QVERIFY(page.isVisible());
    QCOMPARE(snapshot(db), before);
}

void TestImport::finishRechecksUnderTheLock_data()
{
    QTest::addColumn<bool>("restage");
    QTest::addColumn<QString>("message");
    QTest::newRow("staging replaced") << true
                                      << "Impor transaksi dibatalkan: daftar impor telah berubah, ulangi dengan Back";
    QTest::newRow("number became a journal")
        << false << "Impor transaksi dibatalkan: nomor berikut sudah ada sebagai nomor jurnal:\nKM/2003/001";
}

void TestImport::finishRechecksUnderTheLock()
{
    QFETCH(bool, restage);
    QFETCH(QString, message);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    DaftarImport page;
    page.load();
    page.show();
    // Another desktop, meanwhile.
    if (restage)
        TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    else
        db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal) VALUES ('KM/2003/001', '2003-05-05')");
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    page.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(page.isVisible());
    QCOMPARE(snapshot(db), before);
}

void TestImport::dateChecks_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("staged");
    QTest::newRow("two years wins over a reversed range")
        << QDate(2003, 5, 1) << QDate(2002, 4, 1) << "Impor data transaksi harus pada tahun yang sama"
        << "Impor Transaksi"
        << "";
    QTest::newRow("reversed range") << QDate(2003, 5, 1) << QDate(2003, 4, 1)
                                    << "Tanggal akhir jurnal tidak boleh lebih kecil dari tanggal awl jurnal"
                                    << "Tanggal Jurnal"
                                    << "";
    QTest::newRow("year without balance table")
        << QDate(2006, 1, 1) << QDate(2006, 1, 31)
        << "Tahun 2006 tidak mempunyai tabel saldo; impor transaksi tidak dapat dilakukan"
        << "Impor Transaksi"
        << "";
    QTest::newRow("equal dates import that day") << Day << Day << ""
                                                 << ""
                                                 << "Total= 7 item(s)";
    QTest::newRow("the day before") << Day.addDays(-1) << Day.addDays(-1) << ""
                                    << ""
                                    << "Total= 0 item(s)";
}

void TestImport::dateChecks()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, staged);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    src.voucher("KM/2003/777", Day.addDays(1));
    sampleBooks(db);
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    QString found;
    ModalInterceptor modal([&](QDialog *d) {
        found = d->findChild<QLabel *>("lblFound")->text();
        return int(QDialog::Rejected);
    });
    Page1 p(from, to);
    p.w.cmdNext_Click();
    if (!message.isEmpty()) {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, message);
        QCOMPARE(rec.last().title, title);
        QVERIFY(modal.opened.isEmpty());
        QCOMPARE(snapshot(db), before);
        return;
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(found, staged);
    QCOMPARE(p.status(), QString("Preparing data for next process"));
    QCOMPARE(p.w.findChild<QProgressBar *>("ProgressBar")->value(), 10);
    // Close writes no journal and no account.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALKASMASUK"), QStringList{"0"});
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM TABELAKUN"), QStringList{"2"});
}

void TestImport::backStartsAfresh()
{
    TestDb t;
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(t.db());
    MessageRecorder rec;
    ModalInterceptor modal([](QDialog *) { return int(DaftarImport::Back); });
    Page1 p(Day, Day);
    p.w.cmdNext_Click();
    QCOMPARE(modal.opened, QStringList{"DaftarImport"});
    QVERIFY(p.w.isVisible());
    QCOMPARE(p.w.findChild<QDateEdit *>("DTDari")->date(), Dates::today());
    QVERIFY(p.status().isEmpty());
    QCOMPARE(rec.count(), 0);
}

void TestImport::screenshots()
{
    TestDb t;
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(t.db());
    TransaksiImport::stage(t.db(), QDate(2003, 1, 1), QDate(2003, 12, 31));
    ImportTransaksi first;
    saveScreenshot(first, "ImportTransaksi.png");
    DaftarImport list;
    list.load();
    saveScreenshot(list, "DaftarImport.png");
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
