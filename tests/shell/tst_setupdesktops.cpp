#include "db/RowEdit.h"
#include "shell/SystemSettings.h"
#include "shell/ui/SetupSistem.h"
#include "support/DbSnapshot.h"
#include "support/MessageRecorder.h"
#include "support/OutsideWriteLock.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

// The set-up window with another desktop on the same book: OK writes what the user changed and
// nothing else, and never over another desktop's saved change.
class TestSetupDesktops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void okAfterOtherDesktopsChange_data();
    void okAfterOtherDesktopsChange();
    void untouchedOkKeepsStoredForms_data();
    void untouchedOkKeepsStoredForms();
    void openedAfterOtherDesktopsSave_data();
    void openedAfterOtherDesktopsSave();
    void openedBesideAWriter_data();
    void openedBesideAWriter();
};

namespace {

const QString Company = QStringLiteral("Data perusahaan pada Setup Sistem");
const QString Journal = QStringLiteral("Periode akuntansi dan kode jurnal pada Setup Sistem");

// "txtKasMasuk=KMA" types into the box; "period=1 January 2005 31 December 2005" sets the period.
void enter(SetupSistem &w, const QString &entry)
{
    const QString field = entry.section('=', 0, 0);
    const QString value = entry.section('=', 1);
    if (field != "period") {
        w.findChild<QLineEdit *>(field)->setText(value);
        return;
    }
    const QStringList parts = value.split(' ');
    const char *names[] = {"TanggalAwal", "BulanAwal", "TahunAwal", "TanggalAkhir", "BulanAkhir", "TahunAkhir"};
    for (int i = 0; i < 6; ++i)
        w.findChild<QComboBox *>(names[i])->setEditText(parts[i]);
}

} // namespace

void TestSetupDesktops::okAfterOtherDesktopsChange_data()
{
    QTest::addColumn<QString>("meanwhile"); // the other desktop's saved change
    QTest::addColumn<QStringList>("typed"); // on this desktop
    QTest::addColumn<QString>("refused");   // the row the refusal names; empty: saved
    QTest::addColumn<QString>("stored");    // company name, two journal codes, start of the period

    const QString nameB = "UPDATE SETUPSISTEM SET namaperusahaan = 'DANA PENSIUN B'";
    const QString codeB = "UPDATE MARVESTA SET kasmasuk = 'KMB'";
    const QString period = "period=1 January 2005 31 December 2005";
    QTest::newRow("nothing typed") << nameB << QStringList{} << ""
                                   << "DANA PENSIUN B|KM|KK|-";
    QTest::newRow("company name typed") << nameB << QStringList{"txtNamaPers=DANA A"} << Company
                                        << "DANA PENSIUN B|KM|KK|-";
    // The company row, written first, is not kept either.
    QTest::newRow("journal code typed") << codeB << QStringList{"txtNamaPers=DANA A", "txtKasMasuk=KMA"} << Journal
                                        << "DANA PENSIUN|KMB|KK|-";
    QTest::newRow("another journal code typed") << codeB << QStringList{"txtKasKeluar=KKA"} << ""
                                                << "DANA PENSIUN|KMB|KKA|-";
    QTest::newRow("period set where none was") << nameB << QStringList{period} << ""
                                               << "DANA PENSIUN B|KM|KK|2005-01-01";
    QTest::newRow("period set over another desktop's")
        << "UPDATE MARVESTA SET awalperiode = '2004-01-01', akhirperiode = '2004-12-31'" << QStringList{period}
        << Journal << "DANA PENSIUN|KM|KK|2004-01-01";
}

void TestSetupDesktops::okAfterOtherDesktopsChange()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, typed);
    QFETCH(QString, refused);
    QFETCH(QString, stored);
    TestDb t;
    Database &db = t.db();
    SetupStore::load(db);
    db.exec("UPDATE SETUPSISTEM SET namaperusahaan = 'DANA PENSIUN'");
    db.exec("UPDATE MARVESTA SET kasmasuk = 'KM', kaskeluar = 'KK'");
    MessageRecorder rec;
    SetupSistem w;
    {
        OtherDesktop other(db);
        other.db.exec(meanwhile);
    }
    for (const QString &entry : typed)
        enter(w, entry);
    const QStringList before = dbSnapshot(db);
    w.cmdOK_Click();

    if (refused.isEmpty()) {
        QCOMPARE(rec.count(), 0);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        if (typed.isEmpty())
            QCOMPARE(dbSnapshot(db), before);
    } else {
        QCOMPARE(rec.count(), 1);
        QVERIFY2(rec.last().text.endsWith(Sql::RowEdit::conflictText(refused)), qPrintable(rec.last().text));
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
        QCOMPARE(w.result(), 0);
        QCOMPARE(dbSnapshot(db), before);
        const QString last = typed.last().section('=', 0, 0);
        if (last != "period")
            QCOMPARE(w.findChild<QLineEdit *>(last)->text(), typed.last().section('=', 1));
    }
    QCOMPARE(queryRows(db, "SELECT s.namaperusahaan, m.kasmasuk, m.kaskeluar, CAST(m.awalperiode AS TEXT) "
                           "FROM SETUPSISTEM s, MARVESTA m"),
             QStringList{stored});
}

void TestSetupDesktops::untouchedOkKeepsStoredForms_data()
{
    QTest::addColumn<bool>("imported");
    QTest::newRow("rows just made") << false; // every column NULL
    QTest::newRow("as imported") << true;
}

void TestSetupDesktops::untouchedOkKeepsStoredForms()
{
    QFETCH(bool, imported);
    TestDb t;
    Database &db = t.db();
    SetupStore::load(db);
    if (imported) {
        // Blanks around texts, and on SQLite a period bound written with its time of day.
        const QString time = t.isPostgres() ? QString() : QStringLiteral(" 00:00:00");
        db.exec("UPDATE SETUPSISTEM SET namaperusahaan = ' Dana  ', kodepos = ''");
        db.exec("UPDATE MARVESTA SET kasmasuk = 'KM ', awalperiode = ?, akhirperiode = ?",
                {"2004-01-01" + time, "2004-12-31" + time});
    }
    MessageRecorder rec;
    SetupSistem w;
    const QStringList before = dbSnapshot(db);
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(dbSnapshot(db), before);
}

void TestSetupDesktops::openedAfterOtherDesktopsSave_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("meanwhile"); // saved on the other desktop before the window opens
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("typed"); // then, into the box
    QTest::newRow("company row") << "txtGedung"
                                 << "UPDATE SETUPSISTEM SET gedung = 'GEDUNG B0'"
                                 << "SELECT gedung FROM SETUPSISTEM"
                                 << "GEDUNG B0 A0";
    QTest::newRow("journal row") << "txtKasMasuk"
                                 << "UPDATE MARVESTA SET kasmasuk = 'KB0'"
                                 << "SELECT kasmasuk FROM MARVESTA"
                                 << "KB0A";
}

// The other desktop's save came after this program first read the settings but before the window
// opened: no change of this window's to refuse.
void TestSetupDesktops::openedAfterOtherDesktopsSave()
{
    QFETCH(QString, field);
    QFETCH(QString, meanwhile);
    QFETCH(QString, query);
    QFETCH(QString, typed);
    TestDb t;
    Database &db = t.db();
    SetupStore::load(db);
    db.exec("UPDATE SETUPSISTEM SET gedung = 'GEDUNG'");
    db.exec("UPDATE MARVESTA SET kasmasuk = 'KM'");
    SystemSettings::values();
    {
        OtherDesktop other(db);
        other.db.exec(meanwhile);
    }
    MessageRecorder rec;
    SetupSistem w;
    QLineEdit *box = w.findChild<QLineEdit *>(field);
    QCOMPARE(box->text(), db.scalar(query).toString());
    box->setText(typed);
    w.cmdOK_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(queryRows(db, query), QStringList{typed});
    // What the program reads is what was saved.
    QCOMPARE(SystemSettings::values().kasMasuk, queryRows(db, "SELECT kasmasuk FROM MARVESTA").value(0));
}

void TestSetupDesktops::openedBesideAWriter_data()
{
    QTest::addColumn<QString>("missing"); // the settings table whose row is not there yet
    QTest::newRow("rows there") << "";
    QTest::newRow("journal row missing") << "MARVESTA";
    QTest::newRow("company row missing") << "SETUPSISTEM";
}

// Another program holds the book's write lock (a backup, the sqlite3 tool) or, on PostgreSQL,
// another desktop runs a posting. Rows that are there are only read, at once; a missing row is
// made under the write lock, which the window waits for.
void TestSetupDesktops::openedBesideAWriter()
{
    QFETCH(QString, missing);
    TestDb t;
    Database &db = t.db();
    SetupStore::load(db);
    db.exec("UPDATE MARVESTA SET kasmasuk = 'KM'");
    if (!missing.isEmpty())
        db.exec("DELETE FROM " + missing);
    MessageRecorder rec;
    std::unique_ptr<SetupSistem> w;
    bool waited = false;
    {
        OutsideWriteLock lock(db, QStringLiteral("posting"));
        w = std::make_unique<SetupSistem>();
        waited = lock.waited();
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w->findChild<QLineEdit *>("txtKasMasuk")->text(), QString(missing == "MARVESTA" ? "" : "KM"));
    if (missing.isEmpty())
        QVERIFY(!waited);
    else if (!t.isPostgres())
        QVERIFY(waited);
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM SETUPSISTEM"), QStringList{"1"});
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM MARVESTA"), QStringList{"1"});
}

QTEST_MAIN(TestSetupDesktops)
#include "tst_setupdesktops.moc"
