/*
 * Tests the check that refuses a posting while journals dated before the posting date are still
 * unposted. When it finds any, it opens the UnpostingTransaksi dialog, which lists them grouped by
 * kind in the order bank in, bank out, cash in, cash out, memorial, adjusting, with each kind's
 * journals sorted by date. A ModalInterceptor answers the dialog in place of the user and records
 * what its list and labels held. The tests also cover the window on its own, and a journal table
 * that cannot be read, which still blocks the posting.
 */
#include "db/Database.h"
#include "shell/ui/UnpostingTransaksi.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The warning list of older unposted journals that stops a posting.
class TestUnposted : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void warningList_data();
    void warningList();
    void windowButtonsAndBlinking();
    void unreadableJournalsBlockPosting();
};

namespace {

const QString Prefix =
    "Posting tidak dapat dilakukan selama masih ada transaksi yang belum diposting sebelum tanggal: ";

// What one intercepted dialog displayed: the list rows in order, then the date and total label
// texts.
struct Shown
{
    QStringList lines;
    QString tanggal, total;
};

// "TABLE|nomor|yyyy-mm-dd|posting|keterangan", keterangan "~" for NULL.
void addJournals(Database &db, const QStringList &journals)
{
    for (const QString &j : journals) {
        const QStringList f = j.split('|');
        // The table name from the first field is spliced into the SQL, while the other fields are
        // bound; a "~" becomes a NULL keterangan, which the list shows as nothing after the colon.
        db.exec("INSERT INTO " + f[0] + " (nomorjurnal, tanggaljurnal, posting, keterangan) VALUES (?, ?, ?, ?)",
                {f[1], f[2], f[3].toInt(), f[4] == "~" ? Sql::nullText() : QVariant(f[4])});
    }
}

} // namespace

void TestUnposted::warningList_data()
{
    QTest::addColumn<QStringList>("journals");
    QTest::addColumn<QStringList>("lines"); // empty: no window and false
    QTest::addColumn<QString>("total");

    // clang-format off
    QTest::newRow("kinds in bank-first order") << QStringList{
        "JURNALKASMASUK|KM/2004/03/002|2004-03-05|0|Hari yang sama",
        "JURNALKASMASUK|KM/2004/03/001|2004-03-01|0|Setoran iuran",
        "JURNALKASMASUK|KM/2004/02/001|2004-02-01|1|Sudah diposting",
        "JURNALBANKMASUK|BM/2004/02/001|2004-02-10|0|~",
        "JURNALPENYESUAIAN|JP/2004/01/001|2004-01-02|0|Koreksi",
        "JURNALPENYESUAIAN|JP/2003/12/009|2003-12-31|0|",
        "JURNALMEMORIAL|UM/2004/04/001|2004-04-01|0|Sesudahnya",
    } << QStringList{"JURNAL BANK MASUK",
                     "BM/2004/02/001 (10 February 2004) : ",
                     "JURNAL KAS MASUK",
                     "KM/2004/03/001 (01 March 2004) : Setoran iuran",
                     "JURNAL PENYESUAIAN",
                     "JP/2003/12/009 (31 December 2003) : ",
                     "JP/2004/01/001 (02 January 2004) : Koreksi"}
      << "Total Transaksi= 4 transaksi";
    QTest::newRow("memorial only") << QStringList{"JURNALMEMORIAL|UM/2004/01/001|2004-01-31|0|Penyusutan"}
                                   << QStringList{"JURNAL MEMORIAL", "UM/2004/01/001 (31 January 2004) : Penyusutan"}
                                   << "Total Transaksi= 1 transaksi";
    // All six share one date and are inserted in reverse, so the expected order can only come from
    // the kind order, not from the insertion order.
    QTest::newRow("every kind") << QStringList{
        "JURNALPENYESUAIAN|JP/1|2004-01-01|0|f", "JURNALMEMORIAL|UM/1|2004-01-01|0|e",
        "JURNALKASKELUAR|KK/1|2004-01-01|0|d",   "JURNALKASMASUK|KM/1|2004-01-01|0|c",
        "JURNALBANKKELUAR|BK/1|2004-01-01|0|b",  "JURNALBANKMASUK|BM/1|2004-01-01|0|a"}
                                << QStringList{"JURNAL BANK MASUK",  "BM/1 (01 January 2004) : a",
                                               "JURNAL BANK KELUAR", "BK/1 (01 January 2004) : b",
                                               "JURNAL KAS MASUK",   "KM/1 (01 January 2004) : c",
                                               "JURNAL KAS KELUAR",  "KK/1 (01 January 2004) : d",
                                               "JURNAL MEMORIAL",    "UM/1 (01 January 2004) : e",
                                               "JURNAL PENYESUAIAN", "JP/1 (01 January 2004) : f"}
                                << "Total Transaksi= 6 transaksi";
    // The journal is dated on the check date itself, so only strictly earlier journals block.
    QTest::newRow("same day does not block") << QStringList{"JURNALBANKKELUAR|BK/1|2004-03-05|0|x"} << QStringList()
                                             << QString();
    // posting=1 marks the journal as posted; even a journal three years older is ignored.
    QTest::newRow("posted never blocks") << QStringList{"JURNALKASKELUAR|KK/1|2001-01-01|1|x"} << QStringList()
                                         << QString();
    QTest::newRow("nothing at all") << QStringList() << QStringList() << QString();
    // clang-format on
}

void TestUnposted::warningList()
{
    QFETCH(QStringList, journals);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    TestDb t;
    addJournals(t.db(), journals);
    QList<Shown> shown;
    // The callback reads the controls by object name and returns Accepted, so the check runs on
    // without a user.
    ModalInterceptor modal([&shown](QDialog *d) {
        Shown s;
        auto *list = d->findChild<QListWidget *>("List");
        for (int i = 0; i < list->count(); ++i)
            s.lines << list->item(i)->text();
        s.tanggal = d->findChild<QLabel *>("lblTanggal")->text();
        s.total = d->findChild<QLabel *>("lblTotal")->text();
        shown << s;
        return int(QDialog::Accepted);
    });

    // The check date is 5 March 2004. In the first row this drops KM/2004/03/002 (same day),
    // UM/2004/04/001 (later) and the posted KM/2004/02/001, leaving 4.
    const bool blocked = modMarvesta::CekTransaksiBelumPosting(QDate(2004, 3, 5));

    // The result is true exactly when the row expects listed lines.
    QCOMPARE(blocked, !lines.isEmpty());
    if (lines.isEmpty()) {
        QVERIFY(modal.opened.isEmpty());
        return;
    }
    // Exactly one modal dialog was opened, and it was this window.
    QCOMPARE(modal.opened, QStringList{"UnpostingTransaksi"});
    QCOMPARE(shown.first().lines, lines);
    // The date label gets the check date written out in the dd MMMM yyyy form after the fixed
    // prefix.
    QCOMPARE(shown.first().tanggal, Prefix + "05 March 2004");
    QCOMPARE(shown.first().total, total);
}

void TestUnposted::windowButtonsAndBlinking()
{
    UnpostingTransaksi w;
    QCOMPARE(w.windowTitle(), QString("Daftar Transaksi"));
    // Before any check fills it in, the date label holds only the prefix.
    QCOMPARE(w.findChild<QLabel *>("lblTanggal")->text(), Prefix);
    w.show();
    auto *image = w.findChild<QLabel *>("Image1");
    QVERIFY(image->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The blink may have come while the window was being exposed: wait for two more.
    const bool shown = image->isVisible();
    // Each QTRY polls until its timeout, so the image must toggle and then toggle back within it;
    // this proves it blinks repeatedly and has not flipped just once.
    QTRY_VERIFY(image->isVisible() != shown);
    QTRY_VERIFY(image->isVisible() == shown);
    // Help must not close the window.
    QTest::mouseClick(w.findChild<QPushButton *>("cmdHelp"), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // Enter in the list presses OK, which closes the window.
    QTest::keyClick(w.findChild<QListWidget *>("List"), Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestUnposted::unreadableJournalsBlockPosting()
{
    TestDb t;
    MessageRecorder rec;
    // With no callback, the interceptor only records whether any dialog opened.
    ModalInterceptor modal;
    // With the memorial table gone, one of the reads fails. The check still returns true, reports
    // a single Critical message, and never shows the list.
    t.db().exec("DROP TABLE JURNALMEMORIAL");
    QVERIFY(modMarvesta::CekTransaksiBelumPosting(QDate(2004, 3, 5)));
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(modal.opened.isEmpty());
}

QTEST_MAIN(TestUnposted)
#include "tst_unposted.moc"
