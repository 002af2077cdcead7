/*
 * Checks the voucher list windows that JournalListWindow opens for each voucher kind. It covers
 * their grid, third column caption, default sort and record label, the search field that filters
 * as text is typed, and the OK pick that passes a number to the kind's hand-over in modMarvesta's
 * state. books stores three unposted vouchers whose number order differs from their date order,
 * plus one posted voucher, so a test can tell which order and filter a grid applied. cell and
 * column read the grid through its model.
 */
#include "VoucherFixture.h"
#include "journals/ui/JournalListWindow.h"
#include "shell/modMarvesta.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace vfix;

// The voucher lists: what they show, the search as you type and the pick.
class TestVoucherList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void init() { modMarvesta::resetState(); }
    void opening_data();
    void opening();
    void search_data();
    void search();
    void memorialShowsAuthor();
};

namespace {

QString cell(QTableView *grid, int r, int c)
{
    // Reads the display text through the model, so it reports the model's rows whatever is
    // scrolled into view.
    return grid->model()->index(r, c).data().toString();
}

QStringList column(QTableView *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << cell(grid, r, c);
    return out;
}

// Three unposted vouchers out of date and number order, and a posted one.
void books(Database &db, const JournalTables &k)
{
    // By number as strings the order is 1/9, 10/1, 3/2. By date it is 3/2 (15 Jan), 10/1 (5 Mar),
    // 1/9 (25 Mar), which is the order the opening grid must show.
    header(db, k, "V/2004/3/2", QDate(2004, 1, 15), "Satu", "a");
    header(db, k, "V/2004/10/1", QDate(2004, 3, 5), "Dua", "b");
    header(db, k, "V/2004/1/9", QDate(2004, 3, 25), "Tiga", "c");
    // The trailing 1 marks this voucher as posted. The list leaves it out on opening, but a search
    // still finds it.
    header(db, k, "V/2003/12/1", QDate(2003, 12, 1), "Lama", "d", 1);
}

} // namespace

void TestVoucherList::opening_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("label");
    // The record label wording is pinned per kind exactly as each window writes it, punctuation
    // differences included.
    QTest::newRow("KasMasuk") << 0 << "DaftarKas"
                              << "Diterima dari"
                              << "Total Record: 3, current record: V/2004/10/1";
    QTest::newRow("KasKeluar") << 1 << "DaftarKas"
                               << "Dibayar kepada"
                               << "Total record: 3, current record V/2004/10/1";
    QTest::newRow("BankMasuk") << 2 << "DaftarBank"
                               << "Diterima dari"
                               << "Total Record: 3, current record: V/2004/10/1";
    QTest::newRow("BankKeluar") << 3 << "DaftarBank"
                                << "Dibayar kepada"
                                << "Total Record: 3, current record: V/2004/10/1";
    QTest::newRow("Memorial") << 4 << "DaftarJurnal"
                              << "Keterangan"
                              << "Total record: 3, current record: V/2004/10/1";
}

void TestVoucherList::opening()
{
    QFETCH(int, index);
    QFETCH(QString, grid);
    QFETCH(QString, third);
    QFETCH(QString, label);
    TestDb t;
    const VoucherKind &k = kind(index);
    books(t.db(), *k.tables);
    MessageRecorder rec;
    JournalListWindow w(k.list, nullptr);
    QCOMPARE(w.objectName(), k.listWindow);
    QCOMPARE(w.windowTitle(), "Daftar " + k.caption);
    auto *g = get<QTableView>(w, grid);
    // Column 2 carries the counter-party caption for the cash and bank kinds and Keterangan for
    // the memorial.
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), third);
    // Unposted only, by date.
    QCOMPARE(column(g, 0), QStringList({"V/2004/3/2", "V/2004/10/1", "V/2004/1/9"}));
    // 15 January 2004 is the date of the first row, V/2004/3/2, in the grid's long date form.
    QCOMPARE(column(g, 1).first(), QString("15 January 2004"));
    QCOMPARE(get<QComboBox>(w, "cbSort")->currentText(), QString("Tanggal Jurnal"));
    QVERIFY(get<QRadioButton>(w, "optNomor")->isChecked());
    QCOMPARE(get<QLabel>(w, "lblRecord")->text(), QString("Pilih nomor jurnal yang dicari"));
    // Selects row 1, which is V/2004/10/1 in date order. refreshRecordLabel is then called
    // directly to update the label to the count of 3 and that number.
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, 0));
    w.refreshRecordLabel();
    QCOMPARE(get<QLabel>(w, "lblRecord")->text(), label);

    // OK hands the number and the pick flag to the kind's hand-over.
    w.cmdOK_Click();
    // The hand-over is looked up by the kind's own key, and pilih must be set along with the
    // number.
    const modMarvesta::HandOver &h = modMarvesta::state().handOver(k.handOver);
    QCOMPARE(h.nomor, QString("V/2004/10/1"));
    QVERIFY(h.pilih);
    QCOMPARE(rec.count(), 0);
}

void TestVoucherList::search_data()
{
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // all is in string order of the number: V/2004/10/1 sorts before V/2004/3/2 because '1' is
    // less than '3'.
    const QStringList all{"V/2003/12/1", "V/2004/1/9", "V/2004/10/1", "V/2004/3/2"};
    QTest::newRow("empty: every voucher, posted too, by number") << true << "" << all;
    // The number search is a prefix match: V/2004/1 matches both V/2004/1/9 and V/2004/10/1, while
    // 2004 alone matches nothing because no number begins with it.
    QTest::newRow("number prefix") << true << "V/2004/1" << QStringList({"V/2004/1/9", "V/2004/10/1"});
    QTest::newRow("number in any case") << true << "v/2003" << QStringList({"V/2003/12/1"});
    QTest::newRow("number inside, not a prefix") << true << "2004" << QStringList();
    // A typed quote must neither break the query nor match anything.
    QTest::newRow("quote as typed") << true << "V/'" << QStringList();
    QTest::newRow("month of the date") << false << "Mar" << QStringList({"V/2004/1/9", "V/2004/10/1"});
    // The date search matches the database's text form of the date, where a one-digit day is
    // padded with a space. So Mar  5, with two spaces, finds only 5 March.
    QTest::newRow("day padded as the database writes it") << false << "Mar  5" << QStringList({"V/2004/10/1"});
    QTest::newRow("whole date text") << false << "Jan 15 2004 12:00AM" << QStringList({"V/2004/3/2"});
    QTest::newRow("posted found by date") << false << "Dec" << QStringList({"V/2003/12/1"});
}

void TestVoucherList::search()
{
    QFETCH(bool, byNumber);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestDb t;
    books(t.db(), tables(0));
    MessageRecorder rec;
    JournalListWindow w(kind(0).list, nullptr);
    (byNumber ? get<QRadioButton>(w, "optNomor") : get<QRadioButton>(w, "optNama"))->setChecked(true);
    auto *cari = get<QLineEdit>(w, "txtCari");
    // Setting x first makes the text change even when the row's typed text is empty, so the search
    // also runs for the empty row.
    cari->setText("x");
    cari->setText(typed);
    QCOMPARE(column(get<QTableView>(w, "DaftarKas"), 0), found);
    QCOMPARE(rec.count(), 0);
}

void TestVoucherList::memorialShowsAuthor()
{
    TestDb t;
    const JournalTables &k = tables(4);
    // The memorial's counter-party argument lands in its dibuatoleh column, which the list shows
    // third.
    header(t.db(), k, "UM/1", QDate(2004, 1, 2), "Budi (dari jurnal)", "Penyesuaian");
    MessageRecorder rec;
    JournalListWindow w(kind(4).list, nullptr);
    auto *g = get<QTableView>(w, "DaftarJurnal");
    QCOMPARE(cell(g, 0, 2), QString("Budi (dari jurnal)"));
    QCOMPARE(k.counterParty, QString("dibuatoleh"));
    // The memorial pick goes to the memorial voucher's own hand-over, not the journal's.
    w.cmdOK_Click();
    QCOMPARE(modMarvesta::state().handOver(modMarvesta::Kind::VoucherMemorial).nomor, QString("UM/1"));
    // The journal memorial's hand-over must stay empty, so the pick did not go to both hand-overs.
    QVERIFY(modMarvesta::state().handOver(modMarvesta::Kind::JurnalMemorial).nomor.isEmpty());
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestVoucherList)
#include "tst_voucherlist.moc"
