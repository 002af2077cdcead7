/*
 * Tests for the record-editing account windows, each opened by name through openEditor, while an
 * OtherDesktop connection writes to the same TestDb. Each case first clicks Edit, then lets the
 * other desktop write, optionally types, and clicks Save. It then checks the message recorder, the
 * window mode, database snapshots and a query of the stored values. The first case covers
 * conflicts column by column. The second checks that an untouched save writes nothing to sparse
 * rows. The third, SQLite only, checks that an amount stored as a real is shown as inexact, locked
 * and kept.
 */
#include "AccountsTestKit.h"
#include "EditorWindows.h"
#include "accounts/BalanceEditors.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "db/RowEdit.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QTableView>
#include <QtTest>
#include <memory>

using namespace kit;

// The account windows that edit a stored row, with another desktop on the same book: a save
// writes what the user changed and nothing else, and never over another desktop's saved change.
class TestTwoDesktops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init() { setActiveYear("2003"); }
    void saveAfterOtherDesktopsChange_data();
    void saveAfterOtherDesktopsChange();
    void untouchedSaveKeepsNulls_data();
    void untouchedSaveKeepsNulls();
    void inexactAmountIsShownAsSuchAndKept();
};

namespace {

// The one account number used by the chart row and every year-table row in these tests.
const QString Nomor = QStringLiteral("1.1.1.000");

// Types into a box, or chooses in a list ("cb...").
void enter(QWidget &w, const QString &field, const QString &value)
{
    // Field names starting with "cb" are combo boxes and are chosen by text. Every other field is
    // a line edit that receives the text.
    if (field.startsWith("cb"))
        choose(w, qPrintable(field), value);
    else
        line(w, qPrintable(field))->setText(value);
}

// Reads a field back the same way enter wrote it, by the same "cb" prefix.
QString shown(QWidget &w, const QString &field)
{
    return field.startsWith("cb") ? combo(w, qPrintable(field))->currentText() : line(w, qPrintable(field))->text();
}

} // namespace

void TestTwoDesktops::saveAfterOtherDesktopsChange_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("meanwhile"); // the other desktop's saved change
    QTest::addColumn<QString>("field");         // what this desktop types into; empty: nothing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // the row the refusal names; empty: saved
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stored"); // what the query reads afterwards

    const QStringList groupB{"UPDATE KELOMPOKAKUN SET keterangan = 'GRUP DUAPULUH B' WHERE kelompokakun = '20'"};
    const QString group = "SELECT keterangan, akunsampai, standarsaldo FROM KELOMPOKAKUN";
    // With nothing typed, the save succeeds and the other desktop's rename survives. The test also
    // checks that the save wrote nothing at all.
    QTest::newRow("groups, nothing typed") << "KelompokNomorAkun" << groupB << ""
                                           << ""
                                           << "" << group << QStringList{"GRUP DUAPULUH B|2.9.9.999|Kredit"};
    // Both desktops changed keterangan, so the save is refused, naming group '20', and the other
    // desktop's value stays.
    QTest::newRow("groups, same column typed")
        << "KelompokNomorAkun" << groupB << "txtKeterangan"
        << "GRUP 20"
        << "Kelompok akun '20'" << group << QStringList{"GRUP DUAPULUH B|2.9.9.999|Kredit"};
    // Different columns merge: the other desktop's description and this desktop's upper bound are
    // both stored.
    QTest::newRow("groups, another column typed") << "KelompokNomorAkun" << groupB << "txtAkunSampai"
                                                  << "2.5.0.000"
                                                  << "" << group << QStringList{"GRUP DUAPULUH B|2.5.0.000|Kredit"};

    // The other desktop renames the account in its chart window: the chart and the year's tables.
    const QStringList chartB{"UPDATE TABELAKUN SET namaakun = 'KAS B'", "UPDATE SALDOAKHIR2002 SET namaakun = 'KAS B'",
                             "UPDATE SALDOAWAL2003 SET namaakun = 'KAS B'"};
    // The tags C, O and T identify each table's row, and ORDER BY 1 gives the rows a fixed order
    // to compare.
    const QString chart = "SELECT 'C', namaakun, standarsaldo FROM SALDOAKHIR2002 UNION ALL "
                          "SELECT 'O', namaakun, standarsaldo FROM SALDOAWAL2003 UNION ALL "
                          "SELECT 'T', namaakun, standarsaldo FROM TABELAKUN ORDER BY 1";
    QTest::newRow("chart, nothing typed")
        << "frmNomorAkun" << chartB << ""
        << ""
        << "" << chart << QStringList{"C|KAS B|Debet", "O|KAS B|Debet", "T|KAS B|Debet"};
    QTest::newRow("chart, same column typed") << "frmNomorAkun" << chartB << "txtNamaAkun"
                                              << "KAS A"
                                              << "Nomor akun '1.1.1.000' pada TABELAKUN" << chart
                                              << QStringList{"C|KAS B|Debet", "O|KAS B|Debet", "T|KAS B|Debet"};
    // Choosing Kredit reaches all three tables while the other desktop's name stays.
    QTest::newRow("chart, another column chosen")
        << "frmNomorAkun" << chartB << "cbStandar"
        << "Kredit"
        << "" << chart << QStringList{"C|KAS B|Kredit", "O|KAS B|Kredit", "T|KAS B|Kredit"};
    // Renamed in a balance editor only: the chart's rename would write over it in the year table.
    QTest::newRow("chart, year row changed")
        << "frmNomorAkun" << QStringList{"UPDATE SALDOAWAL2003 SET namaakun = 'KAS B'"} << "txtNamaAkun"
        << "KAS A"
        << "Nomor akun '1.1.1.000' pada SALDOAWAL2003" << chart
        << QStringList{"C|KAS|Debet", "O|KAS B|Debet", "T|KAS|Debet"};

    // Amounts are stored in 1/10000 units, so 50000 is an amount of 5.
    const QStringList amountB{"UPDATE SALDOAWAL2003 SET saldodebet = 50000"};
    const QString balance = "SELECT namaakun, saldodebet, saldokredit FROM SALDOAWAL2003";
    QTest::newRow("balance, nothing typed") << "SaldoAwal2003" << amountB << ""
                                            << ""
                                            << "" << balance << QStringList{"KAS|50000|-"};
    // Both desktops changed saldodebet, so the save is refused.
    QTest::newRow("balance, same amount typed")
        << "SaldoAwal2003" << amountB << "txtSaldoDebet"
        << "7"
        << "Nomor akun '1.1.1.000' pada SALDOAWAL2003" << balance << QStringList{"KAS|50000|-"};
    // The typed 3 is stored as 30000, next to the other desktop's 50000. In queryRows, "-" marks
    // NULL.
    QTest::newRow("balance, other amount typed") << "SaldoAwal2003" << amountB << "txtSaldoKredit"
                                                 << "3"
                                                 << "" << balance << QStringList{"KAS|50000|30000"};
    // Checks the same rules in SaldoAkhir2000, the first of the balance editors tested here.
    const QStringList nameB{"UPDATE SALDOAKHIR2000 SET namaakun = 'KAS B'"};
    const QString first = "SELECT namaakun, tipeakun FROM SALDOAKHIR2000";
    QTest::newRow("first balance editor, nothing typed") << "SaldoAkhir2000" << nameB << ""
                                                         << ""
                                                         << "" << first << QStringList{"KAS B|Aktif"};
    QTest::newRow("first balance editor, same column typed")
        << "SaldoAkhir2000" << nameB << "txtNamaAkun"
        << "KAS A"
        << "Nomor akun '1.1.1.000' pada SALDOAKHIR2000" << first << QStringList{"KAS B|Aktif"};
    QTest::newRow("first balance editor, another column chosen") << "SaldoAkhir2000" << nameB << "cbTipe"
                                                                 << "Pasif"
                                                                 << "" << first << QStringList{"KAS B|Pasif"};
}

void TestTwoDesktops::saveAfterOtherDesktopsChange()
{
    QFETCH(QString, window);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, query);
    QFETCH(QStringList, stored);
    TestDb t;
    Database &db = t.db();
    // Group '20' is the row the group window edits.
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, jenisakun) "
            "VALUES ('20', 'GRUP DUAPULUH', '2.0.0.000', '2.9.9.999', 'Kredit', 'Riil')");
    chartRow(db, Nomor, "KAS");
    // The account is placed in all three year tables, so the chart's rename has rows to reach and
    // each balance editor has a row to open.
    for (const QString table : {"SALDOAKHIR2000", "SALDOAKHIR2002", "SALDOAWAL2003"})
        yearRow(db, table, Nomor, "KAS");
    MessageRecorder rec;
    const auto w = openEditor(window);
    // Edit is clicked before the other desktop writes, so the window holds the older values when
    // it saves.
    w->cmdEdit_Click();
    {
        // The other desktop's connection exists only inside this block and is released before this
        // desktop saves.
        OtherDesktop other(db);
        for (const QString &sql : meanwhile)
            other.db.exec(sql);
    }
    if (!field.isEmpty())
        enter(*w, field, typed);
    // Taken after typing and before saving, so any difference comes from the save alone.
    const QStringList before = dbSnapshot(db);
    w->cmdSimpan_Click();

    if (refused.isEmpty()) {
        QCOMPARE(rec.count(), 0);
        QCOMPARE(w->mode(), RecordEditor::Mode::Browse);
        if (field.isEmpty())
            QCOMPARE(dbSnapshot(db), before);
    } else {
        QCOMPARE(rec.count(), 1);
        // The message must end with RowEdit's conflict text for the named row, offering Batal.
        QVERIFY2(rec.last().text.endsWith(Sql::RowEdit::conflictText(refused, Sql::RowEdit::SeeChange::Batal)),
                 qPrintable(rec.last().text));
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
        QCOMPARE(dbSnapshot(db), before);
        // Not read again: the typed entry stays for the user to keep or drop.
        QCOMPARE(w->mode(), RecordEditor::Mode::Edit);
        QCOMPARE(shown(*w, field), typed);
    }
    QCOMPARE(queryRows(db, query), stored);
}

// One row for the group window, one for the chart window and one for each balance editor that
// BalanceEditors::all lists.
void TestTwoDesktops::untouchedSaveKeepsNulls_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("KelompokNomorAkun") << "KelompokNomorAkun";
    QTest::newRow("frmNomorAkun") << "frmNomorAkun";
    for (const BalanceEditor &e : BalanceEditors::all())
        QTest::newRow(qPrintable(e.name)) << e.name;
}

// The rows hold padded text and leave every other column NULL. An Edit followed by Save with
// nothing typed must neither trim the text nor fill the NULLs.
void TestTwoDesktops::untouchedSaveKeepsNulls()
{
    QFETCH(QString, window);
    TestDb t;
    Database &db = t.db();
    // As an import may leave them: only what the windows require is there, with its blanks.
    db.exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai) "
            "VALUES ('20', ' GRUP  ', '2.0.0.000 ', '2.9.9.999')");
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun) VALUES (?, ' KAS ')", {Nomor});
    // Every balance editor's table gets the row, so whichever window the data row names has a
    // record to open.
    for (const BalanceEditor &e : BalanceEditors::all())
        db.exec("INSERT INTO " + e.table + " (nomorakun, namaakun) VALUES (?, ' KAS ')", {Nomor});
    MessageRecorder rec;
    const auto w = openEditor(window);
    const QStringList before = dbSnapshot(db);
    w->cmdEdit_Click();
    w->cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w->mode(), RecordEditor::Mode::Browse);
    QCOMPARE(dbSnapshot(db), before);
    // Checks specifically that tipeakun is not given a default on save.
    QVERIFY(db.scalar("SELECT tipeakun FROM TABELAKUN").isNull());
}

// An amount stored as a real in an older book is no exact count: it is shown as such, cannot be
// typed over, and stays as stored while the rest of the row is saved.
void TestTwoDesktops::inexactAmountIsShownAsSuchAndKept()
{
    TestDb t;
    if (t.isPostgres())
        QSKIP("a PostgreSQL book holds whole counts only");
    Database &db = t.db();
    yearRow(db, "SALDOAWAL2003", Nomor, "KAS");
    // 12345.5 goes in as a real. 20000 is a whole count, which shows as 2.00.
    db.exec("UPDATE SALDOAWAL2003 SET saldodebet = 12345.5, saldokredit = 20000");
    MessageRecorder rec;
    SaldoEditor w(*BalanceEditors::byName("SaldoAwal2003"));
    const QString inexact = "(nilai tidak tepat)";
    auto *grid = w.findChild<QTableView *>("DaftarAkun");
    QCOMPARE(grid->model()->index(0, 3).data().toString(), inexact);
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QString("2.00"));
    QCOMPARE(line(w, "txtSaldoDebet")->text(), inexact);

    w.cmdEdit_Click();
    // Only the inexact amount is locked. The credit amount next to it can still be edited.
    QVERIFY(!line(w, "txtSaldoDebet")->isEnabled());
    QVERIFY(line(w, "txtSaldoKredit")->isEnabled());
    line(w, "txtNamaAkun")->setText("KAS BESAR");
    line(w, "txtSaldoKredit")->setText("3");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    // typeof shows that saldodebet is still stored as a real after the save. The typed credit of 3
    // is stored as 30000.
    QCOMPARE(queryRows(db, "SELECT namaakun, typeof(saldodebet), saldodebet, saldokredit FROM SALDOAWAL2003"),
             QStringList{"KAS BESAR|real|12345.5|30000"});

    // A new row is typed as usual.
    w.cmdTambah_Click();
    // A new row starts with an empty, enabled debit box, with no lock carried over from the
    // inexact row.
    QVERIFY(line(w, "txtSaldoDebet")->isEnabled());
    QCOMPARE(line(w, "txtSaldoDebet")->text(), QString());
}

QTEST_MAIN(TestTwoDesktops)
#include "tst_twodesktops.moc"
