/*
 * Tests for the journal print dialog. They check that each journal kind opens its own dialog with
 * its own caption, preset period option, default button and tab order. They check how a month or a
 * date range becomes the report's from and to dates, its posting flag and its period title, and
 * that a range spanning two years is refused before anything is written. They check that the
 * foreign currency rate and amount are filled into matching headers before the report runs, that
 * Enter either prints or moves focus depending on the kind, and that the journal window opens the
 * dialog modally. Each test builds its own TestDb and records reports and messages instead of
 * showing them; cleanup closes windows and clears the fixed settings.
 */
#include "JournalFixture.h"
#include "journals/JournalPrint.h"
#include "journals/ui/JournalListWindows.h"
#include "journals/ui/JournalPrintDialog.h"
#include "journals/ui/JournalWindow.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/Reports.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

using namespace fixture;

// The journal print dialogs: the period, the status and the preparation before printing.
class TestJournalPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensPerKind_data();
    void opensPerKind();
    void monthPeriod_data();
    void monthPeriod();
    void dateRange_data();
    void dateRange();
    void sameYearRefusal();
    void foreignCurrencyFill();
    void enterKey_data();
    void enterKey();
    void printsFromJournalWindow();
};

namespace {

// Clicks the month option first so the month and year lists are enabled before they are set. The
// month is 1-based, so month 2 selects list index 1.
void chooseMonth(JournalPrintDialog &d, int month, const QString &year)
{
    get<QRadioButton>(d, "optBulan")->click();
    get<QComboBox>(d, "cbBulan")->setCurrentIndex(month - 1);
    get<QComboBox>(d, "cbTahun")->setCurrentText(year);
}

// Clicks the date option first so both date edits are enabled before their dates are set.
void chooseRange(JournalPrintDialog &d, const QDate &from, const QDate &to)
{
    get<QRadioButton>(d, "optTanggal")->click();
    get<QDateEdit>(d, "DTDari")->setDate(from);
    get<QDateEdit>(d, "DTSampai")->setDate(to);
}

// kurs and jumlahus of a header as text, "-" for NULL.
QString foreign(Database &db, const QString &nomor)
{
    // Only the first matching header row is read.
    QSqlQuery q = db.exec("SELECT kurs, jumlahus FROM JURNALKASMASUK WHERE nomorjurnal = ?", {nomor});
    q.next();
    // Each value is formatted with two decimals, so a rate of 9300 reads "9300.00", and a header
    // with both columns NULL reads "- -".
    auto text = [](const QVariant &v) {
        const auto m = Sql::toMoney(v);
        return m ? m->format("0.00") : QString("-");
    };
    return text(q.value(0)) + " " + text(q.value(1));
}

void foreignLine(Database &db, const QString &nomor, const QString &akun, const char *rupiah, const char *dolar,
                 const char *kurs)
{
    // Stores the rupiah amount as the debit, next to the foreign amount and its rate. Each string
    // goes through rp, so "9000" becomes that rupiah Money value. The credit is left unset.
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet, dolar, kurs) VALUES (?, ?, ?, ?, ?)",
            {nomor, akun, Sql::money(rp(rupiah)), Sql::money(rp(dolar)), Sql::money(rp(kurs))});
}

} // namespace

void TestJournalPrint::initTestCase()
{
    // Runs once, before any test function.
    isolateTestEnvironment();
}

void TestJournalPrint::init()
{
    // Resets the shared module state before every test so one test's choices cannot leak into the
    // next.
    modMarvesta::resetState();
}

void TestJournalPrint::cleanup()
{
    ui::clearWindows();
    // Drops the fixed system settings so a later test sees no override.
    SystemSettings::setFixed(std::nullopt);
}

void TestJournalPrint::opensPerKind_data()
{
    // index selects the journal kind in the order Kas Masuk, Kas Keluar, Bank Masuk, Bank Keluar,
    // Memorial, Penyesuaian. The Bank Masuk caption is pinned with its double space. Only Kas
    // Masuk starts on the date option, and only Kas Masuk and Bank Keluar make OK the default
    // button.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("monthPreset");
    QTest::addColumn<bool>("okDefault");
    QTest::newRow("KasMasuk") << 0 << "Mencetak Jurnal Kas Masuk" << false << true;
    QTest::newRow("KasKeluar") << 1 << "Mencetak Jurnal Kas Keluar" << true << false;
    QTest::newRow("BankMasuk") << 2 << "Mencetak Jurnal  Bank Masuk" << true << false;
    QTest::newRow("BankKeluar") << 3 << "Mencetak Jurnal Bank Keluar" << true << true;
    QTest::newRow("Memorial") << 4 << "Mencetak Jurnal Memorial" << true << false;
    QTest::newRow("Penyesuaian") << 5 << "Mencetak Jurnal Penyesuaian" << true << false;
}

void TestJournalPrint::opensPerKind()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, monthPreset);
    QFETCH(bool, okDefault);
    TestDb t;
    // With the clock fixed on 9 July 2003, every default below is known: both dates are that day,
    // "09-Jul-03" in the short display format, and the lists show July and 2003.
    FixedClock clock(QDate(2003, 7, 9));
    registerJournalListWindows();
    // The dialog is built by name through the window registry, which registerJournalListWindows
    // must fill first. It has no parent, so the unique_ptr owns and deletes it.
    std::unique_ptr<QWidget> made(ui::createWindow(kind(index).printWindow, nullptr));
    auto *d = qobject_cast<JournalPrintDialog *>(made.get());
    QVERIFY(d);
    QCOMPARE(d->objectName(), kind(index).printWindow);
    QCOMPARE(d->windowTitle(), caption);
    QCOMPARE(get<QRadioButton>(*d, "optBulan")->isChecked(), monthPreset);
    QCOMPARE(get<QRadioButton>(*d, "optTanggal")->isChecked(), !monthPreset);
    QCOMPARE(get<QPushButton>(*d, "cmdOK")->isDefault(), okDefault);
    QCOMPARE(get<QDateEdit>(*d, "DTDari")->date(), QDate(2003, 7, 9));
    QCOMPARE(get<QDateEdit>(*d, "DTSampai")->text(), QString("09-Jul-03"));
    QCOMPARE(get<QComboBox>(*d, "cbBulan")->currentText(), QString("July"));
    QCOMPARE(get<QComboBox>(*d, "cbTahun")->currentText(), QString("2003"));
    // Status starts on Pending, and Posting is the second entry, so index 1 elsewhere in these
    // tests means Posting.
    QCOMPARE(get<QComboBox>(*d, "cbStatus")->currentText(), QString("Pending"));
    QCOMPARE(get<QComboBox>(*d, "cbStatus")->itemText(1), QString("Posting"));
    // The tab order: in Kas Masuk the two lists come after the buttons.
    QWidget *afterBulan = get<QRadioButton>(*d, "optBulan")->nextInFocusChain();
    // For the other kinds, the month list follows the month option directly.
    QCOMPARE(afterBulan->objectName(), QString(index == 0 ? "cmdOK" : "cbBulan"));

    // Switching options enables one group and disables the other, in both directions.
    get<QRadioButton>(*d, "optTanggal")->click();
    QVERIFY(!get<QComboBox>(*d, "cbTahun")->isEnabled());
    QVERIFY(get<QDateEdit>(*d, "DTDari")->isEnabled());
    get<QRadioButton>(*d, "optBulan")->click();
    QVERIFY(get<QComboBox>(*d, "cbBulan")->isEnabled());
    QVERIFY(!get<QDateEdit>(*d, "DTSampai")->isEnabled());
}

void TestJournalPrint::monthPeriod_data()
{
    // Each row sets the clock in a year whose leap status differs from the chosen year's. The last
    // day of February must therefore come from the chosen year: 2004 gives the 29th and 2005 gives
    // the 28th.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("title");
    QTest::newRow("February of a leap year, clock in a common year")
        << QDate(2005, 6, 1) << 2 << "2004" << QDate(2004, 2, 29) << "Periode: February 2004";
    QTest::newRow("February of a common year, clock in a leap year")
        << QDate(2004, 6, 1) << 2 << "2005" << QDate(2005, 2, 28) << "Periode: February 2005";
    QTest::newRow("December") << QDate(2004, 6, 1) << 12 << "2004" << QDate(2004, 12, 31) << "Periode: December 2004";
    QTest::newRow("April") << QDate(2004, 6, 1) << 4 << "2001" << QDate(2001, 4, 30) << "Periode: April 2001";
}

void TestJournalPrint::monthPeriod()
{
    QFETCH(QDate, today);
    QFETCH(int, month);
    QFETCH(QString, year);
    QFETCH(QDate, to);
    QFETCH(QString, title);
    TestDb t;
    FixedClock clock(today);
    ReportRecorder reports;
    MessageRecorder rec;
    // Kind 1 is Kas Keluar, whose report layout is rptJurnalKasKeluar.
    JournalPrintDialog d(kind(1));
    chooseMonth(d, month, year);
    // Choosing Posting makes the third report parameter true.
    get<QComboBox>(d, "cbStatus")->setCurrentIndex(1);
    d.cmdOK_Click();
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, QString("rptJurnalKasKeluar"));
    const QVariantList &p = reports.printed[0].params;
    // The period starts on the first of the chosen month and ends on its last day.
    QCOMPARE(p.value(0).toDate(), QDate(year.toInt(), month, 1));
    QCOMPARE(p.value(1).toDate(), to);
    QCOMPARE(p.value(2).toBool(), true);
    QCOMPARE(reports.title(), title);
    QCOMPARE(rec.count(), 0);
}

void TestJournalPrint::dateRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("title");
    // A range title spells out both full dates, even when both are the same day.
    QTest::newRow("range") << QDate(2004, 3, 1) << QDate(2004, 3, 15) << "Periode: 1 March 2004 - 15 March 2004";
    QTest::newRow("one day") << QDate(2004, 3, 1) << QDate(2004, 3, 1) << "Periode: 1 March 2004 - 1 March 2004";
    // A reversed range inside one year is not refused; the dates reach the report unswapped.
    QTest::newRow("reversed, same year") << QDate(2004, 9, 30) << QDate(2004, 1, 2)
                                         << "Periode: 30 September 2004 - 2 January 2004";
}

void TestJournalPrint::dateRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, title);
    TestDb t;
    ReportRecorder reports;
    MessageRecorder rec;
    JournalPrintDialog d(kind(0));
    chooseRange(d, from, to);
    d.cmdOK_Click();
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, QString("rptJurnalKasMasuk"));
    // The status is left on Pending, so the posting flag is false.
    QCOMPARE(reports.printed[0].params.mid(0, 3), (QVariantList{from, to, false}));
    QCOMPARE(reports.title(), title);
    QCOMPARE(rec.count(), 0);
    // The dialog stays for another print with other choices.
    chooseMonth(d, 5, "2002");
    d.cmdOK_Click();
    QCOMPARE(reports.printed.size(), 2);
    QCOMPARE(reports.title(), QString("Periode: May 2002"));
}

void TestJournalPrint::sameYearRefusal()
{
    TestDb t;
    Database &db = t.db();
    // One unposted foreign line inside the range shows that the refusal happens before the foreign
    // currency fill: the header keeps its NULLs.
    header(db, kasMasuk(), "KM/1", QDate(2004, 12, 28));
    foreignLine(db, "KM/1", "1", "9000", "1", "9000");
    ReportRecorder reports;
    MessageRecorder rec;
    JournalPrintDialog d(kind(0));
    // The dialog is shown and activated so that the focus checks below mean something.
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    chooseRange(d, QDate(2004, 12, 20), QDate(2005, 1, 5));
    // Focus is put on OK first, so that its move to the start date can be seen.
    get<QPushButton>(d, "cmdOK")->setFocus();
    d.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Jurnal yang dicetak harus pada tahun yang sama"));
    QCOMPARE(rec.last().title, QString("Mencetak Jurnal"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(get<QDateEdit>(d, "DTDari")->hasFocus());
    QVERIFY(reports.printed.isEmpty());
    QCOMPARE(foreign(db, "KM/1"), QString("- -"));
}

void TestJournalPrint::foreignCurrencyFill()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    // Two foreign lines: the lowest account number supplies rate and amount, whatever the insert order.
    header(db, k, "KM/MIX", QDate(2004, 3, 10));
    // KM/MIX must take 9300 and 100 from account "1.9", because it sorts before "2.1", even though
    // it was inserted last. The rupiah line on "1.5" carries no foreign amount and takes no part.
    foreignLine(db, "KM/MIX", "2.1", "1850000", "200", "9250");
    line(db, k, "KM/MIX", "1.5", rp("5000"), std::nullopt);
    foreignLine(db, "KM/MIX", "1.9", "930000", "100", "9300");
    // Rupiah lines only: the header keeps what it holds.
    header(db, k, "KM/IDR", QDate(2004, 3, 31));
    // Preset values of 1 and 2 must survive, because this header has no foreign line.
    db.exec("UPDATE JURNALKASMASUK SET kurs = ?, jumlahus = ? WHERE nomorjurnal = 'KM/IDR'",
            {Sql::money(rp("1")), Sql::money(rp("2"))});
    line(db, k, "KM/IDR", "1.1", rp("5000"), std::nullopt);
    // Outside the period, and posted inside it: not printed, not touched.
    header(db, k, "KM/APR", QDate(2004, 4, 1));
    foreignLine(db, "KM/APR", "1.1", "9000", "1", "9000");
    // The trailing 1 marks the header as posted.
    header(db, k, "KM/POSTED", QDate(2004, 3, 1), "PT", "x", 1);
    foreignLine(db, "KM/POSTED", "1.1", "9000", "1", "9000");

    // Fills March 2004 for unposted journals only, so the April and posted headers stay NULL.
    JournalPrint::fillForeignCurrency(db, k, JournalPrint::month(3, 2004), false);
    QCOMPARE(foreign(db, "KM/MIX"), QString("9300.00 100.00"));
    QCOMPARE(foreign(db, "KM/IDR"), QString("1.00 2.00"));
    QCOMPARE(foreign(db, "KM/APR"), QString("- -"));
    QCOMPARE(foreign(db, "KM/POSTED"), QString("- -"));

    // The dialog fills before it prints; "Posting" reaches the posted journal.
    ReportRecorder reports;
    reports.printed.clear();
    // Replaces the recorder's handler. The check inside it runs at print time, which proves the
    // posted header was filled before the report was asked for.
    ui::setReportHandler([&](QWidget *, const QString &, const QVariantList &) {
        reports.printed << PrintedReport{};
        QCOMPARE(foreign(db, "KM/POSTED"), QString("9000.00 1.00"));
    });
    JournalPrintDialog d(kind(0));
    chooseMonth(d, 3, "2004");
    get<QComboBox>(d, "cbStatus")->setCurrentIndex(1);
    d.cmdOK_Click();
    QCOMPARE(reports.printed.size(), 1);
    // Even with Posting selected, a header outside the chosen month stays untouched.
    QCOMPARE(foreign(db, "KM/APR"), QString("- -"));
}

void TestJournalPrint::enterKey_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("prints");
    // Enter prints for the kinds whose OK button is the default, matching okDefault in
    // opensPerKind.
    QTest::newRow("KasMasuk: Enter presses OK") << 0 << true;
    QTest::newRow("KasKeluar: Enter moves on") << 1 << false;
    QTest::newRow("BankKeluar: Enter presses OK") << 3 << true;
}

void TestJournalPrint::enterKey()
{
    QFETCH(int, index);
    QFETCH(bool, prints);
    TestDb t;
    ReportRecorder reports;
    JournalPrintDialog d(kind(index));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *status = get<QComboBox>(d, "cbStatus");
    // The status list holds focus when the dialog opens.
    QVERIFY(status->hasFocus());
    QTest::keyClick(status, Qt::Key_Return);
    QCOMPARE(reports.printed.size(), prints ? 1 : 0);
    // A kind that prints keeps focus on the list, and one that does not passes focus on.
    QCOMPARE(status->hasFocus(), prints);
}

void TestJournalPrint::printsFromJournalWindow()
{
    TestDb t;
    // The fixed day becomes both ends of the preset date range.
    FixedClock clock(QDate(2004, 3, 20));
    header(t.db(), kasMasuk(), "KM/1", QDate(2004, 3, 5));
    registerJournalListWindows();
    ReportRecorder reports;
    MessageRecorder rec;
    // Instead of running the modal loop, the interceptor presses OK on a print dialog at once and
    // returns 0. The names of opened dialogs are collected in modal.opened.
    ModalInterceptor modal([](QDialog *d) {
        if (auto *print = qobject_cast<JournalPrintDialog *>(d))
            print->cmdOK_Click();
        return 0;
    });
    JournalWindow w(kind(0));
    // The journal window opens the print dialog for its own kind, CetakKasMasuk for kind 0.
    w.cmdCetak_Click();
    QCOMPARE(modal.opened, QStringList{"CetakKasMasuk"});
    QCOMPARE(reports.printed.size(), 1);
    // Kas Masuk starts on the date option, so both dates are the fixed day, and Pending gives
    // false.
    QCOMPARE(reports.printed[0].params.mid(0, 3), (QVariantList{QDate(2004, 3, 20), QDate(2004, 3, 20), false}));
    QCOMPARE(reports.title(), QString("Periode: 20 March 2004 - 20 March 2004"));
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestJournalPrint)
#include "tst_journalprint.moc"
