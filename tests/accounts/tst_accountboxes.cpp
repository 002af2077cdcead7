#include "AccountsTestKit.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QtTest>
#include <limits>
#include <memory>

using namespace kit;

// Every window that edits rows with account numbers, over accounts longer than its boxes were
// once (9.6.12.000012 begins with another account, 9.6.12.00001) and names of 80 characters:
// Edit and Simpan with nothing typed change no stored value anywhere.
class TestAccountBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void editAndSaveKeepEveryRow_data();
    void editAndSaveKeepEveryRow();
};

void TestAccountBoxes::editAndSaveKeepEveryRow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("frmNomorAkun") << "frmNomorAkun";
    QTest::newRow("KelompokNomorAkun") << "KelompokNomorAkun";
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

void TestAccountBoxes::editAndSaveKeepEveryRow()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    setActiveYear("2003");
    const QStringList numbers{"9.6.12.00001", "9.6.12.000012", "9.6.50." + QString(42, '0') + "1"};
    // 80 characters, one of them outside the basic plane.
    const QString name = QString::fromUtf8("Penyertaan \U0001F4B0 ") + QString(67, 'x');
    QStringList tables{"TABELAKUN"};
    for (const BalanceEditor &e : BalanceEditors::all())
        tables << e.table;
    for (const QString &table : tables)
        for (const QString &nomor : numbers)
            db.exec("INSERT INTO " + table +
                        " (nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, saldokredit) "
                        "VALUES (?, ?, 'Debet', 'Riil', 'Aktif', ?, ?)",
                    {nomor, name.chopped(1) + nomor.back(), Sql::money(*Money::parse("1234.5678")),
                     Sql::money(Money::fromRaw(std::numeric_limits<qint64>::min() + 1))});
    db.exec("INSERT INTO KELOMPOKAKUN VALUES ('9.6', ?, ?, ?, 'Debet', 'Riil')",
            {name.left(70), numbers[1], numbers[2]});
    const QStringList before = dbSnapshot(db);

    MessageRecorder rec;
    std::unique_ptr<RecordEditor> w;
    if (window == "frmNomorAkun")
        w = std::make_unique<FrmNomorAkun>();
    else if (window == "KelompokNomorAkun")
        w = std::make_unique<KelompokNomorAkun>();
    else
        w = std::make_unique<SaldoEditor>(*BalanceEditors::byName(window));
    QVERIFY(w->rowCount() > 0);
    for (int row = 0; row < w->rowCount(); ++row) {
        w->setCurrentRow(row);
        w->cmdEdit_Click();
        w->cmdSimpan_Click();
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(dbSnapshot(db), before);
}

QTEST_MAIN(TestAccountBoxes)
#include "tst_accountboxes.moc"
