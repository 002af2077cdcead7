/*
 * Checks that saving a voucher header merges with a concurrent change from a second connection
 * instead of overwriting it. Each test stores one header with two balanced lines and opens
 * VoucherWindow in edit mode as user A. An OtherDesktop connection then changes a header column as
 * user B before Simpan runs. The save is refused with the conflict text only when this window
 * changed the same column the other desktop changed; otherwise the other desktop's value must
 * survive. headerRow reads the whole header table, which holds just the one voucher, and its
 * result is what the tests compare.
 */
#include "VoucherFixture.h"
#include "db/RowEdit.h"
#include "journals/JournalStore.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/ui/VoucherWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace vfix;

// Two desktops on one book: a voucher window's Simpan writes only what its user changed, and
// never over what another desktop saved meanwhile.
class TestVoucherTwoDesktops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void saveAfterAnotherDesktopsChange_data();
    void saveAfterAnotherDesktopsChange();
    void untouchedSaveKeepsNulls_data();
    void untouchedSaveKeepsNulls();
};

namespace {

const QString Nomor = QStringLiteral("X/2004/1/001");

QStringList headerRow(Database &db, const JournalTables &k)
{
    return queryRows(db, QString("SELECT nomorvoucher, tanggalvoucher, %1, keterangan, jumlah, terbilang, userid, "
                                 "posting FROM %2")
                             .arg(k.counterParty, k.header));
}

} // namespace

void TestVoucherTwoDesktops::initTestCase()
{
    isolateTestEnvironment();
}

void TestVoucherTwoDesktops::init()
{
    modMarvesta::resetState();
    setCodes();
    // The window saves as user A, while the other desktop writes userid 'B'. An untouched save
    // that keeps userid 'B' therefore shows that no header column was rewritten.
    modMarvesta::state().gUserID = "A";
}

void TestVoucherTwoDesktops::cleanup()
{
    ui::clearWindows();
    // Resets the fixed system settings so that a later test does not inherit them.
    SystemSettings::setFixed(std::nullopt);
}

void TestVoucherTwoDesktops::saveAfterAnotherDesktopsChange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");     // the box this desktop's user changed, or none
    QTest::addColumn<QString>("meanwhile"); // the column the other desktop saved meanwhile
    QTest::addColumn<bool>("refused");
    // Each of the five kinds gets an untouched row and a same-column conflict row. The three named
    // rows cover the terbilang column: one conflict on it, and two cases where the changed columns
    // differ and the save must go through.
    for (int i = 0; i < 5; ++i) {
        const QString name = kind(i).name;
        QTest::addRow("%s untouched", qPrintable(name)) << i << ""
                                                        << "keterangan" << false;
        QTest::addRow("%s typed over", qPrintable(name)) << i << "txtKeterangan"
                                                         << "keterangan" << true;
    }
    QTest::newRow("amount in words typed over") << 1 << "txtTerbilang"
                                                << "terbilang" << true;
    QTest::newRow("amount in words typed, other description") << 2 << "txtTerbilang"
                                                              << "keterangan" << false;
    QTest::newRow("untouched, other amount in words") << 3 << ""
                                                      << "terbilang" << false;
}

void TestVoucherTwoDesktops::saveAfterAnotherDesktopsChange()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, meanwhile);
    QFETCH(bool, refused);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(index);
    header(db, k, Nomor, QDate(2004, 1, 5), "Lama", "Lama", 0, "tujuh puluh");
    // Sets the total to 70 to match the two lines, and marks the row as user A's, the window's own
    // user.
    db.exec(QString("UPDATE %1 SET jumlah = ?, userid = 'A'").arg(k.header), {Sql::money(rp("70"))});
    line(db, k, Nomor, "1", rp("70"), std::nullopt);
    line(db, k, Nomor, "2", std::nullopt, rp("70"));
    MessageRecorder rec;
    VoucherWindow w(kind(index));
    // Edit mode is entered before the other desktop writes, so the window has loaded the old
    // values before the other change lands.
    w.cmdEdit_Click();
    if (typed == "txtKeterangan")
        get<QPlainTextEdit>(w, typed)->setPlainText("Ketik A");
    else if (!typed.isEmpty())
        get<QLineEdit>(w, typed)->setText("Ketik A");
    {
        // The other desktop lives only in this block, so it is finished with before this window
        // saves.
        OtherDesktop other(db);
        other.db.exec(QString("UPDATE %1 SET %2 = 'Dari B', userid = 'B'").arg(k.header, meanwhile));
    }
    // This row is read after the other desktop's change, so it is the state that a refused save or
    // an untouched save must leave behind.
    const QStringList before = headerRow(db, k);

    w.cmdSimpan_Click();
    const auto stored = [&](const QString &column) {
        return db.scalar(QString("SELECT %1 FROM %2").arg(column, k.header)).toString();
    };
    if (refused) {
        // Exactly one message is expected: the conflict text for this voucher, with the Batal
        // choice.
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, Sql::RowEdit::conflictText(JournalStore::rowName(kind(index).entry.caption, Nomor),
                                                             Sql::RowEdit::SeeChange::Batal));
        QCOMPARE(headerRow(db, k), before);
        // The refused window stays in Edit with the user's typing intact. Batal then leaves edit
        // mode and still writes nothing.
        QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
        QCOMPARE(typed == "txtKeterangan" ? get<QPlainTextEdit>(w, typed)->toPlainText()
                                          : get<QLineEdit>(w, typed)->text(),
                 QString("Ketik A"));
        get<QToolButton>(w, "cmdBatal")->click();
        QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
        QCOMPARE(headerRow(db, k), before);
        return;
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    // Whatever this window changed, the other desktop's column keeps 'Dari B'.
    QCOMPARE(stored(meanwhile), QString("Dari B"));
    // An untouched save leaves the row exactly as the other desktop left it, userid 'B' included.
    // A typed save writes the typed column.
    if (typed.isEmpty())
        QCOMPARE(headerRow(db, k), before);
    else
        QCOMPARE(stored(typed == "txtTerbilang" ? "terbilang" : "keterangan"), QString("Ketik A"));
}

void TestVoucherTwoDesktops::untouchedSaveKeepsNulls_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 5; ++i)
        QTest::addRow("%s", qPrintable(kind(i).name)) << i;
}

void TestVoucherTwoDesktops::untouchedSaveKeepsNulls()
{
    QFETCH(int, index);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = tables(index);
    // No total, no amount in words, no user; the memorial's counter-party, which it never shows, NULL.
    header(db, k, Nomor, QDate(2004, 1, 5), kind(index).hasCounterParty() ? "Lama " : QString(), " Lama", 0, QString());
    line(db, k, Nomor, "1", rp("70"), std::nullopt);
    line(db, k, Nomor, "2", std::nullopt, rp("70"));
    const QStringList before = headerRow(db, k);
    // Guards the fixture itself: the last four selected fields (jumlah, terbilang, userid and
    // posting) must read as three NULLs rendered as '-' and then 0. Otherwise the final comparison
    // would not test NULL handling.
    QVERIFY(before.first().endsWith("|-|-|-|0"));
    MessageRecorder rec;
    VoucherWindow w(kind(index));
    w.cmdEdit_Click();
    // Edit then Simpan with no typing must not turn NULLs into zeros or empty strings, so the row
    // must compare equal afterwards.
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(headerRow(db, k), before);
}

QTEST_MAIN(TestVoucherTwoDesktops)
#include "tst_twodesktops.moc"
