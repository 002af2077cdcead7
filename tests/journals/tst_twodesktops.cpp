/*
 * Checks that Simpan in a journal window writes only the header fields its user changed, and
 * refuses when another desktop saved that same field meanwhile. Each test stores a journal in a
 * TestDb, opens a window of one of the six kinds in edit mode, writes through a separate
 * OtherDesktop connection, then presses Simpan. It compares the header row, the recorded messages
 * and the window mode. init makes this desktop user A and the other desktop writes as B, so userid
 * shows which side last wrote the header. The total is checked to follow the lines, wherever they
 * were stored.
 */
#include "JournalFixture.h"
#include "db/RowEdit.h"
#include "journals/JournalStore.h"
#include "journals/ui/JournalWindow.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace fixture;

// Two desktops on one book: a journal window's Simpan writes only what its user changed, and
// never over what another desktop saved meanwhile.
class TestTwoDesktops : public QObject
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
    void totalFollowsLinesChangedElsewhere_data();
    void totalFollowsLinesChangedElsewhere();
};

namespace {

const QString Nomor = QStringLiteral("X/2004/01/001");

// The counter-party box has a different name in each kind, so it is looked up through the kind.
QLineEdit *party(JournalWindow &w)
{
    return get<QLineEdit>(w, w.kind().counterPartyBox);
}

QPlainTextEdit *keterangan(JournalWindow &w)
{
    return get<QPlainTextEdit>(w, "txtKeterangan");
}

// A balanced unposted journal of 70, as a window saved it.
void storedJournal(Database &db, const JournalTables &k)
{
    header(db, k, Nomor, QDate(2004, 1, 5), "Lama", "Lama");
    // Updates every row of the header table with no WHERE clause; the table holds only this
    // journal.
    db.exec(QString("UPDATE %1 SET jumlah = ?, userid = 'A'").arg(k.header), {Sql::money(rp("70"))});
    line(db, k, Nomor, "1", rp("70"), std::nullopt);
    line(db, k, Nomor, "2", std::nullopt, rp("70"));
}

// Every header row as text, with the kind's own counter-party column, so a before-and-after
// comparison covers all compared fields at once.
QStringList headerRow(Database &db, const JournalTables &k)
{
    return queryRows(db, QString("SELECT nomorjurnal, tanggaljurnal, %1, keterangan, jumlah, userid, posting, kurs, "
                                 "jumlahus FROM %2")
                             .arg(k.counterParty, k.header));
}

// A field of the header typed into, or changed on the other desktop: "keterangan", "party", "date".
void type(JournalWindow &w, const QString &field)
{
    // An empty field name types nothing, which gives the untouched rows.
    if (field == "keterangan")
        keterangan(w)->setPlainText("Ketik A");
    else if (field == "party")
        party(w)->setText("Ketik A");
    else if (field == "date") {
        auto *day = get<QComboBox>(w, "txtTanggal");
        // Picks day 20 in the combo; a save then stores 2004-01-20.
        day->setCurrentIndex(day->findText("20"));
    }
}

// Any name other than "party" or "date" maps to keterangan.
QString columnOf(const JournalTables &k, const QString &field)
{
    if (field == "party")
        return k.counterParty;
    return field == "date" ? QString("tanggaljurnal") : QString("keterangan");
}

} // namespace

void TestTwoDesktops::initTestCase()
{
    isolateTestEnvironment();
}

void TestTwoDesktops::init()
{
    modMarvesta::resetState();
    setCodes("KM", "2004");
    // Every save from this desktop writes userid A, which the checks read back.
    modMarvesta::state().gUserID = "A";
}

void TestTwoDesktops::cleanup()
{
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

// Each of the six kinds is saved untouched and with its description typed over. The mixed rows
// show that a refusal comes only when both desktops changed the same field.
void TestTwoDesktops::saveAfterAnotherDesktopsChange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");     // what this desktop's user changed, or nothing
    QTest::addColumn<QString>("meanwhile"); // what the other desktop saved meanwhile
    QTest::addColumn<bool>("refused");
    for (int i = 0; i < 6; ++i) {
        const QString name = kind(i).window;
        QTest::addRow("%s untouched", qPrintable(name)) << i << ""
                                                        << "keterangan" << false;
        QTest::addRow("%s typed over", qPrintable(name)) << i << "keterangan"
                                                         << "keterangan" << true;
    }
    QTest::newRow("untouched, other party") << 1 << ""
                                            << "party" << false;
    QTest::newRow("untouched, other date") << 2 << ""
                                           << "date" << false;
    QTest::newRow("typed another field") << 0 << "party"
                                         << "keterangan" << false;
    QTest::newRow("typed the date, other description") << 4 << "date"
                                                       << "keterangan" << false;
    QTest::newRow("date typed over") << 5 << "date"
                                     << "date" << true;
    QTest::newRow("party typed over") << 3 << "party"
                                      << "party" << true;
}

void TestTwoDesktops::saveAfterAnotherDesktopsChange()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, meanwhile);
    QFETCH(bool, refused);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = *kind(index).tables;
    storedJournal(db, k);
    MessageRecorder rec;
    JournalWindow w(kind(index));
    QCOMPARE(nomorOf(w), Nomor);
    w.cmdEdit_Click();
    type(w, typed);
    // A changed date, or the old description with text added.
    const QString elsewhere = meanwhile == "date" ? QString("2004-01-07") : QString("Lama, ditambah B");
    {
        OtherDesktop other(db);
        // The other connection closes at the end of the scope, before Simpan runs.
        other.db.exec(QString("UPDATE %1 SET %2 = ?, userid = 'B'").arg(k.header, columnOf(k, meanwhile)), {elsewhere});
    }
    // Taken after the other desktop's write, so a refused or untouched save must leave exactly
    // this.
    const QStringList before = headerRow(db, k);

    w.cmdSimpan_Click();
    // Reads one field back; the date is put through the dialect's text form so it compares as
    // "2004-01-07" on either database.
    const auto stored = [&](const QString &field) {
        const QString c = columnOf(k, field);
        return db.scalar(QString("SELECT %1 FROM %2").arg(field == "date" ? db.dialect().dateText(c) : c, k.header))
            .toString();
    };
    // A refusal gives one conflict message naming the row, writes nothing and keeps the window in
    // Edit with the typed value. Batal then returns to Browse and shows the other desktop's value,
    // with the date shown as day 7.
    if (refused) {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, Sql::RowEdit::conflictText(JournalStore::rowName(kind(index).caption, Nomor),
                                                             Sql::RowEdit::SeeChange::Batal));
        QCOMPARE(headerRow(db, k), before);
        // What was typed stays on screen; Batal leaves the correction and shows what is stored.
        QCOMPARE(w.mode(), JournalWindow::Mode::Edit);
        if (typed == "keterangan")
            QCOMPARE(keterangan(w)->toPlainText(), QString("Ketik A"));
        if (typed == "party")
            QCOMPARE(party(w)->text(), QString("Ketik A"));
        if (typed == "date")
            QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("20"));
        auto *batal = get<QToolButton>(w, "cmdBatal");
        QVERIFY(batal->isEnabled());
        batal->click();
        QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
        if (typed == "date")
            QCOMPARE(get<QComboBox>(w, "txtTanggal")->currentText(), QString("7"));
        else
            QCOMPARE(typed == "party" ? party(w)->text() : keterangan(w)->toPlainText(), elsewhere);
        QCOMPARE(headerRow(db, k), before);
        return;
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(stored(meanwhile), elsewhere);
    if (typed.isEmpty()) {
        // An untouched save writes nothing, so userid stays B.
        QCOMPARE(headerRow(db, k), before); // byte for byte, the other desktop's user included
        return;
    }
    QCOMPARE(stored(typed), typed == "date" ? QString("2004-01-20") : QString("Ketik A"));
    QCOMPARE(db.scalar(QString("SELECT userid FROM %1").arg(k.header)).toString(), QString("A"));
}

void TestTwoDesktops::untouchedSaveKeepsNulls_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 6; ++i)
        QTest::addRow("%s", qPrintable(kind(i).window)) << i;
}

// A header with no total and no user, and with blanks at the ends of its texts, must survive an
// untouched edit and save unchanged: nothing trimmed, no total or user filled in.
void TestTwoDesktops::untouchedSaveKeepsNulls()
{
    QFETCH(int, index);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = *kind(index).tables;
    // As another program may leave a journal: no total, no user, texts with blanks at their ends.
    header(db, k, Nomor, QDate(2004, 1, 5), " Lama ", "Lama  ");
    line(db, k, Nomor, "1", rp("70"), std::nullopt);
    line(db, k, Nomor, "2", std::nullopt, rp("70"));
    const QStringList before = headerRow(db, k);
    // Confirms the starting row really has the empty fields, so the final comparison proves they
    // stayed empty.
    QVERIFY(before.first().contains("|-|-|0|-|-"));
    MessageRecorder rec;
    JournalWindow w(kind(index));
    w.cmdEdit_Click();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(w.mode(), JournalWindow::Mode::Browse);
    QCOMPARE(headerRow(db, k), before);
}

void TestTwoDesktops::totalFollowsLinesChangedElsewhere_data()
{
    QTest::addColumn<bool>("otherSavedHeader"); // the other desktop saved its header after its line
    QTest::addColumn<QString>("typed");
    QTest::newRow("lines only") << false << "";
    QTest::newRow("lines and header, untouched here") << true << "";
    QTest::newRow("lines and header, description typed here") << true << "keterangan";
}

// The other desktop adds a 30 and 30 pair of lines after this window opened. This save must store
// the total of all lines, 70 + 30 = 100, whether or not the other side also saved its header. The
// description is this desktop's only when it typed one.
void TestTwoDesktops::totalFollowsLinesChangedElsewhere()
{
    QFETCH(bool, otherSavedHeader);
    QFETCH(QString, typed);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    storedJournal(db, k);
    MessageRecorder rec;
    JournalWindow w(kind(0));
    w.cmdEdit_Click();
    type(w, typed);
    {
        // Lines are stored at once; the total is the lines', not a value typed over.
        OtherDesktop other(db);
        line(other.db, k, Nomor, "3", rp("30"), std::nullopt);
        line(other.db, k, Nomor, "4", std::nullopt, rp("30"));
        if (otherSavedHeader)
            other.db.exec(QString("UPDATE %1 SET jumlah = ?, userid = 'B'").arg(k.header), {Sql::money(rp("100"))});
    }
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(Sql::toMoney(db.scalar(QString("SELECT jumlah FROM %1").arg(k.header))), std::optional(rp("100")));
    QCOMPARE(db.scalar(QString("SELECT keterangan FROM %1").arg(k.header)).toString(),
             typed.isEmpty() ? QString("Lama") : QString("Ketik A"));
    // Saved by this desktop only when it wrote something.
    QCOMPARE(db.scalar(QString("SELECT userid FROM %1").arg(k.header)).toString(),
             otherSavedHeader && typed.isEmpty() ? QString("B") : QString("A"));
}

QTEST_MAIN(TestTwoDesktops)
#include "tst_twodesktops.moc"
