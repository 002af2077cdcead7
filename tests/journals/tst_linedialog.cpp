/*
 * Exercises the journal line-entry dialog through a Setup that opens a JournalWindow of one kind
 * in add mode, types the rest of the entry number, and builds a JournalLineDialog over it. Tests
 * act on the dialog through its click handlers, through key and focus events sent straight to its
 * boxes, or through the fixture's fill with a FakePicker answering the account chooser. Messages
 * go to a MessageRecorder and modal dialogs to a ModalInterceptor, so checks read the recorder,
 * the widgets, the rows in the TestDb and a shared hand-over flag. init resets that shared state
 * before every test, and cleanup closes windows and drops fixed settings after it.
 */
#include "LineFixture.h"
#include "journals/LineAmounts.h"
#include "journals/ui/JournalWindow.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;
using namespace lines;

// The line-entry dialog over a journal window in add mode.
class TestLineDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // Each _data slot fills rows for the slot of the same name, which QtTest then runs once per
    // row.
    void opening_data();
    void opening();
    void okRefusals_data();
    void okRefusals();
    void rupiahAmounts_data();
    void rupiahAmounts();
    void dollarsTimesRate_data();
    void dollarsTimesRate();
    void productBeyondMoney();
    void foreignNoteOnce();
    void accountFromPickerOnly();
    void amountKeys();
    void centsFocusRules();
    void untickKeepsRupiah();
    void cancelClearsFlag();
    void screenshot();

private:
    struct Setup;
};

// Members are destroyed in reverse order, so the dialog goes before its parent window, and both go
// before the clock, interceptor, recorder and test database they rely on.
struct TestLineDialog::Setup
{
    TestDb t;
    MessageRecorder rec;
    FakePicker picker;
    ModalInterceptor modal;
    // Held for the whole Setup so the number the window proposes does not depend on the day the
    // test runs.
    FixedClock clock{QDate(2004, 2, 10)};
    std::unique_ptr<JournalWindow> window;
    std::unique_ptr<JournalLineDialog> dialog;

    // kind indexes JournalKind::all(); the rows of opening use indices 0 to 5.
    explicit Setup(int kind = 0)
    {
        const JournalKind &k = JournalKind::all()[kind];
        window = std::make_unique<JournalWindow>(k);
        // Tambah must come first: it puts the window in add mode and fills the proposed number
        // prefix that "001" is inserted after.
        window->cmdTambah_Click();
        get<QLineEdit>(*window, "txtNomor")->insert("001");
        dialog = std::make_unique<JournalLineDialog>(k, window.get());
    }
    Database &db() { return t.db(); }
    // Looks up a line edit inside the dialog by object name; a missing name fails inside get.
    QLineEdit *box(const char *name) { return get<QLineEdit>(*dialog, name); }
    QString description() { return get<QPlainTextEdit>(*window, "txtKeterangan")->toPlainText(); }
    // Opens a fresh dialog, as the window does for every line.
    void reopen() { dialog = std::make_unique<JournalLineDialog>(dialog->spec(), window.get()); }
    // Reopens first, so every stored line goes through a fresh dialog. Returns true only when OK
    // accepted; a refused OK leaves the result Rejected, as okRefusals checks.
    bool store(const LineInput &in)
    {
        reopen();
        fill(*dialog, picker, in);
        dialog->cmdOK_Click();
        return dialog->result() == QDialog::Accepted;
    }
};

namespace {

// The prefix the window proposes under the fixed clock and init's codes, followed by the "001"
// typed in Setup.
const QString Nomor = "KM/2004/02/001";

// Sends only a press, with no release, straight to the widget whatever has focus. The text travels
// with the event, so handlers that read it, such as "\b" for Backspace, see it.
void key(QWidget *w, Qt::Key k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Delivers the event directly, without moving the application's focus, so a focus handler can be
// run on its own.
void focus(QWidget *w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

void TestLineDialog::initTestCase()
{
    isolateTestEnvironment();
}

void TestLineDialog::init()
{
    // Clears the hand-over flag and the other shared state, so a value set by one test cannot leak
    // into the next.
    modMarvesta::resetState();
    setCodes();
}

void TestLineDialog::cleanup()
{
    // Closes every window a test left open, then drops any fixed settings so later code reads the
    // stored ones.
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

// One row per journal kind: the dialog's object name, its exact caption and the value the picker
// records as caller. The Memorial caption is compared with no space in it.
void TestLineDialog::opening_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("caller");
    QTest::newRow("KasMasuk") << 0 << "TransaksiKasMasuk"
                              << "Pengisian Transaksi" << 3;
    QTest::newRow("KasKeluar") << 1 << "TransaksiKasKeluar"
                               << "Pengisian Transaksi" << 4;
    QTest::newRow("BankMasuk") << 2 << "TransaksiBankMasuk"
                               << "Pengisian Transaksi" << 5;
    QTest::newRow("BankKeluar") << 3 << "TransaksiBankKeluar"
                                << "Pengisian Transaksi" << 6;
    QTest::newRow("Memorial") << 4 << "TransaksiJurnalMemorial"
                              << "PengisianTransaksi" << 8;
    QTest::newRow("Penyesuaian") << 5 << "TransaksiJurnalPenyesuaian"
                                 << "Pengisian Transaksi" << 10;
}

// Checks a fresh dialog before any input, then presses the account button to read which caller the
// picker saw.
void TestLineDialog::opening()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, caller);
    Setup s(kind);
    JournalLineDialog &d = *s.dialog;
    QCOMPARE(d.objectName(), name);
    QCOMPARE(d.windowTitle(), caption);
    QCOMPARE(get<QComboBox>(d, "cbJenisMutasi")->currentText(), QString());
    // Two sides to choose from, with none chosen yet.
    QCOMPARE(get<QComboBox>(d, "cbJenisMutasi")->count(), 2);
    QVERIFY(!get<QCheckBox>(d, "ckForeign")->isChecked());
    QVERIFY(!get<QLineEdit>(d, "txtNamaAkun")->isEnabled());
    // The dollar and rate boxes stay disabled until foreign is ticked; their cents boxes still
    // show "00".
    for (const char *b : {"txtUSD", "senUSD", "txtKurs", "senKurs"})
        QVERIFY(!s.box(b)->isEnabled());
    QCOMPARE(s.box("senUSD")->text(), QString("00"));
    QCOMPARE(s.box("senIDR")->text(), QString("00"));
    QVERIFY(s.box("txtJumlah")->isEnabled());
    QVERIFY(get<QPushButton>(d, "cmdOK")->isDefault());
    d.cmdAkun_Click();
    QCOMPARE(s.picker.caller, caller);
}

// Each row is input that OK must refuse, with the expected message text and title and the name of
// the widget that should get focus. An empty focus name means focus must not move. Together the
// rows fix the order of checks: account, then side, then a duplicate account, then the amount.
void TestLineDialog::okRefusals_data()
{
    QTest::addColumn<QString>("akun");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<QString>("sen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString sorvanta = "Sorvanta";
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "00"
                               << "Nomor akun transaksi tidak boleh kosong" << sorvanta << "txtNomorAkun";
    QTest::newRow("no side") << "1.1.11.002"
                             << ""
                             << "5"
                             << "00"
                             << "Jenis mutasi transaksi tidak boleh kosong" << sorvanta << "cbJenisMutasi";
    QTest::newRow("duplicate before amount") << "1.1.11.001"
                                             << "Kredit"
                                             << ""
                                             << "00"
                                             << "Nomor akun '1.1.11.001' sudah Anda entry"
                                             << "Nomor Akun"
                                             << "";
    // Cents alone do not count as an amount: "50" with an empty whole part is refused as empty.
    QTest::newRow("cents only") << "1.1.11.002"
                                << "Debet"
                                << ""
                                << "50"
                                << "Jumlah Mutasi tidak boleh kosong" << sorvanta << "txtJumlah";
    // Fifteen digits in the whole part are refused at OK. Fourteen digits are stored in
    // rupiahAmounts.
    QTest::newRow("beyond money") << "1.1.11.002"
                                  << "Debet"
                                  << "999999999999999"
                                  << "00"
                                  << "Jumlah IDR melebihi batas nilai uang yang dapat disimpan" << sorvanta
                                  << "txtJumlah";
}

// Shows the dialog and waits until it is active, so that QApplication::focusWidget reports real
// focus before and after OK.
void TestLineDialog::okRefusals()
{
    QFETCH(QString, akun);
    QFETCH(QString, side);
    QFETCH(QString, jumlah);
    QFETCH(QString, sen);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    Setup s;
    s.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    // The line the duplicate row collides with. In every row it must still be the only line
    // afterwards.
    line(s.db(), kasMasuk(), Nomor, "1.1.11.001", rp("5"), std::nullopt);
    auto &flag = modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).detailJurnalBerubah;
    // Set beforehand so the test can prove a refused OK leaves the flag alone.
    flag = true;
    fill(*s.dialog, s.picker, {akun, side, jumlah, sen});
    // Taken just before OK, for rows where focus must stay put.
    QWidget *before = QApplication::focusWidget();
    s.dialog->cmdOK_Click();
    QCOMPARE(s.rec.count(), 1);
    QCOMPARE(s.rec.last().text, text);
    QCOMPARE(s.rec.last().title, title);
    QCOMPARE(s.rec.last().icon, ui::Icon::Critical);
    QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? before : s.dialog->findChild<QWidget *>(focus));
    QCOMPARE(s.dialog->result(), int(QDialog::Rejected));
    QVERIFY(s.dialog->isVisible());
    QCOMPARE(count(s.db(), "DETAILKASMASUK", Nomor), 1);
    QVERIFY(flag);
    QCOMPARE(s.description(), QString());
    // The number the lines are stored under is fixed from the first OK on.
    QVERIFY(!get<QLineEdit>(*s.window, "txtNomor")->isEnabled());
}

// Worked cases of whole plus cents. A single cents digit "5" is stored as .05, the same as "05".
// Zero is stored as 0, and a fourteen-digit whole part keeps its cents exactly.
void TestLineDialog::rupiahAmounts_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<QString>("sen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("debit with cents") << "Debet"
                                      << "1500000"
                                      << "50"
                                      << "1500000.50";
    QTest::newRow("credit, cents 05") << "Kredit"
                                      << "1500000"
                                      << "05"
                                      << "1500000.05";
    QTest::newRow("single cents digit") << "Debet"
                                        << "1500000"
                                        << "5"
                                        << "1500000.05";
    QTest::newRow("zero") << "Kredit"
                          << "0"
                          << "00"
                          << "0";
    QTest::newRow("14 digits exact") << "Debet"
                                     << "12345678901234"
                                     << "56"
                                     << "12345678901234.56";
}

// The account comes padded with blanks but is looked up without them, so the line must be stored
// under the trimmed number. The other side and the dollar fields stay empty, and a rupiah line
// leaves the description alone.
void TestLineDialog::rupiahAmounts()
{
    QFETCH(QString, side);
    QFETCH(QString, jumlah);
    QFETCH(QString, sen);
    QFETCH(QString, stored);
    Setup s;
    QVERIFY(s.store({" 1.1.11.001 ", side, jumlah, sen}));
    QCOMPARE(s.rec.count(), 0);
    const auto l = lines::stored(s.db(), kasMasuk(), Nomor, "1.1.11.001");
    QVERIFY(l);
    // Wrapped in optional so it compares directly with the optional column value.
    const std::optional<Money> expected = rp(qPrintable(stored));
    QCOMPARE(side == "Debet" ? l->debet : l->kredit, expected);
    QVERIFY(!(side == "Debet" ? l->kredit : l->debet));
    QVERIFY(!l->dolar && !l->kurs);
    QVERIFY(modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).detailJurnalBerubah);
    QCOMPARE(s.description(), QString());
}

// The rows come from the shared fixture and give dollars and rate, each with cents, plus the
// rupiah whole part and cents expected from their product.
void TestLineDialog::dollarsTimesRate_data()
{
    dollarsTimesRateRows();
}

// With foreign ticked, the dialog fills txtJumlah and senIDR from dollars times rate as the boxes
// change. OK then stores that product as the credit, and the dollars and the rate as typed.
void TestLineDialog::dollarsTimesRate()
{
    QFETCH(QString, usd);
    QFETCH(QString, senUsd);
    QFETCH(QString, kurs);
    QFETCH(QString, senKurs);
    QFETCH(QString, whole);
    QFETCH(QString, cents);
    Setup s;
    // Account and side only; the amounts are set field by field below.
    LineInput in{"2.1", "Kredit"};
    in.foreign = true;
    in.usd = usd;
    in.senUsd = senUsd;
    in.kurs = kurs;
    in.senKurs = senKurs;
    fill(*s.dialog, s.picker, in);
    QCOMPARE(s.box("txtJumlah")->text(), whole);
    QCOMPARE(s.box("senIDR")->text(), cents);
    s.dialog->cmdOK_Click();
    const auto l = stored(s.db(), kasMasuk(), Nomor, "2.1");
    QVERIFY(l);
    QCOMPARE(l->kredit, LineAmounts::value(whole, cents));
    QCOMPARE(l->dolar, LineAmounts::value(usd, senUsd));
    QCOMPARE(l->kurs, LineAmounts::value(kurs, senKurs));
}

// A dollar amount whose product with the rate overflows shows one message and clears the rupiah
// amount, even after a second overflowing value and a focus-in on the rupiah box. After a valid
// value, the next overflow shows a message again.
void TestLineDialog::productBeyondMoney()
{
    Setup s;
    get<QCheckBox>(*s.dialog, "ckForeign")->setChecked(true);
    s.box("txtKurs")->setText("10000");
    s.box("txtUSD")->setText("10000000000");
    // 10000000000 × 10000 = 100000000000000 still fits and is shown.
    QCOMPARE(s.box("txtJumlah")->text(), QString("100000000000000"));
    s.box("txtUSD")->setText("100000000000");
    s.box("txtUSD")->setText("1000000000000");
    // Focus-in normally recomputes the rupiah amount; here it must neither show a stale amount nor
    // add a message.
    focus(s.box("txtJumlah"), QEvent::FocusIn);
    // One message, and no stale amount left to store.
    QCOMPARE(s.rec.count(), 1);
    QCOMPARE(s.rec.last().text, QString("Jumlah USD dikali Kurs USD melebihi batas nilai uang yang dapat disimpan"));
    QCOMPARE(s.box("txtJumlah")->text(), QString());
    QCOMPARE(s.box("senIDR")->text(), QString("00"));
    s.box("txtUSD")->setText("2");
    // 2 × 10000 = 20000, so the overflow state is left behind.
    QCOMPARE(s.box("txtJumlah")->text(), QString("20000"));
    s.box("txtUSD")->setText("100000000000");
    QCOMPARE(s.rec.count(), 2);
}

// The first dollar line appends a rate and dollar note to the window's description. Later lines,
// in dollars at another rate or in rupiah, find the note already there and add nothing. A
// lowercase look-alike does not count as the note.
void TestLineDialog::foreignNoteOnce()
{
    Setup s;
    auto *keterangan = get<QPlainTextEdit>(*s.window, "txtKeterangan");
    keterangan->setPlainText("Iuran");
    LineInput dollar{"1.1", "Debet"};
    dollar.foreign = true;
    dollar.usd = "100";
    dollar.senUsd = "50";
    dollar.kurs = "9250";
    QVERIFY(s.store(dollar));
    // 100 dollars and 50 cents show as 100.5. The rate cents stay at their default, so the rate
    // shows as 9250.
    QCOMPARE(s.description(), QString("Iuran Kurs 1 USD= IDR 9250 ,Jumlah Transaksi USD= 100.5"));
    const auto l = stored(s.db(), kasMasuk(), Nomor, "1.1");
    // 100.5 × 9250 = 929625.
    QCOMPARE(l->debet, std::optional<Money>(rp("929625")));
    QCOMPARE(l->dolar, std::optional<Money>(rp("100.5")));
    QCOMPARE(l->kurs, std::optional<Money>(rp("9250")));

    dollar.akun = "1.2";
    dollar.kurs = "9300";
    // A second rate does not replace or repeat the note.
    QVERIFY(s.store(dollar));
    QCOMPARE(s.description(), QString("Iuran Kurs 1 USD= IDR 9250 ,Jumlah Transaksi USD= 100.5"));
    QVERIFY(s.store({"1.3", "Kredit", "5"}));
    QCOMPARE(s.description(), QString("Iuran Kurs 1 USD= IDR 9250 ,Jumlah Transaksi USD= 100.5"));

    // The marker is matched in its own letter case.
    keterangan->setPlainText("kurs 1 usd lama");
    dollar.akun = "1.4";
    QVERIFY(s.store(dollar));
    // The note carries the rate of this line, 9300.
    QCOMPARE(s.description(), QString("kurs 1 usd lama Kurs 1 USD= IDR 9300 ,Jumlah Transaksi USD= 100.5"));
    QCOMPARE(s.rec.count(), 0);
}

// Any key in the account box opens the picker instead of typing. A chosen account fills number and
// name; a cancel leaves both as they were.
void TestLineDialog::accountFromPickerOnly()
{
    Setup s;
    QLineEdit *akun = s.box("txtNomorAkun");
    s.picker.nomor = "1.1.11.001";
    s.picker.nama = "Kas Besar";
    // The digit itself is never entered; the picker's number replaces the text.
    key(akun, Qt::Key_5, "5");
    QCOMPARE(akun->text(), QString("1.1.11.001"));
    QCOMPARE(s.box("txtNamaAkun")->text(), QString("Kas Besar"));
    s.picker.cancel = true;
    key(akun, Qt::Key_Backspace, "\b");
    QCOMPARE(s.picker.opened, 2);
    // Both openings went through the modal interceptor under the name NomorAkun.
    QCOMPARE(s.modal.opened, (QStringList{"NomorAkun", "NomorAkun"}));
    QCOMPARE(akun->text(), QString("1.1.11.001"));
    QCOMPARE(s.box("txtNamaAkun")->text(), QString("Kas Besar"));
    // A long number from the chart stays whole.
    s.picker.cancel = false;
    s.picker.nomor = "1.1.11.001.0001.02";
    s.dialog->cmdAkun_Click();
    QCOMPARE(akun->text(), s.picker.nomor);

    auto *side = get<QComboBox>(*s.dialog, "cbJenisMutasi");
    key(side, Qt::Key_D, "D");
    // A typed letter does not select a side; the index stays -1.
    QCOMPARE(side->currentIndex(), -1);
}

// Only digits and Backspace reach txtJumlah; the comma, period, minus, letter and space are
// dropped, so "1,.-a 2" leaves "12".
void TestLineDialog::amountKeys()
{
    Setup s;
    QLineEdit *jumlah = s.box("txtJumlah");
    for (const auto &[k, text] : std::initializer_list<std::pair<Qt::Key, QString>>{{Qt::Key_1, "1"},
                                                                                    {Qt::Key_Comma, ","},
                                                                                    {Qt::Key_Period, "."},
                                                                                    {Qt::Key_Minus, "-"},
                                                                                    {Qt::Key_A, "a"},
                                                                                    {Qt::Key_Space, " "},
                                                                                    {Qt::Key_2, "2"}})
        key(jumlah, k, text);
    QCOMPARE(jumlah->text(), QString("12"));
    key(jumlah, Qt::Key_Backspace, "\b");
    QCOMPARE(jumlah->text(), QString("1"));
    // Enter in an amount box presses OK, the default button.
    key(jumlah, Qt::Key_Return, "\r");
    // OK ran its checks, and the first one, on the empty account, answered.
    QCOMPARE(s.rec.lastText(), QString("Nomor akun transaksi tidak boleh kosong"));

    // A full rupiah or rate cents box starts over with the next key, whatever it is.
    QLineEdit *senIdr = s.box("senIDR");
    // An empty cents box takes the digit.
    key(senIdr, Qt::Key_9, "9");
    QCOMPARE(senIdr->text(), QString("9"));
    senIdr->setText("45");
    // The full box is cleared by the key, and the letter itself is not entered.
    key(senIdr, Qt::Key_X, "x");
    QCOMPARE(senIdr->text(), QString());
    senIdr->setText("45");
    key(senIdr, Qt::Key_Backspace, "\b");
    QCOMPARE(senIdr->text(), QString());

    // Ticking foreign enables the dollar boxes so the keys below reach them.
    get<QCheckBox>(*s.dialog, "ckForeign")->setChecked(true);
    QLineEdit *senUsd = s.box("senUSD");
    senUsd->setText("12");
    // The cursor sits at the end, so an accepted digit would be appended.
    senUsd->setCursorPosition(2);
    key(senUsd, Qt::Key_3, "3");
    // Unlike the rupiah and rate cents, a full dollar cents box refuses the key and keeps its
    // text.
    QCOMPARE(senUsd->text(), QString("12"));
    QLineEdit *usd = s.box("txtUSD");
    // Fifteen digits is the limit: a sixteenth is refused.
    usd->setText(QString(15, '9'));
    key(usd, Qt::Key_1, "1");
    QCOMPARE(usd->text(), QString(15, '9'));
}

// Worked numbers: 10 × 9000.50 = 90005.00, and 10 × 9000 = 90000. Leaving a cents box empty fills
// it with "00" and recomputes the product. Entering a cents box selects its text so the next digit
// replaces it.
void TestLineDialog::centsFocusRules()
{
    Setup s;
    get<QCheckBox>(*s.dialog, "ckForeign")->setChecked(true);
    QLineEdit *senKurs = s.box("senKurs");
    QLineEdit *senUsd = s.box("senUSD");
    s.box("txtUSD")->setText("10");
    s.box("txtKurs")->setText("9000");
    senKurs->setText("50");
    QCOMPARE(s.box("txtJumlah")->text(), QString("90005"));
    // Typed rate cents are kept when the box is left.
    focus(senKurs, QEvent::FocusOut);
    QCOMPARE(senKurs->text(), QString("50"));
    QCOMPARE(s.box("txtJumlah")->text(), QString("90005"));
    senKurs->clear();
    focus(senKurs, QEvent::FocusOut);
    // The emptied rate cents become "00", which takes the product back to 90000.
    QCOMPARE(senKurs->text(), QString("00"));
    QCOMPARE(s.box("txtJumlah")->text(), QString("90000"));
    senUsd->clear();
    focus(senUsd, QEvent::FocusOut);
    QCOMPARE(senUsd->text(), QString("00"));
    focus(senUsd, QEvent::FocusIn);
    QCOMPARE(senUsd->selectedText(), QString("00"));

    // A hand-typed rupiah amount holds until the rupiah box gets the focus again.
    s.box("txtJumlah")->setText("1");
    s.box("senIDR")->setText("23");
    // Focus on the rupiah box recomputes from dollars and rate and overwrites the hand-typed 1.23.
    focus(s.box("txtJumlah"), QEvent::FocusIn);
    QCOMPARE(s.box("txtJumlah")->text(), QString("90000"));
    QCOMPARE(s.box("senIDR")->text(), QString("00"));
}

// 12.34 × 9500.50 = 117236.17. Unticking keeps that rupiah amount but empties the dollar and rate
// boxes, sets their cents to "00" and disables them. Ticking again enables them empty.
void TestLineDialog::untickKeepsRupiah()
{
    Setup s;
    auto *foreign = get<QCheckBox>(*s.dialog, "ckForeign");
    foreign->setChecked(true);
    s.box("txtUSD")->setText("12");
    s.box("senUSD")->setText("34");
    s.box("txtKurs")->setText("9500");
    s.box("senKurs")->setText("50");
    foreign->setChecked(false);
    QCOMPARE(s.box("txtJumlah")->text(), QString("117236"));
    QCOMPARE(s.box("senIDR")->text(), QString("17"));
    for (const auto &[name, text] : {std::pair{"txtUSD", ""}, {"senUSD", "00"}, {"txtKurs", ""}, {"senKurs", "00"}}) {
        QCOMPARE(s.box(name)->text(), QString(text));
        QVERIFY(!s.box(name)->isEnabled());
    }
    foreign->setChecked(true);
    QVERIFY(s.box("txtUSD")->isEnabled());
    QCOMPARE(s.box("txtUSD")->text(), QString());
}

// Storing a line sets the hand-over flag, and cancelling a later dialog clears it, though the
// first line stays stored. Nothing of the cancelled line is written, and cmdHelp records no
// message.
void TestLineDialog::cancelClearsFlag()
{
    Setup s;
    auto &flag = modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).detailJurnalBerubah;
    QVERIFY(s.store({"1.1", "Debet", "5"}));
    QVERIFY(flag);
    // A new dialog without storing, so Cancel acts on an unsaved line.
    s.reopen();
    fill(*s.dialog, s.picker, {"1.2", "Debet", "5"});
    s.dialog->cmdCancel_Click();
    QVERIFY(!flag);
    QCOMPARE(s.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(count(s.db(), "DETAILKASMASUK", Nomor), 1);
    get<QPushButton>(*s.dialog, "cmdHelp")->click();
    QCOMPARE(s.rec.count(), 0);
}

// Fills the same foreign example as untickKeepsRupiah and sets the account name directly so it
// appears in the saved picture.
void TestLineDialog::screenshot()
{
    Setup s;
    LineInput in{"1.1.11.001", "Debet"};
    in.foreign = true;
    in.usd = "12";
    in.senUsd = "34";
    in.kurs = "9500";
    in.senKurs = "50";
    fill(*s.dialog, s.picker, in);
    s.box("txtNamaAkun")->setText("Kas Besar");
    saveScreenshot(*s.dialog, "line-dialog-dollars.png");
}

// Creates the QApplication and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLineDialog)
#include "tst_linedialog.moc"
