#include "accounts/ui/AccountNumberBox.h"
#include "ledger/LedgerFixture.h"
#include "ledger/ui/LedgerWindows.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/DbSnapshot.h"
#include "support/QueryRows.h"
#include "support/ReportRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace lx;

// The four ledger report windows: controls, checks, refusals, progress and the report shown.
class TestLedgerWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void atRest_data();
    void atRest();
    void rangeOptions_data();
    void rangeOptions();
    void runs_data();
    void runs();
    void refusals_data();
    void refusals();
    void failureIsNamed();
    void screenshots();

private:
    static std::unique_ptr<QWidget> open(const QString &name)
    {
        return std::unique_ptr<QWidget>(ui::createWindow(name, nullptr));
    }
    template <class T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static void setDates(QWidget *w, const QDate &from, const QDate &to)
    {
        if (auto *d = w->findChild<QDateEdit *>("DTTanggal")) {
            d->setDate(to);
            return;
        }
        child<QDateEdit>(w, "DTDari")->setDate(from);
        child<QDateEdit>(w, "DTSampai")->setDate(to);
    }
    // Types the account number, or the account range "from..to" of a trial balance or worksheet.
    static void setAccounts(QWidget *w, const QString &accounts)
    {
        const auto type = [](QLineEdit *box, const QString &text) {
            box->clear();
            QTest::keyClicks(box, text);
            QCOMPARE(box->text(), text);
        };
        if (auto *nomor = w->findChild<QLineEdit *>("txtNomorAkun"))
            type(nomor, accounts);
        if (!accounts.contains(".."))
            return;
        QTest::mouseClick(child<QRadioButton>(w, "optKelompok"), Qt::LeftButton);
        type(child<QLineEdit>(w, "txtAkunDari"), accounts.section("..", 0, 0));
        type(child<QLineEdit>(w, "txtAkunSampai"), accounts.section("..", 1, 1));
    }
    // Accounts longer than the chart's usual twelve characters, each beginning with another.
    static void longAccounts(Database &db)
    {
        for (const QString &nomor : {QString("9.6.12.00001"), QString("9.6.12.000012"), fifty(), fifty().chopped(1)})
            named(db, nomor, "Debet", "0", "Akun " + nomor.right(2));
    }
    static QString fifty() { return "9.6.50." + QString(42, '0') + "1"; }
};

void TestLedgerWindows::initTestCase()
{
    isolateTestEnvironment();
    registerLedgerWindows();
}

void TestLedgerWindows::atRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("steps");
    QTest::newRow("movements") << "CetakMutasi" << "Mencetak Mutasi Buku Besar" << 6;
    QTest::newRow("one account") << "CetakMutasiPerAkun" << "Mutasi Buku Besar Per Nomor Akun" << 6;
    QTest::newRow("trial balance") << "CetakNeracaSaldo" << "Mencetak Neraca Saldo" << 7;
    QTest::newRow("worksheet") << "CetakNeracaLajur" << "Mencetak Neraca Lajur" << 7;
}

void TestLedgerWindows::atRest()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, steps);
    TestDb t;
    FixedClock clock(QDate(2004, 5, 17));
    auto w = open(name);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(child<QProgressBar>(w.get(), "Progress")->maximum(), steps);
    QCOMPARE(child<QPushButton>(w.get(), "cmdOK")->text(), QString("&OK"));
    QCOMPARE(child<QPushButton>(w.get(), "cmdOK")->toolTip(), QString("OK"));
    QCOMPARE(child<QPushButton>(w.get(), "cmdCancel")->text(), QString("&Cancel"));
    if (steps == 6) {
        QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(), QString("Dari Tanggal"));
        QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QString("Sampai Tanggal"));
        QCOMPARE(child<QDateEdit>(w.get(), "DTDari")->date(), QDate(2004, 5, 17));
        QCOMPARE(child<QDateEdit>(w.get(), "DTSampai")->date(), QDate(2004, 5, 17));
    } else {
        QCOMPARE(child<QGroupBox>(w.get(), "Frame1")->title(), QString("Pilihan"));
        QCOMPARE(child<QGroupBox>(w.get(), "Frame2")->title(), QString("Per Tanggal"));
        QCOMPARE(child<QDateEdit>(w.get(), "DTTanggal")->date(), QDate(2004, 5, 17));
        QCOMPARE(child<QRadioButton>(w.get(), "optSemua")->text(), QString("&Semua"));
        QCOMPARE(child<QRadioButton>(w.get(), "optKelompok")->text(), QString("&Per Nomor Akun"));
        QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isDefault());
    }
    if (name == "CetakMutasiPerAkun") {
        QCOMPARE(child<QGroupBox>(w.get(), "Frame3")->title(), QString("Nomor dan Nama Akun"));
        QCOMPARE(ui::textLimit(child<QLineEdit>(w.get(), "txtNomorAkun")), AccountNumberBox::MaxLength);
        QCOMPARE(child<QLabel>(w.get(), "lblNamaAkun")->text(), QString("Pilih nomor akun yang akan ditampilkan"));
        // A name the picker showed goes once another number is typed.
        child<QLabel>(w.get(), "lblNamaAkun")->setText("Kas");
        QTest::keyClicks(child<QLineEdit>(w.get(), "txtNomorAkun"), "9");
        QCOMPARE(child<QLabel>(w.get(), "lblNamaAkun")->text(), QString("Pilih nomor akun yang akan ditampilkan"));
        QCOMPARE(child<QLabel>(w.get(), "lblStatus")->text(), QString("Ready"));
        QCOMPARE(child<QPushButton>(w.get(), "cmdHelp")->text(), QString("&Help"));
        QCOMPARE(child<QToolButton>(w.get(), "cmdAkun")->toolTip(), QString("Melihat Daftar Nomor Akun"));
    }
}

void TestLedgerWindows::rangeOptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("trial balance") << "CetakNeracaSaldo";
    QTest::newRow("worksheet") << "CetakNeracaLajur";
}

void TestLedgerWindows::rangeOptions()
{
    QFETCH(QString, name);
    TestDb t;
    auto w = open(name);
    w->show();
    const QList<QWidget *> range{child<QLineEdit>(w.get(), "txtAkunDari"), child<QToolButton>(w.get(), "cmdAkunDari"),
                                 child<QLineEdit>(w.get(), "txtAkunSampai"), child<QToolButton>(w.get(), "cmdAkunSampai")};
    for (QWidget *c : range)
        QVERIFY(!c->isEnabled());
    QTest::mouseClick(child<QRadioButton>(w.get(), "optKelompok"), Qt::LeftButton);
    for (QWidget *c : range)
        QVERIFY(c->isEnabled());
    child<QLineEdit>(w.get(), "txtAkunDari")->setText("1.1");
    QTest::mouseClick(child<QRadioButton>(w.get(), "optSemua"), Qt::LeftButton);
    for (QWidget *c : range)
        QVERIFY(!c->isEnabled());
    QCOMPARE(child<QLineEdit>(w.get(), "txtAkunDari")->text(), QString("1.1")); // kept
}

void TestLedgerWindows::runs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("title");
    QTest::newRow("movements") << "CetakMutasi" << "" << "rptMutasiBukuBesar2004" << QVariantList()
                               << "Periode: 1 March 2004 - 31 March 2004";
    QTest::newRow("one account") << "CetakMutasiPerAkun" << " 1.1.11.001" << "rptMutasiPerAkun2004"
                                 << QVariantList{"1.1.11.001"} << "Periode: 1 March 2004 - 31 March 2004";
    QTest::newRow("account without movements") << "CetakMutasiPerAkun" << "1.1.99.999" << "rptMutasiPerAkun2004"
                                               << QVariantList{"1.1.99.999"} << "Periode: 1 March 2004 - 31 March 2004";
    QTest::newRow("long account") << "CetakMutasiPerAkun" << "9.6.12.000012" << "rptMutasiPerAkun2004"
                                  << QVariantList{"9.6.12.000012"} << "Periode: 1 March 2004 - 31 March 2004";
    QTest::newRow("fifty characters") << "CetakMutasiPerAkun" << fifty() << "rptMutasiPerAkun2004"
                                      << QVariantList{fifty()} << "Periode: 1 March 2004 - 31 March 2004";
    QTest::newRow("trial balance") << "CetakNeracaSaldo" << "" << "rptNeracaSaldo" << QVariantList() << "Per 31 March 2004";
    QTest::newRow("range without accounts") << "CetakNeracaSaldo" << "1.1.12..1.1.20" << "rptNeracaSaldo" << QVariantList()
                                            << "Per 31 March 2004";
    QTest::newRow("worksheet") << "CetakNeracaLajur" << "" << "rptNeracaLajur" << QVariantList() << "Per 31 March 2004";
}

void TestLedgerWindows::runs()
{
    QFETCH(QString, name);
    QFETCH(QString, account);
    QFETCH(QString, layout);
    QFETCH(QVariantList, values);
    QFETCH(QString, title);
    TestDb t;
    book(t.db());
    longAccounts(t.db());
    MessageRecorder messages;
    ReportRecorder printed;
    auto w = open(name);
    w->show();
    setDates(w.get(), QDate(2004, 3, 1), QDate(2004, 3, 31));
    setAccounts(w.get(), account);
    QTest::mouseClick(child<QPushButton>(w.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(printed.printed.size(), 1);
    QCOMPARE(printed.printed[0].layout, layout);
    QVariantList params = printed.printed[0].params;
    QCOMPARE(params.takeLast().toMap().value("title").toString(), title);
    QCOMPARE(params, values);
    auto *progress = child<QProgressBar>(w.get(), "Progress");
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdCancel")->isEnabled());
    QVERIFY(w->isVisible()); // open for another run
}

void TestLedgerWindows::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QDate m1(2004, 3, 1), m31(2004, 3, 31);
    QTest::newRow("empty account") << "CetakMutasiPerAkun" << "  " << m1 << m31 << "Nomor akun tidak boleh kosong"
                                   << "Sorvanta" << "txtNomorAkun";
    QTest::newRow("two years") << "CetakMutasi" << "" << QDate(2004, 12, 31) << QDate(2005, 1, 1)
                               << "Laporan Mutasi Buku Besar harus pada tahun yang sama" << "Tahun Mutasi" << "DTDari";
    QTest::newRow("one account, two years") << "CetakMutasiPerAkun" << "1.1.11.001" << QDate(2004, 12, 31)
                                            << QDate(2005, 1, 1) << "Laporan Mutasi Buku Besar harus pada tahun yang sama"
                                            << "Tahun Mutasi" << "DTDari";
    QTest::newRow("movements 2006") << "CetakMutasi" << "" << QDate(2006, 1, 1) << QDate(2006, 1, 2)
                                    << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Mutasi Buku Besar tidak dapat dibuat"
                                    << "Tahun Laporan" << "DTDari";
    QTest::newRow("trial balance 2006") << "CetakNeracaSaldo" << "" << QDate() << QDate(2006, 1, 2)
                                        << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Neraca Saldo tidak dapat dibuat"
                                        << "Tahun Laporan" << "DTTanggal";
    QTest::newRow("worksheet 2006") << "CetakNeracaLajur" << "" << QDate() << QDate(2006, 1, 2)
                                    << "Tahun 2006 tidak mempunyai tabel saldo; Laporan Neraca Lajur tidak dapat dibuat"
                                    << "Tahun Laporan" << "DTTanggal";
    QTest::newRow("dates backwards") << "CetakMutasi" << "" << QDate(2004, 12, 31) << QDate(2004, 1, 1)
                                     << "Dari tanggal tidak boleh sesudah sampai tanggal" << "Tanggal Mutasi" << "DTDari";
    QTest::newRow("account not in the chart")
        << "CetakMutasiPerAkun" << " 9.9.9 " << m1 << m31 << "Nomor akun 9.9.9 tidak ada di daftar nomor akun"
        << "Nomor Akun" << "txtNomorAkun";
    // Typed whole, a number the chart lacks is refused by name, never taken for the one it begins with.
    QTest::newRow("long account not in the chart")
        << "CetakMutasiPerAkun" << "9.6.12.000013" << m1 << m31
        << "Nomor akun 9.6.12.000013 tidak ada di daftar nomor akun" << "Nomor Akun" << "txtNomorAkun";
    QTest::newRow("fifty characters not in the chart")
        << "CetakMutasiPerAkun" << fifty().chopped(1) + "2" << m1 << m31
        << QString("Nomor akun %1 tidak ada di daftar nomor akun").arg(fifty().chopped(1) + "2") << "Nomor Akun"
        << "txtNomorAkun";
    for (const char *name : {"CetakNeracaSaldo", "CetakNeracaLajur"})
        QTest::newRow(qPrintable(QString(name) + ", range backwards"))
            << name << "5.1.11.001..1.1.11.001" << QDate() << m31
            << "Nomor akun awal tidak boleh lebih besar dari nomor akun akhir" << "Nomor Akun" << "txtAkunDari";
}

void TestLedgerWindows::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, account);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDb t;
    book(t.db());
    longAccounts(t.db());
    MessageRecorder messages;
    ReportRecorder printed;
    auto w = open(name);
    w->show();
    QApplication::setActiveWindow(w.get());
    setDates(w.get(), from, to);
    setAccounts(w.get(), account);
    const QStringList before = queryRows(t.db(), "SELECT COUNT(*) FROM LAPORANBUKUBESAR");
    const QStringList everything = dbSnapshot(t.db());
    QTest::mouseClick(child<QPushButton>(w.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, text);
    QCOMPARE(messages.last().title, title);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(printed.printed.size(), 0);
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w.get(), "cmdCancel")->isEnabled());
    QCOMPARE(queryRows(t.db(), "SELECT COUNT(*) FROM LAPORANBUKUBESAR"), before);
    QCOMPARE(dbSnapshot(t.db()), everything);
}

void TestLedgerWindows::failureIsNamed()
{
    TestDb t;
    book(t.db());
    t.db().exec("DROP TABLE LAPORANBUKUBESAR");
    MessageRecorder messages;
    ReportRecorder printed;
    auto w = open("CetakMutasi");
    w->show();
    setDates(w.get(), QDate(2004, 3, 1), QDate(2004, 3, 31));
    QTest::mouseClick(child<QPushButton>(w.get(), "cmdOK"), Qt::LeftButton);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.startsWith("Laporan Mutasi Buku Besar tidak dapat dibuat:\n"),
             qPrintable(messages.last().text));
    QCOMPARE(messages.last().title, QString("Mencetak Mutasi Buku Besar"));
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(printed.printed.size(), 0);
    QVERIFY(child<QPushButton>(w.get(), "cmdOK")->isEnabled());
    QVERIFY(w->isVisible());
}

void TestLedgerWindows::screenshots()
{
    TestDb t;
    for (const char *name : {"CetakMutasi", "CetakMutasiPerAkun", "CetakNeracaSaldo", "CetakNeracaLajur"}) {
        auto w = open(name);
        if (auto *nomor = w->findChild<QLineEdit *>("txtNomorAkun"))
            QTest::keyClicks(nomor, "9.6.12.000012");
        saveScreenshot(*w, QString("%1.png").arg(name));
    }
}

QTEST_MAIN(TestLedgerWindows)
#include "tst_ledgerwindows.moc"
