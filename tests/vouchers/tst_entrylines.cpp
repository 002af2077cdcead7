/*
 * Drives the journal and voucher entry windows of all eleven kinds against fresh books in each
 * test function, pressing their buttons directly and checking the messages, the grid and the
 * stored rows. Helpers write headers and lines straight into a kind's tables, as another program
 * or desktop would, and read back the stored and shown accounts. Each test builds TestDb first,
 * then the fixed clock, the message recorder and LineTyping, whose queue answers the line dialogs
 * in order and whose meanwhile callback runs while a dialog is open. PostgreSQL-only rows open a
 * second connection as another desktop and cut this one's session as a dropped network does.
 */
#include "../journals/LineFixture.h"
#include "journals/NewEntryLock.h"
#include "journals/ui/JournalWindow.h"
#include "journals/ui/JournalWindows.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/VoucherKind.h"
#include "vouchers/ui/VoucherWindow.h"
#include "vouchers/ui/VoucherWindows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

using namespace lines;
using fixture::rp;
using Mode = JournalWindow::Mode;

// The lines of a journal or voucher being entered, over the eleven kinds: totals
// kept within the money range, lines never saved kept out of a new entry, and an
// edited entry that another desktop deleted.
class TestEntryLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // Each _data slot fills the table of rows that QTest runs its matching slot for, once per row.
    void lineBeyondTotalRange_data();
    void lineBeyondTotalRange();
    void headerlessLinesStayOut_data();
    void headerlessLinesStayOut();
    void otherDesktopKeepsItsLines_data();
    void otherDesktopKeepsItsLines();
    void saveWithoutLineButton_data();
    void saveWithoutLineButton();
    void editedEntryDeletedMeanwhile_data();
    void editedEntryDeletedMeanwhile();
    void numberLostWithConnection_data();
    void numberLostWithConnection();
    void numberSavedElsewhereWhileHeld_data();
    void numberSavedElsewhereWhileHeld();
    void linesChangedWhileConnectionLost_data();
    void linesChangedWhileConnectionLost();
};

namespace {

// Kinds 0 to 5 are the journal kinds, 6 to 10 the voucher kinds.
const JournalKind &entryKind(int i)
{
    // Maps a row's index to a kind, so 8 gives VoucherKind::all()[2].entry; tablesOf and
    // openWindow use the same index.
    return i < 6 ? JournalKind::all()[i] : VoucherKind::all()[i - 6].entry;
}

const JournalTables &tablesOf(int i)
{
    return *entryKind(i).tables;
}

// A VoucherWindow is handed back as a JournalWindow, so every test drives both through the same
// buttons.
std::unique_ptr<JournalWindow> openWindow(int i)
{
    if (i < 6)
        return std::make_unique<JournalWindow>(JournalKind::all()[i]);
    return std::make_unique<VoucherWindow>(VoucherKind::all()[i - 6]);
}

void addKindRows()
{
    QTest::addColumn<int>("kind");
    // A row's name joins the kind's window name with journal or voucher, and its value is the
    // index that entryKind takes.
    for (int i = 0; i < 11; ++i)
        QTest::newRow(qPrintable(entryKind(i).window + (i < 6 ? " journal" : " voucher"))) << i;
}

// A saved header with every field a save asks for.
void saveHeader(Database &db, int kind, const QString &nomor, const QDate &date)
{
    // Writes only the header, with a fixed keterangan; its lines are stored separately.
    const JournalTables &k = tablesOf(kind);
    db.exec(QString("INSERT INTO %1 (%2, %3, keterangan) VALUES (?, ?, 'Lama')").arg(k.header, k.number, k.date),
            {nomor, Sql::date(date)});
    // Only kinds with a counter-party box get a counter party, and only voucher kinds (6 and up)
    // get terbilang, so the header holds what that kind's save asks for.
    if (!entryKind(kind).counterPartyBox.isEmpty())
        db.exec(QString("UPDATE %1 SET %2 = 'PT Lama' WHERE %3 = ?").arg(k.header, k.counterParty, k.number), {nomor});
    if (kind >= 6)
        db.exec(QString("UPDATE %1 SET terbilang = 'tiga' WHERE %2 = ?").arg(k.header, k.number), {nomor});
}

void storeLine(Database &db, const JournalTables &k, const QString &nomor, const QString &akun,
               std::optional<Money> debet, std::optional<Money> kredit)
{
    // Writes a line under any number, whether or not a header exists, and takes no hold.
    db.exec(QString("INSERT INTO %1 (%2, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)").arg(k.lines, k.number),
            {nomor, akun, Sql::money(debet), Sql::money(kredit)});
}

int headers(Database &db, const JournalTables &k, const QString &nomor)
{
    return db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.header, k.number), {nomor}).toInt();
}

QStringList accountsStored(Database &db, const JournalTables &k, const QString &nomor)
{
    QSqlQuery q =
        db.exec(QString("SELECT nomorakun FROM %1 WHERE %2 = ? ORDER BY nomorakun").arg(k.lines, k.number), {nomor});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList accountsShown(JournalWindow &w)
{
    auto *grid = fixture::get<QTableWidget>(w, "ListTransaksi");
    QStringList out;
    // Reads column 0 of every grid row in display order; each row must have an item there.
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, 0)->text();
    return out;
}

QString nomorOf(JournalWindow &w)
{
    return fixture::get<QLineEdit>(w, "txtNomor")->text();
}

// Tambah, then a number of our own and every header field a save asks for.
void typeNewEntry(JournalWindow &w, const QString &nomor)
{
    // Tambah comes first so the window is in add mode before its fields are filled.
    w.cmdTambah_Click();
    fixture::get<QLineEdit>(w, "txtNomor")->setText(nomor);
    // Only kinds with a counter-party box, and windows that have a txtTerbilang field, get those
    // fields filled.
    if (!w.kind().counterPartyBox.isEmpty())
        fixture::get<QLineEdit>(w, w.kind().counterPartyBox)->setText("PT Sumber");
    fixture::get<QPlainTextEdit>(w, "txtKeterangan")->setPlainText("Iuran");
    if (auto *words = w.findChild<QLineEdit *>("txtTerbilang"))
        words->setText("satu");
}

// The server ends this desktop's session, as a network cut does; the next statement
// opens the connection again, without the session's locks.
void loseConnection(Database &db)
{
    // The terminate runs over the administrator connection and waits up to 10000 ms for this
    // session to end.
    const QString pid = db.scalar("SELECT pg_backend_pid()").toString();
    TestDb::serverExec("SELECT pg_terminate_backend(" + pid + ", 10000)");
}

const QString Largest = "922337203685477"; // with 58 cents, the largest column total of whole cents

} // namespace

void TestEntryLines::initTestCase()
{
    isolateTestEnvironment();
}

void TestEntryLines::init()
{
    // Each test starts from reset module state, fixed entry codes and freshly registered windows.
    modMarvesta::resetState();
    fixture::setCodes();
    registerJournalWindows();
    registerVoucherWindows();
}

void TestEntryLines::cleanup()
{
    // Closing the windows and clearing the fixed settings keeps one row's state out of the next.
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

void TestEntryLines::lineBeyondTotalRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("amount");
    // New rows first fill both columns through two lines of Largest.58 each, then add amount plus
    // 01 cents, e.g. 1.01. Edited rows start from two stored lines of raw 9223372036854775800
    // each, which the label shows as 922,337,203,685,477.58, and then add 0.01 or 7.01.
    QTest::newRow("new voucher Kas Masuk, debit") << 6 << false << "Debet"
                                                  << "1";
    QTest::newRow("new journal Bank Keluar, credit") << 3 << false << "Kredit"
                                                     << "1";
    QTest::newRow("edited voucher Memorial, one cent of credit") << 10 << true << "Kredit"
                                                                 << "0";
    QTest::newRow("edited journal Penyesuaian, debit") << 5 << true << "Debet"
                                                       << "7";
}

void TestEntryLines::lineBeyondTotalRange()
{
    QFETCH(int, kind);
    QFETCH(bool, edit);
    QFETCH(QString, side);
    QFETCH(QString, amount);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/1";
    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    const LineInput debit{"1.1", "Debet", Largest, "58"};
    const LineInput credit{"3.1", "Kredit", Largest, "58"};
    if (edit) {
        saveHeader(db, kind, nomor, QDate(2004, 12, 1));
        // Stored straight into the table, so the window meets the full totals only when it loads
        // the entry.
        storeLine(db, k, nomor, "1.1", Money::fromRaw(9223372036854775800), std::nullopt);
        storeLine(db, k, nomor, "3.1", std::nullopt, Money::fromRaw(9223372036854775800));
    }
    auto w = openWindow(kind);
    if (edit) {
        // The saved entry is the one the window opens on; Edit then works on its two stored lines.
        QCOMPARE(nomorOf(*w), nomor);
        w->cmdEdit_Click();
    } else {
        typeNewEntry(*w, nomor);
        typing.queue << debit << credit;
        w->cmdAdd_Click();
        w->cmdAdd_Click();
    }
    // Reaching the limit exactly is accepted: neither the two full lines nor Edit raised a
    // message.
    QCOMPARE(rec.count(), 0);
    // The line that would take its column past the range is refused; nothing is stored.
    typing.queue << LineInput{"2.1", side, amount, "01"};
    w->cmdAdd_Click();
    QCOMPARE(rec.count(), 1);
    // The message names the limit in the display format with two decimals.
    QCOMPARE(rec.last().text, "Jumlah mutasi " + side.toLower() +
                                  " akan melebihi batas nilai uang yang dapat disimpan (922,337,203,685,477.58)");
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // Neither the table nor the grid gained account 2.1, and the debit total is unchanged.
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"1.1", "3.1"}));
    QCOMPARE(accountsShown(*w), (QStringList{"1.1", "3.1"}));
    QCOMPARE(fixture::get<QLabel>(*w, "lblJumlahDebet")->text(), QString("922,337,203,685,477.58"));
    // The entry still saves with the two lines it holds; a correction writes their total along
    // with what it changes.
    if (edit)
        fixture::get<QPlainTextEdit>(*w, "txtKeterangan")->setPlainText("Baru");
    // There is no second message, and jumlah holds the raw total of the two lines,
    // 9223372036854775800, in both new and edited rows.
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w->mode(), Mode::Browse);
    QCOMPARE(db.scalar(QString("SELECT jumlah FROM %1 WHERE %2 = ?").arg(k.header, k.number), {nomor}).toLongLong(),
             9223372036854775800LL);
}

void TestEntryLines::headerlessLinesStayOut_data()
{
    addKindRows();
}

void TestEntryLines::headerlessLinesStayOut()
{
    QFETCH(int, kind);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/91";
    const QString otherNumber = k.fixedCode + "/2004/12/92";
    // A run that ended while these entries were typed left their lines without a header.
    storeLine(db, k, nomor, "8.1", rp("100"), std::nullopt);
    storeLine(db, k, nomor, "9.1", std::nullopt, rp("40"));
    storeLine(db, k, otherNumber, "8.1", rp("5"), std::nullopt);
    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    auto w = openWindow(kind);
    // The new entry takes the very number that the headerless lines sit under.
    typeNewEntry(*w, nomor);
    // The first line dialog, cancelled: the old lines are gone all the same.
    w->cmdAdd_Click();
    // The queue is empty, so the dialog was cancelled, yet grid and table are already empty for
    // the number.
    QCOMPARE(accountsShown(*w), QStringList());
    QCOMPARE(accountsStored(db, k, nomor), QStringList());
    // Two lines are queued: the first press stores 1.1 alone and the second adds 2.1.
    typing.queue << LineInput{"1.1", "Debet", "5"} << LineInput{"2.1", "Kredit", "5"};
    w->cmdAdd_Click();
    QCOMPARE(accountsShown(*w), QStringList{"1.1"});
    w->cmdAdd_Click();
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w->mode(), Mode::Browse);
    QCOMPARE(headers(db, k, nomor), 1);
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"1.1", "2.1"}));
    // jumlah is the balanced 5; the old 100 and 40 play no part.
    QCOMPARE(db.scalar(QString("SELECT jumlah FROM %1 WHERE %2 = ?").arg(k.header, k.number), {nomor}),
             Sql::money(rp("5")));
    // Another number's lines are not this entry's business.
    QCOMPARE(accountsStored(db, k, otherNumber), QStringList{"8.1"});
}

void TestEntryLines::otherDesktopKeepsItsLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("journal Kas Keluar") << 1;
    QTest::newRow("voucher Bank Masuk") << 8;
}

void TestEntryLines::otherDesktopKeepsItsLines()
{
    QFETCH(int, kind);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one desktop per SQLite file");
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/91";
    // A second connection to the same books, which claims the number and writes a line as that
    // desktop would.
    OtherDesktop other(db);
    NewEntryLock typingThere(k);
    QVERIFY(typingThere.claim(other.db, nomor));
    storeLine(other.db, k, nomor, "8.1", rp("100"), std::nullopt);

    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    typing.queue << LineInput{"1.1", "Debet", "5"};
    auto w = openWindow(kind);
    // A leading space must not slip past the hold: the expected message names the number without
    // it.
    typeNewEntry(*w, " " + nomor);
    w->cmdAdd_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, "Nomor " + w->kind().noun + " " + nomor + " sedang diisi di komputer lain");
    QCOMPARE(rec.last().title, w->kind().numberTitle);
    // The refusal comes before any line dialog, so the queued 1.1 is still waiting.
    QCOMPARE(typing.modal.opened, QStringList());
    w->cmdBatal_Click();
    QCOMPARE(accountsStored(db, k, nomor), QStringList{"8.1"});

    // The other way round: this desktop's entry holds its number until Batal.
    const QString mine = k.fixedCode + "/2004/12/93";
    // The second entry's first press consumes the 1.1 left in the queue.
    typeNewEntry(*w, mine);
    w->cmdAdd_Click();
    QCOMPARE(accountsStored(db, k, mine), QStringList{"1.1"});
    NewEntryLock there(k);
    // The failed claim from the other desktop leaves this window's line in place.
    QVERIFY(!there.claim(other.db, mine));
    QCOMPARE(accountsStored(db, k, mine), QStringList{"1.1"});
    w->cmdBatal_Click();
    // After Batal the claim succeeds and the window's line is gone from the table.
    QVERIFY(there.claim(other.db, mine));
    QCOMPARE(accountsStored(db, k, mine), QStringList());
}

void TestEntryLines::saveWithoutLineButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("typedElsewhere");
    QTest::newRow("journal Kas Keluar, lines left behind") << 1 << false;
    QTest::newRow("voucher Bank Masuk, lines left behind") << 8 << false;
    QTest::newRow("journal Kas Keluar, typed on another desktop") << 1 << true;
    QTest::newRow("voucher Bank Masuk, typed on another desktop") << 8 << true;
}

void TestEntryLines::saveWithoutLineButton()
{
    QFETCH(int, kind);
    QFETCH(bool, typedElsewhere);
    TestDb t;
    // Only the rows that need another desktop are limited to PostgreSQL.
    if (typedElsewhere && !t.isPostgres())
        QSKIP("one desktop per SQLite file");
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/91";
    std::optional<OtherDesktop> other;
    std::optional<NewEntryLock> typingThere;
    if (typedElsewhere) {
        other.emplace(db);
        typingThere.emplace(k);
        QVERIFY(typingThere->claim(other->db, nomor));
    }
    // Balanced lines without a header: only the number's own checks keep them out of a save.
    Database &writer = typedElsewhere ? other->db : db;
    // When typed elsewhere, the lines go through the other connection, which holds the number.
    storeLine(writer, k, nomor, "8.1", rp("100"), std::nullopt);
    storeLine(writer, k, nomor, "9.1", std::nullopt, rp("100"));

    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    auto w = openWindow(kind);
    typeNewEntry(*w, nomor);
    // Simpan is pressed with no + at all, so only the save's own checks stand between these lines
    // and the entry.
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // A held number is refused and the other desktop's lines stay; lines nobody holds are cleared
    // from the table, the grid and the total, and the save asks for lines.
    if (typedElsewhere) {
        QCOMPARE(rec.last().text, "Nomor " + w->kind().noun + " " + nomor + " sedang diisi di komputer lain");
        QCOMPARE(rec.last().title, w->kind().numberTitle);
        QCOMPARE(accountsStored(db, k, nomor), (QStringList{"8.1", "9.1"}));
    } else {
        QCOMPARE(rec.last().text, QString("Detail transaksi tidak boleh kosong"));
        QCOMPARE(accountsStored(db, k, nomor), QStringList());
        QCOMPARE(accountsShown(*w), QStringList());
        QCOMPARE(fixture::get<QLabel>(*w, "lblJumlahDebet")->text(), QString());
    }
    // In every row no header is written, the window stays in add mode and no line dialog was
    // opened.
    QCOMPARE(headers(db, k, nomor), 0);
    QCOMPARE(w->mode(), Mode::Add);
    QCOMPARE(typing.modal.opened, QStringList());
}

void TestEntryLines::editedEntryDeletedMeanwhile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::newRow("journal Kas Masuk, Simpan") << 0 << "cmdSimpan";
    QTest::newRow("journal Memorial, Hapus") << 4 << "cmdHapus";
    QTest::newRow("journal Penyesuaian, a line") << 5 << "cmdAdd";
    QTest::newRow("voucher Kas Keluar, Simpan") << 7 << "cmdSimpan";
    QTest::newRow("voucher Memorial, Hapus") << 10 << "cmdHapus";
    QTest::newRow("journal Bank Masuk, a line removed") << 2 << "cmdDel";
    QTest::newRow("voucher Kas Masuk, a line removed") << 6 << "cmdDel";
    QTest::newRow("journal Kas Masuk, its line dialog open") << 0 << "cmdOK";
    QTest::newRow("voucher Bank Keluar, its line dialog open") << 9 << "cmdOK";
}

void TestEntryLines::editedEntryDeletedMeanwhile()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    // Two saved entries, each with a balanced 3 on accounts 1.1 and 2.1; the window opens on gone.
    const QString gone = k.fixedCode + "/2004/01/00045";
    const QString left = k.fixedCode + "/2004/02/00046";
    saveHeader(db, kind, gone, QDate(2004, 1, 5));
    saveHeader(db, kind, left, QDate(2004, 2, 5));
    for (const QString &n : {gone, left}) {
        storeLine(db, k, n, "1.1", rp("3"), std::nullopt);
        storeLine(db, k, n, "2.1", std::nullopt, rp("3"));
    }
    MessageRecorder rec;
    LineTyping typing;
    typing.queue << LineInput{"3.1", "Debet", "1"};
    auto w = openWindow(kind);
    QCOMPARE(nomorOf(*w), gone);
    w->cmdEdit_Click();
    // Deletes gone's header and lines through its own connection, which closes when the lambda
    // returns.
    const auto deleteElsewhere = [&] {
        OtherDesktop other(db);
        other.db.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(k.header, k.number), {gone});
        other.db.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(k.lines, k.number), {gone});
    };
    // In the cmdOK rows the deletion happens while the line dialog is open, so the dialog's OK
    // meets it; the other rows delete before the button is pressed.
    if (button == "cmdOK")
        typing.meanwhile = deleteElsewhere;
    else
        deleteElsewhere();
    if (button == "cmdSimpan")
        w->cmdSimpan_Click();
    else if (button == "cmdHapus")
        w->cmdHapus_Click();
    else if (button == "cmdDel")
        w->cmdDel_Click();
    else
        w->cmdAdd_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, (kind < 6 ? "Jurnal " : "Voucher ") + gone + " sudah tidak ada di database");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The line dialog opened only in the cmdOK rows; every other button finds the entry gone
    // before any dialog.
    QCOMPARE(typing.modal.opened.count(w->kind().lineDialog), button == "cmdOK" ? 1 : 0);
    // Back in browse mode on what the books hold now; nothing written under the number.
    QCOMPARE(w->mode(), Mode::Browse);
    // The window moved on to left and shows its two lines.
    QCOMPARE(nomorOf(*w), left);
    QCOMPARE(accountsShown(*w), (QStringList{"1.1", "2.1"}));
    QCOMPARE(headers(db, k, gone), 0);
    // The queued 3.1 was not written under gone.
    QCOMPARE(accountsStored(db, k, gone), QStringList());
}

void TestEntryLines::numberLostWithConnection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("journal Kas Keluar, nobody took the number") << 1 << "nothing";
    QTest::newRow("voucher Memorial, nobody took the number") << 10 << "nothing";
    QTest::newRow("journal Bank Masuk, saved on another desktop") << 2 << "saved";
    QTest::newRow("voucher Kas Masuk, saved on another desktop") << 6 << "saved";
    QTest::newRow("journal Penyesuaian, typed on another desktop") << 5 << "typing";
}

// The connection drops while a line dialog of a new entry is open: the server lets go of the
// number, the connection is opened again without telling, and the dialog's OK must not store
// its line under a number this desktop no longer holds.
void TestEntryLines::numberLostWithConnection()
{
    QFETCH(int, kind);
    QFETCH(QString, meanwhile);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("a lost connection is a server's");
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/91";
    OtherDesktop other(db);
    {
        // The hold knows it is gone.
        NewEntryLock lock(k);
        // Claimed on this connection; cutting the session then ends the server's hold.
        QVERIFY(lock.claim(db, nomor));
        loseConnection(db);
        // Any statement opens the connection again, after which the lock reports that it no longer
        // holds the number.
        db.exec("SELECT 1");
        QVERIFY(!lock.holds(nomor));
        NewEntryLock there(k);
        // The freed number can now be claimed from the other desktop.
        QVERIFY(there.claim(other.db, nomor));
    }

    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    auto w = openWindow(kind);
    typeNewEntry(*w, nomor);
    typing.queue << LineInput{"1.1", "Debet", "5"};
    w->cmdAdd_Click();
    // Before the cut, the window stores its first line, 1.1, under the number it holds.
    QCOMPARE(accountsStored(db, k, nomor), QStringList{"1.1"});

    NewEntryLock there(k);
    // Runs while the second line dialog is open: the session is cut, and in the saved and typing
    // rows the other desktop claims the number and writes 8.1 and 9.1.
    typing.meanwhile = [&] {
        loseConnection(db);
        if (meanwhile == "nothing")
            return;
        // Free for another desktop, which takes it and types its own lines.
        QVERIFY(there.claim(other.db, nomor));
        storeLine(other.db, k, nomor, "8.1", rp("7"), std::nullopt);
        storeLine(other.db, k, nomor, "9.1", std::nullopt, rp("7"));
        if (meanwhile == "saved") {
            // The saved rows also write a header and let go, so the refusal names the number as
            // already in the books.
            saveHeader(other.db, kind, nomor, QDate(2004, 12, 9));
            there.release();
        }
    };
    typing.queue << LineInput{"2.1", "Kredit", "5"};
    w->cmdAdd_Click();
    // Both line dialogs opened; any refusal comes at the second OK.
    QCOMPARE(typing.modal.opened.count(w->kind().lineDialog), 2);

    if (meanwhile == "nothing") {
        // Taken again with its line: the entry goes on and saves whole.
        QCOMPARE(rec.count(), 0);
        // Both the 1.1 from before the cut and the 2.1 from this OK are stored.
        QCOMPARE(accountsStored(db, k, nomor), (QStringList{"1.1", "2.1"}));
        QVERIFY(!there.claim(other.db, nomor));
        w->cmdSimpan_Click();
        QCOMPARE(rec.count(), 0);
        QCOMPARE(w->mode(), Mode::Browse);
        QCOMPARE(headers(db, k, nomor), 1);
        // jumlah is 5, from the balanced 1.1 and 2.1.
        QCOMPARE(db.scalar(QString("SELECT jumlah FROM %1 WHERE %2 = ?").arg(k.header, k.number), {nomor}),
                 Sql::money(rp("5")));
        return;
    }
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().title, w->kind().numberTitle);
    if (meanwhile == "saved")
        QCOMPARE(rec.last().text,
                 "Nomor " + w->kind().noun + " " + nomor + " tidak dapat disimpan, karena sudah ada di database");
    else
        QCOMPARE(rec.last().text, "Nomor " + w->kind().noun + " " + nomor + " sedang diisi di komputer lain");
    // Only the other desktop's lines are under the number.
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"8.1", "9.1"}));
    QCOMPARE(w->mode(), Mode::Add);
    // Batal on a number this desktop no longer holds removes nothing.
    w->cmdBatal_Click();
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"8.1", "9.1"}));
}

void TestEntryLines::numberSavedElsewhereWhileHeld_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("journal Kas Masuk") << 0;
    QTest::newRow("voucher Bank Keluar") << 9;
}

// A header that turns up under the number this desktop holds (stored by a program that took
// no hold) is found by the next "+" and by the open line dialog alike: no line joins it.
void TestEntryLines::numberSavedElsewhereWhileHeld()
{
    QFETCH(int, kind);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/91";
    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    auto w = openWindow(kind);
    // The window holds the number, but nothing is stored under it yet.
    typeNewEntry(*w, nomor);
    // Runs while the first line dialog is open: a second connection, taking no hold, saves a
    // header and two lines under the held number.
    typing.meanwhile = [&] {
        OtherDesktop other(db);
        saveHeader(other.db, kind, nomor, QDate(2004, 12, 9));
        storeLine(other.db, k, nomor, "8.1", rp("7"), std::nullopt);
        storeLine(other.db, k, nomor, "9.1", std::nullopt, rp("7"));
    };
    typing.queue << LineInput{"1.1", "Debet", "5"} << LineInput{"2.1", "Debet", "5"};
    // First press: the dialog opens and takes 1.1, and its OK is refused because a header now
    // exists.
    w->cmdAdd_Click();
    const QString inBooks =
        "Nomor " + w->kind().noun + " " + nomor + " tidak dapat disimpan, karena sudah ada di database";
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, inBooks);
    // The second press is refused before any dialog, so 2.1 stays queued and the dialog count
    // stays at 1.
    w->cmdAdd_Click();
    QCOMPARE(rec.count(), 2);
    QCOMPARE(rec.last().text, inBooks);
    QCOMPARE(typing.modal.opened.count(w->kind().lineDialog), 1);
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"8.1", "9.1"}));
    w->cmdBatal_Click();
    // Batal removes none of the other program's lines and leaves its header.
    QCOMPARE(accountsStored(db, k, nomor), (QStringList{"8.1", "9.1"}));
    QCOMPARE(headers(db, k, nomor), 1);
}

void TestEntryLines::linesChangedWhileConnectionLost_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("button");
    // Each row name says what the other desktop did, then which button is pressed here.
    QTest::newRow("journal Kas Masuk: typed and left, then Simpan") << 0 << "left"
                                                                    << "cmdSimpan";
    QTest::newRow("voucher Bank Keluar: typed and left, then Simpan") << 9 << "left"
                                                                      << "cmdSimpan";
    QTest::newRow("journal Kas Masuk: saved there, then -") << 0 << "saved"
                                                            << "cmdDel";
    QTest::newRow("voucher Memorial: saved there, then -") << 10 << "saved"
                                                           << "cmdDel";
    QTest::newRow("journal Kas Masuk: one line and Batal, then +") << 0 << "cancelled"
                                                                   << "cmdAdd";
    QTest::newRow("journal Memorial: one line and Batal, then -") << 4 << "cancelled"
                                                                  << "cmdDel";
    QTest::newRow("voucher Kas Keluar: one line and Batal, then +") << 7 << "cancelled"
                                                                    << "cmdAdd";
}

// This desktop's connection is cut while it types a new entry; another desktop takes the number
// (its lines go), does something with it and lets go. Whatever this desktop presses next, no line
// of the other desktop becomes part of its entry, no saved entry loses a line, and it is told.
void TestEntryLines::linesChangedWhileConnectionLost()
{
    QFETCH(int, kind);
    QFETCH(QString, meanwhile);
    QFETCH(QString, button);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("a lost connection is a server's");
    Database &db = t.db();
    const JournalTables &k = tablesOf(kind);
    const QString nomor = k.fixedCode + "/2004/12/77777";
    FixedClock clock(QDate(2004, 12, 10));
    MessageRecorder rec;
    LineTyping typing;
    auto w = openWindow(kind);
    typeNewEntry(*w, nomor);
    typing.queue << LineInput{"1.1", "Debet", "500"} << LineInput{"2.1", "Kredit", "500"};
    // Two presses store 1.1 and 2.1, 500 each, under this desktop's hold.
    w->cmdAdd_Click();
    w->cmdAdd_Click();
    QCOMPARE(accountsShown(*w), (QStringList{"1.1", "2.1"}));

    // The cut frees the number, so the other desktop's claim succeeds.
    loseConnection(db);
    {
        OtherDesktop other(db);
        NewEntryLock there(k);
        QVERIFY(there.claim(other.db, nomor));
        // The same accounts as here, other amounts.
        storeLine(other.db, k, nomor, "1.1", rp("100"), std::nullopt);
        if (meanwhile != "cancelled")
            storeLine(other.db, k, nomor, "2.1", std::nullopt, rp("100"));
        if (meanwhile == "saved")
            saveHeader(other.db, kind, nomor, QDate(2004, 12, 9));
        // abandon removes the one line the other desktop wrote, leaving nothing under the number.
        if (meanwhile == "cancelled")
            there.abandon(other.db);
        // "left": the program ends with its lines stored and its number let go.
    }
    // Expected stored accounts from here on: none after Batal, else the other desktop's 1.1 and
    // 2.1 at 100.
    const QStringList there = meanwhile == "cancelled" ? QStringList() : QStringList{"1.1", "2.1"};
    QCOMPARE(accountsStored(db, k, nomor), there);

    typing.queue << LineInput{"3.1", "Kredit", "500"};
    // Dialog count before the press, to show that the press opens none.
    const int dialogs = typing.modal.opened.count(w->kind().lineDialog);
    auto *grid = fixture::get<QTableWidget>(*w, "ListTransaksi");
    // Row 1, account 2.1, is the line cmdDel would remove.
    grid->setCurrentCell(1, 0);
    if (button == "cmdSimpan")
        w->cmdSimpan_Click();
    else if (button == "cmdDel")
        w->cmdDel_Click();
    else
        w->cmdAdd_Click();
    // Every button is refused with one critical message, opens no dialog and leaves the stored
    // accounts as they were.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(typing.modal.opened.count(w->kind().lineDialog), dialogs);
    QCOMPARE(accountsStored(db, k, nomor), there);
    // A header exists only in the rows where the other desktop saved.
    QCOMPARE(headers(db, k, nomor), meanwhile == "saved" ? 1 : 0);
    QCOMPARE(w->mode(), Mode::Add);
    if (meanwhile == "saved") {
        // Said as what it is, and the grid shows what the books hold under the number now.
        QCOMPARE(
            rec.last().text,
            QString("Nomor %1 %2 sudah disimpan di komputer lain: detail yang tampil bukan lagi milik %1 baru ini, "
                    "dan tidak ada yang dihapus. Detail transaksi yang tersimpan di bawah nomor itu sekarang "
                    "ditampilkan; gunakan nomor lain untuk %1 baru ini.")
                .arg(w->kind().noun, nomor));
        QCOMPARE(rec.last().title, QString("Menghapus Item Transaksi"));
        // The grid now lists the saved entry's lines.
        QCOMPARE(accountsShown(*w), there);
        return;
    }
    QCOMPARE(rec.last().text, "Detail transaksi " + w->kind().noun + " " + nomor +
                                  " telah diubah di komputer lain selama hubungan ke database terputus. Detail yang "
                                  "tersimpan sekarang ditampilkan; periksa sebelum melanjutkan.");
    // In the other rows the grid is replaced by what the table holds under the number.
    QCOMPARE(rec.last().title, w->kind().caption);
    // What the books hold is shown, and from here on it is the entry's own.
    QCOMPARE(accountsShown(*w), there);
    // In the left rows the label shows the other desktop's debit, 100.00; after Batal nothing is
    // stored, so the label is blank.
    QCOMPARE(fixture::get<QLabel>(*w, "lblJumlahDebet")->text(), meanwhile == "left" ? QString("100.00") : QString());
    if (meanwhile == "cancelled") {
        // A credit line alone is a line: the save asks for balance, not for lines.
        w->cmdAdd_Click();
        QCOMPARE(accountsStored(db, k, nomor), QStringList{"3.1"});
        w->cmdSimpan_Click();
        QCOMPARE(rec.count(), 2);
        // The save refuses on balance, 0 debit against 500 credit, and writes no header.
        QCOMPARE(rec.last().text, QString("Jumlah mutasi debet dan kredit harus sama"));
        QCOMPARE(headers(db, k, nomor), 0);
    }
}

// Builds the application QTest needs and runs every private slot, each data row included.
QTEST_MAIN(TestEntryLines)
#include "tst_entrylines.moc"
