/*
 * Drives the posting and unposting windows through Qt Test, and each test function builds its own
 * TestDb. The tests check the widgets at rest, the messages caught by MessageRecorder, whether the
 * window stays open, and the balances and posted flags left in the database. Several cases seed
 * four monthly cash-in journals through books() and set an active year with setActiveYear. They
 * then press OK, either with a mouse click or by calling cmdOK_Click directly. Refusal and failure
 * cases compare a database snapshot taken before and after, to show that nothing was written.
 * PaintWatch hooks the progress label so the visible steps of a run can be compared in order.
 */
#include "posting/PostingFixture.h"
#include "posting/ui/FrmPosting.h"
#include "posting/ui/FrmUnposting.h"
#include "posting/ui/PostingWindows.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace fx;

namespace {
// Keeps what the progress label shows each time it is painted during a run, with the
// bar's value and maximum at that moment.
class PaintWatch : public QObject
{
public:
    // The filter sits on the label alone, so only the label's own events reach eventFilter. The
    // bar is read rather than watched, so a change to the bar is recorded only when the label next
    // repaints.
    PaintWatch(QLabel *label, QProgressBar *bar) : m_label(label), m_bar(bar) { label->installEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The entry joins the text and value/maximum, e.g. "Posting Jurnal: KM/2004/001 0/3". It
        // is kept only on a Paint event that differs from the last entry, so repeated repaints of
        // the same state collapse into one.
        const QString now = QStringLiteral("%1 %2/%3").arg(m_label->text()).arg(m_bar->value()).arg(m_bar->maximum());
        if (e->type() == QEvent::Paint && (shown.isEmpty() || shown.last() != now))
            shown << now;
        // Returning false lets the label handle every event as usual.
        return false;
    }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
};

// Seeds a Debet account opening at 100 and a Kredit account opening at 0. It then adds one cash-in
// journal on the 10th of each month from January to April, each debiting the first account and
// crediting the second by 10. The month is padded to three digits, so month 3 gives KM/2004/003.
void books(Database &db)
{
    account(db, "1.1.1.000", "Debet", "100");
    account(db, "4.1.1.000", "Kredit", "0");
    for (int month : {1, 2, 3, 4}) {
        const QString nomor = QString("KM/2004/%1").arg(month, 3, 10, QChar('0'));
        journal(db, "Kas Masuk", nomor, QDate(2004, month, 10));
        line(db, "Kas Masuk", nomor, "1.1.1.000", "10", "");
        line(db, "Kas Masuk", nomor, "4.1.1.000", "", "10");
    }
}
} // namespace

// The posting and unposting windows.
class TestPostingWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init before every test function, so setFixed receives std::nullopt ahead of
    // each one.
    void init() { SystemSettings::setFixed(std::nullopt); }
    void postingWindowAtRest();
    void postingRunShowsProgressAndCloses();
    void nothingToPostKeepsTheMonth();
    void missingAccountsShowTheList();
    void failureNamesTheJournal();
    void activeYearRefusals_data();
    void activeYearRefusals();
    void enterInMonthListMovesToOk();
    void unpostingRun();
    void unpostingRefusals_data();
    void unpostingRefusals();
    void screenshots();
};

void TestPostingWindows::initTestCase()
{
    isolateTestEnvironment();
    // This is the only registration call here, and postingWindowAtRest later relies on it having
    // made frmUnposting available too.
    registerPostingWindows();
    // The name gets a factory that returns a bare QDialog with that object name, which is the name
    // missingAccountsShowTheList expects ModalInterceptor to record.
    ui::registerWindow("NomorAkunTidakAda", [](QWidget *parent) {
        auto *d = new QDialog(parent);
        d->setObjectName("NomorAkunTidakAda");
        return d;
    });
}

void TestPostingWindows::postingWindowAtRest()
{
    TestDb t;
    QWidget *w = ui::createWindow("frmPosting", nullptr);
    QVERIFY(w);
    QCOMPARE(w->objectName(), QString("frmPosting"));
    QCOMPARE(w->windowTitle(), QString("Posting Transaksi"));
    QCOMPARE(w->findChild<QGroupBox *>("Frame2")->title(), QString("Sampai dengan"));
    auto *bulan = w->findChild<QComboBox *>("cbBulan");
    QCOMPARE(bulan->count(), 12);
    // The list starts at January, which the tests that press OK without choosing a month rely on.
    QCOMPARE(bulan->currentText(), QString("January"));
    QVERIFY(!bulan->isEditable());
    QCOMPARE(w->findChild<QLabel *>("lblProgress")->text(), QString("Ready"));
    QCOMPARE(w->findChild<QProgressBar *>("ProgressBar")->maximum(), 100);
    QCOMPARE(w->findChild<QPushButton *>("cmdOK")->text(), QString("&OK"));
    QCOMPARE(w->findChild<QPushButton *>("cmdCancel")->text(), QString("&Cancel"));
    delete w;
    QVERIFY(ui::hasWindow("frmUnposting"));
}

void TestPostingWindows::postingRunShowsProgressAndCloses()
{
    TestDb t;
    books(t.db());
    setActiveYear("2004");
    MessageRecorder rec;
    FrmPosting w;
    w.show();
    PaintWatch watch(w.findChild<QLabel *>("lblProgress"), w.findChild<QProgressBar *>("ProgressBar"));
    // Index 2 is March, so KM/2004/001 to 003 are in range and April's journal is not.
    w.findChild<QComboBox *>("cbBulan")->setCurrentIndex(2);
    QTest::mouseClick(w.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);

    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Proses posting hingga akhir bulan March selesai"));
    QCOMPARE(rec.last().title, QString("Posting Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    // Every journal in turn, the bar at the number already posted.
    QCOMPARE(watch.shown.filter("Posting Jurnal"),
             QStringList({"Posting Jurnal: KM/2004/001 0/3", "Posting Jurnal: KM/2004/002 1/3",
                          "Posting Jurnal: KM/2004/003 2/3", "Posting Jurnal: KM/2004/003 3/3"}));
    QCOMPARE(w.findChild<QLabel *>("lblProgress")->text(), QString("Posting transaksi completed"));
    // The maximum ends at the three journals posted, not the 100 the bar has at rest.
    QCOMPARE(w.findChild<QProgressBar *>("ProgressBar")->maximum(), 3);
    // An Accepted result shows the window closed itself after the success message.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // 130 is the opening 100 plus three debits of 10. April's journal lies past March, so its flag
    // stays 0.
    QCOMPARE(saldo(t.db(), "1.1.1.000"), QString("130"));
    QCOMPARE(posted(t.db(), "Kas Masuk", "KM/2004/004"), 0);
}

void TestPostingWindows::nothingToPostKeepsTheMonth()
{
    TestDb t;
    setActiveYear("2004");
    MessageRecorder rec;
    FrmPosting w;
    w.show();
    // With no journals seeded, February has nothing to post. The window must stay open with the
    // chosen month still selected and both buttons usable.
    w.findChild<QComboBox *>("cbBulan")->setCurrentIndex(1);
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Tidak ada transaksi yang bisa diposting sampai dengan periode February"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QVERIFY(w.isVisible());
    QCOMPARE(w.findChild<QComboBox *>("cbBulan")->currentText(), QString("February"));
    QVERIFY(w.findChild<QPushButton *>("cmdOK")->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("cmdCancel")->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("lblProgress")->text(), QString("Ready"));
}

void TestPostingWindows::missingAccountsShowTheList()
{
    TestDb t;
    books(t.db());
    // The extra line puts an account number that books() never created into the April journal. The
    // month stays at January, yet the refusal is expected all the same.
    line(t.db(), "Kas Masuk", "KM/2004/004", "9.9.9.999", "1", "");
    const QStringList before = snapshot(t.db());
    setActiveYear("2004");
    MessageRecorder rec;
    ModalInterceptor modal;
    FrmPosting w;
    w.show();
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Posting Transaksi tidak dapat dilakukan selama masih ada nomor akun tidak ada"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // ModalInterceptor lists the window names opened modally, and exactly one, the missing-account
    // list, may appear.
    QCOMPARE(modal.opened, QStringList{"NomorAkunTidakAda"});
    // After the list the posting window is hidden, and the matching snapshot shows nothing was
    // posted.
    QVERIFY(!w.isVisible());
    QCOMPARE(snapshot(t.db()), before);
}

void TestPostingWindows::failureNamesTheJournal()
{
    TestDb t;
    books(t.db());
    journal(t.db(), "Bank Masuk", "BM/2004/002", QDate(2004, 1, 11));
    line(t.db(), "Bank Masuk", "BM/2004/002", "1.1.1.000", "1", "");
    // The message must name BM/2004/002 and say no journal was posted. The unchanged snapshot
    // shows that no journal stays posted, not even those dated before it.
    injectStampFailure(t.db(), "BM/2004/002");
    const QStringList before = snapshot(t.db());
    setActiveYear("2004");
    MessageRecorder rec;
    FrmPosting w;
    w.show();
    // Index 11 is December, so every seeded journal is in range.
    w.findChild<QComboBox *>("cbBulan")->setCurrentIndex(11);
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.startsWith("Posting Transaksi gagal pada jurnal BM/2004/002"), qPrintable(rec.last().text));
    QVERIFY(rec.last().text.contains("Tidak ada jurnal yang diposting"));
    QVERIFY(w.isVisible());
    QVERIFY(w.findChild<QPushButton *>("cmdOK")->isEnabled());
    QCOMPARE(snapshot(t.db()), before);
}

void TestPostingWindows::activeYearRefusals_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    // An empty active year and 2006, a year with no balance table, are both refused before any
    // journal is touched.
    QTest::newRow("no active year") << ""
                                    << "Tahun aktif belum diisi di Setup Sistem; posting tidak dapat dilakukan";
    QTest::newRow("year without table") << "2006" << "Tahun 2006 tidak mempunyai tabel saldo; posting tidak dapat dilakukan";
}

void TestPostingWindows::activeYearRefusals()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    TestDb t;
    books(t.db());
    const QStringList before = snapshot(t.db());
    setActiveYear(year);
    MessageRecorder rec;
    FrmPosting w;
    w.show();
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(w.isVisible());
    QCOMPARE(snapshot(t.db()), before);
}

void TestPostingWindows::enterInMonthListMovesToOk()
{
    TestDb t;
    setActiveYear("2004");
    MessageRecorder rec;
    FrmPosting w;
    w.show();
    // QApplication::focusWidget reports focus only inside the active window, so the window must be
    // active before the key press is checked.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *bulan = w.findChild<QComboBox *>("cbBulan");
    bulan->setFocus();
    QTest::keyClick(bulan, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton *>("cmdOK"));
    // Return in the month list only moves focus; an empty recorder shows it did not start a run.
    QCOMPARE(rec.count(), 0);
}

void TestPostingWindows::unpostingRun()
{
    TestDb t;
    books(t.db());
    setActiveYear("2004");
    {
        // The posting run sits in its own scope so its form and recorder are gone before the
        // unposting window opens. The outer recorder is created afterwards, so its count covers
        // unposting only.
        FrmPosting p;
        MessageRecorder rec;
        p.findChild<QComboBox *>("cbBulan")->setCurrentIndex(11);
        p.cmdOK_Click();
    }
    MessageRecorder rec;
    QWidget *created = ui::createWindow("frmUnposting", nullptr);
    auto *w = qobject_cast<FrmUnposting *>(created);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Unposting Transaksi"));
    auto *periode = w->findChild<QComboBox *>("cbPeriode");
    QCOMPARE(periode->currentText(), QString("2004"));
    // Five entries, showing the active year and disabled, so unposting here always targets 2004.
    QCOMPARE(periode->count(), 5);
    QVERIFY(!periode->isEnabled());
    QCOMPARE(w->findChild<QPushButton *>("cmdOK")->text(), QString("&Proses"));
    QVERIFY(w->findChild<QLabel *>("Label1")->text().startsWith("Tools ini akan membatalkan"));

    w->cmdCancel_Click();
    // Cancel must not unpost: KM/2004/001 is still flagged afterwards.
    QCOMPARE(posted(t.db(), "Kas Masuk", "KM/2004/001"), 1);
    w->show();
    w->cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Proses unposting telah selesai"));
    QCOMPARE(rec.last().title, QString("Proses unposting"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(posted(t.db(), "Kas Masuk", "KM/2004/001"), 0);
    // Unposting clears the flags and takes the balance from 140 back to the opening 100.
    QCOMPARE(saldo(t.db(), "1.1.1.000"), QString("100"));
    delete created;
}

void TestPostingWindows::unpostingRefusals_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("no year") << "" << "Pilih periode yang akan diunposting";
    QTest::newRow("year without table") << "2006" << "Tahun 2006 tidak mempunyai tabel saldo; unposting tidak dapat dilakukan";
    QTest::newRow("year without opening balances") << "2005" << "Tahun 2005 belum mempunyai saldo awal";
}

void TestPostingWindows::unpostingRefusals()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    TestDb t;
    // The 2005 row uses KM/2005/001, while the empty-year and 2006 rows both use KM/2006/001.
    // mid(3, 4) takes the year from the number, and the trailing 1 marks the journal posted, so
    // each refusal must leave the flag at 1.
    const QString nomor = year == "2005" ? "KM/2005/001" : "KM/2006/001";
    journal(t.db(), "Kas Masuk", nomor, QDate(nomor.mid(3, 4).toInt(), 1, 1), 1);
    setActiveYear(year);
    MessageRecorder rec;
    FrmUnposting w;
    w.show();
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().title, QString("Unposting Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(w.isVisible());
    QCOMPARE(posted(t.db(), "Kas Masuk", nomor), 1);
}

// Renders both windows when TIRASOL_SCREENSHOTS names a folder; a smoke test of painting otherwise.
void TestPostingWindows::screenshots()
{
    TestDb t;
    setActiveYear("2004");
    const QString dir = qEnvironmentVariable("TIRASOL_SCREENSHOTS");
    FrmPosting p;
    p.show();
    // The bar at 40 and a long journal number give the posting window a mid-run look in the
    // picture.
    p.findChild<QProgressBar *>("ProgressBar")->setValue(40);
    p.findChild<QLabel *>("lblProgress")->setText("Posting Jurnal: KM/2004/00123");
    FrmUnposting u;
    u.show();
    for (QWidget *w : {static_cast<QWidget *>(&p), static_cast<QWidget *>(&u)}) {
        const QPixmap shot = w->grab();
        QVERIFY(!shot.isNull());
        // When the variable is set, each picture is saved under its window's object name plus
        // .png, e.g. frmPosting.png.
        if (!dir.isEmpty())
            QVERIFY(shot.save(QDir(dir).filePath(w->objectName() + ".png")));
    }
}

QTEST_MAIN(TestPostingWindows)
#include "tst_postingwindows.moc"
