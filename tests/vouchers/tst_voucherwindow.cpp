/*
 * Tests VoucherWindow for each of the five voucher kinds that kind(0) to kind(4) select: opening
 * it from the main window, browsing by number, adding, editing, saving, cancelling and deleting.
 * Each test builds a TestDb and seeds it with the vfix helpers header, line and account. Where a
 * date is typed, it fixes today with FixedClock, records message boxes and answers them, and
 * drives the window by calling its click handlers directly. Lines go in through addLines:
 * LineTyping queues the inputs, and each click on "+" opens a line dialog that takes the next one.
 * The window and the list pass the chosen voucher through modMarvesta's per-kind hand-over state,
 * so init resets that state, and cleanup clears the registered windows and the pinned settings.
 */
#include "../journals/LineFixture.h"
#include "VoucherFixture.h"
#include "db/Dates.h"
#include "journals/ui/JournalLineDialog.h"
#include "journals/ui/JournalListWindow.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/ReportRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/ui/VoucherChooser.h"
#include "vouchers/ui/VoucherWindow.h"
#include "vouchers/ui/VoucherWindows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace vfix;
using Mode = JournalWindow::Mode;

// The voucher window of the five kinds: showing, entering, saving, cancelling,
// deleting, the line dialog's wiring and the list's hand-over.
class TestVoucherWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromMainWindow_data();
    void opensFromMainWindow();
    void firstByNumber();
    void buttonSets_data();
    void buttonSets();
    void tambahPrefills();
    void editRefusal_data();
    void editRefusal();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void duplicateNumber_data();
    void duplicateNumber();
    void otherDesktopSavesFirst();
    void batalKeepsOtherVouchers();
    void hapusFailureKeepsVoucher();
    void updateOfDeletedVoucher();
    void resaveKeepsStoredTexts();
    void roundTrip_data();
    void roundTrip();
    void dollarLineStoresExactly();
    void totalsShowCents();
    void pickFromListShown_data();
    void pickFromListShown();
    void keyRules();
    void screenshot();
};

namespace {

// Lines typed as a user adds them: "+", then the line dialog of the window's kind filled and confirmed.
void addLines(VoucherWindow &w, lines::LineTyping &typing, const QList<lines::LineInput> &in)
{
    // Queues all the inputs first and then clicks "+" once per input, so the dialogs consume the
    // queue in order.
    typing.queue << in;
    for (qsizetype i = 0; i < in.size(); ++i)
        w.cmdAdd_Click();
}

// Tambah prefills the number's prefix with the cursor at its end, so the suffix is inserted after
// it; with today fixed at 2004-03-03, "7" gives KM/2004/3/7. The default texts carry blanks at
// both ends, and roundTrip shows that the stored values are trimmed. The memorial window has no
// txtDari, so the party is skipped there.
void typeHeader(VoucherWindow &w, const QString &suffix, const QString &party = " PT Sumber ",
                const QString &what = " Iuran Maret ", const QString &words = " satu juta ")
{
    w.cmdTambah_Click();
    get<QLineEdit>(w, "txtNomor")->insert(suffix);
    if (auto *dari = w.findChild<QLineEdit *>("txtDari"))
        dari->setText(party);
    get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText(what);
    get<QLineEdit>(w, "txtTerbilang")->setText(words);
}

QString nomorOf(QWidget &w)
{
    return get<QLineEdit>(w, "txtNomor")->text();
}

} // namespace

void TestVoucherWindow::initTestCase()
{
    isolateTestEnvironment();
    // Shows the please-wait notice for zero milliseconds, so the tests do not pause.
    ui::timing().pleaseWaitMs = 0;
}

void TestVoucherWindow::init()
{
    // Clears the hand-over entries and the user id that an earlier test may have set.
    modMarvesta::resetState();
    setCodes();
}

void TestVoucherWindow::cleanup()
{
    // Drops the windows registered by registerVoucherWindows and the pinned settings after each
    // test.
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

void TestVoucherWindow::opensFromMainWindow_data()
{
    // Each row names the menu item or toolbar icon to run and the index of the kind it should
    // open; the icon row opens the Bank Keluar kind.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::newRow("KasMasuk") << "mnuBuktiKasMasuk" << 0;
    QTest::newRow("KasKeluar") << "mnuBuktiKasKeluar" << 1;
    QTest::newRow("BankMasuk") << "mnuBuktiBankMasuk" << 2;
    QTest::newRow("BankKeluar") << "mnuBuktiBankKeluar" << 3;
    QTest::newRow("Memorial") << "mnuVoucher" << 4;
    QTest::newRow("icon") << "imVoucherBankKeluar" << 3;
}

void TestVoucherWindow::opensFromMainWindow()
{
    QFETCH(QString, item);
    QFETCH(int, index);
    TestDb t;
    const VoucherKind &k = kind(index);
    header(t.db(), *k.tables, "X/1", QDate(2004, 3, 5), "Budi", "Uraian");
    registerVoucherWindows();
    MessageRecorder rec;
    ReportRecorder reports;
    QStringList captions;
    QString shown;
    // The chooser is answered by ticking optIsi and pressing OK. The voucher window records the
    // number it shows, and every other dialog returns 0.
    ModalInterceptor modal([&](QDialog *d) {
        captions << d->windowTitle();
        if (auto *chooser = qobject_cast<VoucherChooser *>(d)) {
            get<QRadioButton>(*chooser, "optIsi")->setChecked(true);
            chooser->cmdOK_Click();
            return chooser->result();
        }
        if (auto *w = qobject_cast<VoucherWindow *>(d))
            shown = nomorOf(*w);
        return 0;
    });
    FrmMain main;
    QVERIFY(main.load());
    if (item.startsWith("im"))
        main.runIcon(item);
    else
        main.runItem(item);
    // Exactly two dialogs open, the chooser first and then the window, each with its kind's
    // caption.
    QCOMPARE(modal.opened, QStringList({k.chooser, k.window}));
    QCOMPARE(captions, QStringList({k.chooserCaption, k.caption}));
    QCOMPARE(shown, QString("X/1"));
    // No report is printed: the blank form that would follow the chooser never comes, because the
    // window closed it.
    QVERIFY(reports.printed.isEmpty()); // the window closed the chooser, no blank form followed
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::firstByNumber()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(0);
    account(db, "1.1", "Kas");
    // As text, "KM/2004/10/1" sorts before "KM/2004/9/5", since '1' comes before '9'. The window
    // opens on KM/2004/10/1 even though its date is later.
    header(db, k, "KM/2004/9/5", QDate(2004, 1, 2), "Lama", "September");
    header(db, k, "KM/2004/10/1", QDate(2004, 3, 5), "PT Sumber", "Oktober", 1, "lima ratus");
    line(db, k, "KM/2004/10/1", "1.1", rp("500"), std::nullopt);
    // The window lists a line whose account is not in the chart, and it shows no message for it.
    line(db, k, "KM/2004/10/1", "9.9", std::nullopt, rp("500")); // missing from the chart
    MessageRecorder rec;
    VoucherWindow w(kind(0));
    QCOMPARE(w.objectName(), QString("VoucherKasMasuk"));
    QCOMPARE(w.windowTitle(), QString("Voucher Kas Masuk"));
    QCOMPARE(nomorOf(w), QString("KM/2004/10/1"));
    QCOMPARE(get<QLineEdit>(w, "txtDari")->text(), QString("PT Sumber"));
    QCOMPARE(get<QLineEdit>(w, "txtTerbilang")->text(), QString("lima ratus"));
    // The date is split into three combos: the day as a number, the month's English name and the
    // year.
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("5"));
    QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), QString("March"));
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), QString("2004"));
    auto *grid = get<QTableWidget>(w, "ListTransaksi");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 0)->text(), QString("9.9"));
    QCOMPARE(grid->item(1, 3)->text(), QString("500.00"));
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString("500.00"));
    QCOMPARE(get<QToolButton>(w, "cmdLihatVoucher")->toolTip(), QString("Melihat Daftar Jurnal Kas Masuk"));
    QVERIFY(!w.findChild<QWidget *>("cmdAuth"));
    QCOMPARE(w.findChild<QWidget *>("frmKodePerkiraan")->property("title").toString(), QString("Detail Voucher"));
    QCOMPARE(rec.count(), 0);

    // The memorial window has no counter-party box; the payments' frame says "Detail Jurnal".
    VoucherWindow memorial(kind(4));
    QVERIFY(!memorial.findChild<QWidget *>("txtDari"));
    VoucherWindow keluar(kind(1));
    QCOMPARE(keluar.findChild<QWidget *>("frmKodePerkiraan")->property("title").toString(), QString("Detail Jurnal"));
    QCOMPARE(keluar.findChild<QLabel *>("Label3")->text(), QString("Dibayar kepada"));
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::buttonSets_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("enabled");
    // All eleven buttons are checked in every mode, and each row lists only those that must be
    // enabled.
    const QStringList all{"cmdTambah", "cmdEdit", "cmdSimpan", "cmdBatal", "cmdHapus", "cmdCetak",
                          "cmdKeluar", "cmdHelp", "cmdLihatVoucher", "cmdAdd", "cmdDel"};
    QTest::newRow("browse") << "browse"
                            << QStringList{"cmdTambah", "cmdEdit", "cmdCetak", "cmdKeluar", "cmdHelp", "cmdLihatVoucher"};
    QTest::newRow("add") << "add" << QStringList{"cmdSimpan", "cmdBatal", "cmdHelp", "cmdAdd", "cmdDel"};
    QTest::newRow("edit") << "edit" << QStringList{"cmdSimpan", "cmdHapus", "cmdHelp", "cmdAdd", "cmdDel"};
}

void TestVoucherWindow::buttonSets()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, enabled);
    TestDb t;
    header(t.db(), tables(0), "KM/1", QDate(2004, 3, 5));
    MessageRecorder rec;
    VoucherWindow w(kind(0));
    if (mode == "add")
        w.cmdTambah_Click();
    if (mode == "edit")
        w.cmdEdit_Click();
    const QStringList all{"cmdTambah", "cmdEdit", "cmdSimpan", "cmdBatal", "cmdHapus", "cmdCetak",
                          "cmdKeluar", "cmdHelp", "cmdLihatVoucher", "cmdAdd", "cmdDel"};
    for (const QString &b : all)
        QVERIFY2(get<QToolButton>(w, b)->isEnabled() == enabled.contains(b), qPrintable(b));
    // Every header input is enabled in add and edit mode, but the number can be typed only in add
    // mode.
    const bool inputs = mode != "browse";
    for (const char *input : {"txtDari", "txtKeterangan", "txtTanggal", "txtBulan", "txtTahun", "txtTerbilang"})
        QVERIFY2(w.findChild<QWidget *>(input)->isEnabled() == inputs, input);
    QCOMPARE(get<QLineEdit>(w, "txtNomor")->isEnabled(), mode == "add");
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::tambahPrefills()
{
    TestDb t;
    // The existing voucher's terbilang is shown before Tambah and cleared by it.
    header(t.db(), tables(0), "KM/1", QDate(2004, 1, 5), "Lama", "Lama", 0, "lima ribu");
    FixedClock clock(QDate(2004, 3, 3));
    MessageRecorder rec;
    VoucherWindow w(kind(0));
    QCOMPARE(get<QLineEdit>(w, "txtTerbilang")->text(), QString("lima ribu"));
    w.cmdTambah_Click();
    // The prefix is code/year/month/, and the cursor sits after its 10 characters so the user
    // types the sequence straight on.
    QCOMPARE(nomorOf(w), QString("KM/2004/3/"));
    QCOMPARE(get<QLineEdit>(w, "txtNomor")->cursorPosition(), 10);
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("3"));
    QCOMPARE(get<QComboBox>(w, "txtBulan")->currentText(), QString("March"));
    QCOMPARE(get<QComboBox>(w, "txtTahun")->currentText(), QString("2004"));
    QCOMPARE(get<QLineEdit>(w, "txtTerbilang")->text(), QString());
    QCOMPARE(get<QLineEdit>(w, "txtDari")->text(), QString());
    QCOMPARE(w.mode(), Mode::Add);
    QCOMPARE(rec.count(), 0);

    // The memorial kind takes the memorial journal's code; October keeps its two digits.
    FixedClock october(QDate(2004, 10, 9));
    VoucherWindow m(kind(4));
    m.cmdTambah_Click();
    // The month is written without padding, as 3 in March and 10 in October.
    QCOMPARE(nomorOf(m), QString("UM/2004/10/"));
}

void TestVoucherWindow::editRefusal_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    // The title expected on the refusal for each kind, as the window uses it.
    QTest::newRow("KasMasuk") << 0 << "VOUCHER Kas Masuk";
    QTest::newRow("KasKeluar") << 1 << "VOUCHER Kas Masuk";
    QTest::newRow("BankKeluar") << 3 << "VOUCHER Kas Keluar";
    QTest::newRow("Memorial") << 4 << "VOUCHER Kas Masuk";
}

void TestVoucherWindow::editRefusal()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    TestDb t;
    // The only row is a headerless line, so the window shows no voucher, and Edit refuses with an
    // information message and stays in browse mode.
    line(t.db(), tables(index), "X/1", "1", rp("5"), std::nullopt); // headerless lines show no voucher
    MessageRecorder rec;
    VoucherWindow w(kind(index));
    QCOMPARE(nomorOf(w), QString());
    w.cmdEdit_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Maaf belum ada data yang bisa diedit"));
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QCOMPARE(w.mode(), Mode::Browse);
}

void TestVoucherWindow::saveChecksInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // Each row breaks one thing while every earlier field stays valid. The row then names the
    // message, its title and the widget that must get the focus.
    const QString s = "Sorvanta";
    QTest::newRow("number") << 0 << "nomor"
                            << "Nomor Voucher tidak boleh kosong" << s << "txtNomor";
    QTest::newRow("day") << 0 << "day"
                         << "Tanggal Voucher tidak boleh kosong" << s << "txtTanggal";
    QTest::newRow("month") << 0 << "month"
                           << "Bulan Voucher tidak boleh kosong" << s << "txtBulan";
    QTest::newRow("year") << 0 << "year"
                          << "Tahun Voucher tidak boleh kosong" << s << "txtTahun";
    // Every field is filled in, but the day and month form a date that does not exist, and the
    // message quotes the whole date.
    QTest::newRow("31 February") << 0 << "february"
                                 << "Tanggal Voucher tidak valid: 31 February 2004" << s << "txtTanggal";
    QTest::newRow("payer") << 0 << "party"
                           << "Diterima dari tidak boleh kosong" << s << "txtDari";
    // The Bank Keluar kind reports its counter-party with the same "Diterima dari" text.
    QTest::newRow("payee keeps the payer's words") << 3 << "party"
                                                   << "Diterima dari tidak boleh kosong" << s << "txtDari";
    QTest::newRow("memorial skips the counter-party") << 4 << "keterangan"
                                                      << "Keterangan Voucher tidak boleh kosong" << s
                                                      << "txtKeterangan";
    QTest::newRow("description") << 1 << "keterangan"
                                 << "Keterangan Voucher tidak boleh kosong" << s << "txtKeterangan";
    QTest::newRow("no lines") << 2 << "nolines"
                              << "Detail transaksi tidak boleh kosong" << s << "cmdAdd";
    // Lines of 100.00 debet against 99.99 kredit fail the balance check, which has its own title
    // and focuses the "+" button.
    QTest::newRow("100.00 against 99.99") << 0 << "unbalanced"
                                          << "Jumlah mutasi debet dan kredit harus sama"
                                          << "Mutasi Tidak Balance"
                                          << "cmdAdd";
}

void TestVoucherWindow::saveChecksInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDb t;
    const JournalTables &k = tables(index);
    registerVoucherWindows();
    FixedClock clock(QDate(2004, 2, 10));
    MessageRecorder rec;
    lines::LineTyping typing;
    VoucherWindow w(kind(index));
    typeHeader(w, "001");
    // The first line fixes the number, so the number is erased before any line.
    if (change != "nolines" && change != "nomor") {
        const bool unbalanced = change == "unbalanced";
        // The credit line matches the 100.00 debet, except in the unbalanced row, where it is
        // 99.99.
        const lines::LineInput credit{"2", "Kredit", unbalanced ? "99" : "100", unbalanced ? "99" : "00"};
        addLines(w, typing, {{"1", "Debet", "100", "00"}, credit});
    }
    // A single space counts as empty, so the check trims the combo's text before testing it.
    const auto blankList = [&](const char *name) { get<QComboBox>(w, name)->setEditText(" "); };
    if (change == "nomor")
        get<QLineEdit>(w, "txtNomor")->setText("  ");
    if (change == "day")
        blankList("txtTanggal");
    if (change == "month")
        blankList("txtBulan");
    if (change == "year")
        blankList("txtTahun");
    if (change == "february") {
        get<QComboBox>(w, "txtTanggal")->setEditText("31");
        get<QComboBox>(w, "txtBulan")->setEditText("February");
    }
    if (change == "party")
        get<QLineEdit>(w, "txtDari")->setText("   ");
    // Blanks both the counter-party and the text, so on kinds that have a counter-party its
    // message wins.
    if (change == "keterangan") {
        if (auto *dari = w.findChild<QLineEdit *>("txtDari"))
            dari->setText(" ");
        get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText(" ");
        if (index != 4) // the counter-party comes first where there is one
            message = "Diterima dari tidak boleh kosong", focus = "txtDari";
    }
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // Each refusal moves the focus to the offending widget, keeps add mode and stores no header.
    QCOMPARE(w.focusWidget()->objectName(), focus);
    QCOMPARE(w.mode(), Mode::Add);
    QCOMPARE(countAll(t.db(), k.header), 0);
}

void TestVoucherWindow::duplicateNumber_data()
{
    QTest::addColumn<bool>("viaLineButton");
    QTest::newRow("+ refuses") << true;
    QTest::newRow("Simpan refuses") << false;
}

void TestVoucherWindow::duplicateNumber()
{
    QFETCH(bool, viaLineButton);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(0);
    header(db, k, "KM/2004/3/1", QDate(2004, 3, 1), "Lama", "Lama");
    // With today in March 2004, the suffix "1" makes the typed number KM/2004/3/1, which is
    // already stored.
    line(db, k, "KM/2004/3/1", "1", rp("7"), std::nullopt);
    line(db, k, "KM/2004/3/1", "2", std::nullopt, rp("7"));
    FixedClock clock(QDate(2004, 3, 3));
    MessageRecorder rec;
    ModalInterceptor modal;
    VoucherWindow w(kind(0));
    typeHeader(w, "1", "Baru", "Baru");
    if (viaLineButton) {
        // "+" checks the number before opening the line dialog, with its own wording, so no dialog
        // opens.
        w.cmdAdd_Click();
        QCOMPARE(rec.last().text,
                 QString("Nomor Voucher KM/2004/3/1 tidak dapat disimpan, karena sudah ada di database"));
        QVERIFY(modal.opened.isEmpty()); // no line dialog
    } else {
        w.cmdSimpan_Click();
        QCOMPARE(rec.last().text, QString("Nomor Voucher 'KM/2004/3/1' sudah ada di database"));
    }
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Nomor Voucher"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(w.mode(), Mode::Add);
    // After either refusal the typed texts stay in the boxes, and the stored voucher keeps its old
    // keterangan.
    QCOMPARE(get<QLineEdit>(w, "txtDari")->text(), QString("Baru"));
    QCOMPARE(db.scalar("SELECT keterangan FROM VOUCHERKASMASUK").toString(), QString("Lama"));
    QCOMPARE(countAll(db, k.header), 1);
}

void TestVoucherWindow::otherDesktopSavesFirst()
{
    // This desktop types KM/2004/3/7; another one stores a voucher of that number first through its
    // own connection, as its import of the journal KM/2004/3/7 does without typing it.
    TestDb t;
    Database &db = t.db();
    // A second connection to the same source under another name stands in for the other desktop.
    DataSource second = db.source();
    second.name = "Desktop2";
    Database &other = Database::open(second);
    const JournalTables &k = tables(0);
    registerVoucherWindows();
    FixedClock clock(QDate(2004, 3, 3));
    MessageRecorder rec;
    lines::LineTyping typing;
    VoucherWindow w(kind(0));
    typeHeader(w, "7", "Saya", "Punya saya");
    // The lines are written as they are added, before any header exists under KM/2004/3/7.
    addLines(w, typing, {{"1", "Debet", "5"}, {"2", "Kredit", "5"}});
    other.exec("INSERT INTO VOUCHERKASMASUK (nomorvoucher, tanggalvoucher, diterimadari, keterangan, jumlah) "
               "VALUES ('KM/2004/3/7', '2004-03-03', 'Lain', 'Punya lain', 50000)");
    w.cmdSimpan_Click();
    // The second connection is closed before the checks, so a failing QCOMPARE cannot leave it
    // open.
    Database::close("Desktop2");
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Nomor Voucher 'KM/2004/3/7' sudah ada di database"));
    QCOMPARE(w.mode(), Mode::Add);
    QCOMPARE(db.scalar("SELECT keterangan FROM VOUCHERKASMASUK").toString(), QString("Punya lain"));
    // The lines typed under the number belong to the header saved under it: Batal leaves them.
    w.cmdBatal_Click();
    QCOMPARE(count(db, k.lines, "KM/2004/3/7"), 2);
}

void TestVoucherWindow::batalKeepsOtherVouchers()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(2);
    header(db, k, "BM/2004/1/1", QDate(2004, 1, 5), "Lama", "Lama");
    line(db, k, "BM/2004/1/1", "1", rp("3"), std::nullopt);
    // A headerless line under another number; Batal must delete only the lines of the number typed
    // here.
    line(db, k, "BM/2004/3/9", "1", rp("4"), std::nullopt); // another desktop's new voucher
    FixedClock clock(QDate(2004, 3, 3));
    MessageRecorder rec;
    VoucherWindow w(kind(2));
    typeHeader(w, "2");
    // Lines under the typed number BM/2004/3/2 are written directly, and Form_Activate makes the
    // window see them.
    line(db, k, "BM/2004/3/2", "1", rp("5"), std::nullopt);
    line(db, k, "BM/2004/3/2", "2", std::nullopt, rp("5"));
    w.Form_Activate();
    w.cmdBatal_Click();
    // Batal removes only BM/2004/3/2's lines, goes back to browse mode and shows the first voucher
    // again.
    QCOMPARE(count(db, k.lines, "BM/2004/3/2"), 0);
    QCOMPARE(count(db, k.lines, "BM/2004/3/9"), 1);
    QCOMPARE(count(db, k.lines, "BM/2004/1/1"), 1);
    QCOMPARE(w.mode(), Mode::Browse);
    QCOMPARE(nomorOf(w), QString("BM/2004/1/1"));
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::hapusFailureKeepsVoucher()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(1);
    header(db, k, "KK/1", QDate(2004, 1, 5));
    line(db, k, "KK/1", "1", rp("3"), std::nullopt);
    line(db, k, "KK/1", "2", std::nullopt, rp("3"));
    MessageRecorder rec;
    VoucherWindow w(kind(1));
    w.cmdEdit_Click();
    // Renaming the detail table makes the delete fail; the name is restored right after the click
    // so later queries work.
    db.exec("ALTER TABLE DETAILVOUCHERKASKELUAR RENAME TO DETAILVOUCHERKASKELUAR_X");
    w.cmdHapus_Click();
    db.exec("ALTER TABLE DETAILVOUCHERKASKELUAR_X RENAME TO DETAILVOUCHERKASKELUAR");
    // With no answer queued, the confirmation goes ahead, as roundTrip's second Hapus also shows.
    // The failure then reports that there is nothing to delete, and the window stays in edit mode
    // with the header and both lines kept.
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.messages[0].text, QString("Anda yakin ingin menghapus nomor akun 'KK/1' dari database?"));
    QCOMPARE(rec.messages[0].title, QString("Hapus Data"));
    QCOMPARE(rec.last().text, QString("Tidak ada data yang bisa dihapus"));
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(w.mode(), Mode::Edit);
    QCOMPARE(countAll(db, k.header), 1);
    QCOMPARE(count(db, k.lines, "KK/1"), 2);
}

void TestVoucherWindow::updateOfDeletedVoucher()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(0);
    header(db, k, "KM/1", QDate(2004, 1, 5));
    header(db, k, "KM/2", QDate(2004, 1, 6), "Dua", "Dua");
    line(db, k, "KM/2", "1", rp("3"), std::nullopt);
    line(db, k, "KM/2", "2", std::nullopt, rp("3"));
    // The hand-over is set before the window is built and marked as picked afterwards, so
    // Form_Activate shows KM/2.
    modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).nomor = "KM/2";
    MessageRecorder rec;
    VoucherWindow w(kind(0));
    modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk) = {"KM/2", true};
    w.Form_Activate();
    QCOMPARE(nomorOf(w), QString("KM/2"));
    w.cmdEdit_Click();
    // The header disappears under the open edit, as if another desktop had deleted it. Simpan
    // reports it gone and falls back to the first voucher, KM/1, in browse mode.
    db.exec("DELETE FROM VOUCHERKASMASUK WHERE nomorvoucher = 'KM/2'"); // another desktop
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Voucher KM/2 sudah tidak ada di database"));
    QCOMPARE(nomorOf(w), QString("KM/1"));
    QCOMPARE(w.mode(), Mode::Browse);
}

// A voucher copied from a journal keeps texts no box shows as they are stored (blanks at the
// ends, "\r\n", emoji): Edit and Simpan with nothing typed leaves its bytes as they were.
void TestVoucherWindow::resaveKeepsStoredTexts()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(0);
    const QString smile = QString::fromUtf8("😀");
    // Twenty emoji, blanks at both ends and bare CR and CRLF breaks are stored directly, none of
    // them as a box would keep them.
    header(db, k, "KM/1", QDate(2004, 1, 5), " PT " + smile.repeated(20) + " ", " satu\r\ndua\rtiga " + smile);
    db.exec("UPDATE VOUCHERKASMASUK SET terbilang = ?, userid = 'ADMIN'", {QString(" seratus\r\n")});
    line(db, k, "KM/1", "1", rp("3"), std::nullopt);
    line(db, k, "KM/1", "2", std::nullopt, rp("3"));
    // jumlah is set to the lines' total and gUserID to the stored userid, so a resave has no
    // reason to change either value.
    db.exec("UPDATE VOUCHERKASMASUK SET jumlah = ?", {Sql::money(rp("3"))});
    modMarvesta::state().gUserID = "ADMIN";
    // Texts are compared as hex bytes, so a trimmed blank, a changed line break or a split emoji
    // would all show up.
    const QString bytes = t.isPostgres() ? "encode(convert_to(%1, 'UTF8'), 'hex')" : "hex(CAST(%1 AS BLOB))";
    const QString raw = QString("SELECT nomorvoucher, tanggalvoucher, %1, %2, %3, jumlah, userid FROM VOUCHERKASMASUK")
                            .arg(bytes.arg(k.counterParty), bytes.arg("keterangan"), bytes.arg("terbilang"));
    const QStringList before = queryRows(db, raw);
    MessageRecorder rec;
    VoucherWindow w(kind(0));
    modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk) = {"KM/1", true};
    w.Form_Activate();
    QCOMPARE(nomorOf(w), QString("KM/1"));
    w.cmdEdit_Click();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(queryRows(db, raw), before);
}

void TestVoucherWindow::roundTrip_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nomor");
    QTest::newRow("KasMasuk") << 0 << "KM/2004/3/21";
    QTest::newRow("KasKeluar") << 1 << "KK/2004/3/21";
    QTest::newRow("BankMasuk") << 2 << "BM/2004/3/21";
    QTest::newRow("BankKeluar") << 3 << "BK/2004/3/21";
    QTest::newRow("Memorial") << 4 << "UM/2004/3/21";
}

void TestVoucherWindow::roundTrip()
{
    QFETCH(int, index);
    QFETCH(QString, nomor);
    TestDb t;
    Database &db = t.db();
    const VoucherKind &vk = kind(index);
    const JournalTables &k = *vk.tables;
    account(db, "1.1", "Kas");
    account(db, "4.1", "Iuran");
    account(db, "5.1", "Beban");
    // A/0 sorts before every number typed below, so it is the voucher shown after each save or
    // delete.
    header(db, k, "A/0", QDate(2004, 1, 2), "Awal", "Awal"); // the first voucher by number
    FixedClock clock(QDate(2004, 3, 3));
    modMarvesta::state().gUserID = "budi";
    registerVoucherWindows();
    MessageRecorder rec;
    lines::LineTyping typing;
    VoucherWindow w(vk);

    // Tambah, two lines, Simpan.
    typeHeader(w, "21", " PT O'Neil ", " Iuran \"Maret\"", " seratus ");
    // A foreign line of 10.05 USD at a rate of 10.00 makes 100.50 rupiah, the same as the debet
    // line.
    lines::LineInput dollars{"4.1", "Kredit"};
    dollars.foreign = true;
    dollars.usd = "10";
    dollars.senUsd = "05";
    dollars.kurs = "10";
    dollars.senKurs = "00";
    addLines(w, typing, {{"1.1", "Debet", "100", "50"}, dollars}); // 100.50 rupiah each
    // Each line opens the kind's own line dialog, and the account picker is called with the kind's
    // caller name.
    QCOMPARE(typing.modal.opened.count(vk.lineDialog), 2);
    QCOMPARE(typing.picker.caller, vk.pickerCaller);
    // The number box locks once the first line has been stored under its number.
    QVERIFY(!get<QLineEdit>(w, "txtNomor")->isEnabled());
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->rowCount(), 2);
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString("100.50"));
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), Mode::Browse);
    QCOMPARE(nomorOf(w), QString("A/0")); // a save shows the first voucher
    QSqlQuery q = db.exec(QString("SELECT tanggalvoucher, %1, keterangan, terbilang, jumlah, userid, posting FROM %2 "
                                  "WHERE nomorvoucher = ?")
                              .arg(k.counterParty, k.header),
                          {nomor});
    QVERIFY(q.next());
    QCOMPARE(Dates::fromSql(q.value(0)), QDate(2004, 3, 3));
    // The memorial kind has no counter-party, so the column reads as an empty string.
    QCOMPARE(q.value(1).toString(), QString(vk.hasCounterParty() ? "PT O'Neil" : ""));
    // The stored text is trimmed, and the first foreign line's rate note is appended to it.
    QCOMPARE(q.value(2).toString(), QString("Iuran \"Maret\" Kurs 1 USD= IDR 10 ,Jumlah Transaksi USD= 10.05"));
    QCOMPARE(q.value(3).toString(), QString("seratus"));
    QCOMPARE(Sql::toMoney(q.value(4)), std::optional<Money>(rp("100.50")));
    QCOMPARE(q.value(5).toString(), QString("budi"));
    QCOMPARE(q.value(6).toInt(), 0);

    // Pick it, Edit, change, Simpan.
    modMarvesta::state().handOver(vk.handOver) = {nomor, true};
    w.Form_Activate();
    QCOMPARE(nomorOf(w), nomor);
    w.cmdEdit_Click();
    QVERIFY(!get<QLineEdit>(w, "txtNomor")->isEnabled());
    get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText("Iuran April");
    // Index 3 of the day list is day 4, so the date moves from the 3rd to the 4th.
    get<QComboBox>(w, "txtTanggal")->setCurrentIndex(3);
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), Mode::Browse);
    QCOMPARE(nomorOf(w), nomor);
    QCOMPARE(db.scalar(QString("SELECT keterangan FROM %1 WHERE nomorvoucher = ?").arg(k.header), {nomor}).toString(),
             QString("Iuran April"));
    QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("4"));

    // Batal in add mode takes the new voucher's lines away again.
    typeHeader(w, "22");
    addLines(w, typing, {{"5.1", "Debet", "9"}});
    // The number with its last character replaced, "…/21" becoming "…/22". Its line exists as soon
    // as it is added, and Batal deletes it again.
    QCOMPARE(count(db, k.lines, nomor.left(nomor.size() - 1) + "2"), 1);
    w.cmdBatal_Click();
    QCOMPARE(count(db, k.lines, nomor.left(nomor.size() - 1) + "2"), 0);
    QCOMPARE(nomorOf(w), nomor);

    // Hapus: No keeps it, Yes removes header and lines and shows the first voucher.
    w.cmdEdit_Click();
    // The first Hapus is answered No. The second has no answer queued and goes ahead, giving two
    // confirmations in all.
    rec.answers = {QMessageBox::No};
    w.cmdHapus_Click();
    QCOMPARE(w.mode(), Mode::Edit);
    QCOMPARE(count(db, k.header, nomor), 1);
    w.cmdHapus_Click();
    QCOMPARE(rec.count(), 2);
    QCOMPARE(count(db, k.header, nomor), 0);
    QCOMPARE(count(db, k.lines, nomor), 0);
    QCOMPARE(nomorOf(w), QString("A/0"));
    QCOMPARE(w.mode(), Mode::Browse);
}

void TestVoucherWindow::dollarLineStoresExactly()
{
    TestDb t;
    Database &db = t.db();
    registerVoucherWindows();
    FixedClock clock(QDate(2004, 3, 3));
    MessageRecorder rec;
    lines::LineTyping typing;
    VoucherWindow w(kind(3));
    typeHeader(w, "4", "Bank", "Transfer");
    lines::LineInput in{"1.1", "Debet"};
    in.foreign = true;
    in.usd = "12";
    in.senUsd = "34";
    in.kurs = "9500";
    in.senKurs = "50";
    // The second line differs only in account and in a rate of 9000.50, so only the first line's
    // note may appear in the text.
    lines::LineInput second = in;
    second.akun = "1.2";
    second.kurs = "9000";
    addLines(w, typing, {in, second});
    QCOMPARE(count(db, "DETAILVOUCHERBANKKELUAR", "BK/2004/3/4"), 2);
    QSqlQuery q = db.exec("SELECT debet, kredit, dolar, kurs FROM DETAILVOUCHERBANKKELUAR WHERE nomorakun = '1.1'");
    QVERIFY(q.next());
    // 12.34 USD × 9500.50 = 117,236.17 rupiah, stored exactly, with the dollar amount and the rate
    // kept in their own columns.
    QCOMPARE(Sql::toMoney(q.value(0)), std::optional<Money>(rp("117236.17")));
    QVERIFY(q.value(1).isNull());
    QCOMPARE(Sql::toMoney(q.value(2)), std::optional<Money>(rp("12.34")));
    QCOMPARE(Sql::toMoney(q.value(3)), std::optional<Money>(rp("9500.50")));
    // The note once, from the first foreign line.
    QCOMPARE(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText(),
             QString("Transfer Kurs 1 USD= IDR 9500.5 ,Jumlah Transaksi USD= 12.34"));
    // Adding lines marks the voucher's details as changed but leaves the journal's details flag
    // untouched.
    QCOMPARE(modMarvesta::state().handOver(modMarvesta::Kind::BankKeluar).detailVoucherBerubah, true);
    QCOMPARE(modMarvesta::state().handOver(modMarvesta::Kind::BankKeluar).detailJurnalBerubah, false);
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::totalsShowCents()
{
    TestDb t;
    const JournalTables &k = tables(0);
    header(t.db(), k, "KM/1", QDate(2004, 1, 5));
    line(t.db(), k, "KM/1", "1", rp("1234567.89"), std::nullopt);
    line(t.db(), k, "KM/1", "2", std::nullopt, rp("1234567.89"));
    VoucherWindow w(kind(0));
    // Totals and line amounts show thousands separators and two decimals.
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString("1,234,567.89"));
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString("1,234,567.89"));
    QCOMPARE(get<QTableWidget>(w, "ListTransaksi")->item(0, 2)->text(), QString("1,234,567.89"));
    // After the last line goes, both totals are empty.
    w.cmdEdit_Click();
    // Deleting row 0 twice removes both lines, after which the totals are blank rather than zero.
    get<QTableWidget>(w, "ListTransaksi")->setCurrentCell(0, 0);
    w.cmdDel_Click();
    get<QTableWidget>(w, "ListTransaksi")->setCurrentCell(0, 0);
    w.cmdDel_Click();
    QCOMPARE(get<QLabel>(w, "lblJumlahDebet")->text(), QString());
    QCOMPARE(get<QLabel>(w, "lblJumlahKredit")->text(), QString());
}

void TestVoucherWindow::pickFromListShown_data()
{
    QTest::addColumn<int>("index");
    // One row per kind, named after it.
    for (int i = 0; i < 5; ++i)
        QTest::newRow(qPrintable(kind(i).name)) << i;
}

void TestVoucherWindow::pickFromListShown()
{
    QFETCH(int, index);
    TestDb t;
    const VoucherKind &vk = kind(index);
    header(t.db(), *vk.tables, "V/1", QDate(2004, 1, 5));
    header(t.db(), *vk.tables, "V/2", QDate(2004, 2, 5), "Dua", "Kedua");
    registerVoucherWindows();
    MessageRecorder rec;
    QString listName;
    ModalInterceptor modal([&](QDialog *d) {
        auto *list = qobject_cast<JournalListWindow *>(d);
        if (!list)
            return 0;
        listName = list->windowTitle();
        auto *grid = list->findChild<QTableView *>();
        // The list sorts by date, so row 1 holds V/2.
        grid->setCurrentIndex(grid->model()->index(1, 0)); // by date: V/2 second
        list->cmdOK_Click();
        return 1;
    });
    VoucherWindow w(vk);
    QCOMPARE(nomorOf(w), QString("V/1"));
    w.cmdLihatJurnal_Click();
    QCOMPARE(modal.opened, QStringList{vk.listWindow});
    QCOMPARE(listName, "Daftar " + vk.caption);
    QCOMPARE(nomorOf(w), QString("V/2"));
    QCOMPARE(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText(), QString("Kedua"));
    // After a pick from the list, the hand-over's pilih flag is cleared again.
    QVERIFY(!modMarvesta::state().handOver(vk.handOver).pilih);
    QCOMPARE(rec.count(), 0);
}

void TestVoucherWindow::keyRules()
{
    TestDb t;
    FixedClock clock(QDate(2004, 3, 3));
    VoucherWindow w(kind(0));
    w.show();
    w.cmdTambah_Click();
    auto *nomor = get<QLineEdit>(w, "txtNomor");
    // Letters and spaces are dropped as they are typed, so "a 1/b2" adds "1/2" after the prefix.
    QTest::keyClicks(nomor, "a 1/b2");
    QCOMPARE(nomor->text(), QString("KM/2004/3/1/2"));
    auto *day = get<QComboBox>(w, "txtTanggal");
    // Typing "9" into the day list leaves the prefilled day 3 in place.
    QTest::keyClicks(day, "9");
    QCOMPARE(day->currentText(), QString("3"));
    // A hundred typed characters; a line dialog's rate note may go beyond them.
    auto *keterangan = get<QPlainTextEdit>(w, "txtKeterangan");
    // The text box stops at 100 characters even when they are set in code.
    keterangan->setPlainText(QString(120, 'a'));
    QCOMPARE(keterangan->toPlainText().size(), 100);
    // A 100-character text plus a 50-character rate note is kept whole, at 150 characters.
    keterangan->setPlainText(QString(100, 'a') + " Kurs 1 USD= IDR 9500 ,Jumlah Transaksi USD= 12.34");
    QCOMPARE(keterangan->toPlainText().size(), 150);
}

void TestVoucherWindow::screenshot()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(0);
    account(db, "1.1.11.001", "Kas Kecil");
    account(db, "4.1.1.001", "Iuran Normal Pemberi Kerja");
    account(db, "4.1.1.002", "Iuran Normal Peserta");
    // Three lines that balance, 1,234,567.89 against 1,000,000 and 234,567.89, and a long
    // terbilang for the picture.
    header(db, k, "KM/2004/3/1", QDate(2004, 3, 5), "PT Bentarsa Sejahtera", "Iuran normal bulan Maret 2004", 0,
           "satu juta dua ratus tiga puluh empat ribu lima ratus enam puluh tujuh rupiah");
    line(db, k, "KM/2004/3/1", "1.1.11.001", rp("1234567.89"), std::nullopt);
    line(db, k, "KM/2004/3/1", "4.1.1.001", std::nullopt, rp("1000000"));
    line(db, k, "KM/2004/3/1", "4.1.1.002", std::nullopt, rp("234567.89"));
    VoucherWindow w(kind(0));
    saveScreenshot(w, "voucher-kasmasuk.png");
}

QTEST_MAIN(TestVoucherWindow)
#include "tst_voucherwindow.moc"
