/*
 * Drives the account-number window FrmNomorAkun through its buttons on a fresh test database in
 * each case. Each case checks both the TABELAKUN chart table and the per-year SALDOAWAL and
 * SALDOAKHIR tables the window writes alongside it. Message boxes are captured by a
 * MessageRecorder, and most cases set the active year before creating the window, since each save
 * looks the year up at that moment. The add helper follows the window's own sequence: Tambah
 * enters add mode, the fields are filled, and Simpan stores the account and returns to browse
 * mode. ChartOfAccounts::load and change are also called directly, to check the year-table rule
 * without the window.
 */
#include "AccountsTestKit.h"
#include "accounts/ChartOfAccounts.h"
#include "accounts/ui/FrmCetakNomor.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "db/Years.h"
#include "db/JournalKinds.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"

#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kit;

// The chart of accounts window and its mirror in the active year's tables.
class TestChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test function of the class.
    void initTestCase() { isolateTestEnvironment(); }
    // Resets the state held by modMarvesta before every test function, so settings made in one
    // case do not carry into the next.
    void init() { modMarvesta::resetState(); }
    void addAndChangeMirrorIntoYearTables_data();
    void addAndChangeMirrorIntoYearTables();
    void readdAfterDeleteKeepsYearRows();
    void changeWithoutYearRowInsertsNothing();
    void duplicateIsRefusedWithStoredName();
    void emptyFields_data();
    void emptyFields();
    void failedSaveLeavesNothingAndKeepsEntry();
    void editAndDeleteMessages();
    void activeYearIsReadLive();
    void listOrderModesAndInput();
    void printsTheChart();
    void printChoiceDialog();

private:
    // Adds one account through the window's buttons with the kind fixed at Nominal and the type at
    // Pasif, so callers vary only the number, name and normal side; any message raised by Simpan
    // lands in the caller's MessageRecorder.
    static void add(FrmNomorAkun &w, const QString &nomor, const QString &nama, const QString &standar = "Kredit");
};

void TestChart::add(FrmNomorAkun &w, const QString &nomor, const QString &nama, const QString &standar)
{
    // Tambah must come first: it empties the number box and opens the fields, which stay disabled
    // in browse mode.
    w.cmdTambah_Click();
    line(w, "txtNomorAkun")->setText(nomor);
    line(w, "txtNamaAkun")->setText(nama);
    choose(w, "cbStandar", standar);
    choose(w, "cbJenis", "Nominal");
    choose(w, "cbTipe", "Pasif");
    w.cmdSimpan_Click();
}

// Each row names an active year and the two year tables a new account must appear in: the previous
// year's closing table and the year's own opening table, so 2003 gives SALDOAKHIR2002 and
// SALDOAWAL2003; an empty year and 2006 expect no year table at all.
void TestChart::addAndChangeMirrorIntoYearTables_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("mirrored");
    QTest::newRow("2001") << "2001" << QStringList{"SALDOAKHIR2000", "SALDOAWAL2001"};
    QTest::newRow("2003") << "2003" << QStringList{"SALDOAKHIR2002", "SALDOAWAL2003"};
    QTest::newRow("2005") << "2005" << QStringList{"SALDOAKHIR2004", "SALDOAWAL2005"};
    QTest::newRow("no year") << "" << QStringList{};
    QTest::newRow("outside") << "2006" << QStringList{};
}

void TestChart::addAndChangeMirrorIntoYearTables()
{
    QFETCH(QString, year);
    QFETCH(QStringList, mirrored);
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    setActiveYear(year);
    FrmNomorAkun w;
    // The name is typed with blanks around it, so the checks below show it is stored trimmed.
    add(w, "1.3.34.003", "  Piutang Iuran  ");
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);

    // Every closing and every opening table in the known year range is collected, so the loop
    // proves the account sits in the expected tables and in no other.
    QStringList every;
    for (int y = Years::FirstClosing; y <= Years::Last; ++y)
        every << YearTables::closing(y);
    for (int y = Years::First; y <= Years::Last; ++y)
        every << YearTables::opening(y);
    for (const QString &table : every)
        QCOMPARE(rows(db, table, "1.3.34.003"), mirrored.contains(table) ? 1 : 0);
    // TABELAKUN is read alongside the mirrored tables; all of them must carry the same trimmed
    // name and the three choices, with both balance columns left NULL.
    for (const QString &table : mirrored + QStringList{"TABELAKUN"}) {
        QSqlQuery q = db.exec("SELECT namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldokredit, "
                              "saldoawal FROM " + table + " WHERE nomorakun = '1.3.34.003'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Piutang Iuran"));
        QCOMPARE(q.value(1).toString(), QString("Kredit"));
        QCOMPARE(q.value(2).toString(), QString("Nominal"));
        QCOMPARE(q.value(3).toString(), QString("Pasif"));
        QVERIFY(q.value(4).isNull());
        QVERIFY(q.value(5).isNull());
    }
    // Posting adds to the running balance: it starts at 0, never NULL.
    for (const QString &table : mirrored)
        QCOMPARE(db.scalar("SELECT saldo FROM " + table).toLongLong(), 0);
    // mirrored[1] is the opening table, the only one whose tempsaldo is read; the guard skips the
    // rows that expect no year table.
    if (!mirrored.isEmpty())
        QCOMPARE(db.scalar("SELECT tempsaldo FROM " + mirrored[1]).toLongLong(), 0);

    // In edit mode the number box is locked, so the number is the key the change is matched on in
    // every table.
    w.cmdEdit_Click();
    QVERIFY(!line(w, "txtNomorAkun")->isEnabled());
    line(w, "txtNamaAkun")->setText("Piutang Iuran Normal");
    choose(w, "cbStandar", "Debet");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    // Each table here holds only this one account, so an unfiltered scalar reads its row.
    for (const QString &table : mirrored + QStringList{"TABELAKUN"}) {
        QCOMPARE(db.scalar("SELECT namaakun FROM " + table).toString(), QString("Piutang Iuran Normal"));
        QCOMPARE(db.scalar("SELECT standarsaldo FROM " + table).toString(), QString("Debet"));
    }
}

// Deleting an account removes it from TABELAKUN but leaves its year rows; adding the same number
// again must update those rows rather than insert a second one, keeping a balance set in between.
void TestChart::readdAfterDeleteKeepsYearRows()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    setActiveYear("2003");
    FrmNomorAkun w;
    add(w, "1.1.1.000", "Kas");
    // A debit opening balance of 100 units is put on the year row, so the re-add can be shown to
    // keep it.
    db.exec("UPDATE SALDOAWAL2003 SET saldodebet = ? WHERE nomorakun = '1.1.1.000'", {Sql::money(Money::fromUnits(100))});

    w.cmdEdit_Click();
    // No answer is queued in the recorder, and the row counts below show the confirmation does not
    // stop the delete.
    w.cmdHapus_Click();
    QCOMPARE(rec.last().text, QString("Anda yakin ingin menghapus nomor akun '1.1.1.000' dari database?"));
    QCOMPARE(rows(db, "TABELAKUN", "1.1.1.000"), 0);
    QCOMPARE(rows(db, "SALDOAWAL2003", "1.1.1.000"), 1);
    QCOMPARE(rows(db, "SALDOAKHIR2002", "1.1.1.000"), 1);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);

    rec.clear();
    add(w, "1.1.1.000", "Kas Besar");
    QCOMPARE(rec.count(), 0);
    QCOMPARE(rows(db, "TABELAKUN", "1.1.1.000"), 1);
    QCOMPARE(rows(db, "SALDOAWAL2003", "1.1.1.000"), 1);
    // The name follows the new entry while saldodebet is still 100, so the existing row was
    // updated in place.
    QCOMPARE(db.scalar("SELECT namaakun FROM SALDOAWAL2003").toString(), QString("Kas Besar"));
    QCOMPARE(Sql::toMoney(db.scalar("SELECT saldodebet FROM SALDOAWAL2003")), Money::fromUnits(100));
}

// Only the 2002 closing row exists; change updates rows already present and must not create the
// missing 2003 opening row.
void TestChart::changeWithoutYearRowInsertsNothing()
{
    TestDb t;
    Database &db = t.db();
    chartRow(db, "1.1.1.000", "Kas");
    yearRow(db, "SALDOAKHIR2002", "1.1.1.000", "Kas");
    // The chart is loaded as seen for 2003 without the window, and the first account gets a new
    // name, normal side, kind and type.
    const ChartOfAccounts::LoadedChart chart = ChartOfAccounts::load(db, "2003");
    ChartOfAccounts::change(db, chart, chart.accounts[0], {"1.1.1.000", "Kas Kecil", "Debet", "Riil", "Aktif"});
    QCOMPARE(db.scalar("SELECT namaakun FROM TABELAKUN").toString(), QString("Kas Kecil"));
    QCOMPARE(db.scalar("SELECT namaakun FROM SALDOAKHIR2002").toString(), QString("Kas Kecil"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SALDOAWAL2003").toInt(), 0);
}

void TestChart::duplicateIsRefusedWithStoredName()
{
    TestDb t;
    Database &db = t.db();
    chartRow(db, "1.1.1.000", "Kas");
    chartRow(db, "1.0.0.000", "Aktiva");
    MessageRecorder rec;
    setActiveYear("2003");
    FrmNomorAkun w;
    // The second row is made current first, so the checks at the end show the list is read again
    // after the refusal.
    w.setCurrentRow(1);
    add(w, "1.1.1.000", "Kas Lain");
    QCOMPARE(rec.count(), 1);
    // The message names the stored account "Kas", not the typed "Kas Lain", and none of the tables
    // changes.
    QCOMPARE(rec.last().text, QString("Nomor akun '1.1.1.000: Kas' sudah ada di database, Anda tidak bisa menyimpannya"));
    QCOMPARE(rec.last().title, QString("Nomor Akun"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SALDOAWAL2003").toInt(), 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM SALDOAKHIR2002").toInt(), 0);
    QCOMPARE(db.scalar("SELECT namaakun FROM TABELAKUN WHERE nomorakun = '1.1.1.000'").toString(), QString("Kas"));
    // The list is read again: browse mode, first account current.
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
    QCOMPARE(w.currentRow(), 0);
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString("1.0.0.000"));
}

void TestChart::emptyFields_data()
{
    QTest::addColumn<QString>("nomor");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("number") << "" << "Kas" << "Nomor akun tidak boleh dikosongkan" << "txtNomorAkun";
    // The name row is all spaces, so the check trims before testing for empty; the expected
    // message keeps its leading space as the window shows it.
    QTest::newRow("name blank") << "1.1.1.000" << "   " << " Nama akun tidak boleh dikosongkan" << "txtNamaAkun";
}

void TestChart::emptyFields()
{
    QFETCH(QString, nomor);
    QFETCH(QString, nama);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb t;
    MessageRecorder rec;
    FrmNomorAkun w;
    // The window is shown and made active so that QApplication::focusWidget reports the box that
    // took focus after the refusal.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.cmdTambah_Click();
    line(w, "txtNomorAkun")->setText(nomor);
    line(w, "txtNamaAkun")->setText(nama);
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // A failed check keeps add mode, moves focus to the blank box and leaves the typed text as it
    // was.
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(line(w, "txtNamaAkun")->text(), nama);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELAKUN").toInt(), 0);
}

void TestChart::failedSaveLeavesNothingAndKeepsEntry()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    setActiveYear("2003");
    FrmNomorAkun w;
    // The opening table is dropped after the window has loaded, so only the save meets the missing
    // table, after the closing table has already been written.
    db.exec("DROP TABLE SALDOAWAL2003");
    add(w, "1.1.1.000", "Kas");
    QCOMPARE(rec.count(), 1);
    QVERIFY(rec.last().text.startsWith("Menyimpan nomor akun baru gagal"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // One transaction: the closing table written first is rolled back too.
    QCOMPARE(rows(db, "SALDOAKHIR2002", "1.1.1.000"), 0);
    QCOMPARE(rows(db, "TABELAKUN", "1.1.1.000"), 0);
    // The entry survives the failure: the window stays in add mode with both boxes holding what
    // was typed.
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString("1.1.1.000"));
    QCOMPARE(line(w, "txtNamaAkun")->text(), QString("Kas"));
}

void TestChart::editAndDeleteMessages()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    FrmNomorAkun w;
    // With an empty chart, Edit only shows a message and the window stays in browse mode.
    w.cmdEdit_Click();
    QCOMPARE(rec.last().text, QString("Maaf belum ada data yang bisa diedit"));
    QCOMPARE(rec.last().title, QString("Edit Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);

    add(w, "1.1.1.000", "Kas");
    w.cmdEdit_Click();
    line(w, "txtNamaAkun")->setText("typed");
    // The queued No refuses the delete confirmation; the window stays in edit mode and keeps the
    // unsaved typed name.
    rec.answers = {QMessageBox::No};
    w.cmdHapus_Click();
    QCOMPARE(rec.last().title, QString("Hapus Data"));
    QCOMPARE(rec.last().icon, ui::Icon::Warning);
    QCOMPARE(w.mode(), RecordEditor::Mode::Edit);
    QCOMPARE(line(w, "txtNamaAkun")->text(), QString("typed"));
    QCOMPARE(rows(db, "TABELAKUN", "1.1.1.000"), 1);

    db.exec("DELETE FROM TABELAKUN"); // removed meanwhile by another desktop
    // The row is now gone from the table, so Hapus finds nothing to delete and says so as
    // information, still in edit mode.
    w.cmdHapus_Click();
    QCOMPARE(rec.last().text, QString("Tidak ada data yang bisa dihapus"));
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QCOMPARE(w.mode(), RecordEditor::Mode::Edit);
}

void TestChart::activeYearIsReadLive()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    setActiveYear("2002");
    FrmNomorAkun w;
    add(w, "1.1.1.000", "Kas");
    // The second add on the same window goes into the tables of the year active at its own save,
    // SALDOAKHIR2003 and SALDOAWAL2004, and none of it into 2002's.
    setActiveYear("2004"); // changed in the set-up window while the program runs
    add(w, "1.1.2.000", "Bank");
    QCOMPARE(rows(db, "SALDOAWAL2002", "1.1.1.000"), 1);
    QCOMPARE(rows(db, "SALDOAWAL2004", "1.1.2.000"), 1);
    QCOMPARE(rows(db, "SALDOAKHIR2003", "1.1.2.000"), 1);
    QCOMPARE(rows(db, "SALDOAWAL2002", "1.1.2.000"), 0);
}

void TestChart::listOrderModesAndInput()
{
    TestDb t;
    Database &db = t.db();
    // The rows are inserted out of order, so the grid's order comes from the window's sort.
    chartRow(db, "1.1.2.000", "Bank", "Debet");
    chartRow(db, "1.1.11.000", "Kas Kecil", "Kredit");
    chartRow(db, "1.1.1.000", "Kas", "Debet");
    MessageRecorder rec;
    FrmNomorAkun w;
    auto *grid = w.findChild<QTableView *>("DaftarAkun");
    QStringList order;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        order << grid->model()->index(r, 0).data().toString();
    QCOMPARE(order, (QStringList{"1.1.1.000", "1.1.11.000", "1.1.2.000"}));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("Standar"));
    // Browse mode enables only these buttons; the fields are locked while the grid stays usable
    // for choosing a row.
    QCOMPARE(enabledButtons(w), (QStringList{"cmdTambah", "cmdEdit", "cmdCetak", "cmdKeluar", "cmdHelp"}));
    QVERIFY(!line(w, "txtNamaAkun")->isEnabled());
    QVERIFY(grid->isEnabled());

    // Choosing a row fills the fields from that account.
    w.setCurrentRow(1);
    QCOMPARE(line(w, "txtNamaAkun")->text(), QString("Kas Kecil"));
    QCOMPARE(combo(w, "cbStandar")->currentText(), QString("Kredit"));

    w.cmdTambah_Click();
    QCOMPARE(enabledButtons(w), (QStringList{"cmdSimpan", "cmdBatal", "cmdHelp"}));
    QVERIFY(!grid->isEnabled());
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString());
    // Tambah empties the number but leaves the normal side as it was on the current row.
    QCOMPARE(combo(w, "cbStandar")->currentText(), QString("Kredit")); // kept from the current row
    QTest::keyClicks(line(w, "txtNomorAkun"), "1a.2 -3.45.6789012");
    // The box drops letters, blanks and dashes and keeps digits and dots, so "1a.2 -3.45.6789012"
    // becomes "1.23.45.6789012".
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString("1.23.45.6789012"));
    // As many characters as the chart's numbers may hold, and not one more.
    QTest::keyClicks(line(w, "txtNomorAkun"), QString(40, '9'));
    // 15 characters were already in the box, so only 35 of the 40 nines fit, filling it to 50.
    QCOMPARE(line(w, "txtNomorAkun")->text(), "1.23.45.6789012" + QString(35, '9'));
    QCOMPARE(ui::textLimit(line(w, "txtNamaAkun")), 70);
    QTest::keyClicks(combo(w, "cbJenis"), "Nominal");
    // Typing into the kind combo does not pick "Nominal"; it stays on "Riil".
    QCOMPARE(combo(w, "cbJenis")->currentText(), QString("Riil"));
    w.cmdBatal_Click();
    QCOMPARE(line(w, "txtNomorAkun")->text(), QString("1.1.11.000"));
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM TABELAKUN").toInt(), 3);

    w.cmdEdit_Click();
    // Edit adds Hapus to the enabled buttons, keeps the number locked and opens the name.
    QCOMPARE(enabledButtons(w), (QStringList{"cmdHapus", "cmdSimpan", "cmdBatal", "cmdHelp"}));
    QVERIFY(!line(w, "txtNomorAkun")->isEnabled());
    QVERIFY(line(w, "txtNamaAkun")->isEnabled());
    QCOMPARE(rec.count(), 0);
}

void TestChart::printsTheChart()
{
    TestDb t;
    ReportRecorder reports;
    FrmNomorAkun w;
    // Enter presses the default button, "&Cetak".
    QTest::keyClick(w.findChild<QTableView *>("DaftarAkun"), Qt::Key_Return);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, QString("TabelAkun"));
    QVERIFY(reports.printed[0].params.isEmpty());
    w.cmdTambah_Click();
    // In add mode Cetak prints nothing, so the count stays at one.
    w.cmdCetak_Click();
    QCOMPARE(reports.printed.size(), 1);
}

void TestChart::printChoiceDialog()
{
    ReportRecorder reports;
    // The print-choice window opens with "all" chosen and the range combos disabled; choosing by
    // number enables both.
    FrmCetakNomor w;
    QCOMPARE(w.windowTitle(), QString("Nomor Perkiraan"));
    QVERIFY(w.findChild<QRadioButton *>("OptSemua")->isChecked());
    QVERIFY(!combo(w, "CbMulai")->isEnabled());
    w.findChild<QRadioButton *>("OptPerNomor")->click();
    QVERIFY(combo(w, "CbMulai")->isEnabled());
    QVERIFY(combo(w, "cbAkhir")->isEnabled());
    // CbMulai holds no items, and OK then prints nothing.
    QCOMPARE(combo(w, "CbMulai")->count(), 0);
    button(w, "cmdOK")->click();
    QVERIFY(reports.printed.isEmpty());
    w.findChild<QRadioButton *>("OptSemua")->click();
    QVERIFY(!combo(w, "cbAkhir")->isEnabled());
}

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
