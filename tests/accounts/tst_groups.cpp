/*
 * Drives the account-group window KelompokNomorAkun and its print window CetakKelompokAkun on a
 * fresh test database in each case, checking the KELOMPOKAKUN rows they write. Every case runs
 * with 2003 as the active year, set in init. The type helper fills the four text boxes, and the
 * window's buttons are then pressed directly. The two range buttons open the NomorAkun picker,
 * which a ModalInterceptor drives by choosing a grid row and pressing OK.
 */
#include "AccountsTestKit.h"
#include "accounts/ui/AccountNumberBox.h"
#include "accounts/ui/CetakKelompokAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/NomorAkun.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kit;

// The account-group editor and its print window.
class TestGroups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    // The picker cases fill SALDOAWAL2003 to match this year.
    void init() { setActiveYear("2003"); }
    void addDuplicateEditDelete();
    void emptyFields_data();
    void emptyFields();
    void pickerWritesTheNumberOnly();
    void longRangeIsKeptWhole();
    void inputRules();
    void failedInsertIsReportedAndKeepsEntry();
    void changeOfVanishedGroupIsReported();
    void printWindow();

private:
    static void type(KelompokNomorAkun &w, const QString &kode, const QString &ket, const QString &dari,
                     const QString &sampai);
};

// Sets the text directly, so the boxes' key filter is bypassed and leading or trailing blanks
// reach the save; the combos keep whatever they show.
void TestGroups::type(KelompokNomorAkun &w, const QString &kode, const QString &ket, const QString &dari,
                      const QString &sampai)
{
    line(w, "txtKelompokAkun")->setText(kode);
    line(w, "txtKeterangan")->setText(ket);
    line(w, "txtAkunDari")->setText(dari);
    line(w, "txtAkunSampai")->setText(sampai);
}

void TestGroups::addDuplicateEditDelete()
{
    TestDb t;
    Database &db = t.db();
    MessageRecorder rec;
    ReportRecorder reports;
    KelompokNomorAkun w;
    QCOMPARE(w.windowTitle(), QString("Daftar Kelompok Nomor Akun"));
    w.cmdEdit_Click();
    QCOMPARE(rec.last().text, QString("Maaf belum ada data yang bisa diedit"));
    // Unlike the chart window, this message carries no icon.
    QCOMPARE(rec.last().icon, ui::Icon::None);
    rec.clear();

    w.cmdTambah_Click();
    QVERIFY(w.findChild<QAbstractButton *>("cmdAkunDari")->isEnabled());
    // The code and description carry blanks that must be trimmed on save, and the apostrophe
    // checks that the text is stored as typed.
    type(w, " 1.1 ", "Kas dan Bank O'Neil ", "1.1.1.000", "1.1.2.999");
    choose(w, "cbStandar", "Debet");
    choose(w, "cbJenis", "Riil");
    w.cmdSimpan_Click();
    w.cmdTambah_Click();
    // The second group is added without touching the combos.
    type(w, "1.10", "Piutang", "1.10.1.000", "1.10.9.999");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QSqlQuery q = db.exec("SELECT kelompokakun, keterangan, standarsaldo, jenisakun FROM KELOMPOKAKUN "
                          "ORDER BY kelompokakun");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("1.1"));
    QCOMPARE(q.value(1).toString(), QString("Kas dan Bank O'Neil"));
    QVERIFY(q.next());
    // The new group took the normal side and kind that were showing.
    QCOMPARE(q.value(2).toString(), QString("Debet"));
    QCOMPARE(q.value(3).toString(), QString("Riil"));
    // Back in browse mode, the range buttons are disabled again.
    QVERIFY(!w.findChild<QAbstractButton *>("cmdAkunDari")->isEnabled());

    w.cmdTambah_Click();
    // A second "1.1" is refused, and the window goes back to browse mode showing the stored group,
    // not the typed one.
    type(w, "1.1", "Lain", "1", "2");
    w.cmdSimpan_Click();
    QCOMPARE(rec.last().text, QString("Kelompok akun '1.1' tidak dapat disimpan, karena sudah ada di database"));
    QCOMPARE(rec.last().title, QString("Kelompok Akun"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
    QCOMPARE(line(w, "txtKeterangan")->text(), QString("Kas dan Bank O'Neil"));

    w.cmdEdit_Click();
    // The code is locked in edit mode, so the description and the range end are written to the
    // existing row.
    QVERIFY(!line(w, "txtKelompokAkun")->isEnabled());
    line(w, "txtKeterangan")->setText("Kas");
    line(w, "txtAkunSampai")->setText("1.1.9.999");
    w.cmdSimpan_Click();
    QCOMPARE(db.scalar("SELECT keterangan FROM KELOMPOKAKUN WHERE kelompokakun = '1.1'").toString(), QString("Kas"));
    QCOMPARE(db.scalar("SELECT akunsampai FROM KELOMPOKAKUN WHERE kelompokakun = '1.1'").toString(),
             QString("1.1.9.999"));

    w.cmdCetak_Click();
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, QString("KelompokAkun"));

    w.cmdEdit_Click();
    rec.answers = {QMessageBox::No};
    w.cmdHapus_Click();
    QCOMPARE(rec.last().text, QString("Anda yakin ingin menghapus Kelompok akun '1.1' dari database?"));
    QCOMPARE(rec.last().icon, ui::Icon::Warning);
    QCOMPARE(w.mode(), RecordEditor::Mode::Edit);
    // With no answer left queued, the second Hapus deletes "1.1" and leaves only "1.10".
    w.cmdHapus_Click();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM KELOMPOKAKUN").toInt(), 1);
    QCOMPARE(w.mode(), RecordEditor::Mode::Browse);
}

void TestGroups::emptyFields_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row leaves one of the four boxes blank, or blank after trimming as with the single
    // space in the code row.
    QTest::newRow("code") << QStringList{" ", "a", "1", "2"} << "Kelompok akun tidak boleh dikosongkan"
                          << "txtKelompokAkun";
    QTest::newRow("description") << QStringList{"1", "", "1", "2"} << "Keterangan kelompok akun tidak boleh dikosongkan"
                                 << "txtKeterangan";
    QTest::newRow("from") << QStringList{"1", "a", "", "2"} << "Awal nomor akun tidak boleh dikosongkan"
                          << "txtAkunDari";
    QTest::newRow("to") << QStringList{"1", "a", "1", ""} << "Akhir nomor akun tidak boleh dikosongkan"
                        << "txtAkunSampai";
}

void TestGroups::emptyFields()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb t;
    MessageRecorder rec;
    KelompokNomorAkun w;
    // Shown and made active so the focus can be checked on the blank box.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.cmdTambah_Click();
    type(w, typed[0], typed[1], typed[2], typed[3]);
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, QString("Sorvanta"));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM KELOMPOKAKUN").toInt(), 0);
}

void TestGroups::pickerWritesTheNumberOnly()
{
    TestDb t;
    Database &db = t.db();
    yearRow(db, "SALDOAWAL2003", "1.1.1.000", "Kas");
    yearRow(db, "SALDOAWAL2003", "1.1.2.000", "Bank");
    KelompokNomorAkun w;
    w.cmdTambah_Click();
    line(w, "txtKeterangan")->setText("typed");
    ModalInterceptor pick([](QDialog *d) {
        auto *grid = d->findChild<QTableView *>("DaftarAkun");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        d->findChild<QPushButton *>("cmdOK")->click();
        return d->result();
    });
    w.findChild<QAbstractButton *>("cmdAkunSampai")->click();
    // gAsalCariAkun records which button opened the picker, 2 for the end box and 1 for the start
    // box; each pick fills only its own box and leaves the description untouched.
    QCOMPARE(modMarvesta::state().gAsalCariAkun, 2);
    w.findChild<QAbstractButton *>("cmdAkunDari")->click();
    QCOMPARE(modMarvesta::state().gAsalCariAkun, 1);
    QCOMPARE(pick.opened, (QStringList{"NomorAkun", "NomorAkun"}));
    QCOMPARE(line(w, "txtAkunDari")->text(), QString("1.1.2.000"));
    QCOMPARE(line(w, "txtAkunSampai")->text(), QString("1.1.2.000"));
    QCOMPARE(line(w, "txtKeterangan")->text(), QString("typed"));
}

// Edit and Simpan with nothing typed leave every group byte for byte, however long its range's
// accounts (9.6.12.000012 begins with 9.6.12.00001, another account); a typed end reaches its
// group only, whole.
void TestGroups::longRangeIsKeptWhole()
{
    TestDb t;
    Database &db = t.db();
    // Both numbers in the range must keep all their characters; fifty is 7 + 42 + 1 = 50
    // characters long.
    const QString twelve = "9.6.12.000012";
    const QString fifty = "9.6.50." + QString(42, '0') + "1";
    QCOMPARE(fifty.size(), AccountNumberBox::MaxLength);
    for (const QString &nomor : {QString("9.6.12.00001"), twelve, fifty}) {
        // Each name ends with the number's last two characters, so the accounts become "Akun 01",
        // "Akun 12" and "Akun 01".
        chartRow(db, nomor, "Akun " + nomor.right(2));
        yearRow(db, "SALDOAWAL2003", nomor, "Akun " + nomor.right(2));
    }
    // Another program's group, with a blank at the end of its name.
    db.exec("INSERT INTO KELOMPOKAKUN VALUES ('1', 'Lain ', '1.1', '1.2', 'Debet', 'Riil')");
    MessageRecorder rec;
    // pickInto finds the exact number in the picker's first column with match, so the choice does
    // not depend on row order.
    const auto pickInto = [](KelompokNomorAkun &w, const char *button, const QString &nomor) {
        ModalInterceptor chooser([nomor](QDialog *d) {
            auto *grid = d->findChild<QTableView *>("DaftarAkun");
            grid->setCurrentIndex(
                grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, nomor, 1, Qt::MatchExactly).value(0));
            d->findChild<QPushButton *>("cmdOK")->click();
            return d->result();
        });
        w.findChild<QAbstractButton *>(button)->click();
    };
    {
        KelompokNomorAkun w;
        w.cmdTambah_Click();
        // Both range boxes start empty, so the picker fills the start and typing fills the end.
        type(w, "77", "Investasi", "", "");
        pickInto(w, "cmdAkunDari", twelve);
        // Typed key by key into the emptied box, which takes the whole number.
        QTest::keyClicks(line(w, "txtAkunSampai"), fifty);
        w.cmdSimpan_Click();
    }
    // Sorted by code, the other program's group "1" comes before "77".
    const QString groups = "SELECT kelompokakun, keterangan, akundari, akunsampai, standarsaldo, jenisakun "
                           "FROM KELOMPOKAKUN ORDER BY kelompokakun";
    const QStringList stored = queryRows(db, groups);
    // Each row reads back joined by "|"; group 77 took the normal side and kind the combos were
    // showing, Debet and Riil.
    QCOMPARE(stored.value(1), "77|Investasi|" + twelve + "|" + fifty + "|Debet|Riil");

    KelompokNomorAkun w;
    // Edit and Simpan on both groups with nothing typed must leave the table unchanged, including
    // the trailing blank in the other program's name.
    for (int row = 0; row < 2; ++row) {
        w.setCurrentRow(row);
        w.cmdEdit_Click();
        w.cmdSimpan_Click();
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(queryRows(db, groups), stored);

    w.setCurrentRow(1);
    w.cmdEdit_Click();
    QLineEdit *sampai = line(w, "txtAkunSampai");
    QCOMPARE(sampai->text(), fifty);
    // Replacing the end with the shorter twelve changes only group 77, while the first row stays
    // as stored.
    sampai->selectAll();
    QTest::keyClicks(sampai, twelve);
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(queryRows(db, groups), (QStringList{stored[0], "77|Investasi|" + twelve + "|" + twelve + "|Debet|Riil"}));
}

void TestGroups::inputRules()
{
    TestDb t;
    ReportRecorder reports;
    KelompokNomorAkun w;
    w.cmdTambah_Click();
    // A range's ends take as many characters as the chart's numbers may hold.
    const QList<QPair<const char *, int>> limits{{"txtKelompokAkun", 15},
                                                 {"txtKeterangan", 70},
                                                 {"txtAkunDari", AccountNumberBox::MaxLength},
                                                 {"txtAkunSampai", AccountNumberBox::MaxLength}};
    for (const auto &[name, length] : limits)
        QCOMPARE(ui::textLimit(line(w, name)), length);
    for (const char *name : {"txtKelompokAkun", "txtAkunDari", "txtAkunSampai"}) {
        // The key filter of the code and both range boxes turns "1a.2 -3" into "1.23", as in the
        // chart window.
        QTest::keyClicks(line(w, name), "1a.2 -3");
        QCOMPARE(line(w, name)->text(), QString("1.23"));
    }
    // Enter reaches no field: with "&Cetak" off in add mode it does nothing at all.
    QTest::keyClick(line(w, "txtAkunDari"), Qt::Key_Return);
    QCOMPARE(line(w, "txtAkunDari")->text(), QString("1.23"));
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QVERIFY(reports.printed.isEmpty());
    QTest::keyClicks(combo(w, "cbJenis"), "Nominal");
    // In add mode the kind combo is empty and stays empty when "Nominal" is typed.
    QCOMPARE(combo(w, "cbJenis")->currentText(), QString());
    for (const char *name : {"cmdAkunDari", "cmdAkunSampai"})
        QCOMPARE(w.findChild<QAbstractButton *>(name)->toolTip(), QString("Melihat Daftar Nomor Akun"));
}

void TestGroups::failedInsertIsReportedAndKeepsEntry()
{
    TestDb t;
    MessageRecorder rec;
    KelompokNomorAkun w;
    // The table is dropped after the window has loaded, so only the insert fails; the window keeps
    // add mode and the typed code.
    t.db().exec("DROP TABLE KELOMPOKAKUN");
    w.cmdTambah_Click();
    type(w, "1.1", "Kas", "1", "2");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QVERIFY(rec.last().text.startsWith("Menyimpan kelompok akun baru gagal"));
    QCOMPARE(w.mode(), RecordEditor::Mode::Add);
    QCOMPARE(line(w, "txtKelompokAkun")->text(), QString("1.1"));
}

void TestGroups::changeOfVanishedGroupIsReported()
{
    TestDb t;
    MessageRecorder rec;
    t.db().exec("INSERT INTO KELOMPOKAKUN VALUES ('1', 'Lain', '1.1', '1.2', 'Debet', 'Riil')");
    KelompokNomorAkun w;
    w.cmdEdit_Click();
    // The group is deleted after Edit, so the update in Simpan finds no row; the failure is
    // reported, edit mode is kept, and no row is inserted in its place.
    t.db().exec("DELETE FROM KELOMPOKAKUN"); // by another desktop
    line(w, "txtKeterangan")->setText("Baru");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    // QVERIFY2 prints the actual message if it does not match.
    QVERIFY2(rec.last().text.startsWith("Mengubah kelompok akun gagal"), qPrintable(rec.last().text));
    QCOMPARE(w.mode(), RecordEditor::Mode::Edit);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM KELOMPOKAKUN").toInt(), 0);
}

void TestGroups::printWindow()
{
    TestDb t;
    Database &db = t.db();
    // The codes are inserted out of order; the combo lists them sorted, "1.1" first.
    for (const char *code : {"2", "1.10", "1.1"})
        db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan) VALUES (?, 'x')", {code});
    ReportRecorder reports;
    CetakKelompokAkun w;
    QCOMPARE(w.windowTitle(), QString("Mencetak Kelompok Nomor Akun"));
    QCOMPARE(combo(w, "cbDari")->count(), 3);
    QCOMPARE(combo(w, "cbDari")->itemText(0), QString("1.1"));
    // With "all" chosen, OK prints KelompokAkun with no parameters.
    button(w, "cmdOK")->click();
    w.findChild<QRadioButton *>("optKelompok")->click();
    QCOMPARE(combo(w, "cbSampai")->currentText(), QString("1.1"));
    // Choosing by group sets cbSampai to the first code; index 2 is "2", so the range report gets
    // "1.1" and "2".
    combo(w, "cbSampai")->setCurrentIndex(2);
    button(w, "cmdOK")->click();
    QCOMPARE(reports.printed.size(), 2);
    QCOMPARE(reports.printed[0].layout, QString("KelompokAkun"));
    QVERIFY(reports.printed[0].params.isEmpty());
    QCOMPARE(reports.printed[1].layout, QString("rptRangeKelompokAkun"));
    QCOMPARE(reports.printed[1].params, (QVariantList{"1.1", "2"}));
}

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
