/*
 * Tests JournalList's queries and JournalListWindow against journals seeded straight into the
 * tables. The tests check the SQL date text against JournalList::dateText. They check search by
 * number prefix or by date text, with the _ and % wildcards. They check ordering that must match
 * the database's code-point order, even on a PostgreSQL database with an ICU default collation.
 * They also cover per-kind captions and columns, re-sorting after a search, and the record label.
 * Finally they check how OK, double-click, Enter, Batal and Escape leave the handover in
 * modMarvesta::state(), including a pick made from JournalWindow through a ModalInterceptor.
 */
#include "JournalFixture.h"
#include "journals/JournalList.h"
#include "journals/JournalStore.h"
#include "journals/ui/JournalListWindow.h"
#include "journals/ui/JournalListWindows.h"
#include "journals/ui/JournalWindow.h"
#include "shell/SystemSettings.h"
#include "shell/UnpostedJournals.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QUuid>
#include <QtTest>

using namespace fixture;

// The journal lists: listing, sorting, searching and handing a pick back.
class TestJournalList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dateTextAgreesWithSql();
    void search_data();
    void search();
    void orderAgreesWithDatabase_data();
    void orderAgreesWithDatabase();
    void opensPerKind_data();
    void opensPerKind();
    void sortAfterSearch();
    void recordLabel();
    void okHandsOver();
    void emptyListAndCancel();
    void pickedFromJournalWindow();
};

namespace {

// Journal numbers of the rows, in row order.
QStringList numbers(const JournalList::Rows &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.nomor(r);
    return out;
}

// Display text of one model cell of the grid.
QString cell(QTableView *grid, int r, int c)
{
    return grid->model()->index(r, c).data().toString();
}

QStringList column(QTableView *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << cell(grid, r, c);
    return out;
}

// Five Kas Masuk journals: one posted, two on the 15th of January of different years.
void books(Database &db)
{
    const JournalTables &k = kasMasuk();
    header(db, k, "KM/2004/02/001", QDate(2004, 2, 5), "Feb");
    // The trailing 1 marks this journal posted: the unposted lists leave it out, while searches
    // include it.
    header(db, k, "KM/2004/01/002", QDate(2004, 1, 5), "Posted", "Iuran", 1);
    header(db, k, "KM/2005/01/001", QDate(2005, 1, 15), "Next year");
    header(db, k, "KM/2004/01/001", QDate(2004, 1, 15), "Jan");
    header(db, k, "KM/2004/12/001", QDate(2004, 12, 31), "Dec");
}

// The books on a database of their own whose default collation is linguistic (as a server
// set up in a language's locale has), with the number column in that collation, as tables
// made on the server by other means would have it.
struct LinguisticServer
{
    // A random suffix, so separate runs do not share one database name.
    const QString name = "tirasol_icu_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    Database &db;
    // name is declared before db, so it is initialised first and open receives the generated name.
    LinguisticServer() : db(open(name)) {}
    ~LinguisticServer()
    {
        // Connections are closed before the DROP, since PostgreSQL will not drop a database that
        // still has sessions open.
        Database::closeAll();
        TestDb::serverExec("DROP DATABASE IF EXISTS " + name);
    }
    static Database &open(const QString &name)
    {
        TestDb::serverExec("CREATE DATABASE " + name +
                           " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'en-US' LOCALE 'C.UTF-8'");
        Database &db = Database::open(TestDb::serverSource(DataSource::Akuntansi, name));
        // COLLATE "default" is the database's default collation, which here is the ICU one created
        // above.
        db.exec("ALTER TABLE JURNALKASMASUK ALTER COLUMN nomorjurnal TYPE VARCHAR(50) COLLATE \"default\"");
        return db;
    }
};

} // namespace

void TestJournalList::initTestCase()
{
    isolateTestEnvironment();
}

void TestJournalList::init()
{
    modMarvesta::resetState();
}

void TestJournalList::cleanup()
{
    ui::clearWindows();
    SystemSettings::setFixed(std::nullopt);
}

void TestJournalList::dateTextAgreesWithSql()
{
    TestDb t;
    Database &db = t.db();
    const QList<QDate> days{QDate(2004, 1, 5), QDate(2004, 2, 29), QDate(2003, 9, 10), QDate(2005, 12, 31)};
    for (const QDate &d : days)
        header(db, kasMasuk(), d.toString(Qt::ISODate), d);
    // dateTextSql renders the date column in the running dialect; each row's text must equal
    // dateText of the same day.
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorjurnal, %1 FROM JURNALKASMASUK")
                              .arg(JournalList::dateTextSql(db.dialect(), "tanggaljurnal")));
    int seen = 0;
    while (q.next()) {
        const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        QCOMPARE(q.value(1).toString(), JournalList::dateText(d));
        ++seen;
    }
    QCOMPARE(seen, int(days.size()));
    // A day below 10 is padded with a blank, so 5 January gives two spaces after "Jan".
    QCOMPARE(JournalList::dateText(QDate(2004, 1, 5)), QString("Jan  5 2004 12:00AM"));
    QCOMPARE(JournalList::dateText(QDate(2004, 1, 15)), QString("Jan 15 2004 12:00AM"));
}

void TestJournalList::search_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QStringList all{"KM/2004/01/001", "KM/2004/01/002", "KM/2004/02/001", "KM/2004/12/001", "KM/2005/01/001"};
    // Number search is a case-insensitive prefix match where _ matches one character. Date search
    // matches the dateText form, where % matches any run and a one-digit day needs its padding
    // blank.
    QTest::newRow("empty: every journal, posted too") << false << "" << all;
    QTest::newRow("number prefix") << false << "KM/2004/01" << QStringList{"KM/2004/01/001", "KM/2004/01/002"};
    QTest::newRow("number, other case") << false << "km/2005" << QStringList{"KM/2005/01/001"};
    QTest::newRow("number wildcard _") << false << "KM/2004/0_/001" << QStringList{"KM/2004/01/001", "KM/2004/02/001"};
    QTest::newRow("number not a prefix") << false << "2004" << QStringList{};
    // The quote stays part of the search text, so nothing matches.
    QTest::newRow("quote is only text") << false << "KM/2004' OR '1'='1" << QStringList{};
    QTest::newRow("month of every year") << true << "Jan"
                                         << QStringList{"KM/2004/01/001", "KM/2004/01/002", "KM/2005/01/001"};
    QTest::newRow("month and day, lower case") << true << "jan 15" << QStringList{"KM/2004/01/001", "KM/2005/01/001"};
    QTest::newRow("one-digit day takes a blank") << true << "Jan  5 2004" << QStringList{"KM/2004/01/002"};
    QTest::newRow("one-digit day without blank") << true << "Jan 5" << QStringList{};
    QTest::newRow("full date") << true << "Dec 31 2004 12:00AM" << QStringList{"KM/2004/12/001"};
    QTest::newRow("wildcard % before year") << true << "%2005" << QStringList{"KM/2005/01/001"};
    QTest::newRow("the grid's form finds none") << true << "15 January 2004" << QStringList{};
    QTest::newRow("ISO form finds none") << true << "2004-01-15" << QStringList{};
}

void TestJournalList::search()
{
    QFETCH(bool, byDate);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestDb t;
    books(t.db());
    const auto by = byDate ? JournalList::SearchBy::Tanggal : JournalList::SearchBy::Nomor;
    // JournalList::search is checked first; the window must then list the same numbers.
    QCOMPARE(numbers(JournalList::search(t.db(), kasMasuk(), by, typed)), found);

    // The window searches the same way on every change of the text.
    MessageRecorder rec;
    JournalListWindow w(kind(0));
    // optNama is the date-search button, and optNomor the number one.
    get<QRadioButton>(w, byDate ? "optNama" : "optNomor")->setChecked(true);
    // The text is set twice so that the second setText is a real change, and the search runs even
    // when typed is empty.
    get<QLineEdit>(w, "txtCari")->setText(typed + "x");
    get<QLineEdit>(w, "txtCari")->setText(typed);
    QCOMPARE(column(get<QTableView>(w, "DaftarKas"), 0), found);
    QCOMPARE(rec.count(), 0);
}

// The lists sort outside SQL: their order must be the one the database's text
// columns give, for case, digits, accented letters and characters beyond the basic plane.
void TestJournalList::orderAgreesWithDatabase_data()
{
    QTest::addColumn<bool>("linguistic");
    QTest::newRow("books as created") << false;
    QTest::newRow("server with a linguistic collation, number column in it") << true;
}

// The list, the journal window's first journal and the warning list of unposted journals
// keep one order: undated journals first, numbers by code point, whatever the server's collation.
void TestJournalList::orderAgreesWithDatabase()
{
    QFETCH(bool, linguistic);
    TestDb t;
    if (linguistic && !t.isPostgres())
        QSKIP("a server collation is PostgreSQL's");
    Database *db = &t.db();
    std::optional<LinguisticServer> server;
    if (linguistic) {
        server.emplace();
        db = &server->db;
    }
    // Besides case, digits, accents and the character beyond the basic plane, the list includes a
    // fullwidth letter and a trailing blank.
    const QList<QPair<QString, QDate>> journals{
        {"KM/10", QDate(2004, 3, 1)},
        {"KM/9", QDate(2004, 3, 1)},
        {"Km/1", QDate(2004, 1, 2)},
        {"KM/1", QDate(2004, 3, 1)},
        {QString::fromUtf8("KM/\u00e9"), QDate(2004, 1, 2)},
        {QString::fromUtf8("KM/\uff21"), QDate(2004, 2, 1)},
        {QString::fromUtf8("KM/\U0001F600"), QDate(2004, 1, 2)},
        {"KM/1 ", QDate(2004, 2, 1)},
        // Past a long equal beginning, as the numbers of one book have.
        {QString::fromUtf8("KM/2004/\U0001F600"), QDate(2004, 2, 1)},
        {QString::fromUtf8("KM/2004/\uff21"), QDate(2004, 1, 2)},
        {"KM/2004/1", QDate(2004, 1, 2)},
        // One day, where a linguistic collation puts the small letters first.
        {"km/2004/01/1", QDate(2003, 12, 31)},
        {"KM/2004/01/2", QDate(2003, 12, 31)},
        // Undated, as an import may leave a journal.
        {"KM/2004/99", QDate()},
    };
    for (const auto &[nomor, date] : journals)
        header(*db, kasMasuk(), nomor, date);
    const auto sqlOrder = [&](const QString &by) {
        QStringList out;
        QSqlQuery q = db->exec("SELECT nomorjurnal FROM JURNALKASMASUK ORDER BY " + by);
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // The dialect's byteOrder expression gives the reference order that every list must match.
    const QStringList byNumber = sqlOrder(db->dialect().byteOrder("nomorjurnal"));
    // UTF-16 order would put the character beyond the basic plane first.
    QVERIFY(byNumber.indexOf(QString::fromUtf8("KM/\uff21")) < byNumber.indexOf(QString::fromUtf8("KM/\U0001F600")));
    // Both the unposted list and an empty number search must give exactly this order.
    QCOMPARE(numbers(JournalList::unposted(*db, kasMasuk(), JournalList::Order::Nomor)), byNumber);
    QCOMPARE(numbers(JournalList::search(*db, kasMasuk(), JournalList::SearchBy::Nomor, "")), byNumber);

    const QStringList byDate = numbers(JournalList::unposted(*db, kasMasuk(), JournalList::Order::Tanggal));
    // Date order with ties broken by number, checked against the dialect's dateThenNumber SQL.
    QCOMPARE(byDate, sqlOrder(db->dialect().dateThenNumber("tanggaljurnal", "nomorjurnal")));
    // Undated KM/2004/99 comes first, then the two 31 December 2003 journals, KM/2004/01/2 before
    // km/2004/01/1 because 'K' is below 'k' by code point.
    QCOMPARE(byDate.mid(0, 3), (QStringList{"KM/2004/99", "KM/2004/01/2", "km/2004/01/1"}));
    // The store's first unposted journal must be the head of that same order.
    QCOMPARE(JournalStore::firstUnposted(*db, kasMasuk()), byDate.first());
    // The warning lists the dated ones, in the same order.
    const UnpostedJournals::Daftar warned = UnpostedJournals::cari(*db, QDate(2100, 1, 1));
    QCOMPARE(warned.kelompok.size(), 1);
    QStringList warnedNumbers;
    // Each warning line starts with the number before " (", which section keeps.
    for (const QString &line : warned.kelompok.first().baris)
        warnedNumbers << line.section(" (", 0, 0);
    // mid(1) drops the undated journal, which the warning leaves out.
    QCOMPARE(warnedNumbers, byDate.mid(1));
}

void TestJournalList::opensPerKind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("date");
    // BankMasuk, Memorial and Penyesuaian show the day without a leading zero; the other kinds
    // show it with one.
    QTest::newRow("KasMasuk") << 0 << "Daftar Jurnal Kas Masuk"
                              << "DaftarKas"
                              << "Diterima Dari"
                              << "05 March 2004";
    QTest::newRow("KasKeluar") << 1 << "Daftar Jurnal Kas Keluar"
                               << "DaftarKas"
                               << "Dibayar kepada"
                               << "05 March 2004";
    QTest::newRow("BankMasuk") << 2 << "Daftar Jurnal Bank Masuk"
                               << "DaftarBank"
                               << "Diterima Dari"
                               << "5 March 2004";
    QTest::newRow("BankKeluar") << 3 << "Daftar Jurnal Bank Keluar"
                                << "DaftarBank"
                                << "Dibayar kepada"
                                << "05 March 2004";
    QTest::newRow("Memorial") << 4 << "Mencetak Daftar Jurnal Memorial"
                              << "DaftarJurnal"
                              << "Dibuat oleh"
                              << "5 March 2004";
    QTest::newRow("Penyesuaian") << 5 << "Daftar Jurnal Penyesuaian"
                                 << "DaftarJurnal"
                                 << "Dibuat oleh"
                                 << "5 March 2004";
}

void TestJournalList::opensPerKind()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, grid);
    QFETCH(QString, party);
    QFETCH(QString, date);
    TestDb t;
    Database &db = t.db();
    const JournalKind &k = kind(index);
    // X/9 is older than X/1, so date order puts it first even though its number sorts after.
    header(db, *k.tables, "X/9", QDate(2004, 3, 5), "Budi");
    header(db, *k.tables, "X/1", QDate(2004, 3, 9), "Ani");
    header(db, *k.tables, "X/0", QDate(2004, 1, 1), "Posted", "p", 1);
    registerJournalListWindows();
    MessageRecorder rec;
    // The window is created by the kind's list-window name, and made owns it.
    std::unique_ptr<QWidget> made(ui::createWindow(k.listWindow, nullptr));
    auto *w = qobject_cast<JournalListWindow *>(made.get());
    QVERIFY(w);
    QCOMPARE(w->objectName(), k.listWindow);
    QCOMPARE(w->windowTitle(), caption);
    auto *g = get<QTableView>(*w, grid);
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QString("Nomor Bukti"));
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QString("Tanggal Jurnal"));
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), party);
    // Unposted journals only, by date.
    QCOMPARE(column(g, 0), (QStringList{"X/9", "X/1"}));
    QCOMPARE(cell(g, 0, 1), date);
    QCOMPARE(cell(g, 0, 2), QString("Budi"));
    QCOMPARE(g->currentIndex().row(), 0);
    QVERIFY(get<QRadioButton>(*w, "optNomor")->isChecked());
    QCOMPARE(get<QComboBox>(*w, "cbSort")->currentText(), QString("Tanggal Jurnal"));
    QCOMPARE(get<QLabel>(*w, "lblRecord")->text(), QString("Pilih nomor jurnal yang dicari"));
    QCOMPARE(get<QLineEdit>(*w, "txtCari")->maxLength(), 30);
    QVERIFY(get<QPushButton>(*w, "cmdOK")->isDefault());
    QCOMPARE(rec.count(), 0);
}

void TestJournalList::sortAfterSearch()
{
    TestDb t;
    books(t.db());
    JournalListWindow w(kind(0));
    auto *g = get<QTableView>(w, "DaftarKas");
    // Posted KM/2004/01/002 is absent from the unposted list, but the search below shows it.
    const QStringList byDate{"KM/2004/01/001", "KM/2004/02/001", "KM/2004/12/001", "KM/2005/01/001"};
    QCOMPARE(column(g, 0), byDate);
    get<QLineEdit>(w, "txtCari")->setText("KM/2004/01");
    QCOMPARE(column(g, 0), (QStringList{"KM/2004/01/001", "KM/2004/01/002"}));
    auto *sort = get<QComboBox>(w, "cbSort");
    sort->setCurrentIndex(0);
    // Re-sorting reloads the unposted list and drops the search's posted row, while txtCari keeps
    // its text.
    w.cbSort_Click();
    // Every unposted journal again; the typed text stays.
    QCOMPARE(column(g, 0), (QStringList{"KM/2004/01/001", "KM/2004/02/001", "KM/2004/12/001", "KM/2005/01/001"}));
    QCOMPARE(get<QLineEdit>(w, "txtCari")->text(), QString("KM/2004/01"));
    // Moving KM/2005/01/001 to 2003 makes date order differ from number order, so sorting by index
    // 1 is seen to go by date.
    t.db().exec("UPDATE JURNALKASMASUK SET tanggaljurnal = ? WHERE nomorjurnal = ?",
                {Sql::date(QDate(2003, 1, 1)), "KM/2005/01/001"});
    sort->setCurrentIndex(1);
    w.cbSort_Click();
    QCOMPARE(column(g, 0), (QStringList{"KM/2005/01/001", "KM/2004/01/001", "KM/2004/02/001", "KM/2004/12/001"}));
    // The current row goes back to the top after sorting.
    QCOMPARE(g->currentIndex().row(), 0);
}

void TestJournalList::recordLabel()
{
    TestDb t;
    books(t.db());
    JournalListWindow w(kind(0));
    auto *g = get<QTableView>(w, "DaftarKas");
    auto *label = get<QLabel>(w, "lblRecord");
    // Clicking row 1 picks KM/2004/02/001 out of the four unposted journals.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
    QCOMPARE(label->text(), QString("Total record: 4, current record: KM/2004/02/001"));
    // A search changes the list, not the label, until the grid is used again.
    get<QLineEdit>(w, "txtCari")->setText("KM/2005");
    QCOMPARE(label->text(), QString("Total record: 4, current record: KM/2004/02/001"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QCOMPARE(label->text(), QString("Total record: 1, current record: KM/2005/01/001"));
    get<QLineEdit>(w, "txtCari")->setText("none");
    // With no match there is no current row, and refreshing empties the label.
    w.refreshRecordLabel();
    QCOMPARE(label->text(), QString());
}

void TestJournalList::okHandsOver()
{
    TestDb t;
    books(t.db());
    // h refers into the shared state, so it sees what each window writes; h = {} resets it between
    // the blocks.
    auto &h = modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk);
    {
        // OK at once hands back the first row.
        JournalListWindow w(kind(0));
        // Without a click, row 0 (KM/2004/01/001) is current, and OK hands it over with pilih set.
        w.cmdOK_Click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(h.nomor, QString("KM/2004/01/001"));
        QVERIFY(h.pilih);
    }
    h = {};
    {
        // A double-click picks the clicked row, posted journals of a search included.
        JournalListWindow w(kind(0));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        get<QLineEdit>(w, "txtCari")->setText("KM/2004/01");
        auto *g = get<QTableView>(w, "DaftarKas");
        const QPoint at = g->visualRect(g->model()->index(1, 2)).center();
        // A single click first makes the row current before the double-click; row 1 of this search
        // is the posted KM/2004/01/002.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(h.nomor, QString("KM/2004/01/002"));
        QVERIFY(h.pilih);
    }
    h = {};
    {
        // Enter presses OK from the search box.
        JournalListWindow w(kind(0));
        auto *cari = get<QLineEdit>(w, "txtCari");
        cari->setText("KM/2004/12");
        // Return in txtCari triggers the default cmdOK, and the search has left one row.
        QTest::keyClick(cari, Qt::Key_Return);
        QCOMPARE(h.nomor, QString("KM/2004/12/001"));
        QVERIFY(h.pilih);
    }
}

void TestJournalList::emptyListAndCancel()
{
    TestDb t;
    books(t.db());
    auto &h = modMarvesta::state().handOver(modMarvesta::Kind::KasKeluar);
    // A value set beforehand, to show that OK on an empty list keeps it while still setting pilih.
    h.nomor = "KK/OLD";
    {
        JournalListWindow w(kind(1));
        auto *g = get<QTableView>(w, "DaftarKas");
        QCOMPARE(g->model()->rowCount(), 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton);
        QCOMPARE(get<QLabel>(w, "lblRecord")->text(), QString());
        w.cmdOK_Click();
        QCOMPARE(h.nomor, QString("KK/OLD"));
        QVERIFY(h.pilih);
    }
    h.pilih = false;
    {
        JournalListWindow w(kind(0));
        // Batal rejects; Escape afterwards changes nothing, and Kas Masuk's handover stays empty
        // and unpicked.
        get<QPushButton>(w, "cmdBatal")->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QTest::keyClick(&w, Qt::Key_Escape);
        auto &km = modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk);
        QVERIFY(!km.pilih);
        QVERIFY(km.nomor.isEmpty());
    }
}

void TestJournalList::pickedFromJournalWindow()
{
    TestDb t;
    books(t.db());
    registerJournalListWindows();
    MessageRecorder rec;
    ModalInterceptor modal([](QDialog *d) {
        auto *list = qobject_cast<JournalListWindow *>(d);
        // Any other dialog is answered 0, which is QDialog::Rejected.
        if (!list)
            return 0;
        auto *g = list->findChild<QTableView *>("DaftarKas");
        // Row 2 of the date-ordered unposted list is KM/2004/12/001.
        g->setCurrentIndex(g->model()->index(2, 0));
        list->cmdOK_Click();
        return list->result();
    });
    JournalWindow w(kind(0));
    // The window opens on the oldest unposted journal.
    QCOMPARE(w.shownJournal()->nomor, QString("KM/2004/01/001"));
    w.cmdLihatJurnal_Click();
    QCOMPARE(modal.opened, QStringList{"DaftarKasMasuk"});
    QCOMPARE(w.shownJournal()->nomor, QString("KM/2004/12/001"));
    // txtDari shows the picked journal's party, "Dec".
    QCOMPARE(w.findChild<QLineEdit *>("txtDari")->text(), QString("Dec"));
    // The handover is consumed: pilih is false again once the window has taken the pick.
    QVERIFY(!modMarvesta::state().handOver(modMarvesta::Kind::KasMasuk).pilih);
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestJournalList)
#include "tst_journallist.moc"
