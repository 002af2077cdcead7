/*
 * Drives JournalWindow through the six journal kinds against a TestDb made for each test. The
 * tests cover opening from the main menu, showing the oldest unposted journal, Tambah, Edit and
 * Simpan, and the refusals and database failures that keep the window's state. Most tests build
 * header and line rows with fixture helpers, construct the window with kind(index) and call its
 * click slots directly. They then check widgets, the messages a MessageRecorder caught, and the
 * stored rows. init resets the shared module state and codes before each test and cleanup clears
 * registered windows afterwards, so no test relies on another having run. Line dialogs are
 * answered from a LineTyping queue that typeLines fills before it presses "+" once per line.
 */
#include "LineFixture.h"
#include "db/Dates.h"
#include "db/TextCount.h"
#include "journals/ui/JournalWindow.h"
#include "journals/ui/JournalWindows.h"
#include "ui/WaitCursor.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/Screenshot.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

using namespace fixture;

// The journal window: opening, showing, starting, editing and saving journals.
class TestJournalWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once for the whole class, while init and cleanup run around every test
    // function and around every data row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();
    void opensFromMainWindow_data();
    void opensFromMainWindow();
    void showsOldestUnposted();
    void emptyBooks();
    void headerNotFoundKeepsCaptionAndDates_data();
    void headerNotFoundKeepsCaptionAndDates();
    void gridFormats_data();
    void gridFormats();
    void totalsFormatting_data();
    void totalsFormatting();
    void totalsFailureClearsAndReports();
    void tambahPrefills_data();
    void tambahPrefills();
    void saveRefusals_data();
    void saveRefusals();
    void saveNewShowsOldest_data();
    void saveNewShowsOldest();
    void duplicateNumber_data();
    void duplicateNumber();
    void otherFailureKeepsTypedJournal();
    void editAndSave();
    void editRefusal_data();
    void editRefusal();
    void editOfJournalPostedMeanwhile_data();
    void editOfJournalPostedMeanwhile();
    void lineWaitsForAnotherDesktopsRun();
    void descriptionLimit();
    void storedTextsKeptWhole_data();
    void storedTextsKeptWhole();
    void keyRules();
    void handOverFromListAndLineDialog();
    void screenshot();
};

namespace {

// The counter-party box has a different object name in different kinds (txtDari, txtKepada,
// txtDibuatOleh in saveRefusals_data), so it is found through the kind and not by a fixed name.
QLineEdit *party(JournalWindow &w)
{
    return get<QLineEdit>(w, w.kind().counterPartyBox);
}

// A new journal typed into the window: its header fields.
void typeNewJournal(JournalWindow &w, const QString &suffix, const QString &who = " PT Sumber ",
                    const QString &what = " Iuran Januari ")
{
    // Tambah has already put the prefix into the number box, so the suffix is appended to it: with
    // init's year 2004 and a clock on 10 February 2004, "001" gives "KM/2004/02/001" in the
    // cash-in kind.
    w.cmdTambah_Click();
    // Set rather than typed: the box's key and paste filter would keep a blank out.
    auto *nomor = get<QLineEdit>(w, "txtNomor");
    nomor->setText(nomor->text() + suffix);
    // The default texts carry blanks at both ends, and saveNewShowsOldest expects such blanks
    // trimmed in the stored row.
    party(w)->setText(who);
    get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText(what);
}

// Lines typed as a user adds them: "+", then the line dialog filled and confirmed.
void typeLines(JournalWindow &w, lines::LineTyping &typing, const QList<lines::LineInput> &in)
{
    // All inputs are queued before any click, because each cmdAdd_Click opens the line dialog
    // modally and the dialog is filled from this queue. One click per input keeps the queue and
    // the dialogs in step.
    typing.queue << in;
    for (qsizetype i = 0; i < in.size(); ++i)
        w.cmdAdd_Click();
}

} // namespace

void TestJournalWindow::initTestCase()
{
    isolateTestEnvironment();
    // The please-wait timing is set to zero for the whole run, before any test builds a window.
    ui::timing().pleaseWaitMs = 0;
}

void TestJournalWindow::init()
{
    // Tests write shared module state such as hand-overs and gUserID, so it is reset before each
    // test and data row.
    modMarvesta::resetState();
    // The code keeps blanks on both sides. tambahPrefills shows they are trimmed: " KM " becomes
    // the prefix "KM/2004/01/".
    setCodes(" KM ", "2004");
}

void TestJournalWindow::cleanup()
{
    // Windows that a test registered are dropped here. keyRules relies on the Cetak window not
    // being registered, and handOverFromListAndLineDialog registers its own list and line windows.
    ui::clearWindows();
    // Clears any fixed SystemSettings value, so the next test does not inherit it.
    SystemSettings::setFixed(std::nullopt);
}

// Each row pairs a main-menu item with the kind index it must open and the label expected beside
// the counter-party box. Memorial uses "Dibuat oleh", while the adjusting kind at index 5 uses
// "Diterima dari" like cash-in.
void TestJournalWindow::opensFromMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("KasMasuk") << "mnuKasmasuk" << 0 << "Diterima dari";
    QTest::newRow("KasKeluar") << "mnuKasKeluar" << 1 << "Dibayar kepada";
    QTest::newRow("BankMasuk") << "mnuBankMasuk" << 2 << "Diterima dari";
    QTest::newRow("BankKeluar") << "mnuBankKeluar" << 3 << "Dibayar kepada";
    QTest::newRow("frmJurnalMemorial") << "mnuJurnalUmum" << 4 << "Dibuat oleh";
    QTest::newRow("JurnalPenyesuaian") << "mnuJurnalPenyesuaian" << 5 << "Diterima dari";
}

void TestJournalWindow::opensFromMainWindow()
{
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(QString, label);
    // The header goes into the kind's own tables before the menu runs, so the window has a journal
    // to show when it opens.
    TestDb t;
    MessageRecorder rec;
    const JournalKind &k = kind(index);
    header(t.db(), *k.tables, "X/2004/01/001", QDate(2004, 1, 5), "Budi", "Uraian");
    registerJournalWindows();
    bool checked = false;
    // The window can only be checked while it is modal, inside the interceptor. Dialogs that are
    // not a JournalWindow are passed over, and checked stays true only if every check on the
    // journal window holds.
    ModalInterceptor modal([&](QDialog *d) {
        auto *w = qobject_cast<JournalWindow *>(d);
        if (!w)
            return 0;
        checked = true;
        // Loaded behind the please-wait window: the journal is already shown.
        const QString title = k.caption + ": X/2004/01/001 - 05 January 2004";
        if (w->windowTitle() != title || party(*w)->text() != "Budi")
            checked = false;
        const auto *l = w->findChild<QLabel *>("Label3");
        // The label must exist, carry the kind's text and have the counter-party box as its buddy.
        if (!l || l->text() != label || l->buddy() != party(*w))
            checked = false;
        if (get<QToolButton>(*w, "cmdLihatJurnal")->toolTip() != "Melihat Daftar " + k.caption)
            checked = false;
        return 0;
    });
    FrmMain main;
    QVERIFY(main.load());
    main.runItem(item);
    // opened lists the object names of the dialogs shown, so exactly one dialog, the kind's
    // window, may have opened.
    QCOMPARE(modal.opened, QStringList{k.window});
    QVERIFY(checked);
    // An open from the menu with a journal to show reports nothing.
    QCOMPARE(rec.count(), 0);
}

// Three cash-in headers are stored. The posted 2000 journal is older but is skipped, and the 2001
// journal beats the 2004 one although it was inserted after it, so the window chooses by date
// among unposted journals.
void TestJournalWindow::showsOldestUnposted()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    account(db, "1.1.11.001", "Kas");
    // The trailing argument gives this header a posting value of 1, so it counts as posted.
    header(db, k, "KM/2000/01/001", QDate(2000, 1, 1), "Lama", "posted", 1);
    header(db, k, "KM/2004/03/001", QDate(2004, 3, 5));
    header(db, k, "KM/2001/06/001", QDate(2001, 6, 1), "PT Sumber", "Iuran Juni");
    line(db, k, "KM/2001/06/001", "1.1.11.001", rp("1500000.5"), std::nullopt);
    line(db, k, "KM/2001/06/001", "9.9.99.999", std::nullopt, rp("1500000.5")); // missing from the chart
    MessageRecorder rec;
    JournalWindow w(kind(0));
    QCOMPARE(w.objectName(), QString("KasMasuk"));
    QCOMPARE(w.windowTitle(), QString("Jurnal Kas Masuk: KM/2001/06/001 - 01 June 2001"));
    // Showing a journal also records its number in the kind's hand-over, which other windows read.
    QCOMPARE(modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).nomor, QString("KM/2001/06/001"));
    QCOMPARE(nomorOf(w), QString("KM/2001/06/001"));
    QCOMPARE(get<QLineEdit>(w, "txtDari")->text(), QString("PT Sumber"));
    QCOMPARE(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText(), QString("Iuran Juni"));
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("1"));
    QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), QString("June"));
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), QString("2001"));
    QCOMPARE(get<QComboBox>(w, "txtBulan")->count(), 12);
    QCOMPARE(get<QComboBox>(w, "txtTahun")->itemText(4), QString("2005"));

    auto *grid = get<QTableWidget>(w, "ListTransaksi");
    // Both lines are shown, including the one whose account is absent from the chart.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 0)->text(), QString("9.9.99.999"));
    // The unknown account has an empty name, but its amounts are still shown.
    QCOMPARE(grid->item(1, 1)->text(), QString());
    // Cash-in shows grid amounts as stored, so the amount reads "1500000.5" without padding (see
    // gridFormats).
    QCOMPARE(grid->item(1, 3)->text(), QString("1500000.5"));
    QCOMPARE(grid->item(0, 1)->text(), QString("Kas"));
    QCOMPARE(grid->item(0, 3)->text(), QString());
    // The totals are grouped with commas and two decimals: 1500000.5 becomes "1,500,000.50".
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString("1,500,000.50"));
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString("1,500,000.50"));

    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    // In browse mode only the navigation, print and add/edit buttons are enabled. The save,
    // cancel, delete and line buttons are disabled, and so is every header input.
    const QStringList on{"cmdTambah", "cmdEdit", "cmdCetak", "cmdLihatJurnal", "cmdKeluar", "cmdHelp", "cmdAuth"};
    const QStringList off{"cmdHapus", "cmdSimpan", "cmdBatal", "cmdAdd", "cmdDel"};
    for (const QString &b : on)
        QVERIFY2(get<QToolButton>(w, b)->isEnabled(), qPrintable(b));
    for (const QString &b : off)
        QVERIFY2(!get<QToolButton>(w, b)->isEnabled(), qPrintable(b));
    for (const char *input : {"txtNomor", "txtDari", "txtKeterangan", "txtTanggal", "txtBulan", "txtTahun"})
        QVERIFY2(!w.findChild<QWidget *>(input)->isEnabled(), input);
    // The grid stays enabled in browse mode, so the lines can still be looked at.
    QVERIFY(grid->isEnabled());
    // The focus starts on the list button.
    QCOMPARE(w.focusWidget(), get<QToolButton>(w, "cmdLihatJurnal"));
    QCOMPARE(rec.count(), 0);
}

// The only row is a memorial line with no header, and the window must not show it as a journal.
void TestJournalWindow::emptyBooks()
{
    TestDb t;
    line(t.db(), JournalKinds::all()[4], "UM/2004/01/009", "1", rp("5"), std::nullopt); // headerless
    MessageRecorder rec;
    JournalWindow w(kind(4));
    // With no journal the title is the bare caption, with no number or date.
    QCOMPARE(w.windowTitle(), QString("Jurnal Memorial"));
    QVERIFY(!w.shownJournal());
    QCOMPARE(nomorOf(w), QString());
    // Without a journal even the year list has no current text.
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), QString());
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->rowCount(), 0);
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString());
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(rec.count(), 0);
}

void TestJournalWindow::headerNotFoundKeepsCaptionAndDates_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a posted journal picked in the list") << "pick";
    QTest::newRow("the last unposted journal deleted") << "delete";
}

// Both rows make the window look for a header that is no longer there as an unposted journal, and
// the window then empties its fields.
void TestJournalWindow::headerNotFoundKeepsCaptionAndDates()
{
    QFETCH(QString, how);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    header(db, k, "KM/2004/03/001", QDate(2004, 3, 5), "PT Sumber", "Iuran Maret");
    line(db, k, "KM/2004/03/001", "1", rp("5"), std::nullopt);
    header(db, k, "KM/2003/11/001", QDate(2003, 11, 2), "Lama", "posted", 1);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    const QString caption = "Jurnal Kas Masuk: KM/2004/03/001 - 05 March 2004";
    QCOMPARE(w.windowTitle(), caption);
    if (how == "pick") {
        // The hand-over carries a number and a pick flag, as the list window sets them (see
        // handOverFromListAndLineDialog), and Form_Activate reads it.
        modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk) = {"KM/2003/11/001", true};
        w.Form_Activate();
    } else {
        // Edit comes first because Hapus is only enabled in edit mode (see editAndSave). Deleting
        // the only unposted journal leaves none to show.
        w.cmdEdit_Click();
        w.cmdHapus_Click();
    }
    QVERIFY(!w.shownJournal());
    QCOMPARE(nomorOf(w), QString());
    QCOMPARE(party(w)->text(), QString());
    QCOMPARE(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText(), QString());
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->rowCount(), 0);
    // The caption and the date lists still show the journal read last.
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("5"));
    QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), QString("March"));
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), QString("2004"));
    // After the journal is lost the window is back in browse mode.
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
}

// Cash-in shows the grid amounts as stored ("1234.5", "-3"), while the other kinds pad to two
// decimals. BankMasuk alone shows a negative in parentheses in the grid.
void TestJournalWindow::gridFormats_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("debet");
    QTest::addColumn<QString>("kredit");
    QTest::newRow("KasMasuk: as stored") << 0 << "1234.5"
                                         << "-3";
    QTest::newRow("KasKeluar") << 1 << "1234.50"
                               << "-3.00";
    QTest::newRow("BankMasuk") << 2 << "1234.50"
                               << "(3.00)";
    QTest::newRow("BankKeluar") << 3 << "1234.50"
                                << "-3.00";
    QTest::newRow("Memorial") << 4 << "1234.50"
                              << "-3.00";
    QTest::newRow("Penyesuaian") << 5 << "1234.50"
                                 << "-3.00";
}

// One debit of 1234.5 and one credit of -3 in each kind. The totals must read "1,234.50" and
// "(3.00)" whatever the grid shows.
void TestJournalWindow::gridFormats()
{
    QFETCH(int, index);
    QFETCH(QString, debet);
    QFETCH(QString, kredit);
    TestDb t;
    const JournalKind &k = kind(index);
    header(t.db(), *k.tables, "N/1", QDate(2004, 1, 5));
    line(t.db(), *k.tables, "N/1", "1", rp("1234.5"), std::nullopt);
    line(t.db(), *k.tables, "N/1", "2", std::nullopt, rp("-3"));
    JournalWindow w(k);
    auto *grid = get<QTableWidget>(w, "ListTransaksi");
    QCOMPARE(grid->item(0, 2)->text(), debet);
    QCOMPARE(grid->item(1, 3)->text(), kredit);
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString("1,234.50"));
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString("(3.00)"));
}

// The rows check padding, thousands grouping across a carry (999999.99 + 0.01 = "1,000,000.00"),
// decimal sums with no binary drift (0.1 + 0.2 = "0.30"), and negatives in parentheses.
void TestJournalWindow::totalsFormatting_data()
{
    QTest::addColumn<QStringList>("debits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half") << QStringList{"0.5"} << "0.50";
    QTest::newRow("a million grouped") << QStringList{"999999.99", "0.01"} << "1,000,000.00";
    QTest::newRow("exact sum of tenths") << QStringList{"0.1", "0.2"} << "0.30";
    QTest::newRow("negative") << QStringList{"-1500"} << "(1,500.00)";
}

void TestJournalWindow::totalsFormatting()
{
    QFETCH(QStringList, debits);
    QFETCH(QString, expected);
    TestDb t;
    header(t.db(), kasMasuk(), "N/1", QDate(2004, 1, 5));
    int n = 0;
    // Each debit gets its own line on account "1", "2", and so on, in order.
    for (const QString &d : debits)
        line(t.db(), kasMasuk(), "N/1", QString::number(++n), rp(qPrintable(d)), std::nullopt);
    // A single credit equal to the first debit, on account "K".
    line(t.db(), kasMasuk(), "N/1", "K", std::nullopt, rp(qPrintable(debits.first())));
    JournalWindow w(kind(0));
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), expected);
    // With two or more debits the credit is only the first debit, so the credit total differs and
    // is not checked.
    if (debits.size() == 1) // equal sums give equal captions
        QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), expected);
}

// Renaming the lines table makes the totals query fail during Simpan. The window reports the
// failure, then sees no lines, clears both totals and stays in edit mode.
void TestJournalWindow::totalsFailureClearsAndReports()
{
    TestDb t;
    header(t.db(), kasMasuk(), "N/1", QDate(2004, 1, 5));
    line(t.db(), kasMasuk(), "N/1", "1", rp("5"), std::nullopt);
    line(t.db(), kasMasuk(), "N/1", "2", std::nullopt, rp("5"));
    MessageRecorder rec;
    JournalWindow w(kind(0));
    w.cmdEdit_Click();
    t.db().exec("ALTER TABLE DETAILKASMASUK RENAME TO DETAILKASMASUK_X");
    w.cmdSimpan_Click();
    // Two messages arrive in order: the critical totals failure, then the empty-lines refusal.
    QCOMPARE(rec.count(), 2);
    QVERIFY(rec.messages[0].text.startsWith("Menghitung jumlah mutasi gagal:"));
    QCOMPARE(rec.messages[0].icon, ui::Icon::Critical);
    QCOMPARE(rec.messages[1].text, QString("Detail transaksi tidak boleh kosong"));
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString());
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString());
    QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
    // Once the table name is restored, the same Simpan goes through.
    t.db().exec("ALTER TABLE DETAILKASMASUK_X RENAME TO DETAILKASMASUK");
    w.cmdSimpan_Click();
    // rec counts every message since it was made, so a count still at 2 means the second Simpan
    // added none.
    QCOMPARE(rec.count(), 2);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
}

// The rows cover the code's blanks trimmed, an empty code leaving the number starting with "/", a
// today in 2025 giving way to the active year 2004 while keeping the month and day, and 29
// February 2008 moved into the active year 2003, where the day becomes 28 because 2003 has no leap
// day.
void TestJournalWindow::tambahPrefills_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("activeYear");
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::newRow("code between blanks") << " KM " << QDate(2004, 1, 5) << "2003"
                                         << "KM/2004/01/"
                                         << "5"
                                         << "January"
                                         << "2004";
    QTest::newRow("empty code") << "" << QDate(2004, 1, 5) << "2004"
                                << "/2004/01/"
                                << "5"
                                << "January"
                                << "2004";
    QTest::newRow("today outside the years: active year") << "KM" << QDate(2025, 11, 23) << "2004"
                                                          << "KM/2004/11/"
                                                          << "23"
                                                          << "November"
                                                          << "2004";
    QTest::newRow("29 February into a common year") << "KM" << QDate(2008, 2, 29) << "2003"
                                                    << "KM/2003/02/"
                                                    << "28"
                                                    << "February"
                                                    << "2003";
}

// Each row sets its own code and active year over init's, and a stored journal is shown first, so
// the test can check that Tambah leaves it as the journal to return to.
void TestJournalWindow::tambahPrefills()
{
    QFETCH(QString, code);
    QFETCH(QDate, today);
    QFETCH(QString, activeYear);
    QFETCH(QString, nomor);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    TestDb t;
    setCodes(code, activeYear);
    header(t.db(), kasMasuk(), "KM/2001/01/001", QDate(2001, 1, 2), "Lama", "Lama");
    line(t.db(), kasMasuk(), "KM/2001/01/001", "1", rp("5"), std::nullopt);
    // The clock fixes what the window takes as today for the prefill.
    FixedClock clock(today);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    const QString caption = w.windowTitle();
    w.cmdTambah_Click();
    QCOMPARE(rec.count(), 0);
    auto *number = get<QLineEdit>(w, "txtNomor");
    QCOMPARE(number->text(), nomor);
    // The cursor sits at the end of the number with nothing selected, so typed digits are appended
    // to the prefix.
    QCOMPARE(number->cursorPosition(), int(nomor.size()));
    QVERIFY(!number->hasSelectedText());
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), day);
    QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), month);
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), year);
    QCOMPARE(party(w)->text(), QString());
    QCOMPARE(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText(), QString());
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString());
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->rowCount(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Add);
    // Tambah sets the new-journal flag that Edit leaves off (see editAndSave).
    QVERIFY(w.jurnalBaru());
    QVERIFY(number->isEnabled());
    QCOMPARE(w.focusWidget(), number);
    QVERIFY(get<QToolButton>(w, "cmdBatal")->isEnabled());
    // Print and list are disabled while a new journal is being typed, but Batal is enabled.
    QVERIFY(!get<QToolButton>(w, "cmdCetak")->isEnabled());
    QVERIFY(!get<QToolButton>(w, "cmdLihatJurnal")->isEnabled());
    // The journal shown before stays the one to return to.
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).nomor, QString("KM/2001/01/001"));
}

// Each row names one change to an otherwise valid new journal, with the message, title and focus
// expected. Field refusals share one title and unbalanced lines get their own title. The adjusting
// kind uses txtDibuatOleh but reports "Diterima dari", and line problems move the focus to the "+"
// button.
void TestJournalWindow::saveRefusals_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString s = "Sorvanta";
    QTest::newRow("number erased") << 0 << "nomor"
                                   << "Nomor jurnal tidak boleh kosong" << s << "txtNomor";
    QTest::newRow("31 February") << 0 << "february"
                                 << "Tanggal jurnal tidak valid: 31 February 2004" << s << "txtTanggal";
    QTest::newRow("payer empty") << 0 << "party"
                                 << "Diterima dari tidak boleh kosong" << s << "txtDari";
    QTest::newRow("payee empty") << 1 << "party"
                                 << "Dibayar kepada tidak boleh kosong" << s << "txtKepada";
    QTest::newRow("memorial author empty") << 4 << "party"
                                           << "Dibuat oleh tidak boleh kosong" << s << "txtDibuatOleh";
    QTest::newRow("adjusting author empty") << 5 << "party"
                                            << "Diterima dari tidak boleh kosong" << s << "txtDibuatOleh";
    QTest::newRow("description empty") << 0 << "keterangan"
                                       << "Keterangan jurnal tidak boleh kosong" << s << "txtKeterangan";
    QTest::newRow("no lines") << 0 << "nolines"
                              << "Detail transaksi tidak boleh kosong" << s << "cmdAdd";
    QTest::newRow("debit only") << 0 << "debitonly"
                                << "Jumlah mutasi debet dan kredit harus sama"
                                << "Mutasi Tidak Balance"
                                << "cmdAdd";
}

void TestJournalWindow::saveRefusals()
{
    QFETCH(int, index);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    // Every refusal leaves the window in add mode and the header table empty.
    TestDb t;
    const JournalKind &k = kind(index);
    registerJournalWindows();
    FixedClock clock(QDate(2004, 2, 10));
    MessageRecorder rec;
    lines::LineTyping typing;
    JournalWindow w(k);
    typeNewJournal(w, "001");
    // The first line fixes the number, so the number is erased before any line.
    if (change != "nolines" && change != "nomor")
        typeLines(w, typing, {{"1", "Debet", "10"}});
    if (change != "nolines" && change != "nomor" && change != "debitonly")
        typeLines(w, typing, {{"2", "Kredit", "10"}});
    if (change == "nomor")
        get<QLineEdit>(w, "txtNomor")->clear();
    // With the clock in February 2004, day 31 gives the invalid date that the message spells out
    // as "31 February 2004".
    if (change == "february")
        get<QComboBox>(w, "txtTanggal")->setEditText("31");
    // A party made only of blanks is refused as empty, so the check trims first.
    if (change == "party")
        party(w)->setText("   ");
    if (change == "keterangan")
        get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText(" ");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(w.focusWidget()->objectName(), focus);
    QCOMPARE(w.mode(), JournalWindow::Mode::Add);
    // Nothing reaches the kind's header table.
    QCOMPARE(t.db().scalar(QString("SELECT COUNT(*) FROM %1").arg(k.tables->header)).toInt(), 0);
}

// The stored journal is dated before or after the new one's date of 10 February 2004, which
// decides which journal is the oldest unposted after the save.
void TestJournalWindow::saveNewShowsOldest_data()
{
    QTest::addColumn<QDate>("older");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an older journal waits") << QDate(2004, 1, 2) << "KM/2004/01/001";
    QTest::newRow("the new one is the oldest") << QDate(2004, 12, 1) << "KM/2004/02/777";
}

// After a new journal is saved, the window shows the oldest unposted journal, which is not always
// the one just saved.
void TestJournalWindow::saveNewShowsOldest()
{
    QFETCH(QDate, older);
    QFETCH(QString, shown);
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/2004/01/001", older, "Lama", "Lama");
    registerJournalWindows();
    FixedClock clock(QDate(2004, 2, 10));
    MessageRecorder rec;
    lines::LineTyping typing;
    JournalWindow w(kind(0));
    // The party and description hold a quote and double quotes, which must be stored exactly.
    typeNewJournal(w, "777", " PT O'Neil ", " Iuran \"Februari\" ");
    typeLines(w, typing, {{"1", "Debet", "0", "10"}, {"2", "Debet", "0", "20"}, {"3", "Kredit", "0", "30"}});
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QSqlQuery q = db.exec("SELECT tanggaljurnal, diterimadari, keterangan, jumlah, userid, posting FROM "
                          "JURNALKASMASUK WHERE nomorjurnal = 'KM/2004/02/777'");
    QVERIFY(q.next());
    QCOMPARE(Dates::fromSql(q.value(0)), QDate(2004, 2, 10));
    QCOMPARE(q.value(1).toString(), QString("PT O'Neil"));
    QCOMPARE(q.value(2).toString(), QString("Iuran \"Februari\""));
    // For these three line inputs the header's jumlah is expected to be stored as 0.3.
    QCOMPARE(Sql::toMoney(q.value(3)), std::optional<Money>(rp("0.3")));
    // No gUserID is set in this test, and the stored userid is expected to be empty.
    QCOMPARE(q.value(4).toString(), QString());
    // A newly saved journal is stored unposted.
    QCOMPARE(q.value(5).toInt(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(nomorOf(w), shown);
    QVERIFY(w.windowTitle().startsWith("Jurnal Kas Masuk: " + shown + " - "));
}

// focusNumber says whether the refusal moves the focus to the number box. For KasKeluar the focus
// stays on Simpan.
void TestJournalWindow::duplicateNumber_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("focusNumber");
    QTest::addColumn<bool>("takenHasLines");
    QTest::newRow("KasMasuk") << 0 << true << true;
    QTest::newRow("KasKeluar leaves the focus") << 1 << false << true;
    // The number is refused before any line is looked at.
    QTest::newRow("BankMasuk, the stored journal without lines") << 2 << true << false;
}

void TestJournalWindow::duplicateNumber()
{
    QFETCH(int, index);
    QFETCH(bool, focusNumber);
    QFETCH(bool, takenHasLines);
    TestDb t;
    Database &db = t.db();
    const JournalKind &k = kind(index);
    // The number is built from the kind's fixedCode. setCodes below gives "KM" to all kinds, but
    // the prefix the window types still matches this number.
    const QString taken = k.tables->fixedCode + "/2004/02/001";
    setCodes("KM", "2004");
    header(db, *k.tables, taken, QDate(2004, 2, 1), "Lama", "Lama");
    if (takenHasLines) {
        line(db, *k.tables, taken, "8", rp("1"), std::nullopt);
        line(db, *k.tables, taken, "9", std::nullopt, rp("1"));
    }
    // The same number in another kind does not count.
    const JournalTables &other = JournalKinds::all()[index == 0 ? 1 : 0];
    header(db, other, k.tables->fixedCode + "/2004/02/002", QDate(2004, 2, 1));
    registerJournalWindows();
    FixedClock clock(QDate(2004, 2, 10));
    MessageRecorder rec;
    lines::LineTyping typing;
    JournalWindow w(k);
    typeNewJournal(w, "001 ", "Baru", "Baru");
    // The typed number has a trailing blank that the stored one lacks. It is still refused as
    // taken, and the message quotes it with the blank.
    QCOMPARE(nomorOf(w), taken + " ");
    // The focus is put on Simpan first, so the check below can see whether the refusal moved it.
    w.findChild<QWidget *>("cmdSimpan")->setFocus();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, "Nomor jurnal '" + taken + " ' tidak dapat disimpan, karena sudah ada di database");
    QCOMPARE(rec.last().title, QString("Nomor Jurnal"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(w.focusWidget()->objectName(), QString(focusNumber ? "txtNomor" : "cmdSimpan"));
    // Nothing is reported as saved; what was typed stays for a new number.
    QCOMPARE(w.mode(), JournalWindow::Mode::Add);
    QCOMPARE(party(w)->text(), QString("Baru"));
    QCOMPARE(
        db.scalar(QString("SELECT keterangan FROM %1 WHERE nomorjurnal = ?").arg(k.tables->header), {taken}).toString(),
        QString("Lama"));
    // The stored journal's lines are left as they were, or stay absent.
    QCOMPARE(lines::count(db, k.tables->lines, taken), takenHasLines ? 2 : 0);

    // A number free in this kind is saved even though another kind holds it.
    get<QLineEdit>(w, "txtNomor")->setText(k.tables->fixedCode + "/2004/02/002");
    // Lines are added only after the free number is set, because the first line fixes the number.
    typeLines(w, typing, {{"8", "Debet", "1"}, {"9", "Kredit", "1"}});
    w.cmdSimpan_Click();
    // The count is still 1, so the second Simpan reported nothing.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    // Two headers in this kind: the one stored earlier and the one saved now.
    QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1").arg(k.tables->header)).toInt(), 2);
}

// The insert fails after the number check has passed. The window reports the error with the kind's
// caption as the title and keeps everything typed, so a later Simpan stores the journal.
void TestJournalWindow::otherFailureKeepsTypedJournal()
{
    TestDb t;
    Database &db = t.db();
    registerJournalWindows();
    FixedClock clock(QDate(2004, 2, 10));
    MessageRecorder rec;
    lines::LineTyping typing;
    JournalWindow w(kind(3));
    typeNewJournal(w, "5", "Bank Sentral", "Setoran");
    typeLines(w, typing, {{"1", "Debet", "2"}, {"2", "Kredit", "2"}});
    // The number is read, the insert fails.
    db.exec("ALTER TABLE JURNALBANKKELUAR RENAME COLUMN keterangan TO keterangan_x");
    w.cmdSimpan_Click();
    // The column is restored right after the failed save, so the second Simpan below can succeed.
    db.exec("ALTER TABLE JURNALBANKKELUAR RENAME COLUMN keterangan_x TO keterangan");
    QCOMPARE(rec.count(), 1);
    QVERIFY2(rec.last().text.startsWith("Menyimpan jurnal gagal:\n"), qPrintable(rec.last().text));
    // The driver's error text follows the fixed prefix, so the message is longer than the prefix
    // alone.
    QVERIFY(rec.last().text.size() > QString("Menyimpan jurnal gagal:\n").size());
    QCOMPARE(rec.last().title, QString("Jurnal Bank Keluar"));
    QCOMPARE(w.mode(), JournalWindow::Mode::Add);
    // With the bank-out kind, suffix "5" and the clock in February 2004, the number reads
    // "BK/2004/02/5".
    QCOMPARE(nomorOf(w), QString("BK/2004/02/5"));
    QCOMPARE(party(w)->text(), QString("Bank Sentral"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM JURNALBANKKELUAR").toInt(), 0);
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM JURNALBANKKELUAR").toInt(), 1);
}

// The kind at index 1 is chosen from two headers. 002 has balanced lines of 70 and is edited: its
// date moves to 29 February 2004, which is valid in a leap year, and its party is set with blanks
// and quotes.
void TestJournalWindow::editAndSave()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = JournalKinds::all()[1];
    header(db, k, "KK/2004/01/001", QDate(2004, 1, 5), "Lama", "Lama");
    header(db, k, "KK/2004/01/002", QDate(2004, 1, 9), "Dua", "Dua");
    line(db, k, "KK/2004/01/002", "1", rp("70"), std::nullopt);
    line(db, k, "KK/2004/01/002", "2", std::nullopt, rp("70"));
    // The user id that Simpan is expected to write into userid.
    modMarvesta::state().gUserID = "ADMIN";
    MessageRecorder rec;
    JournalWindow w(kind(1));
    // Shown by the list's choice, as the list hands it over.
    modMarvesta::state().handOver(modMarvesta::Kind::KasKeluar).nomor = "KK/2004/01/002";
    // TampilkanData reads the hand-over and shows that journal.
    w.TampilkanData();
    w.cmdEdit_Click();
    QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
    QVERIFY(!w.jurnalBaru());
    // In edit mode the number is locked and the focus goes to the party box. Hapus is enabled,
    // while Batal and Keluar are disabled.
    QVERIFY(!get<QLineEdit>(w, "txtNomor")->isEnabled());
    QVERIFY(party(w)->isEnabled());
    QCOMPARE(w.focusWidget(), party(w));
    QVERIFY(get<QToolButton>(w, "cmdHapus")->isEnabled());
    QVERIFY(!get<QToolButton>(w, "cmdBatal")->isEnabled());
    QVERIFY(!get<QToolButton>(w, "cmdKeluar")->isEnabled());
    get<QComboBox>(w, "txtTanggal")->setEditText("29");
    // Index 1 is February, so the day 29 set above gives 29 February 2004.
    get<QComboBox>(w, "txtBulan")->setCurrentIndex(1);
    party(w)->setText("  Koperasi 'Maju' ");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QSqlQuery q = db.exec("SELECT tanggaljurnal, dibayarkepada, jumlah, userid, posting FROM JURNALKASKELUAR "
                          "WHERE nomorjurnal = 'KK/2004/01/002'");
    QVERIFY(q.next());
    QCOMPARE(Dates::fromSql(q.value(0)), QDate(2004, 2, 29));
    QCOMPARE(q.value(1).toString(), QString("Koperasi 'Maju'"));
    // The stored jumlah of 70 matches the debit total of the journal's lines.
    QCOMPARE(Sql::toMoney(q.value(2)), std::optional<Money>(rp("70")));
    QCOMPARE(q.value(3).toString(), QString("ADMIN"));
    QCOMPARE(q.value(4).toInt(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    // The title is rebuilt from the saved date.
    QCOMPARE(w.windowTitle(), QString("Jurnal Kas Keluar: KK/2004/01/002 - 29 February 2004"));
    QCOMPARE(party(w)->text(), QString("Koperasi 'Maju'"));
}

// With nothing to edit, the cash-in refusal shows an information icon and the kind's caption as
// its title, while the other two kinds shown use no icon and an empty title.
void TestJournalWindow::editRefusal_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::newRow("KasMasuk") << 0 << int(ui::Icon::Information) << "Jurnal Kas Masuk";
    QTest::newRow("KasKeluar") << 1 << int(ui::Icon::None) << "";
    QTest::newRow("JurnalPenyesuaian") << 5 << int(ui::Icon::None) << "";
}

// The database is empty, so Edit has nothing to open and the window stays in browse mode with
// Tambah enabled.
void TestJournalWindow::editRefusal()
{
    QFETCH(int, index);
    QFETCH(int, icon);
    QFETCH(QString, title);
    TestDb t;
    MessageRecorder rec;
    JournalWindow w(kind(index));
    w.cmdEdit_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Maaf belum ada data yang bisa diedit"));
    QCOMPARE(int(rec.last().icon), icon);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QVERIFY(get<QToolButton>(w, "cmdTambah")->isEnabled());
}

void TestJournalWindow::editOfJournalPostedMeanwhile_data()
{
    QTest::addColumn<QString>("step"); // what the window does after another desktop posted the journal
    QTest::newRow("Simpan") << "save";
    QTest::newRow("line dialog open while it is posted") << "line meanwhile";
    QTest::newRow("line dialog opened after it was posted") << "line after";
}

// Nothing is written into a journal another desktop has posted since the window showed it:
// neither its header nor a line, which its balances would lack.
void TestJournalWindow::editOfJournalPostedMeanwhile()
{
    QFETCH(QString, step);
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5), "Lama", "Lama");
    line(db, kasMasuk(), "KM/1", "1", rp("3"), std::nullopt);
    line(db, kasMasuk(), "KM/1", "2", std::nullopt, rp("3"));
    account(db, "3", "Akun 3");
    // A second connection to the same data source, opened under another name, acts as the other
    // desktop.
    DataSource other = db.source();
    other.name = "KeduaDesktop";
    Database &second = Database::open(other);
    // Marks every cash-in header posted through that second connection.
    const auto postElsewhere = [&] { second.exec("UPDATE JURNALKASMASUK SET posting = 1"); };
    registerJournalWindows(); // the line dialog
    MessageRecorder rec;
    lines::LineTyping typing;
    JournalWindow w(kind(0));
    // Edit is pressed while the journal is still unposted, and only the party is changed before
    // the posting happens.
    w.cmdEdit_Click();
    party(w)->setText("Baru");
    if (step == "line meanwhile") {
        // meanwhile runs while the line dialog is open, between its filling and its OK.
        typing.meanwhile = postElsewhere;
        typeLines(w, typing, {{"3", "Debet", "4"}});
    } else if (step == "line after") {
        postElsewhere();
        typeLines(w, typing, {{"3", "Debet", "4"}});
    } else {
        postElsewhere();
        w.cmdSimpan_Click();
    }
    // The second connection is closed before the checks.
    Database::close(other.name);
    // The line typed for account "3" is not stored, so only the two original lines remain.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILKASMASUK").toInt(), 2);
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text,
             QString("Nomor jurnal 'KM/1' tidak dapat disimpan, karena sudah diposting atau dihapus dari database"));
    // The party typed as "Baru" never reaches the header.
    QCOMPARE(db.scalar("SELECT diterimadari FROM JURNALKASMASUK").toString(), QString("Lama"));
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    // The window leaves the posted journal and returns to browse mode with no journal shown.
    QVERIFY(!w.shownJournal());
}

// While another desktop's posting run holds the journals, the line dialog's OK waits no longer
// than the data source's lock wait, then says whose run it is, after the busy cursor is gone;
// nothing is stored and the window stays in edit mode.
void TestJournalWindow::lineWaitsForAnotherDesktopsRun()
{
    TestDb t;
    // A second desktop holding locks needs the Postgres books.
    if (!t.isPostgres())
        QSKIP("SQLite books have one desktop");
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5), "Lama", "Lama");
    line(db, kasMasuk(), "KM/1", "1", rp("3"), std::nullopt);
    line(db, kasMasuk(), "KM/1", "2", std::nullopt, rp("3"));
    account(db, "3", "Akun 3");
    DataSource other = db.source();
    other.name = "KeduaDesktop";
    Database &second = Database::open(other);
    DataSource mine = db.source();
    // A 150 ms lock wait keeps the blocked OK short.
    mine.busyTimeoutMs = 150;
    Database::open(mine); // the books again, with a short lock wait; `db` is gone
    QStringList texts;
    bool underBusyCursor = false;
    // The handler records each message's text and whether the busy cursor was up when it arrived,
    // then answers Ok.
    ui::setMessageHandler([&](const ui::Message &m) {
        texts << m.text;
        underBusyCursor = underBusyCursor || ui::WaitCursor::active();
        return QMessageBox::Ok;
    });
    lines::LineTyping typing;
    JournalWindow w(kind(0));
    // The windows are registered after the journal window is built but before Edit and the line
    // dialog need them.
    registerJournalWindows();
    w.cmdEdit_Click();
    // While the dialog is open, the second connection opens a transaction, takes the "posting" run
    // lock and locks the header table exclusively. These locks are held until the rollback below.
    typing.meanwhile = [&] {
        second.begin();
        second.lockRun("posting");
        second.exec("LOCK TABLE JURNALKASMASUK IN EXCLUSIVE MODE");
    };
    typeLines(w, typing, {{"3", "Debet", "4"}});
    // Releases the other desktop's locks before the checks.
    second.rollback();
    // Restores the default message handler, so later tests do not record into this one.
    ui::setMessageHandler({});
    Database::close(other.name);
    QCOMPARE(texts, QStringList{"Menyimpan transaksi gagal:\nPosting Transaksi sedang berjalan di komputer lain; "
                                "coba lagi setelah selesai. Tidak ada yang diubah."});
    QVERIFY(!underBusyCursor);
    // Database::get() is used because the earlier db reference no longer applies after the reopen.
    QCOMPARE(Database::get().scalar("SELECT COUNT(*) FROM DETAILKASMASUK").toInt(), 2);
    // The window stays in edit mode, so the user can try again.
    QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
}

// Typing 199 characters and then "bc" keeps only the "b": the description stops at 200.
// setPlainText with 250 characters is also cut to 200.
void TestJournalWindow::descriptionLimit()
{
    TestDb t;
    JournalWindow w(kind(0));
    w.cmdTambah_Click();
    auto *box = get<QPlainTextEdit>(w, "txtKeterangan");
    QTest::keyClicks(box, QString(199, 'a'));
    QTest::keyClicks(box, "bc");
    QCOMPARE(box->toPlainText(), QString(199, 'a') + "b");
    box->setPlainText(QString(250, 'z'));
    QCOMPARE(box->toPlainText().size(), 200);
    // The number box allows 20 characters and the party box 50.
    QCOMPARE(ui::textLimit(get<QLineEdit>(w, "txtNomor")), 20);
    QCOMPARE(ui::textLimit(party(w)), 50);
}

// In the first row the party is 25 letters and 25 emoji, which is 50 code points, and the
// description is 100 emoji and 100 letters, which is 200. In the second row the party is 5 + 1 +
// 42 + 2 = 50 code points, and the description mixes CRLF, lone CR and LF breaks.
void TestJournalWindow::storedTextsKeptWhole_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("what");
    const QString smile = QString::fromUtf8("😀");
    QTest::newRow("emoji at the limits") << QString(25, 'p') + smile.repeated(25) << smile.repeated(100) + QString(100, 'k');
    // A family (five code points) and a flag (two) at the ends, where a cut would split them.
    QTest::newRow("line breaks and joined emoji")
        << QString::fromUtf8("👨‍👩‍👧 ") + QString(42, 'b') + QString::fromUtf8("🇮🇩")
        << QString::fromUtf8(" satu\r\ndua\rtiga\n👨‍👩‍👧\r\n");
}

// Texts stored with emoji up to the columns' limits (as the import counts them) and line breaks
// of every kind are shown whole; Edit and Simpan with nothing typed leaves the header's bytes as
// they were, typing past a limit is refused whole, and what is typed is stored as typed.
void TestJournalWindow::storedTextsKeptWhole()
{
    QFETCH(QString, who);
    QFETCH(QString, what);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    header(db, k, "KM/2004/01/001", QDate(2004, 1, 5), who, what);
    // jumlah and userid are set to what a save is expected to write (the lines' total of 70 and
    // gUserID "ADMIN"), so an untouched Edit and Simpan has nothing of its own to change.
    db.exec("UPDATE JURNALKASMASUK SET jumlah = ?, userid = 'ADMIN'", {Sql::money(rp("70"))});
    line(db, k, "KM/2004/01/001", "1", rp("70"), std::nullopt);
    line(db, k, "KM/2004/01/001", "2", std::nullopt, rp("70"));
    modMarvesta::state().gUserID = "ADMIN";
    // The texts are read as hex of their UTF-8 bytes, in each backend's own syntax, so the
    // comparison covers bytes and not decoded strings.
    const QString bytes = t.isPostgres() ? "encode(convert_to(%1, 'UTF8'), 'hex')" : "hex(CAST(%1 AS BLOB))";
    const QString raw = QString("SELECT nomorjurnal, tanggaljurnal, %1, %2, jumlah, userid, posting FROM JURNALKASMASUK")
                            .arg(bytes.arg(k.counterParty), bytes.arg("keterangan"));
    // The header row as stored, taken before the window opens.
    const QStringList before = queryRows(db, raw);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    auto *box = get<QPlainTextEdit>(w, "txtKeterangan");
    QCOMPARE(party(w)->text(), who);
    // The box shows each line break as one.
    QCOMPARE(box->toPlainText(), QString(what).replace("\r\n", "\n").replace('\r', '\n'));
    w.cmdEdit_Click();
    // One character more is refused, an emoji as any other.
    party(w)->end(false);
    // An "x" is inserted only when the party is already at 50 characters. Either way the text must
    // stay unchanged.
    party(w)->insert(TextCount::characters(who) == 50 ? "x" : QString());
    QCOMPARE(party(w)->text(), who);
    // The description is only pushed past its limit when it is at 200 characters.
    if (TextCount::characters(what) == 200) {
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        box->setTextCursor(c);
        box->insertPlainText(QString::fromUtf8("😀"));
        QCOMPARE(box->toPlainText(), what);
    }
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    // Edit and Simpan with no change rewrite the header to the same bytes, line breaks included.
    QCOMPARE(queryRows(db, raw), before);

    // Typed up to the limit with emoji: stored as typed.
    w.cmdEdit_Click();
    party(w)->clear();
    party(w)->insert(QString::fromUtf8("🙂").repeated(50));
    // The 51st emoji is refused.
    party(w)->insert(QString::fromUtf8("🙂"));
    box->clear();
    box->insertPlainText(QString::fromUtf8("🙂").repeated(200));
    // The "z" after 200 emoji is refused as well.
    box->insertPlainText("z");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QSqlQuery q = db.exec(QString("SELECT %1, keterangan FROM JURNALKASMASUK").arg(k.counterParty));
    QVERIFY(q.next());
    // Exactly 50 and 200 emoji are stored, so emoji count as one character each against the
    // limits.
    QCOMPARE(q.value(0).toString(), QString::fromUtf8("🙂").repeated(50));
    QCOMPARE(q.value(1).toString(), QString::fromUtf8("🙂").repeated(200));
}

void TestJournalWindow::keyRules()
{
    TestDb t;
    FixedClock clock(QDate(2004, 2, 10));
    // The key rules are checked for cash-in (index 0) and memorial (index 4).
    for (int index : {0, 4}) {
        MessageRecorder rec;
        JournalWindow w(kind(index));
        // The window is shown and made active so key events pass through real focus handling.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmdTambah_Click();
        auto *number = get<QLineEdit>(w, "txtNomor");
        // The letters are dropped and the digits and slashes kept, so "a1/B2" adds "1/2" to the
        // prefix "…/2004/02/".
        QTest::keyClicks(number, "a1/B2");
        QVERIFY(number->text().endsWith("/2004/02/1/2"));
        // Typing "x" into the month list leaves February selected.
        QTest::keyClicks(get<QComboBox>(w, "txtBulan"), "x");
        QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), QString("February"));
        QTest::keyClick(number, Qt::Key_Return);
        // Cash and bank move on, skipping the disabled list button; memorial stays.
        QCOMPARE(QApplication::focusWidget() == get<QComboBox>(w, "txtTanggal") ||
                     get<QComboBox>(w, "txtTanggal")->isAncestorOf(QApplication::focusWidget()),
                 index == 0);
        auto *text = get<QPlainTextEdit>(w, "txtKeterangan");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        // Enter in the description adds nothing for cash-in but inserts a line break for memorial.
        QCOMPARE(text->toPlainText(), QString(index == 0 ? "" : "\n"));
        // Back to browse buttons and disabled inputs without saving, so that Enter reaches the
        // default button.
        w.AturTombolNormal();
        w.AktifkanIsian(false);
        // In browse mode Enter chooses Cetak, whose window is not there yet.
        auto *grid = get<QTableWidget>(w, "ListTransaksi");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        // The only message is the notice that the print window is not available.
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, "\"Cetak " + kind(index).caption + "\" belum tersedia pada versi ini.");
        // Hidden before the next kind's window is built in the loop.
        w.hide();
    }
}

void TestJournalWindow::handOverFromListAndLineDialog()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5), "Satu", "Satu");
    header(db, kasMasuk(), "KM/2", QDate(2004, 1, 9), "Dua", "Dua");
    // A reference to the cash-in hand-over, which both registered windows below write.
    auto &h = modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk);
    // When opened, the list window sets the hand-over to KM/2 with pilih true, as a choice in the
    // list would.
    ui::registerWindow("DaftarKasMasuk", [&h](QWidget *parent) {
        auto *d = new QDialog(parent);
        d->setObjectName("DaftarKasMasuk");
        h.nomor = "KM/2";
        h.pilih = true;
        return d;
    });
    // When opened, the line dialog stores a debit of 42 on account "1" for the number typed in its
    // parent, trimmed, and flags detailJurnalBerubah so that the window reloads its lines.
    ui::registerWindow("TransaksiKasMasuk", [&h, &db](QWidget *parent) {
        auto *d = new QDialog(parent);
        d->setObjectName("TransaksiKasMasuk");
        const QString nomor = parent->findChild<QLineEdit *>("txtNomor")->text().trimmed();
        db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet) VALUES (?, '1', ?)",
                {nomor, Sql::money(rp("42"))});
        h.detailJurnalBerubah = true;
        return d;
    });
    MessageRecorder rec;
    // Without a callback the interceptor only records the names of the dialogs opened.
    ModalInterceptor modal;
    JournalWindow w(kind(0));
    QCOMPARE(nomorOf(w), QString("KM/1"));
    // After the list closes, the window shows the chosen KM/2 in place of KM/1.
    w.cmdLihatJurnal_Click();
    QCOMPARE(nomorOf(w), QString("KM/2"));
    QCOMPARE(party(w)->text(), QString("Dua"));
    // The pick flag is cleared once the choice has been taken.
    QVERIFY(!h.pilih);

    FixedClock clock(QDate(2004, 2, 10));
    // With the clock on 10 February 2004 the new number is "KM/2004/02/3".
    typeNewJournal(w, "3", "Tiga", "Tiga");
    w.cmdAdd_Click();
    // Each window opened once, the list first and then the line dialog.
    QCOMPARE(modal.opened, (QStringList{"DaftarKasMasuk", "TransaksiKasMasuk"}));
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->rowCount(), 1);
    // The grid is reloaded from the database: one row with a debit total of "42.00" and an empty
    // credit total, since there is no credit line.
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString("42.00"));
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString());
    // The reload keeps the header typed for the new journal, and the window stays in add mode.
    QCOMPARE(party(w)->text(), QString("Tiga"));
    QCOMPARE(w.mode(), JournalWindow::Mode::Add);
    QCOMPARE(rec.count(), 0);
}

// A balanced cash-in journal, one debit of 12,500,000 against credits of 8,750,000 and 3,750,000,
// shown and saved as an image.
void TestJournalWindow::screenshot()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    account(db, "1.1.11.001", "Kas Besar");
    account(db, "4.1.10.001", "Iuran Normal Pemberi Kerja");
    account(db, "4.1.10.002", "Iuran Normal Peserta");
    header(db, k, "KM/2004/01/001", QDate(2004, 1, 5), "PT Bentarsa Sejahtera", "Penerimaan iuran Januari 2004");
    line(db, k, "KM/2004/01/001", "1.1.11.001", rp("12500000"), std::nullopt);
    line(db, k, "KM/2004/01/001", "4.1.10.001", std::nullopt, rp("8750000"));
    line(db, k, "KM/2004/01/001", "4.1.10.002", std::nullopt, rp("3750000"));
    JournalWindow w(kind(0));
    saveScreenshot(w, "journal-kasmasuk.png");
}

// QTEST_MAIN creates the application object and runs every private slot of the class.
QTEST_MAIN(TestJournalWindow)
#include "tst_journalwindow.moc"
