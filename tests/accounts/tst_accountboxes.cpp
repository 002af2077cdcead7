/*
 * Tests every window that edits account-number rows against long account numbers and 80-character
 * names. The first test fills the chart, every balance table and a group row, then runs Edit and
 * Simpan on each listed row and compares a full database snapshot taken before and after. The
 * second types a new row key by key and reads the stored numbers back. Both tests run once per
 * window, over the rows windowRows adds.
 */
#include "AccountsTestKit.h"
#include "EditorWindows.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/AccountNumberBox.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>
#include <limits>
#include <memory>

using namespace kit;

// Every window that edits rows with account numbers, over accounts longer than its boxes were
// once (9.6.12.000012 begins with another account, 9.6.12.00001) and names of 80 characters:
// Edit and Simpan with nothing typed change no stored value anywhere.
class TestAccountBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void editAndSaveKeepEveryRow_data() { windowRows(); }
    void editAndSaveKeepEveryRow();
    void typedNumberIsSavedWhole_data() { windowRows(); }
    void typedNumberIsSavedWhole();

private:
    static void windowRows();
};

void TestAccountBoxes::windowRows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("frmNomorAkun") << "frmNomorAkun";
    QTest::newRow("KelompokNomorAkun") << "KelompokNomorAkun";
    // One row per balance editor, named by the editor, so a member added to BalanceEditors becomes
    // a new case.
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

void TestAccountBoxes::editAndSaveKeepEveryRow()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    setActiveYear("2003");
    // The third number is "9.6.50." plus 42 zeros and a 1, so 7 + 42 + 1 = 50 characters.
    const QStringList numbers{"9.6.12.00001", "9.6.12.000012", "9.6.50." + QString(42, '0') + "1"};
    // 80 characters, one of them outside the basic plane.
    const QString name = QString::fromUtf8("Penyertaan \U0001F4B0 ") + QString(67, 'x');
    QStringList tables{"TABELAKUN"};
    for (const BalanceEditor &e : BalanceEditors::all())
        tables << e.table;
    for (const QString &table : tables)
        for (const QString &nomor : numbers)
            db.exec("INSERT INTO " + table +
                        " (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldokredit) "
                        "VALUES (?, ?, 'Debet', 'Riil', 'Aktif', ?, ?)",
                    {nomor, name.chopped(1) + nomor.back(), Sql::money(*Money::parse("1234.5678")),
                     Sql::money(Money::fromRaw(std::numeric_limits<qint64>::min() + 1))});
    // The group's range runs from the 13-character number to the 50-character one, and its
    // description is the first 70 UTF-16 units of the long name.
    db.exec("INSERT INTO KELOMPOKAKUN VALUES ('9.6', ?, ?, ?, 'Debet', 'Riil')",
            {name.left(70), numbers[1], numbers[2]});
    // The snapshot is taken after every insert, so any write the editors make shows up as a
    // difference.
    const QStringList before = dbSnapshot(db);

    MessageRecorder rec;
    std::unique_ptr<RecordEditor> w = openEditor(window);
    // An editor that listed nothing would pass the loop trivially.
    QVERIFY(w->rowCount() > 0);
    for (int row = 0; row < w->rowCount(); ++row) {
        w->setCurrentRow(row);
        w->cmdEdit_Click();
        w->cmdSimpan_Click();
    }
    // No message box of any kind may appear, neither refusal nor error.
    QCOMPARE(rec.count(), 0);
    QCOMPARE(dbSnapshot(db), before);
}

// A new row's account numbers typed key by key, longer than the boxes once took: stored whole.
void TestAccountBoxes::typedNumberIsSavedWhole()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    setActiveYear("2003");
    // thirteen has 13 characters; fifty has 7 + 42 + 1 = 50 and is checked next against the box's
    // maximum length.
    const QString thirteen = "9.7.13.000013", fifty = "9.7.50." + QString(42, '0') + "2";
    QCOMPARE(fifty.size(), AccountNumberBox::MaxLength);
    // Every window but the chart gets the two accounts in TABELAKUN first; the chart window
    // inserts its own number.
    if (window != "frmNomorAkun")
        for (const QString &nomor : {thirteen, fifty})
            chartRow(db, nomor, "Akun " + nomor.right(2));
    MessageRecorder rec;
    std::unique_ptr<RecordEditor> w = openEditor(window);
    w->cmdTambah_Click();
    if (window == "KelompokNomorAkun") {
        // keyClicks sends each character as a key press, so any length limit or filter on the box
        // applies to the typed number.
        QTest::keyClicks(line(*w, "txtKelompokAkun"), "9.7");
        QTest::keyClicks(line(*w, "txtKeterangan"), "Penyertaan");
        QTest::keyClicks(line(*w, "txtAkunDari"), thirteen);
        QTest::keyClicks(line(*w, "txtAkunSampai"), fifty);
    } else {
        QTest::keyClicks(line(*w, "txtNomorAkun"), fifty);
        QTest::keyClicks(line(*w, "txtNamaAkun"), "Penyertaan");
    }
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    if (window == "KelompokNomorAkun") {
        // The group window writes KELOMPOKAKUN, so its own range columns are checked and the test
        // ends there.
        QCOMPARE(queryRows(db, "SELECT akundari, akunsampai FROM KELOMPOKAKUN"), QStringList{thirteen + "|" + fifty});
        return;
    }
    // The chart window writes TABELAKUN; a balance editor writes the table from its descriptor.
    const QString table = window == "frmNomorAkun" ? QString("TABELAKUN") : BalanceEditors::byName(window)->table;
    QCOMPARE(queryRows(db, "SELECT nomorakun, namaakun FROM " + table + " WHERE namaakun = 'Penyertaan'"),
             QStringList{fifty + "|Penyertaan"});
}

QTEST_MAIN(TestAccountBoxes)
#include "tst_accountboxes.moc"
