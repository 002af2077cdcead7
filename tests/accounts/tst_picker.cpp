/*
 * Qt Test cases for the NomorAkun account picker, each run against a fresh TestDb filled by
 * fixture. Every case builds a plain QDialog as the caller, constructs NomorAkun over it and reads
 * the result back: the grid's first column through shown(), or the caller's own child widgets.
 * init runs before every case and row, so each starts with cleared modMarvesta state and 2003 as
 * the active year unless it sets another. callerCodes sets gAsalCariAkun itself and calls
 * cmdOK_Click directly. openedByACaller goes through NomorAkun::cariAkun, with a ModalInterceptor
 * driving the modal picker.
 */
#include "AccountsTestKit.h"
#include "accounts/AccountPicker.h"
#include "accounts/ui/NomorAkun.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kit;

// The account picker: its lists, its search and where each caller code writes.
class TestPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init();
    void opensWithTheYearsList_data();
    void opensWithTheYearsList();
    void search_data();
    void search();
    void optionAppliesFromTheNextKeystroke();
    void recordLabel();
    void callerCodes_data();
    void callerCodes();
    void openedByACaller();

private:
    static void fixture(Database &db);
    static QStringList shown(NomorAkun &p);
};

// Runs before each case and each data row. It clears the shared modMarvesta state, which
// callerCodes and cariAkun write gAsalCariAkun into, so no caller code carries over from one case
// to the next.
void TestPicker::init()
{
    modMarvesta::resetState();
    setActiveYear("2003");
}

void TestPicker::fixture(Database &db)
{
    chartRow(db, "1.1.2.000", "Bank BNI");
    chartRow(db, "1.1.11.000", "Kas Kecil");
    chartRow(db, "1.1.1.000", "Kas");
    chartRow(db, "2.1.1.000", "Utang O'Brien", "Kredit");
    chartRow(db, "3.1.1.000", "Laba 100%", "Kredit");
    yearRow(db, "SALDOAWAL2003", "1.1.1.000", "Kas");
    yearRow(db, "SALDOAWAL2003", "9.9.9.999", "Dihapus dari daftar");
}

// Returns the account numbers the picker lists, top to bottom, from column 0 of its DaftarAkun
// grid. It assumes the grid exists.
QStringList TestPicker::shown(NomorAkun &p)
{
    auto *grid = p.findChild<QTableView *>("DaftarAkun");
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 0).data().toString();
    return out;
}

void TestPicker::opensWithTheYearsList_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("year's opening table") << "2003" << QStringList{"1.1.1.000", "9.9.9.999"};
    // The fixture gives 2004 no opening rows, and the picker then lists nothing instead of falling
    // back to the chart.
    QTest::newRow("year without rows") << "2004" << QStringList{};
    // No year table to list: the chart itself.
    QTest::newRow("no year") << "" << QStringList{"1.1.1.000", "1.1.11.000", "1.1.2.000", "2.1.1.000", "3.1.1.000"};
}

void TestPicker::opensWithTheYearsList()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);
    TestDb t;
    fixture(t.db());
    // Overrides the 2003 that init set, so the empty-year row shows the fallback to the chart.
    setActiveYear(year);
    QDialog caller;
    NomorAkun p(&caller);
    QCOMPARE(p.windowTitle(), QString("Daftar Nomor Akun"));
    QCOMPARE(shown(p), expected);
    // The picker opens with search by name selected, the prompt in the record label and the search
    // box limited to 30 characters.
    QVERIFY(p.findChild<QRadioButton *>("optNama")->isChecked());
    QCOMPARE(p.findChild<QLabel *>("lblRecord")->text(), QString("Pilih nomor akun yang dicari"));
    QCOMPARE(line(p, "txtCari")->maxLength(), 30);
}

void TestPicker::search_data()
{
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name, lower case") << false << "kas" << QStringList{"1.1.1.000", "1.1.11.000"};
    QTest::newRow("name, upper case") << false << "KAS KEC" << QStringList{"1.1.11.000"};
    QTest::newRow("name with a quote") << false << "o'b" << QStringList{"2.1.1.000"};
    QTest::newRow("percent is literal") << false << "0%" << QStringList{"3.1.1.000"};
    // As a LIKE wildcard, "_" would match any character and so every name. The empty list shows it
    // is matched as a plain underscore.
    QTest::newRow("underscore is literal") << false << "_" << QStringList{};
    // Clearing the search lists the whole chart, not the 2003 opening table shown at first, even
    // though the active year is set.
    QTest::newRow("empty text lists the chart")
        << false << "" << QStringList{"1.1.1.000", "1.1.11.000", "1.1.2.000", "2.1.1.000", "3.1.1.000"};
    QTest::newRow("number") << true << "11" << QStringList{"1.1.11.000"};
    QTest::newRow("number, text order") << true << "1.1." << QStringList{"1.1.1.000", "1.1.11.000", "1.1.2.000",
                                                                          "2.1.1.000", "3.1.1.000"};
    QTest::newRow("number does not match names") << true << "kas" << QStringList{};
}

void TestPicker::search()
{
    QFETCH(bool, byNumber);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TestDb t;
    fixture(t.db());
    QDialog caller;
    NomorAkun p(&caller);
    if (byNumber)
        p.findChild<QRadioButton *>("optNomor")->click();
    // Setting empty text on an already empty box emits no change. Typing "x" first and then
    // clearing makes the picker search for the empty text.
    line(p, "txtCari")->setText(text.isEmpty() ? "x" : text);
    if (text.isEmpty())
        line(p, "txtCari")->clear();
    QCOMPARE(shown(p), expected);
}

// Checks that the name/number option takes effect only on the next keystroke. Typing "1" by name
// matches only "Laba 100%". Switching to number leaves that list in place. The next "1" makes the
// text "11", which is searched by number.
void TestPicker::optionAppliesFromTheNextKeystroke()
{
    TestDb t;
    fixture(t.db());
    QDialog caller;
    NomorAkun p(&caller);
    QTest::keyClicks(line(p, "txtCari"), "1");
    QCOMPARE(shown(p), QStringList{"3.1.1.000"}); // "Laba 100%"
    p.findChild<QRadioButton *>("optNomor")->click();
    // Clicking the option alone does not search again.
    QCOMPARE(shown(p), QStringList{"3.1.1.000"});
    QTest::keyClicks(line(p, "txtCari"), "1");
    QCOMPARE(shown(p), QStringList{"1.1.11.000"});
}

// The record label shows the prompt after a search. It shows the count and current number once a
// row is clicked, and turns blank when the grid gains focus with no rows.
void TestPicker::recordLabel()
{
    TestDb t;
    fixture(t.db());
    QDialog caller;
    NomorAkun p(&caller);
    auto *label = p.findChild<QLabel *>("lblRecord");
    line(p, "txtCari")->setText("kas");
    QCOMPARE(label->text(), QString("Pilih nomor akun yang dicari"));
    auto *grid = p.findChild<QTableView *>("DaftarAkun");
    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(label->text(), QString("Total Record: 2, current record: 1.1.11.000"));
    line(p, "txtCari")->setText("nothing like it");
    // The label is only refreshed by the grid's focus-in, so the test delivers one directly.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(grid, &focusIn);
    QCOMPARE(label->text(), QString());
}

void TestPicker::callerCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("written");
    const QString n = "=1.1.11.000", name = "=Kas Kecil";
    // Codes 1 and 2 fill only the number, in the from or to box of the group window.
    QTest::newRow("1") << 1 << "KelompokNomorAkun" << QStringList{"txtAkunDari" + n};
    QTest::newRow("2") << 2 << "KelompokNomorAkun" << QStringList{"txtAkunSampai" + n};
    // The transaction and voucher windows get both name and number. "txtNamaAkun" sorts before
    // "txtNomorAkun".
    const QList<QPair<int, QString>> lineDialogs{
        {3, "TransaksiKasMasuk"},        {4, "TransaksiKasKeluar"},         {5, "TransaksiBankMasuk"},
        {6, "TransaksiBankKeluar"},      {8, "TransaksiJurnalMemorial"},    {10, "TransaksiJurnalPenyesuaian"},
        {11, "TransaksiVoucherKasMasuk"}, {12, "TransaksiVoucherKasKeluar"}, {13, "TransaksiVoucherBankMasuk"},
        {14, "TransaksiVoucherBankKeluar"}, {15, "TransaksiVoucherMemorial"}};
    for (const auto &[code, window] : lineDialogs)
        QTest::newRow(qPrintable(QString::number(code)))
            << code << window << QStringList{"txtNamaAkun" + name, "txtNomorAkun" + n};
    // The print windows take the name in a label and the number in a line edit.
    QTest::newRow("16") << 16 << "CetakMutasiPerAkun" << QStringList{"lblNamaAkun" + name, "txtNomorAkun" + n};
    QTest::newRow("17") << 17 << "CetakNeracaSaldo" << QStringList{"lblAkunDari" + name, "txtAkunDari" + n};
    QTest::newRow("18") << 18 << "CetakNeracaSaldo" << QStringList{"lblAKunSampai" + name, "txtAkunSampai" + n};
    QTest::newRow("19") << 19 << "CetakNeracaLajur" << QStringList{"lblAkunDari" + name, "txtAkunDari" + n};
    QTest::newRow("20") << 20 << "CetakNeracaLajur" << QStringList{"lblAKunSampai" + name, "txtAkunSampai" + n};
    // Codes with no entry write nothing, yet callerCodes still expects the picker to close as
    // Accepted.
    for (int code : {0, 7, 9, 21, 255})
        QTest::newRow(qPrintable("no caller " + QString::number(code))) << code << "TransaksiKasMasuk" << QStringList{};
    // Code 3 belongs to TransaksiKasMasuk. A caller with another objectName receives nothing, so
    // both code and window name must match.
    QTest::newRow("another window's code") << 3 << "TransaksiKasKeluar" << QStringList{};
}

void TestPicker::callerCodes()
{
    QFETCH(int, code);
    QFETCH(QString, window);
    QFETCH(QStringList, written);
    TestDb t;
    fixture(t.db());
    // With no active year the picker lists the chart, which gives a known row 1.
    setActiveYear("");
    // A caller holding every receiving control any code names.
    QDialog caller;
    caller.setObjectName(window);
    // The caller holds every receiving control, so the test can see that only the controls named
    // by the code receive text.
    for (const char *name : {"txtAkunDari", "txtAkunSampai", "txtNomorAkun", "txtNamaAkun"})
        (new QLineEdit(&caller))->setObjectName(name);
    for (const char *name : {"lblNamaAkun", "lblAkunDari", "lblAKunSampai"})
        (new QLabel(&caller))->setObjectName(name);

    // This is the caller code cmdOK_Click reads to decide which controls receive the chosen
    // account.
    modMarvesta::state().gAsalCariAkun = code;
    NomorAkun p(&caller);
    p.findChild<QTableView *>("DaftarAkun")->setCurrentIndex(
        p.findChild<QTableView *>("DaftarAkun")->model()->index(1, 0));
    p.cmdOK_Click();
    QStringList got;
    // The picker is itself a child of caller, so findChildren also finds the picker's own txtCari.
    // Requiring caller as the direct parent leaves only the receiving controls.
    for (QLineEdit *e : caller.findChildren<QLineEdit *>())
        if (!e->text().isEmpty() && e->objectName().startsWith("txt") && e->parentWidget() == &caller)
            got << e->objectName() + "=" + e->text();
    for (QLabel *l : caller.findChildren<QLabel *>())
        if (!l->text().isEmpty() && l->objectName().startsWith("lbl") && l->parentWidget() == &caller)
            got << l->objectName() + "=" + l->text();
    // Sorting removes any dependence on findChildren's order and matches the sorted lists in
    // callerCodes_data.
    got.sort();
    QCOMPARE(got, written);
    QCOMPARE(p.result(), int(QDialog::Accepted));
}

// cariAkun opens the picker modally for a caller window. The interceptor's callback acts on that
// dialog and returns its result, and opened records the name of each dialog shown.
void TestPicker::openedByACaller()
{
    TestDb t;
    fixture(t.db());
    QDialog caller;
    caller.setObjectName("TransaksiBankMasuk");
    auto *nomor = new QLineEdit(&caller);
    nomor->setObjectName("txtNomorAkun");
    auto *nama = new QLineEdit(&caller);
    nama->setObjectName("txtNamaAkun");

    // Enter in the search box chooses the current row.
    ModalInterceptor choose([](QDialog *d) {
        QTest::keyClicks(d->findChild<QLineEdit *>("txtCari"), "bni");
        QTest::keyClick(d->findChild<QLineEdit *>("txtCari"), Qt::Key_Return);
        return d->result();
    });
    NomorAkun::cariAkun(&caller, AccountPicker::TransaksiBankMasuk);
    QCOMPARE(choose.opened, QStringList{"NomorAkun"});
    // AccountPicker::TransaksiBankMasuk is stored as code 5, the same code callerCodes_data gives
    // that window.
    QCOMPARE(modMarvesta::state().gAsalCariAkun, 5);
    QCOMPARE(nomor->text(), QString("1.1.2.000"));
    QCOMPARE(nama->text(), QString("Bank BNI"));

    // Cancelling writes nothing, so the earlier choice stays in the caller.
    ModalInterceptor cancel([](QDialog *d) {
        d->findChild<QPushButton *>("cmdBatal")->click();
        return d->result();
    });
    NomorAkun::cariAkun(&caller, AccountPicker::TransaksiBankMasuk);
    QCOMPARE(cancel.opened, QStringList{"NomorAkun"});
    QCOMPARE(nomor->text(), QString("1.1.2.000"));
}

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
