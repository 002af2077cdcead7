/*
 * Checks, for each of the first six journal kinds, that a journal window reaches its list dialog
 * and its print dialog and that the print lands in a report preview. Each data row seeds two
 * journals in one month, then a ModalInterceptor drives every dialog the window opens: the list
 * searches for the second journal, the print dialog picks the month option, and the preview's page
 * texts are collected. The checks cover the shown journal, the order of the dialogs, the month
 * heading, both journal numbers, the total and the lack of any message.
 */
#include "app/Registry.h"
#include "db/Database.h"
#include "db/JournalKinds.h"
#include "journals/JournalKind.h"
#include "journals/ui/JournalWindow.h"
#include "reports/ui/ReportPreview.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

// From each journal window: its list finds journals, its print dialog previews a month.
class TestJournalWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        registerAllWindows();
    }
    void listAndPrint_data();
    void listAndPrint();
};

void TestJournalWiring::listAndPrint_data()
{
    QTest::addColumn<int>("index");
    // The row is named after the kind's window, so a failure names the journal kind.
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(JournalKind::all()[i].window)) << i;
}

void TestJournalWiring::listAndPrint()
{
    QFETCH(int, index);
    const JournalKind &kind = JournalKind::all()[index];
    const JournalTables &k = *kind.tables;
    TestDb t;
    Database &db = t.db();
    // Cleared for each data row, so nothing from a previous kind carries over.
    modMarvesta::resetState();
    // The month option is clicked without choosing a month, so the preview's "March 2004" heading
    // must come from this date; both journals below are dated 5 March 2004.
    FixedClock clock(QDate(2004, 3, 20));
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES ('1.1', 'Kas', 'Debet')");
    for (const char *nomor : {"A/2004/03/001", "A/2004/03/002"}) {
        // The table names and the counter-party column come from the kind, so the same two rows
        // fit every journal kind.
        db.exec(QString("INSERT INTO %1 (nomorjurnal, tanggaljurnal, %2, keterangan) VALUES (?, ?, 'Budi', 'Uji')")
                    .arg(k.header, k.counterParty),
                {nomor, Sql::date(QDate(2004, 3, 5))});
        db.exec(QString("INSERT INTO %1 (nomorjurnal, nomorakun, debet) VALUES (?, '1.1', ?)").arg(k.lines),
                {nomor, Sql::money(*Money::parse("1500"))});
    }
    MessageRecorder rec;
    QStringList previewed;
    // The interceptor calls this for each modal dialog in the order they open; what it returns is
    // handed back as that dialog's result.
    ModalInterceptor modal([&](QDialog *d) {
        if (auto *preview = qobject_cast<reports::ReportPreview *>(d)) {
            // Every page's texts are gathered, so the checks below hold however the report splits
            // into pages.
            for (int p = 0; p < preview->pages().pageCount(); ++p)
                previewed << preview->pages().texts(p);
            return 0;
        }
        if (d->objectName() == kind.listWindow) {
            // The search text is lower case while the stored number is upper case, so the list
            // must find "A/2004/03/002" regardless of case.
            d->findChild<QLineEdit *>("txtCari")->setText("a/2004/03/002");
            d->findChild<QAbstractButton *>("cmdOK")->click();
            // The list's own result after OK is passed back, so the journal window sees the choice
            // the list made.
            return d->result();
        }
        if (d->objectName() == kind.printWindow) {
            d->findChild<QRadioButton *>("optBulan")->click();
            d->findChild<QAbstractButton *>("cmdOK")->click();
        }
        return 0;
    });
    JournalWindow w(kind);
    w.findChild<QAbstractButton *>("cmdLihatJurnal")->click();
    QCOMPARE(w.shownJournal()->nomor, QString("A/2004/03/002"));
    w.findChild<QAbstractButton *>("cmdCetak")->click();
    // Exactly three dialogs, in this order: the list from cmdLihatJurnal, then the print dialog
    // and its report from cmdCetak.
    QCOMPARE(modal.opened, QStringList({kind.listWindow, kind.printWindow, kind.report}));
    QVERIFY(previewed.contains("Periode: March 2004"));
    // Each journal number appears once, so neither journal is left out or printed twice.
    QCOMPARE(previewed.count("A/2004/03/001") + previewed.count("A/2004/03/002"), 2);
    // Both journals have one 1500 debit line, so the month's total is 1500 + 1500 = 3000, printed
    // as "3,000.00".
    QVERIFY(previewed.contains("3,000.00"));
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestJournalWiring)
#include "tst_journalwiring.moc"
