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

#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <tuple>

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
    void goneRowLeavesItsPlace_data();
    void goneRowLeavesItsPlace();
    void failedRereadKeepsTheList_data();
    void failedRereadKeepsTheList();
};

namespace {

const QStringList Groups{"10", "20", "30"};
const QStringList Accounts{"1.1.1.000", "1.1.2.000", "1.1.3.000"};

// `count` rows in each list; the second is the one edited.
void books(Database &db, int count = 2)
{
    for (const QString &kode : Groups.first(count))
        db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, jenisakun) "
                "VALUES (?, 'GRUP', '1.0.0.000', '2.9.9.999', 'Debet', 'Riil')",
                {kode});
    for (const QString &nomor : Accounts.first(count)) {
        chartRow(db, nomor, "KAS");
        for (const char *table : {"SALDOAKHIR2002", "SALDOAWAL2003"})
            yearRow(db, table, nomor, "KAS");
    }
}

// The list as the window shows it, a row a line.
QStringList listed(RecordEditor &w)
{
    QStringList out;
    const QAbstractItemModel *m = w.grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join('|');
    }
    return out;
}

// Another program holds the book so that a read of the list waits and fails: on SQLite its
// write lock, as a backup or the sqlite3 tool holds it; on PostgreSQL a lock on the list's table,
// as a maintenance step takes it.
class ListLocked
{
public:
    ListLocked(Database &db, const QString &table)
    {
        if (db.dialect().isPostgres()) {
            m_other = &OtherDesktop::open(db);
            m_other->begin();
            m_other->exec("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE");
            return;
        }
        QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
        locker.setDatabaseName(db.source().file);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
    }
    ~ListLocked() { end(); }
    ListLocked(const ListLocked &) = delete;
    ListLocked &operator=(const ListLocked &) = delete;
    void end()
    {
        if (m_other) {
            m_other->rollback();
            Database::close(QStringLiteral("Desktop2"));
            m_other = nullptr;
        }
        if (QSqlDatabase::contains("locker")) {
            {
                QSqlDatabase locker = QSqlDatabase::database("locker", false);
                QSqlQuery(locker).exec("ROLLBACK");
                locker.close();
            }
            QSqlDatabase::removeDatabase("locker");
        }
    }

private:
    Database *m_other = nullptr;
};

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
    const QString refusal =
        gone ? Sql::RowEdit::missingText(refused) : Sql::RowEdit::conflictText(refused, Sql::RowEdit::SeeChange::Batal);
    QVERIFY2(rec.last().text.endsWith(refusal), qPrintable(rec.last().text));
    // The way to the change is the one the window offers.
    if (!gone)
        QVERIFY2(rec.last().text.endsWith("Tekan Batal untuk melihat perubahan tersebut."),
                 qPrintable(rec.last().text));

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

void TestBatalRereads::goneRowLeavesItsPlace_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");   // the key field
    QTest::addColumn<int>("edited");    // of three rows
    QTest::addColumn<QString>("shown"); // the row current after Batal
    for (const auto &[window, table, key, keys] :
         {std::tuple{"KelompokNomorAkun", "KELOMPOKAKUN", "txtKelompokAkun", Groups},
          std::tuple{"frmNomorAkun", "TABELAKUN", "txtNomorAkun", Accounts},
          std::tuple{"SaldoAwal2003", "SALDOAWAL2003", "txtNomorAkun", Accounts}}) {
        QTest::addRow("%s, the middle row", window) << window << table << key << 1 << keys[2];
        QTest::addRow("%s, the last row", window) << window << table << key << 2 << keys[1];
    }
}

// A row deleted on another desktop while it was edited here: Batal shows its neighbour, the row
// after it, or the one before when it was the last.
void TestBatalRereads::goneRowLeavesItsPlace()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, edited);
    QFETCH(QString, shown);
    TestDb t;
    Database &db = t.db();
    books(db, 3);
    MessageRecorder rec;
    const auto w = openEditor(window);
    w->setCurrentRow(edited);
    const QString gone = line(*w, qPrintable(key))->text();
    w->cmdEdit_Click();
    {
        OtherDesktop other(db);
        const QString column = table == "KELOMPOKAKUN" ? "kelompokakun" : "nomorakun";
        other.db.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {gone});
    }
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    QVERIFY2(rec.last().text.contains("sudah tidak ada"), qPrintable(rec.last().text));

    w->cmdBatal_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(w->currentRow(), 1);
    QCOMPARE(w->grid()->model()->index(w->currentRow(), 0).data().toString(), shown);
    QCOMPARE(line(*w, qPrintable(key))->text(), shown);
}

void TestBatalRereads::failedRereadKeepsTheList_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table"); // the list's, locked on PostgreSQL
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reread"); // the field once the list is read
    QTest::newRow("groups") << "KelompokNomorAkun"
                            << "KELOMPOKAKUN"
                            << "UPDATE KELOMPOKAKUN SET keterangan = 'GRUP B' WHERE kelompokakun = '20'"
                            << "txtKeterangan"
                            << "GRUP A"
                            << "GRUP B";
    QTest::newRow("chart") << "frmNomorAkun"
                           << "TABELAKUN"
                           << "UPDATE TABELAKUN SET namaakun = 'BANK B' WHERE nomorakun = '1.1.2.000'"
                           << "txtNamaAkun"
                           << "BANK A"
                           << "BANK B";
    QTest::newRow("balance") << "SaldoAwal2003"
                             << "SALDOAWAL2003"
                             << "UPDATE SALDOAWAL2003 SET saldodebet = 50000 WHERE nomorakun = '1.1.2.000'"
                             << "txtSaldoDebet"
                             << "7"
                             << "5";
}

// Batal after a refusal while another program holds the book: the read fails and says so, the
// window stays as it was with Batal to read again, and once the lock is gone Batal reads.
void TestBatalRereads::failedRereadKeepsTheList()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, meanwhile);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reread);
    TestDb t;
    books(t.db());
    // The read fails soon after it finds the lock; it fails however long it waits.
    DataSource quick = t.db().source();
    quick.busyTimeoutMs = 100;
    Database &db = Database::open(quick);
    MessageRecorder rec;
    const auto w = openEditor(window);
    w->setCurrentRow(1);
    w->cmdEdit_Click();
    {
        OtherDesktop other(db);
        other.db.exec(meanwhile);
    }
    line(*w, qPrintable(field))->setText(typed);
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    const QStringList list = listed(*w);
    const QStringList buttons = enabledButtons(*w);
    QVERIFY(buttons.contains("cmdBatal"));

    {
        ListLocked lock(db, table);
        if (QTest::currentTestFailed())
            return;
        w->cmdBatal_Click();
        QCOMPARE(rec.count(), 2);
        QCOMPARE(listed(*w), list);
        QCOMPARE(w->currentRow(), 1);
        QCOMPARE(w->mode(), RecordEditor::Mode::Edit);
        QCOMPARE(enabledButtons(*w), buttons);
        QCOMPARE(line(*w, qPrintable(field))->text(), typed);
        QVERIFY2(rec.last().text.startsWith("Membaca daftar gagal; daftar masih menampilkan data yang dibaca "
                                            "sebelumnya. Tekan Batal untuk membacanya lagi:\n"),
                 qPrintable(rec.last().text));

        // Still held: the same again, nothing else.
        w->cmdBatal_Click();
        QCOMPARE(rec.count(), 3);
        QCOMPARE(listed(*w), list);
    }

    w->cmdBatal_Click();
    QCOMPARE(rec.count(), 3);
    QCOMPARE(w->mode(), RecordEditor::Mode::Browse);
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(w->currentRow(), 1);
    QCOMPARE(line(*w, qPrintable(field))->text(), reread);
}

QTEST_MAIN(TestBatalRereads)
#include "tst_batalrereads.moc"
