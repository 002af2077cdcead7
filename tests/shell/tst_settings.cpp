/*
 * Exercises the company and accounting-period settings along three paths. SetupStore::load creates
 * the single SETUPSISTEM and MARVESTA rows when they are absent. The SetupSistem dialog's OK
 * checks the period, then writes both rows or neither. SystemSettings readers query the stored
 * rows at each call. Each test uses a fresh TestDb, drives widgets by object name, and checks
 * boxes through MessageRecorder and stored values through SQL. The URLAddress dialog and the
 * website label are checked against a substituted URL handler.
 */
#include "db/Dates.h"
#include "shell/SystemSettings.h"
#include "shell/ui/SetupSistem.h"
#include "shell/ui/URLAddress.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/TextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The settings rows, as every subsystem reads them, and the set-up window.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void firstOpeningCreatesRows();
    void savePeriodThenReload();
    void refusals_data();
    void refusals();
    void cancelKeepsStoredValues();
    void storedTextsKeptWhole();
    void readAsStoredAtEachUse();
    void failedSaveWritesNothing();
    void keyFilters();
    void webAddress();
    void enterRunsOk();

private:
    // Fills the six period combo boxes' edit texts, start day, month name and year, then the same
    // for the end; nothing is checked until cmdOK_Click.
    static void setPeriod(SetupSistem &w, const QString &d1, const QString &m1, const QString &y1, const QString &d2,
                          const QString &m2, const QString &y2);
};

void TestSettings::setPeriod(SetupSistem &w, const QString &d1, const QString &m1, const QString &y1,
                             const QString &d2, const QString &m2, const QString &y2)
{
    const char *names[] = {"TanggalAwal", "BulanAwal", "TahunAwal", "TanggalAkhir", "BulanAkhir", "TahunAkhir"};
    const QString values[] = {d1, m1, y1, d2, m2, y2};
    // Names and values pair by index, so both arrays must keep the same six-entry order.
    for (int i = 0; i < 6; ++i)
        w.findChild<QComboBox *>(names[i])->setEditText(values[i]);
}

void TestSettings::firstOpeningCreatesRows()
{
    TestDb t;
    // A reader of the settings writes nothing: a missing row reads as empty.
    QCOMPARE(SystemSettings::tahunAwal(), QString());
    // The empty read above left MARVESTA without a row.
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM MARVESTA").toInt(), 0);
    SetupStore::load(t.db());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM SETUPSISTEM WHERE jenis = 'perusahaan'").toInt(), 1);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM MARVESTA WHERE jenis = 'jurnal'").toInt(), 1);
    // A second load adds nothing: each table keeps one row.
    SetupStore::load(t.db());
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM SETUPSISTEM").toInt(), 1);
    QCOMPARE(t.db().scalar("SELECT COUNT(*) FROM MARVESTA").toInt(), 1);
}

void TestSettings::savePeriodThenReload()
{
    TestDb t;
    MessageRecorder rec;
    {
        SetupSistem w;
        setPeriod(w, "1", "January", "2004", "31", "December", "2004");
        w.findChild<QLineEdit *>("txtKasMasuk")->setText(" KM ");
        w.findChild<QLineEdit *>("txtNamaPers")->setText("  Dana Pensiun Bentarsa ");
        // The second text replaces the first; the apostrophe and ampersand must reach the row
        // unchanged.
        w.findChild<QLineEdit *>("txtNamaPers")->setText("O'Neil & Co");
        w.cmdOK_Click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(Dates::fromSql(t.db().scalar("SELECT awalperiode FROM MARVESTA WHERE jenis = 'jurnal'")),
             QDate(2004, 1, 1));
    QCOMPARE(Dates::fromSql(t.db().scalar("SELECT akhirperiode FROM MARVESTA WHERE jenis = 'jurnal'")),
             QDate(2004, 12, 31));
    // The blanks typed around " KM " are trimmed before storing.
    QCOMPARE(t.db().scalar("SELECT kasmasuk FROM MARVESTA").toString(), QString("KM"));
    QCOMPARE(t.db().scalar("SELECT namaperusahaan FROM SETUPSISTEM").toString(), QString("O'Neil & Co"));
    // The year reader derives "2004" from the stored start date.
    QCOMPARE(SystemSettings::tahunAwal(), QString("2004"));
    const SetupValues v = SystemSettings::values();
    // The end date 2004-12-31 reads back as day "31" and month name "December".
    QCOMPARE(v.tanggalAkhir, QString("31"));
    QCOMPARE(v.bulanAkhir, QString("December"));
    QCOMPARE(v.kasMasuk, QString("KM"));
}

void TestSettings::refusals_data()
{
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QString>("message");
    // 2004 against 2005: both bounds must fall in one year.
    QTest::newRow("years differ") << QStringList{"1", "January", "2004", "31", "December", "2005"}
                                  << "Tahun dalam satu perode akuntansi harus sama";
    // April has 30 days, so 31 April is refused.
    QTest::newRow("31 April") << QStringList{"31", "April", "2004", "31", "December", "2004"}
                              << "Tanggal awal periode tidak ada dalam kalender";
    // 2004 is a leap year, so February ends on the 29th and the 30th is refused.
    QTest::newRow("30 February") << QStringList{"1", "January", "2004", "30", "February", "2004"}
                                 << "Tanggal akhir periode tidak ada dalam kalender";
}

void TestSettings::refusals()
{
    QFETCH(QStringList, period);
    QFETCH(QString, message);
    TestDb t;
    MessageRecorder rec;
    SetupSistem w;
    // A changed company name would show up in SETUPSISTEM if anything were written before the
    // refusal.
    w.findChild<QLineEdit *>("txtNamaPers")->setText("changed");
    setPeriod(w, period[0], period[1], period[2], period[3], period[4], period[5]);
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, QString("Periode Akuntansi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // 0 means the dialog was not accepted and stays open.
    QCOMPARE(w.result(), 0);
    // Nothing was written, not even the company row.
    QVERIFY(t.db().scalar("SELECT namaperusahaan FROM SETUPSISTEM").isNull());
    QVERIFY(t.db().scalar("SELECT awalperiode FROM MARVESTA").isNull());
}

void TestSettings::cancelKeepsStoredValues()
{
    TestDb t;
    {
        SetupSistem w;
        w.findChild<QLineEdit *>("txtKasKeluar")->setText("KK");
        // Saved with no period typed; this OK raises no refusal.
        w.cmdOK_Click();
    }
    {
        SetupSistem w;
        QCOMPARE(w.findChild<QLineEdit *>("txtKasKeluar")->text(), QString("KK"));
        w.findChild<QLineEdit *>("txtKasKeluar")->setText("XX");
        w.findChild<QPushButton *>("cmdCancel")->click();
    }
    // Both the reader and the row still hold the value saved before Cancel.
    QCOMPARE(SystemSettings::values().kasKeluar, QString("KK"));
    QCOMPARE(t.db().scalar("SELECT kaskeluar FROM MARVESTA").toString(), QString("KK"));
}

// A stored text as long as its column, counted in characters, is shown and saved back whole.
void TestSettings::storedTextsKeptWhole()
{
    TestDb t;
    MessageRecorder rec;
    SetupStore::load(t.db()); // creates the rows
    // 47 x's, one emoji, y and a blank make 50 characters, the txtNamaPers limit, though
    // QString::size gives 51 because the emoji takes two UTF-16 units.
    const QString name = QString(47, 'x') + QString::fromUtf8("\U0001F4B0") + "y ";
    // Four characters, the code limit, in five UTF-16 units.
    const QString code = QString::fromUtf8("K\U0001F4B0M/");
    t.db().exec("UPDATE SETUPSISTEM SET namaperusahaan = ?", {name});
    t.db().exec("UPDATE MARVESTA SET kasmasuk = ?", {code});
    SetupSistem w;
    QCOMPARE(w.findChild<QLineEdit *>("txtNamaPers")->text(), name);
    setPeriod(w, "1", "January", "2004", "31", "December", "2004");
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 0);
    // Compared whole, including the trailing blank.
    QCOMPARE(t.db().scalar("SELECT namaperusahaan FROM SETUPSISTEM").toString(), name);
    QCOMPARE(t.db().scalar("SELECT kasmasuk FROM MARVESTA").toString(), code);
}

// Readers get what is stored when they ask: not a copy of an earlier read, and not what the set-up
// window shows while it is being edited.
void TestSettings::readAsStoredAtEachUse()
{
    TestDb t;
    // Before load there is no row, so the year reads as empty.
    QCOMPARE(SystemSettings::tahunAwal(), QString());
    SetupStore::load(t.db());
    t.db().exec("UPDATE MARVESTA SET kasmasuk = 'KM', awalperiode = ?, akhirperiode = ? WHERE jenis = 'jurnal'",
                {Sql::date(QDate(2003, 1, 1)), Sql::date(QDate(2003, 12, 31))});
    // A direct update is seen at once, with no earlier read reused.
    QCOMPARE(SystemSettings::tahunAwal(), QString("2003"));
    QCOMPARE(SystemSettings::tahunAkhir(), QString("2003"));
    MessageRecorder rec;
    SetupSistem w;
    QCOMPARE(w.findChild<QLineEdit *>("txtKasMasuk")->text(), QString("KM"));
    QCOMPARE(w.findChild<QComboBox *>("TahunAwal")->currentText(), QString("2003"));
    w.findChild<QLineEdit *>("txtKasMasuk")->setText("KX");
    setPeriod(w, "1", "January", "2004", "31", "December", "2004");
    // Edits in the open window stay invisible to readers until OK saves them.
    QCOMPARE(SystemSettings::values().kasMasuk, QString("KM"));
    QCOMPARE(SystemSettings::tahunAwal(), QString("2003"));
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(SystemSettings::values().kasMasuk, QString("KX"));
    QCOMPARE(SystemSettings::tahunAwal(), QString("2004"));
    QCOMPARE(SystemSettings::values().tanggalAkhir, QString("31"));
    QCOMPARE(SystemSettings::values().bulanAkhir, QString("December"));
}

void TestSettings::failedSaveWritesNothing()
{
    TestDb t;
    MessageRecorder rec;
    SetupSistem w;
    w.findChild<QLineEdit *>("txtNamaPers")->setText("Dana Pensiun Bentarsa");
    setPeriod(w, "1", "January", "2004", "31", "December", "2004");
    // The company row can be written, the journal row cannot.
    t.db().exec("ALTER TABLE MARVESTA RENAME TO MARVESTA_GONE");
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith("Setup Sistem"));
    QCOMPARE(w.result(), 0);
    // The company row's write did not stay after the journal row's write failed.
    QVERIFY(t.db().scalar("SELECT namaperusahaan FROM SETUPSISTEM").isNull());
}

void TestSettings::keyFilters()
{
    TestDb t;
    SetupSistem w;
    for (const char *name : {"TanggalAwal", "BulanAwal", "TahunAwal", "TanggalAkhir", "BulanAkhir", "TahunAkhir"}) {
        auto *box = w.findChild<QComboBox *>(name);
        box->setEditText("");
        // Digits and letters alike, typed into the line edit or the box itself, leave the text
        // empty.
        QTest::keyClicks(box->lineEdit(), "2a");
        QTest::keyClicks(box, "J");
        QCOMPARE(box->currentText(), QString());
    }
    auto *pos = w.findChild<QLineEdit *>("txtKodePos");
    // "12a3-" keeps only its digits, giving "123".
    QTest::keyClicks(pos, "12a3-");
    QCOMPARE(pos->text(), QString("123"));
    // With the limit of 5, only "45" of "4567" is added.
    QTest::keyClicks(pos, "4567");
    QCOMPARE(pos->text(), QString("12345"));
    const QList<std::pair<const char *, int>> limits{
        {"txtNamaPers", 50},  {"txtGedung", 50},        {"txtTelepon", 50},    {"txtFax", 50},
        {"txtKodePos", 5},    {"txtKasMasuk", 4},       {"txtKasKeluar", 4},   {"txtBankMasuk", 4},
        {"txtBankKeluar", 4}, {"txtJurnalMemorial", 4}, {"txtPenyesuaian", 4}, {"txtJurnalBalik", 4}};
    for (const auto &[name, limit] : limits)
        QCOMPARE(ui::textLimit(w.findChild<QLineEdit *>(name)), limit);
}

void TestSettings::webAddress()
{
    TestDb t;
    MessageRecorder rec;
    SetupSistem w;
    QLabel *label = w.findChild<QLabel *>("lblWebsite");
    label->setText("www.bentarsa.example");
    {
        // The dialog starts with the label's text; OK trims the blanks and writes the result back
        // to the label.
        URLAddress dlg(label);
        auto *box = dlg.findChild<QLineEdit *>("txtWebSite");
        QCOMPARE(box->text(), QString("www.bentarsa.example"));
        box->setText("  https://dapen.example/  ");
        dlg.cmdOK_Click();
    }
    QCOMPARE(label->text(), QString("https://dapen.example/"));
    {
        URLAddress dlg(label);
        dlg.findChild<QLineEdit *>("txtWebSite")->setText("ignored");
        dlg.findChild<QPushButton *>("cmdCancel")->click();
    }
    QCOMPARE(label->text(), QString("https://dapen.example/"));

    QList<QUrl> opened;
    // Records URLs instead of opening them; returning true reports success.
    ui::setUrlHandler([&opened](const QUrl &u) {
        opened << u;
        return true;
    });
    w.lblWebsite_Click();
    label->setText("file:///etc/passwd");
    w.lblWebsite_Click();
    label->setText("www.bentarsa.example");
    // An address without a scheme is opened as http.
    w.lblWebsite_Click();
    // An empty address opens nothing and says nothing.
    label->setText("");
    w.lblWebsite_Click();
    // Resets the handler, which holds a reference to the local list that ends with this test.
    ui::setUrlHandler({});
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].toString(), QString("https://dapen.example/"));
    QCOMPARE(opened[1].scheme(), QString("http"));
    QCOMPARE(rec.count(), 1); // the file address was refused
}

void TestSettings::enterRunsOk()
{
    TestDb t;
    MessageRecorder rec;
    SetupSistem w;
    // The years differ, so every run of OK raises the same refusal.
    setPeriod(w, "1", "January", "2004", "31", "December", "2005");
    auto *address = w.findChild<QPlainTextEdit *>("txtAlamat");
    // Return in a line edit, Return in the address box and Enter in a combo each run OK, giving
    // three boxes.
    QTest::keyClick(w.findChild<QLineEdit *>("txtGedung"), Qt::Key_Return);
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClick(w.findChild<QComboBox *>("BulanAkhir"), Qt::Key_Enter);
    QCOMPARE(rec.count(), 3);
    QCOMPARE(rec.last().text, QString("Tahun dalam satu perode akuntansi harus sama"));
    // Return in the address box ran OK instead of adding a line break.
    QCOMPARE(address->toPlainText(), QString());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
