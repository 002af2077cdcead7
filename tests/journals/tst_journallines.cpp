/*
 * Drives JournalWindow through adding and deleting lines, Batal, Hapus and posting, each test
 * against a fresh TestDb. Journals are seeded directly with header and line. The window's
 * cmd..._Click methods are pressed in the order a user would press them, and the tests then check
 * the grid, the total labels, the mode and the row counts in the tables. MessageRecorder catches
 * message boxes, LineTyping answers line dialogs, and FixedClock fixes the date that goes into new
 * journal numbers. FakePosting replaces the posting routine for as long as it exists.
 */
#include "LineFixture.h"
#include "db/DbError.h"
#include "journals/JournalPosting.h"
#include "journals/ui/JournalWindow.h"
#include "journals/ui/JournalWindows.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace fixture;
using namespace lines;

// The journal window's line buttons, Batal, Hapus and Posting.
class TestJournalLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void linesInEveryKind_data();
    void linesInEveryKind();
    void addRefusesSavedNumber();
    void deleteLineWithoutRow();
    void batalRemovesOnlyItsNumber();
    void closingNewJournalCleansUp();
    void hapus_data();
    void hapus();
    void hapusOfPostedJournal();
    void longNumberShownWhole_data();
    void longNumberShownWhole();
    void postingRefusals_data();
    void postingRefusals();
    void postingWarnsOfOlderJournals();
    void postingShowsOldestAfterwards();
    void postingFailures_data();
    void postingFailures();
    void screenshot();
};

namespace {

QTableWidget *grid(JournalWindow &w)
{
    return get<QTableWidget>(w, "ListTransaksi");
}

// Account column (0) of every grid row, from top to bottom.
QStringList accounts(JournalWindow &w)
{
    QStringList out;
    for (int r = 0; r < grid(w)->rowCount(); ++r)
        out << grid(w)->item(r, 0)->text();
    return out;
}

QString total(JournalWindow &w, const char *label)
{
    return get<QLabel>(w, label)->text();
}

// Stands in for the posting routine: marks the journal posted, or fails as told.
struct FakePosting
{
    // One "kind:nomor" entry for each successful call, in call order.
    QStringList posted;
    // When set, runs before the UPDATE; a throw from it leaves the journal unposted and propagates
    // to the window.
    std::function<void()> fail;
    FakePosting()
    {
        // setPostJournal is process-wide, so only one FakePosting may exist at a time. The
        // destructor resets it to an empty function, which the "unwired" row of postingRefusals
        // relies on.
        setPostJournal([this](const JournalTables &k, const QString &nomor) {
            if (fail)
                fail();
            // Uses Database::get() at call time rather than a held reference.
            Database::get().exec(QString("UPDATE %1 SET posting = 1 WHERE nomorjurnal = ?").arg(k.header), {nomor});
            posted << k.kind + ":" + nomor;
        });
    }
    ~FakePosting() { setPostJournal({}); }
};

} // namespace

void TestJournalLines::initTestCase()
{
    isolateTestEnvironment();
    ui::timing().pleaseWaitMs = 0;
}

void TestJournalLines::init()
{
    modMarvesta::resetState();
    setCodes();
    // Registered again before each test, because cleanup calls ui::clearWindows after every test.
    registerJournalWindows();
}

void TestJournalLines::cleanup()
{
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

void TestJournalLines::linesInEveryKind_data()
{
    QTest::addColumn<int>("index");
    // Six rows, kinds 0 to 5, each named after its kind's window.
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(kind(i).window)) << i;
}

void TestJournalLines::linesInEveryKind()
{
    QFETCH(int, index);
    const JournalKind &k = kind(index);
    TestDb t;
    Database &db = t.db();
    for (const char *a : {"1.1", "2.1", "3.1"})
        account(db, a, QString("Akun ") + a);
    MessageRecorder rec;
    LineTyping typing;
    // With the clock at 10 February 2004, the saved number becomes fixedCode/2004/02/001.
    FixedClock clock(QDate(2004, 2, 10));
    JournalWindow w(k);
    w.cmdTambah_Click();
    // insert rather than setText, so "001" goes after the text the box already holds; the number
    // checked after saving is fixedCode/2004/02/001.
    get<QLineEdit>(w, "txtNomor")->insert("001");
    get<QLineEdit>(w, k.counterPartyBox)->setText("PT Sumber");
    get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText("Iuran");

    // 12,34 USD at 9500,50 is 117.236,17 rupiah, balanced by two rupiah lines.
    LineInput dollar{"1.1", "Debet"};
    dollar.foreign = true;
    dollar.usd = "12";
    dollar.senUsd = "34";
    dollar.kurs = "9500";
    dollar.senKurs = "50";
    // Totals traced: debet 117,236.17; kredit 117,000.17 + 236.00 = 117,236.17.
    typing.queue << dollar << LineInput{"2.1", "Kredit", "117000", "17"} << LineInput{"3.1", "Kredit", "236"};
    for (int i = 0; i < 3; ++i)
        w.cmdAdd_Click();
    QCOMPARE(rec.count(), 0);
    // Each add opens the kind's line dialog once.
    QCOMPARE(typing.modal.opened.count(k.lineDialog), 3);
    QCOMPARE(accounts(w), (QStringList{"1.1", "2.1", "3.1"}));
    QCOMPARE(total(w, "lblJumlahDebet"), QString("117,236.17"));
    QCOMPARE(total(w, "lblJumlahKredit"), QString("117,236.17"));
    // The dollar line appends its rate after the typed "Iuran"; the rate typed as 9500 and 50 is
    // shown as 9500.5.
    QVERIFY(get<QPlainTextEdit>(w, "txtKeterangan")->toPlainText().startsWith("Iuran Kurs 1 USD= IDR 9500.5"));

    // Removing the line under the cursor, then saving once balanced again.
    grid(w)->setCurrentCell(2, 0);
    // Row 2 is the 3.1 line, so deleting it drops the kredit by 236.00 to 117,000.17.
    w.cmdDel_Click();
    QCOMPARE(accounts(w), (QStringList{"1.1", "2.1"}));
    QCOMPARE(total(w, "lblJumlahKredit"), QString("117,000.17"));
    typing.queue << LineInput{"3.1", "Kredit", "236", "00"};
    w.cmdAdd_Click();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    const QString nomor = k.tables->fixedCode + "/2004/02/001";
    QCOMPARE(nomorOf(w), nomor);
    // The saved journal amount, read back through JournalStore, is the balanced 117,236.17.
    QCOMPARE(JournalStore::unposted(db, *k.tables, nomor)->jumlah, std::optional<Money>(rp("117236.17")));
    QCOMPARE(accounts(w), (QStringList{"1.1", "2.1", "3.1"}));
}

void TestJournalLines::addRefusesSavedNumber()
{
    TestDb t;
    // KM/1 is saved with no lines; the first window below is on it when Edit is pressed.
    header(t.db(), kasMasuk(), "KM/1", QDate(2004, 1, 5));
    MessageRecorder rec;
    LineTyping typing;
    {
        // Editing a saved journal adds its lines without the look-up.
        JournalWindow w(kind(0));
        w.cmdEdit_Click();
        // The queue is empty, so the interceptor rejects the dialog and only its opening is
        // recorded.
        w.cmdAdd_Click();
        QCOMPARE(typing.modal.opened, QStringList{"TransaksiKasMasuk"});
    }
    JournalWindow w(kind(0));
    w.cmdTambah_Click();
    // The number is typed with blanks around it, yet it is still matched to KM/1, and the message
    // quotes it as typed, blanks included.
    get<QLineEdit>(w, "txtNomor")->setText(" KM/1 ");
    w.cmdAdd_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Nomor jurnal  KM/1  tidak dapat disimpan, karena sudah ada di database"));
    QCOMPARE(rec.last().title, QString("Nomor Jurnal"));
    // Still one opening, from the first window: the refused add opened no line dialog.
    QCOMPARE(typing.modal.opened.size(), 1);
}

void TestJournalLines::deleteLineWithoutRow()
{
    TestDb t;
    header(t.db(), kasMasuk(), "KM/1", QDate(2004, 1, 5));
    line(t.db(), kasMasuk(), "KM/1", "1.1", rp("5"), std::nullopt);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    w.cmdEdit_Click();
    // With no current cell, cmdDel_Click must neither delete the saved line nor show any message.
    grid(w)->setCurrentCell(-1, -1);
    w.cmdDel_Click();
    QCOMPARE(count(t.db(), "DETAILKASMASUK", "KM/1"), 1);
    QCOMPARE(rec.count(), 0);
}

void TestJournalLines::batalRemovesOnlyItsNumber()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5), "Satu", "Satu");
    line(db, kasMasuk(), "KM/1", "1.1", rp("7"), std::nullopt);
    line(db, kasMasuk(), "KM/2004/02/777", "1.1", rp("9"), std::nullopt); // another desktop's new journal
    MessageRecorder rec;
    LineTyping typing;
    FixedClock clock(QDate(2004, 2, 10));
    JournalWindow w(kind(0));
    w.cmdTambah_Click();
    get<QLineEdit>(w, "txtNomor")->insert("001");
    // A new journal's lines reach DETAILKASMASUK as each one is added, before any Simpan, as the
    // count of 2 shows.
    typing.queue << LineInput{"1.1", "Debet", "5"} << LineInput{"2.1", "Kredit", "5"};
    w.cmdAdd_Click();
    w.cmdAdd_Click();
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2004/02/001"), 2);
    // Batal deletes only lines carrying this window's own number. KM/2004/02/777 and KM/1 keep
    // theirs, and the window returns to Browse on KM/1.
    w.cmdBatal_Click();
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2004/02/001"), 0);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2004/02/777"), 1);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 1);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(nomorOf(w), QString("KM/1"));
    QCOMPARE(accounts(w), QStringList{"1.1"});
    QCOMPARE(total(w, "lblJumlahDebet"), QString("7.00"));
    // cmdTambah enabled and cmdAdd disabled is how the buttons stand in Browse.
    QVERIFY(get<QToolButton>(w, "cmdTambah")->isEnabled());
    QVERIFY(!get<QToolButton>(w, "cmdAdd")->isEnabled());
    QCOMPARE(rec.count(), 0);
}

void TestJournalLines::closingNewJournalCleansUp()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    LineTyping typing;
    FixedClock clock(QDate(2004, 2, 10));
    JournalWindow w(kind(0));
    // The window is shown and exposed first, so close() goes through a real close event.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cmdTambah_Click();
    get<QLineEdit>(w, "txtNomor")->insert("001");
    typing.queue << LineInput{"1.1", "Debet", "5"};
    w.cmdAdd_Click();
    // Another number's line, written after the add, must survive the close.
    line(db, kasMasuk(), "KM/2004/02/777", "1.1", rp("9"), std::nullopt);
    // close() returns true: the window accepts closing over an unsaved new journal and deletes
    // only that journal's lines.
    QVERIFY(w.close());
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2004/02/001"), 0);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2004/02/777"), 1);
    QCOMPARE(rec.count(), 0);
}

void TestJournalLines::hapus_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    // The rows cover Yes and No for KasMasuk, and one answer each for KasKeluar and Memorial; each
    // question text is matched exactly.
    QTest::newRow("KasMasuk yes") << 0 << true << "Anda yakin ingin menghapus nomor jurnal'N/1' dari database?";
    QTest::newRow("KasMasuk no") << 0 << false << "Anda yakin ingin menghapus nomor jurnal'N/1' dari database?";
    QTest::newRow("KasKeluar yes") << 1 << true << "Anda yakin ingin menghapus nomor jurnal 'N/1' dari database?";
    QTest::newRow("Memorial no") << 4 << false << "Anda yakin ingin menghapus nomor jurnal 'N/1' dari database?";
}

void TestJournalLines::hapus()
{
    QFETCH(int, index);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    const JournalKind &k = kind(index);
    TestDb t;
    Database &db = t.db();
    header(db, *k.tables, "N/1", QDate(2004, 1, 5));
    // A second journal gives the window somewhere to move after N/1 is deleted.
    header(db, *k.tables, "N/2", QDate(2004, 1, 9));
    for (const char *n : {"N/1", "N/2"})
        line(db, *k.tables, n, "1.1", rp("5"), std::nullopt);
    MessageRecorder rec;
    // The queued answer goes to the single Yes/No question that Hapus asks.
    rec.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
    JournalWindow w(k);
    w.cmdEdit_Click();
    w.cmdHapus_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, question);
    QCOMPARE(rec.last().title, QString("Hapus Data"));
    QCOMPARE(rec.last().buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes removes N/1's header and line and nothing of N/2; No leaves both and keeps the window in
    // Edit on N/1.
    QCOMPARE(count(db, k.tables->header, "N/1"), yes ? 0 : 1);
    QCOMPARE(count(db, k.tables->lines, "N/1"), yes ? 0 : 1);
    QCOMPARE(count(db, k.tables->lines, "N/2"), 1);
    QCOMPARE(w.mode(), yes ? JournalWindow::Mode::Browse : JournalWindow::Mode::Edit);
    QCOMPARE(nomorOf(w), QString(yes ? "N/2" : "N/1"));
}

void TestJournalLines::hapusOfPostedJournal()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    header(db, kasMasuk(), "KM/2", QDate(2004, 1, 9));
    line(db, kasMasuk(), "KM/1", "1.1", rp("5"), std::nullopt);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    w.cmdEdit_Click();
    // Posted from another desktop while this one was editing it.
    db.exec("UPDATE JURNALKASMASUK SET posting = 1 WHERE nomorjurnal = 'KM/1'");
    grid(w)->setCurrentCell(0, 0);
    // The posting flag is read at delete time, not taken from when Edit was pressed.
    w.cmdDel_Click();
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 1);
    QCOMPARE(rec.lastText(), QString("Nomor jurnal 'KM/1' sudah diposting: item transaksinya tidak dapat dihapus"));
    w.cmdHapus_Click();
    // Three messages: the refused line delete, then two from Hapus, the last being its refusal.
    QCOMPARE(rec.count(), 3);
    QCOMPARE(rec.last().text, QString("Nomor jurnal 'KM/1' tidak dapat dihapus, karena sudah diposting"));
    QCOMPARE(count(db, "JURNALKASMASUK", "KM/1"), 1);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 1);
    // After refusing, the window leaves KM/1 for KM/2 and returns to Browse.
    QCOMPARE(nomorOf(w), QString("KM/2"));
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
}

void TestJournalLines::longNumberShownWhole_data()
{
    QTest::addColumn<bool>("twin");
    QTest::newRow("beside the journal its cut text names") << true;
    QTest::newRow("alone") << false;
}

// A journal numbered longer than the box takes (an earlier import) is shown, read and deleted by
// its whole number; the journal its cut text would name is never touched.
void TestJournalLines::longNumberShownWhole()
{
    QFETCH(bool, twin);
    // At 23 characters this number must be longer than JournalWindow::MaxNomor for cut to be a
    // different number.
    const QString longNumber = "KM/2004/01/LONGNUMBER24";
    const QString cut = longNumber.left(JournalWindow::MaxNomor);
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), longNumber, QDate(2004, 1, 2));
    line(db, kasMasuk(), longNumber, "1.1", rp("100"), std::nullopt);
    // The twin sits under the cut number, with a later date and another line, so any lookup by the
    // cut text would show or delete the wrong journal.
    if (twin) {
        header(db, kasMasuk(), cut, QDate(2004, 1, 3));
        line(db, kasMasuk(), cut, "2.2", rp("555"), std::nullopt);
    }
    MessageRecorder rec;
    rec.answers << QMessageBox::Yes;
    JournalWindow w(kind(0));
    QCOMPARE(nomorOf(w), longNumber);
    QCOMPARE(accounts(w), QStringList{"1.1"});
    w.cmdEdit_Click();
    w.cmdHapus_Click();
    QVERIFY2(rec.last().text.contains("'" + longNumber + "'"), qPrintable(rec.last().text));
    QCOMPARE(count(db, "JURNALKASMASUK", longNumber), 0);
    QCOMPARE(count(db, "DETAILKASMASUK", longNumber), 0);
    QCOMPARE(count(db, "JURNALKASMASUK", cut), twin ? 1 : 0);
    QCOMPARE(count(db, "DETAILKASMASUK", cut), twin ? 1 : 0);
    // With the twin, the window moves on to it; alone, no journal is left and the number is empty.
    QCOMPARE(nomorOf(w), twin ? cut : QString());
    if (twin)
        QCOMPARE(accounts(w), QStringList{"2.2"});
    // A new entry's number is typed into a box of the usual length again.
    w.cmdTambah_Click();
    QCOMPARE(ui::textLimit(get<QLineEdit>(w, "txtNomor")), JournalWindow::MaxNomor);
}

void TestJournalLines::postingRefusals_data()
{
    // state chooses the setup: an empty table, Tambah or Edit pressed, no posting routine, or KM/1
    // posted after the window loaded it.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing shown") << "empty"
                                   << "Maaf belum ada transaksi yang dapat diautorisasi";
    const QString unsaved = "Posting hanya dapat dilakukan pada jurnal yang sudah disimpan. Simpan jurnal ini "
                            "terlebih dulu.";
    QTest::newRow("add mode") << "add" << unsaved;
    QTest::newRow("edit mode") << "edit" << unsaved;
    QTest::newRow("no posting routine") << "unwired"
                                        << "\"Posting Transaksi\" belum tersedia pada versi ini.";
    QTest::newRow("posted meanwhile") << "posted"
                                      << "Nomor jurnal 'KM/1' sudah diposting atau dihapus dari database";
}

void TestJournalLines::postingRefusals()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    TestDb t;
    Database &db = t.db();
    // Every state except "empty" has KM/1 to post.
    if (state != "empty")
        header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    MessageRecorder rec;
    ModalInterceptor modal;
    std::optional<FakePosting> posting;
    // For "unwired" no FakePosting is made, so the routine stays empty from the previous test's
    // destructor.
    if (state != "unwired")
        posting.emplace();
    FixedClock clock(QDate(2004, 2, 10));
    JournalWindow w(kind(0));
    if (state == "add")
        w.cmdTambah_Click();
    if (state == "edit")
        w.cmdEdit_Click();
    // The row is posted behind the window's back, after the window has loaded it.
    if (state == "posted")
        db.exec("UPDATE JURNALKASMASUK SET posting = 1");
    // The mode is recorded before the click; every refusal except "posted" must leave it
    // unchanged.
    const JournalWindow::Mode mode = w.mode();
    w.cmdAuth_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, text);
    // Only the missing-routine refusal uses the title "Posting Transaksi"; the others use the
    // window's own title.
    QCOMPARE(rec.last().title, QString(state == "unwired" ? "Posting Transaksi" : "Jurnal Kas Masuk"));
    QVERIFY(!posting || posting->posted.isEmpty());
    // No dialog opens in any refusal, and afterwards cmdAuth is enabled and no override cursor
    // remains.
    QVERIFY(modal.opened.isEmpty());
    QVERIFY(get<QToolButton>(w, "cmdAuth")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    if (state == "posted")
        QCOMPARE(nomorOf(w), QString());
    else
        QCOMPARE(w.mode(), mode);
}

void TestJournalLines::postingWarnsOfOlderJournals()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    // UM/1 of 4 January is one day older than KM/1 and unposted, so posting KM/1 warns of it.
    header(db, JournalKinds::all()[4], "UM/1", QDate(2004, 1, 4), "Akuntan", "Koreksi");
    MessageRecorder rec;
    QStringList listed;
    // The handler copies the lines of the warning's list and accepts; even when accepted, the
    // warning does not post.
    ModalInterceptor modal([&listed](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("List");
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text();
        return int(QDialog::Accepted);
    });
    FakePosting posting;
    JournalWindow w(kind(0));
    w.cmdAuth_Click();
    QCOMPARE(modal.opened, QStringList{"UnpostingTransaksi"});
    // Here the list has a heading line for the kind, then one line per journal as "number (date) :
    // description".
    QCOMPARE(listed, (QStringList{"JURNAL MEMORIAL", "UM/1 (04 January 2004) : Koreksi"}));
    QVERIFY(posting.posted.isEmpty());
    QCOMPARE(nomorOf(w), QString("KM/1"));
    QCOMPARE(rec.count(), 0);
}

void TestJournalLines::postingShowsOldestAfterwards()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    // KM/1 of 5 January is the oldest and is shown first. Once it is posted, KM/3 of 9 January is
    // the oldest unposted journal and is shown.
    header(db, kasMasuk(), "KM/2", QDate(2004, 1, 20), "Dua", "Dua");
    header(db, kasMasuk(), "KM/3", QDate(2004, 1, 9), "Tiga", "Tiga");
    // Same day in another kind: not older, so no warning.
    header(db, JournalKinds::all()[2], "BM/1", QDate(2004, 1, 5));
    MessageRecorder rec;
    // An interceptor with no handler only records dialogs, and none may open here.
    ModalInterceptor modal;
    FakePosting posting;
    JournalWindow w(kind(0));
    w.cmdAuth_Click();
    QCOMPARE(posting.posted, QStringList{"Kas Masuk:KM/1"});
    QVERIFY(modal.opened.isEmpty());
    QCOMPARE(nomorOf(w), QString("KM/3"));
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(rec.count(), 0);
}

void TestJournalLines::postingFailures_data()
{
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("database") << true << "Posting jurnal gagal:\ndisk penuh"
                              << "Jurnal Kas Masuk";
    QTest::newRow("refused") << false << "Akun 9.9 tidak terdaftar"
                             << "Posting";
}

void TestJournalLines::postingFailures()
{
    QFETCH(bool, database);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TestDb t;
    header(t.db(), kasMasuk(), "KM/1", QDate(2004, 1, 5));
    MessageRecorder rec;
    FakePosting posting;
    // A DbError is shown as "Posting jurnal gagal:" plus its text under the window's title; a
    // PostingRefused shows its own text and title. Both show as Critical, and KM/1 stays shown.
    posting.fail = [database] {
        if (database)
            throw DbError("UPDATE", "disk penuh");
        throw PostingRefused("Akun 9.9 tidak terdaftar", "Posting");
    };
    JournalWindow w(kind(0));
    w.cmdAuth_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, text);
    QCOMPARE(rec.last().title, title);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(nomorOf(w), QString("KM/1"));
    QVERIFY(get<QToolButton>(w, "cmdAuth")->isEnabled());
}

void TestJournalLines::screenshot()
{
    TestDb t;
    Database &db = t.db();
    // The same kind as kind(2) below, whose journals carry BM numbers.
    const JournalTables &k = JournalKinds::all()[2];
    account(db, "1.1.12.001", "Bank Mandiri Rekening Dolar");
    account(db, "4.1.20.001", "Pendapatan Bunga Deposito");
    account(db, "4.1.20.002", "Selisih Kurs");
    // The description carries the rate and the dollar amount in the form the dollar line appends
    // them.
    header(db, k, "BM/2004/01/001", QDate(2004, 1, 12), "Bank Mandiri",
           "Bunga deposito dolar Januari Kurs 1 USD= IDR 9500.5 ,Jumlah Transaksi USD= 12.34");
    // Debet 117,236.17 equals kredit 117,000 + 236.17, so the pictured journal balances.
    line(db, k, "BM/2004/01/001", "1.1.12.001", rp("117236.17"), std::nullopt);
    line(db, k, "BM/2004/01/001", "4.1.20.001", std::nullopt, rp("117000"));
    line(db, k, "BM/2004/01/001", "4.1.20.002", std::nullopt, rp("236.17"));
    JournalWindow w(kind(2));
    saveScreenshot(w, "journal-bankmasuk-lines.png");
}

QTEST_MAIN(TestJournalLines)
#include "tst_journallines.moc"
