/*
 * Builds one 2003 book of eight accounts, with their opening rows, balances on both sides and two
 * account groups. It then renders four windows through saveScreenshot: the chart, the 2003
 * opening-balance editor in edit mode, the groups and the picker after a search. The only
 * assertion is where the picker's focus ends up.
 */
#include "AccountsTestKit.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/NomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace kit;

// Renders the account windows over a small chart to the folder TIRASOL_SCREENSHOTS
// names; a smoke test of painting otherwise.
class TestScreenshots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void windows();
};

void TestScreenshots::windows()
{
    TestDb t;
    Database &db = t.db();
    setActiveYear("2003");
    const QList<QStringList> chart{
        {"1.1.1.000", "Kas", "Debet"},          {"1.1.2.000", "Bank BNI", "Debet"},
        {"1.1.11.000", "Kas Kecil", "Debet"},   {"1.3.31.001", "Deposito Berjangka", "Debet"},
        {"1.3.34.003", "Piutang Iuran Normal", "Debet"}, {"2.1.10.001", "Utang Manfaat Pensiun", "Kredit"},
        {"3.1.1.000", "Aktiva Bersih Awal Tahun", "Kredit"}, {"4.1.1.000", "Pendapatan Bunga", "Kredit"}};
    for (const QStringList &a : chart) {
        chartRow(db, a[0], a[1], a[2]);
        yearRow(db, "SALDOAWAL2003", a[0], a[1]);
    }
    // Accounts starting with "1." get a debit balance, and every other account gets a negative
    // credit balance on the Kredit side, so both amount columns and a negative value are painted.
    db.exec("UPDATE SALDOAWAL2003 SET saldodebet = ? WHERE nomorakun LIKE '1.%'",
            {Sql::money(*Money::parse("125000000.5"))});
    db.exec("UPDATE SALDOAWAL2003 SET saldokredit = ? WHERE nomorakun NOT LIKE '1.%'",
            {Sql::money(*Money::parse("-2500000"))});
    db.exec("UPDATE SALDOAWAL2003 SET standarsaldo = 'Kredit' WHERE nomorakun NOT LIKE '1.%'");
    db.exec("INSERT INTO KELOMPOKAKUN VALUES ('1.1', 'Kas dan Bank', '1.1.1.000', '1.1.99.999', 'Debet', 'Riil')");
    // The upper bound is built at run time as a 50-character number, so the groups window is drawn
    // holding a very long value.
    db.exec("INSERT INTO KELOMPOKAKUN VALUES ('77', 'Investasi', '9.6.12.000012', ?, 'Debet', 'Riil')",
            {"9.6.50." + QString(42, '0') + "1"});

    FrmNomorAkun chartWindow;
    chartWindow.setCurrentRow(2);
    saveScreenshot(chartWindow, "frmNomorAkun.png");
    SaldoEditor editor(*BalanceEditors::byName("SaldoAwal2003"));
    // Edit mode makes the screenshot show the editor's input state rather than browsing.
    editor.cmdEdit_Click();
    saveScreenshot(editor, "SaldoAwal2003.png");
    KelompokNomorAkun groups;
    groups.setCurrentRow(1);
    saveScreenshot(groups, "KelompokNomorAkun.png");
    QDialog caller;
    NomorAkun picker(&caller);
    // Setting the text runs the search before the window is rendered.
    picker.findChild<QLineEdit *>("txtCari")->setText("kas");
    saveScreenshot(picker, "NomorAkun.png");
    // Setting the text leaves the picker's focus in txtCari.
    QCOMPARE(picker.focusWidget()->objectName(), QString("txtCari"));
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
