#include "AccountsTestKit.h"
#include "EditorWindows.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "db/RowEdit.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>
#include <memory>

using namespace kit;

// After a save refused over another desktop's change (or a row gone meanwhile), Batal shows the
// row as stored now, so an edit made then is saved over it.
class TestBatalRereads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init() { setActiveYear("2003"); }
    void batalAfterRefusal_data();
    void batalAfterRefusal();
};

namespace {

// Two rows in each list; the second is the one edited.
void books(Database &db)
{
    for (const char *kode : {"10", "20"})
        db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, jenisakun) "
                "VALUES (?, 'GRUP', '1.0.0.000', '2.9.9.999', 'Debet', 'Riil')",
                {kode});
    for (const char *nomor : {"1.1.1.000", "1.1.2.000"}) {
        chartRow(db, nomor, "KAS");
        for (const char *table : {"SALDOAKHIR2002", "SALDOAWAL2003"})
            yearRow(db, table, nomor, "KAS");
    }
}

} // namespace

void TestBatalRereads::batalAfterRefusal_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("meanwhile"); // on the other desktop, while this one edits
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // the row the refusal names
    QTest::addColumn<QString>("reread");  // the field after Batal; empty: the row is gone
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stored"); // after the edit made then

    const QString group = "SELECT kelompokakun, keterangan FROM KELOMPOKAKUN ORDER BY 1";
    QTest::newRow("groups, changed") << "KelompokNomorAkun"
                                     << QStringList{"UPDATE KELOMPOKAKUN SET keterangan = 'GRUP B' "
                                                    "WHERE kelompokakun = '20'"}
                                     << "txtKeterangan"
                                     << "GRUP A"
                                     << "Kelompok akun '20'"
                                     << "GRUP B" << group << QStringList{"10|GRUP", "20|GRUP A"};
    QTest::newRow("groups, gone") << "KelompokNomorAkun"
                                  << QStringList{"DELETE FROM KELOMPOKAKUN WHERE kelompokakun = '20'"}
                                  << "txtKeterangan"
                                  << "GRUP A"
                                  << "Kelompok akun '20'"
                                  << "" << group << QStringList{"10|GRUP"};

    // The other desktop renames the account in its chart window: the chart and the year's tables.
    QStringList renamed;
    for (const char *table : {"TABELAKUN", "SALDOAKHIR2002", "SALDOAWAL2003"})
        renamed << QString("UPDATE %1 SET namaakun = 'BANK B' WHERE nomorakun = '1.1.2.000'").arg(table);
    const QString chart = "SELECT 'T', nomorakun, namaakun FROM TABELAKUN UNION ALL "
                          "SELECT 'C', nomorakun, namaakun FROM SALDOAKHIR2002 UNION ALL "
                          "SELECT 'O', nomorakun, namaakun FROM SALDOAWAL2003 ORDER BY 1, 2";
    QTest::newRow("chart, changed") << "frmNomorAkun" << renamed << "txtNamaAkun"
                                    << "BANK A"
                                    << "Nomor akun '1.1.2.000' pada TABELAKUN"
                                    << "BANK B" << chart
                                    << QStringList{"C|1.1.1.000|KAS",    "C|1.1.2.000|BANK A", "O|1.1.1.000|KAS",
                                                   "O|1.1.2.000|BANK A", "T|1.1.1.000|KAS",    "T|1.1.2.000|BANK A"};
    QTest::newRow("chart, gone") << "frmNomorAkun" << QStringList{"DELETE FROM TABELAKUN WHERE nomorakun = '1.1.2.000'"}
                                 << "txtNamaAkun"
                                 << "BANK A"
                                 << "Nomor akun '1.1.2.000' pada TABELAKUN"
                                 << ""
                                 << "SELECT nomorakun, namaakun FROM TABELAKUN" << QStringList{"1.1.1.000|KAS"};

    const QString balance = "SELECT nomorakun, saldodebet FROM SALDOAWAL2003 ORDER BY 1";
    QTest::newRow("balance, changed") << "SaldoAwal2003"
                                      << QStringList{"UPDATE SALDOAWAL2003 SET saldodebet = 50000 "
                                                     "WHERE nomorakun = '1.1.2.000'"}
                                      << "txtSaldoDebet"
                                      << "7"
                                      << "Nomor akun '1.1.2.000' pada SALDOAWAL2003"
                                      << "5" << balance << QStringList{"1.1.1.000|-", "1.1.2.000|70000"};
    QTest::newRow("balance, gone") << "SaldoAwal2003"
                                   << QStringList{"DELETE FROM SALDOAWAL2003 WHERE nomorakun = '1.1.2.000'"}
                                   << "txtSaldoDebet"
                                   << "7"
                                   << "Nomor akun '1.1.2.000' pada SALDOAWAL2003"
                                   << "" << balance << QStringList{"1.1.1.000|-"};
}

void TestBatalRereads::batalAfterRefusal()
{
    QFETCH(QString, window);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, reread);
    QFETCH(QString, query);
    QFETCH(QStringList, stored);
    TestDb t;
    Database &db = t.db();
    books(db);
    MessageRecorder rec;
    const auto w = openEditor(window);
    w->setCurrentRow(1);
    w->cmdEdit_Click();
    {
        OtherDesktop other(db);
        for (const QString &sql : meanwhile)
            other.db.exec(sql);
    }
    line(*w, qPrintable(field))->setText(typed);
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    const bool gone = reread.isEmpty();
    const QString refusal = gone ? Sql::RowEdit::missingText(refused) : Sql::RowEdit::conflictText(refused);
    QVERIFY2(rec.last().text.endsWith(refusal), qPrintable(rec.last().text));

    w->cmdBatal_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w->mode(), RecordEditor::Mode::Browse);
    if (gone) {
        QCOMPARE(w->rowCount(), 1);
        QCOMPARE(queryRows(db, query), stored);
        return;
    }
    // Still on the row the user was editing, as stored now.
    QCOMPARE(w->currentRow(), 1);
    QCOMPARE(line(*w, qPrintable(field))->text(), reread);

    w->cmdEdit_Click();
    line(*w, qPrintable(field))->setText(typed);
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w->mode(), RecordEditor::Mode::Browse);
    QCOMPARE(queryRows(db, query), stored);
}

QTEST_MAIN(TestBatalRereads)
#include "tst_batalrereads.moc"
