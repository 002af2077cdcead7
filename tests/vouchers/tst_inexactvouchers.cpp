/*
 * Checks that a voucher whose stored amounts are not exact money values is refused by name when
 * printed or saved, and is shown with placeholders when it is only opened. Each test builds one
 * balanced Kas Keluar voucher with balancedKasKeluar. It then overwrites one amount column with
 * raw SQL, so the stored value is a real, an out-of-range real, text or a blob. A database
 * snapshot taken after that overwrite is compared at the end, so the window's refusal must leave
 * every table as it found it. Recorders catch message boxes and printed reports instead of showing
 * them.
 */
#include "VoucherFixture.h"
#include "shell/modMarvesta.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/ui/VoucherWindow.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace vfix;

// A voucher whose amounts an older program stored inexactly is neither printed nor saved:
// both refuse it by name, and no table changes.
class TestInexactVouchers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init()
    {
        // Shared program state is reset before every data row so that one row's voucher window
        // cannot carry state into the next.
        modMarvesta::resetState();
        setCodes();
    }
    void cleanup() { ui::clearWindows(); }
    void refusedByName_data();
    void refusedByName();
    void shownAsSuch_data();
    void shownAsSuch();
};

// Kas Keluar X/1: 5 from account 4.1 to account 1.1, every amount exact.
void balancedKasKeluar(Database &db)
{
    // Index 1 selects the tables that the expected messages name, VOUCHERKASKELUAR and
    // DETAILVOUCHERKASKELUAR. The debit 5 on 1.1 equals the credit 5 on 4.1, so the inexact value
    // is the only fault a test introduces.
    const JournalTables &k = tables(1);
    account(db, "1.1", "Kas");
    account(db, "4.1", "Iuran");
    header(db, k, "X/1", QDate(2004, 3, 5));
    line(db, k, "X/1", "1.1", rp("5"), std::nullopt);
    line(db, k, "X/1", "4.1", std::nullopt, rp("5"));
}

void TestInexactVouchers::refusedByName_data()
{
    QTest::addColumn<QString>("operation"); // print or save
    QTest::addColumn<QString>("column");    // the line's, or the header's jumlah
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    const QList<std::pair<const char *, const char *>> kinds{
        {"real", "12.75"}, {"real past the range", "1e20"}, {"text", "'seratus'"}, {"blob", "x'3132'"}};
    const QString line =
        "Jumlah kredit akun 4.1 pada voucher X/1 di DETAILVOUCHERKASKELUAR bukan nilai uang yang tepat; ";
    const QString total = "Jumlah pada voucher X/1 di VOUCHERKASKELUAR bukan nilai uang yang tepat; ";
    // Four stored kinds times three operations give twelve rows. The save rows use only the line
    // column, and the message suffix differs by operation, not by stored kind.
    for (const auto &[kind, value] : kinds) {
        QTest::addRow("print, a line, %s", kind) << "print"
                                                 << "kredit" << value << line + "laporan tidak dapat dicetak";
        QTest::addRow("print, the total, %s", kind) << "print"
                                                    << "jumlah" << value << total + "laporan tidak dapat dicetak";
        QTest::addRow("save, a line, %s", kind) << "save"
                                                << "kredit" << value << line + "jumlah mutasinya tidak dapat dihitung";
    }
}

void TestInexactVouchers::refusedByName()
{
    QFETCH(QString, operation);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    balancedKasKeluar(db);
    // The value is spliced into the SQL unquoted, which is why the text and blob values in the
    // data carry their own SQL quoting.
    if (column == "jumlah")
        db.exec(QString("UPDATE VOUCHERKASKELUAR SET jumlah = %1").arg(value));
    else
        db.exec(QString("UPDATE DETAILVOUCHERKASKELUAR SET kredit = %1 WHERE nomorakun = '4.1'").arg(value));
    // The snapshot is taken after the bad value is stored, so the final comparison checks only
    // what the print or save did.
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    ReportRecorder reports;
    VoucherWindow w(kind(1));
    if (operation == "print") {
        w.cmdCetak_Click();
    } else {
        // Saving goes through Edit first, as a user would; printing is called directly.
        w.cmdEdit_Click();
        w.cmdSimpan_Click();
    }
    QVERIFY(reports.printed.isEmpty());
    // The refusal must be the last message and must be critical. Earlier messages are tolerated,
    // but no report may have printed.
    QVERIFY(rec.count() > 0);
    QCOMPARE(rec.last().text, refusal);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(dbSnapshot(db), before);
}

void TestInexactVouchers::shownAsSuch_data()
{
    QTest::addColumn<QString>("value"); // as SQL
    QTest::newRow("real") << "12.75";
    QTest::newRow("text") << "'seratus'";
}

// The voucher window is the journal window over the voucher tables: such a line amount is
// shown as what it is and the totals say why they are missing.
void TestInexactVouchers::shownAsSuch()
{
    QFETCH(QString, value);
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    balancedKasKeluar(db);
    db.exec(QString("UPDATE DETAILVOUCHERKASKELUAR SET kredit = %1 WHERE nomorakun = '4.1'").arg(value));
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    VoucherWindow w(kind(1));
    // Row 1 is the second detail line, the 4.1 credit line inserted by balancedKasKeluar. The grid
    // must show its bad value as a placeholder instead of a number.
    auto *grid = w.findChild<QTableWidget *>("ListTransaksi");
    QCOMPARE(grid->item(1, 3)->text(), QString("(nilai tidak tepat)"));
    // Both the debit and the credit total show the placeholder, even though only a credit value is
    // bad. The tooltip carries the same text that a refused save shows in its message.
    for (const char *name : {"lblJumlahDebet", "lblJumlahKredit"}) {
        auto *total = w.findChild<QLabel *>(name);
        QCOMPARE(total->text(), QString("(tidak dapat dihitung)"));
        QCOMPARE(total->toolTip(), QString("Jumlah kredit akun 4.1 pada voucher X/1 di DETAILVOUCHERKASKELUAR bukan "
                                           "nilai uang yang tepat; jumlah mutasinya tidak dapat dihitung"));
    }
    // Merely opening the window must raise no message box and write nothing.
    QCOMPARE(rec.count(), 0);
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestInexactVouchers)
#include "tst_inexactvouchers.moc"
