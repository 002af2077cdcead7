#include "db/EntryHolds.h"
#include "db/JournalKinds.h"
#include "journals/JournalLines.h"
#include "journals/NewEntryLock.h"
#include "ledger/HapusTransaksi.h"
#include "ledger/ui/HapusTahun.h"
#include "shell/SystemSettings.h"
#include "shell/ui/DatabaseMaintenance.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "vouchers/HapusVoucher.h"
#include "vouchers/ui/ImporVoucher.h"

#include <QCheckBox>
#include <QtTest>

// The runs that sweep or write a kind's lines wholesale, while another desktop is typing a
// new entry under a number it holds: its lines stay, the run names the number, and the
// desktop goes on with its entry.
class TestEntryHolds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void cleanup() { SystemSettings::setFixed(std::nullopt); }
    void sweepsLeaveHeldLines_data();
    void sweepsLeaveHeldLines();
    void voucherImportLeavesHeldVoucher();
};

namespace {

const QString Typed = "/2004/12/7";    // held by the other desktop, one line typed
const QString LeftOver = "/2004/12/8"; // lines of an entry never saved; nobody holds it
const QString Saved = "/2004/03/1";    // a saved entry of the year

void storeLine(Database &db, const JournalTables &k, const QString &nomor, const QString &akun, qint64 debet)
{
    db.exec(QString("INSERT INTO %1 (%2, nomorakun, debet) VALUES (?, ?, ?)").arg(k.lines, k.number),
            {nomor, akun, debet});
}

void saveHeader(Database &db, const JournalTables &k, const QString &nomor, const QString &date)
{
    db.exec(QString("INSERT INTO %1 (%2, %3, keterangan, jumlah) VALUES (?, ?, 'ket', 150000)")
                .arg(k.header, k.number, k.date),
            {nomor, date});
}

QStringList linesOf(Database &db, const JournalTables &k)
{
    return queryRows(db, QString("SELECT %1, nomorakun FROM %2 ORDER BY 1, 2").arg(k.number, k.lines));
}

void setActiveYear(const QString &year)
{
    SetupValues v = SystemSettings::values();
    v.tahunAwal = year;
    SystemSettings::setFixed(v);
}

} // namespace

void TestEntryHolds::sweepsLeaveHeldLines_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("voucher");
    QTest::newRow("Database Maintenance, journal lines") << "DatabaseMaintenance" << false;
    QTest::newRow("Database Maintenance, voucher lines") << "DatabaseMaintenance" << true;
    QTest::newRow("Hapus Transaksi") << "HapusTransaksi" << false;
    QTest::newRow("Hapus Voucher") << "HapusVoucher" << true;
}

void TestEntryHolds::sweepsLeaveHeldLines()
{
    QFETCH(QString, tool);
    QFETCH(bool, voucher);
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one program per SQLite book: no other desktop can hold a number");
    Database &db = t.db();
    const JournalTables &k = voucher ? VoucherKinds::all().at(1) : JournalKinds::all().at(2);
    const QString code = voucher ? "VK" : "BM";
    OtherDesktop other(db);
    NewEntryLock typing(k);
    QVERIFY(typing.claim(other.db, code + Typed));
    storeLine(other.db, k, code + Typed, "8.1", 1000000);
    storeLine(db, k, code + LeftOver, "8.1", 1000000);
    saveHeader(db, k, code + Saved, "2004-03-01");
    storeLine(db, k, code + Saved, "1.1", 1000000);
    setActiveYear("2004");

    MessageRecorder rec;
    if (tool == "DatabaseMaintenance") {
        DatabaseMaintenance w;
        w.cmdProses_Click();
    } else {
        HapusTahun w(tool == "HapusVoucher" ? HapusVoucher::descriptor() : YearDeletions::journals());
        w.show();
        w.cmdOK_Click();
    }
    const QString note =
        "Nomor berikut sedang diisi di komputer lain; detail transaksinya tidak dihapus: " + code + Typed;
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QVERIFY2(rec.last().text.endsWith(note), qPrintable(rec.last().text));
    QCOMPARE(rec.last().text.count(code + "/"), 1);
    QStringList want{code + Typed + "|8.1"};
    if (tool == "DatabaseMaintenance")
        want.prepend(code + Saved + "|1.1");
    QCOMPARE(linesOf(db, k), want);

    // The desktop goes on with its entry: its line can be taken back and another one stored.
    QCOMPARE(JournalLines::remove(other.db, k, code + Typed, "8.1", &typing), JournalLines::LineRemoval::Removed);
    QVERIFY(typing.claim(other.db, code + Typed));
}

// A voucher typed under a journal's number is not made from that journal while it is typed:
// no journal line joins the typed one. Lines a voucher never saved left under another
// journal's number do not join the voucher made from it.
void TestEntryHolds::voucherImportLeavesHeldVoucher()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one program per SQLite book: no other desktop can hold a number");
    Database &db = t.db();
    const JournalTables &journals = JournalKinds::all().at(0);
    const JournalTables &vouchers = VoucherKinds::all().at(0);
    for (const QString &n : {"KM" + Typed, "KM" + LeftOver}) {
        saveHeader(db, journals, n, "2004-12-01");
        storeLine(db, journals, n, "1.1", 1500000);
        storeLine(db, journals, n, "4.1", 0);
    }
    OtherDesktop other(db);
    NewEntryLock typing(vouchers);
    QVERIFY(typing.claim(other.db, "KM" + Typed));
    storeLine(other.db, vouchers, "KM" + Typed, "9.9", 700000);
    storeLine(db, vouchers, "KM" + LeftOver, "9.9", 700000);

    MessageRecorder rec;
    ImporVoucher w;
    w.show();
    w.findChild<QCheckBox *>("ckKasMasuk")->setChecked(true);
    w.cmdFinish_Click();
    const QStringList summary = rec.last().text.split("\r\n");
    QCOMPARE(summary.size(), 8);
    QCOMPARE(summary[1], QString("Total Voucher Kas Masuk   : 1 voucher(s)"));
    QCOMPARE(summary[7], "1 voucher tidak diimpor karena nomornya sedang diisi di komputer lain: KM" + Typed);
    QCOMPARE(queryRows(db, "SELECT nomorvoucher FROM VOUCHERKASMASUK"), QStringList{"KM" + LeftOver});
    QCOMPARE(linesOf(db, vouchers),
             (QStringList{"KM" + Typed + "|9.9", "KM" + LeftOver + "|1.1", "KM" + LeftOver + "|4.1"}));

    // The desktop typing the voucher still owns its line.
    QCOMPARE(JournalLines::remove(other.db, vouchers, "KM" + Typed, "9.9", &typing),
             JournalLines::LineRemoval::Removed);
}

QTEST_MAIN(TestEntryHolds)
#include "tst_entryholds.moc"
