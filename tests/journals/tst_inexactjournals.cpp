/*
 * Checks how a Memorial journal reacts when a direct UPDATE has put a non-money value into one of
 * its amounts. Each case builds the balanced journal UM/1 and spoils one column. It then snapshots
 * the database, drives the print dialog, the save path or the window display, and compares the
 * snapshot afterwards. The data rows cross four kinds of value with the operations, and each row
 * expects one Critical message whose text names the journal, the table and the column. The runs
 * are skipped on PostgreSQL.
 */
#include "JournalFixture.h"
#include "journals/ui/JournalPrintDialog.h"
#include "journals/ui/JournalWindow.h"
#include "shell/modMarvesta.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace fixture;

// A journal whose amounts an older program stored inexactly (a real, a text, a blob) is
// neither printed nor saved: both refuse it by name, and no table changes.
class TestInexactJournals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init()
    {
        // Each row starts from a freshly reset modMarvesta state, so values left by one row cannot
        // reach the next.
        modMarvesta::resetState();
        setCodes();
    }
    void cleanup()
    {
        // Registered windows and any fixed SystemSettings are cleared after every row.
        ui::clearWindows();
        SystemSettings::setFixed(std::nullopt);
    }
    void refusedByName_data();
    void refusedByName();
    void shownAsSuch_data();
    void shownAsSuch();
};

// Memorial UM/1: 12 from account 1 to account 2, every amount exact.
void balancedMemorial(Database &db)
{
    // The UPDATEs in the tests name JURNALMEMORIAL and DETAILJURNALMEMORIAL, so index 4 must stay
    // the kind that owns those tables.
    const JournalTables &memorial = JournalKinds::all()[4];
    account(db, "1", "Kas");
    account(db, "2", "Iuran");
    header(db, memorial, "UM/1", QDate(2004, 1, 5));
    // Account 1 holds the debet and account 2 the kredit, the two cells that the CASE updates
    // target.
    line(db, memorial, "UM/1", "1", rp("12"), std::nullopt);
    line(db, memorial, "UM/1", "2", std::nullopt, rp("12"));
}

void TestInexactJournals::refusedByName_data()
{
    QTest::addColumn<QString>("operation"); // print or save
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("refusal");
    // Each pair is a row label and an SQL literal: a fractional real, a real beyond the money
    // range, a text and a blob.
    const QList<std::pair<const char *, const char *>> kinds{
        {"real", "12.75"}, {"real past the range", "1e20"}, {"text", "'seratus'"}, {"blob", "x'3132'"}};
    const QString tail = QStringLiteral(" bukan nilai uang yang tepat; ");
    for (const auto &[kind, value] : kinds) {
        // A CASE with no ELSE yields NULL, so each line keeps only its own side filled, now with
        // the bad value. The expected refusal names account 1's debet.
        const QString lines = QString("UPDATE DETAILJURNALMEMORIAL SET debet = CASE WHEN nomorakun = '1' THEN %1 END, "
                                      "kredit = CASE WHEN nomorakun = '2' THEN %1 END")
                                  .arg(value);
        const QString line = "Jumlah debet akun 1 pada jurnal UM/1 di DETAILJURNALMEMORIAL" + tail;
        // Three rows per value: printing with a bad line, printing with a bad header rate, and
        // saving with a bad line. The refusals share the middle text but end differently.
        QTest::addRow("print, a line, %s", kind) << "print" << lines << line + "laporan tidak dapat dicetak";
        // When printing, the header's kurs is checked as well, and it is named with the header
        // table.
        QTest::addRow("print, the rate, %s", kind)
            << "print" << QString("UPDATE JURNALMEMORIAL SET kurs = %1").arg(value)
            << "Kurs pada jurnal UM/1 di JURNALMEMORIAL" + tail + "laporan tidak dapat dicetak";
        QTest::addRow("save, %s", kind) << "save" << lines << line + "jumlah mutasinya tidak dapat dihitung";
    }
}

void TestInexactJournals::refusedByName()
{
    QFETCH(QString, operation);
    QFETCH(QString, update);
    QFETCH(QString, refusal);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    balancedMemorial(db);
    db.exec(update);
    // The snapshot is taken after the spoiling UPDATE, so the final compare shows that the refused
    // operation wrote nothing.
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    ReportRecorder reports;
    if (operation == "print") {
        JournalPrintDialog d(kind(4));
        get<QRadioButton>(d, "optTanggal")->click();
        // The date range spans all of 2004, so UM/1 of 5 January 2004 falls inside it.
        get<QDateEdit>(d, "DTDari")->setDate(QDate(2004, 1, 1));
        get<QDateEdit>(d, "DTSampai")->setDate(QDate(2004, 12, 31));
        get<QComboBox>(d, "cbStatus")->setCurrentIndex(0);
        d.cmdOK_Click();
    } else {
        JournalWindow w(kind(4));
        QCOMPARE(nomorOf(w), QString("UM/1"));
        // Edit then Simpan with no change; the window still being in Edit afterwards shows the
        // save did not go through.
        w.cmdEdit_Click();
        w.cmdSimpan_Click();
        QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
    }
    // No report reached the recorder, and the last message, shown as Critical, is the refusal
    // itself.
    QVERIFY(reports.printed.isEmpty());
    QVERIFY(rec.count() > 0);
    QCOMPARE(rec.last().text, refusal);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(dbSnapshot(db), before);
}

void TestInexactJournals::shownAsSuch_data()
{
    QTest::addColumn<QString>("value"); // as SQL
    QTest::newRow("real") << "12.75";
    QTest::newRow("real past the range") << "1e20";
    QTest::newRow("text") << "'seratus'";
    QTest::newRow("blob") << "x'3132'";
}

// The window shows such an amount as what it is, never as a number or an empty cell, and its
// totals say they cannot be made and why; showing it changes nothing.
void TestInexactJournals::shownAsSuch()
{
    QFETCH(QString, value);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    balancedMemorial(db);
    // Only account 1's debet is spoiled; account 2's kredit of 12 stays exact, which is why row 1
    // still shows 12.00.
    db.exec(QString("UPDATE DETAILJURNALMEMORIAL SET debet = %1 WHERE nomorakun = '1'").arg(value));
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    JournalWindow w(kind(4));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(nomorOf(w), QString("UM/1"));
    auto *grid = get<QTableWidget>(w, "ListTransaksi");
    QCOMPARE(grid->item(0, 2)->text(), QString("(nilai tidak tepat)"));
    QCOMPARE(grid->item(1, 3)->text(), QString("12.00"));
    // The placeholder must fit inside column 2 without being cut.
    QVERIFY(grid->fontMetrics().horizontalAdvance(grid->item(0, 2)->text()) < grid->columnWidth(2));
    // Both totals refuse even though only the debet side is spoiled, and both carry the same
    // tooltip naming that amount.
    for (const char *name : {"lblJumlahDebet", "lblJumlahKredit"}) {
        auto *total = get<QLabel>(w, name);
        QCOMPARE(total->text(), QString("(tidak dapat dihitung)"));
        QCOMPARE(total->toolTip(), QString("Jumlah debet akun 1 pada jurnal UM/1 di DETAILJURNALMEMORIAL bukan nilai "
                                           "uang yang tepat; jumlah mutasinya tidak dapat dihitung"));
        QVERIFY(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width());
    }
    // Displaying the journal must raise no message box at all.
    QCOMPARE(rec.count(), 0);
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestInexactJournals)
#include "tst_inexactjournals.moc"
