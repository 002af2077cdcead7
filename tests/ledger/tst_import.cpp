/*
 * Tests the transaction import from a Marvesta source into the books. TransaksiImport::stage
 * copies the source's rows for a date range into staging tables inside the books' database,
 * refillList builds the list of one run and returns its id, and finish writes journals, lines and
 * new accounts for that run. Through the windows, ImportTransaksi's Next stages and opens
 * DaftarImport modally; a ModalInterceptor reads the page's labels and lists, then presses Finish
 * or Back. The helpers build one sample source and sample books, and snapshot every table the
 * import may write, so that failing cases can prove that nothing changed.
 */
#include "accounts/ChartOfAccounts.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"
#include "journals/NewEntryLock.h"
#include "ledger/MarvestaFixture.h"
#include "ledger/TransaksiImport.h"
#include "ledger/ui/DaftarImport.h"
#include "ledger/ui/ImportTransaksi.h"
#include "ledger/ui/LedgerToolWindows.h"
#include "posting/Posting.h"
#include "shell/SystemSettings.h"
#include "support/DbSnapshot.h"
#include "support/InjectedFailure.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Every sample voucher is dated 10 March 2003, so any range from 1 January covers it. dateChecks
// moves a day before it to stage nothing.
const QDate Day(2003, 3, 10);
// A description as the journal window takes it: quotes, a backslash, an accent, a line break and a tab.
const QString Awkward = QString::fromUtf8("Kas 'masuk' \"x\" \\ é, {1,2}\nbaris\tkedua");

// Next of the import for 2003 from `from`: the source staged and the list filled; the run's id.
QString stageAndList(Database &db, const QDate &from)
{
    // The range runs from the given day to the year's end.
    TransaksiImport::stage(db, from, QDate(2003, 12, 31));
    // refillList runs inside a transaction that is committed before the run's id is handed back
    // for finish.
    Transaction tx(db);
    const QString runId = TransaksiImport::refillList(db);
    tx.commit();
    return runId;
}

// Accounts of the books: in the chart and in the year's table.
void bookAccount(Database &db, const QString &nomor, const QString &side)
{
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun) VALUES (?, ?, ?, 'Riil')",
            {nomor, nomor, side});
    // The year's table needs the account too, with zero opening and balance, or posting 2003 is
    // refused.
    db.exec("INSERT INTO SALDOAWAL2003 (nomorakun, namaakun, standarsaldo, jenisakun, saldoawal, saldo) "
            "VALUES (?, ?, ?, 'Riil', 0, 0)",
            {nomor, nomor, side});
}

// One voucher per code (some spelt in small letters), one of no code ("XX"), one whose
// number is a Memorial journal already; every line balanced with 0 on its unused side; one
// line on an account the books lack.
void sampleSource(MarvestaFixture &src)
{
    src.account("1.1.1.000", "Kas", "D", "R");
    src.account("4.1.1.000", "Iuran", "K", "N");
    src.account("5.1.1.000", "Beban baru", "D", "N");
    src.account("2.1.1.000", "Utang baru", "K", "R");
    // The code letters keep their spelling: the journals written are kk/2003/001, Um/2003/001 and
    // jP/2003/001. XX/2003/001 has no kind. BK/2003/050 is already a Memorial journal of the
    // books.
    const QStringList numbers{"BM/2003/001", "BK/2003/001", "KM/2003/001", "kk/2003/001",
                              "Um/2003/001", "jP/2003/001", "XX/2003/001", "BK/2003/050"};
    // n counts from 1, so the totals run BM 101, BK 102, kk 104, Um 105, jP 106, XX 107 and
    // BK/2003/050 108. KM takes its own total.
    qint64 n = 0;
    for (const QString &nomor : numbers) {
        ++n;
        // Texts and amounts that a careless copy would change.
        if (nomor == "KM/2003/001")
            src.voucher(nomor, Day, Awkward, "operator", 987654321012);
        else
            src.voucher(nomor, Day, "voucher " + nomor, "operator", 100 + n);
        // KM's main pair carries 987654321005. The extra pair below adds 7 to the debits, giving
        // 987654321012, the voucher's total.
        const qint64 amount = nomor == "KM/2003/001" ? 987654321005 : 100 + n;
        src.line(nomor, nomor.startsWith("BK/2003/050") ? "5.1.1.000" : "1.1.1.000", amount, 0);
        src.line(nomor, "4.1.1.000", 0, amount);
    }
    src.line("KM/2003/001", "5.1.1.000", 7, 0);
    src.line("KM/2003/001", "1.1.1.000", 0, 7);
}

void sampleBooks(Database &db)
{
    bookAccount(db, "1.1.1.000", "Debet");
    bookAccount(db, "4.1.1.000", "Kredit");
    // The Memorial journal already holding BK/2003/050 has its own date and two lines of 1 with
    // NULL sides. Both stay as they are after the import, and the source voucher of that number is
    // not written.
    db.exec("INSERT INTO JURNALMEMORIAL (nomorjurnal, tanggaljurnal, keterangan, posting) VALUES "
            "('BK/2003/050', '2003-02-01', 'ada', 0)");
    db.exec("INSERT INTO DETAILJURNALMEMORIAL (nomorjurnal, nomorakun, debet, kredit) VALUES "
            "('BK/2003/050', '1.1.1.000', 1, NULL), ('BK/2003/050', '4.1.1.000', NULL, 1)");
    // A line typed with a zero side, whose journal is not saved yet.
    db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet, kredit) VALUES "
            "('KM/2003/900', '1.1.1.000', 0, 50000)");
}

// Everything the import may write.
QStringList snapshot(Database &db)
{
    // The staging tables, IMPORTAKUN, the chart, the 2003 balance table, and the header and line
    // tables of every journal kind; each query is ordered so two snapshots compare row for row.
    QStringList out;
    for (const char *sql : {"SELECT * FROM KVVOUCHER ORDER BY no_voucher",
                            "SELECT * FROM KVJURNAL ORDER BY no_voucher, kd_noakun, jumlah_debet",
                            "SELECT * FROM KVNOAKUN ORDER BY kd_noakun", "SELECT runid FROM KVSTAGING",
                            "SELECT * FROM IMPORTAKUN ORDER BY nomor_jurnal, nomor_akun, debet",
                            "SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM TABELAKUN ORDER BY nomorakun",
                            "SELECT nomorakun, standarsaldo FROM SALDOAWAL2003 ORDER BY nomorakun"})
        out << queryRows(db, sql);
    // JournalKinds::all names each kind's header and line tables.
    for (const JournalTables &k : JournalKinds::all()) {
        out << queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorjurnal").arg(k.header));
        out << queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY nomorjurnal, nomorakun, debet").arg(k.lines));
    }
    return out;
}

// Fails the import of Kas Masuk journals.
struct Page1
{
    // Shows the first import page with both dates set; status reads the progress label that the
    // page writes.
    ImportTransaksi w;
    Page1(const QDate &from, const QDate &to)
    {
        w.show();
        w.findChild<QDateEdit *>("DTDari")->setDate(from);
        w.findChild<QDateEdit *>("DTSampai")->setDate(to);
    }
    QString status() { return w.findChild<QLabel *>("lblProgress")->text(); }
};

// Each top-level item becomes its cells joined by '|'. The rows are sorted so that comparisons
// ignore the order the page fills them in.
QStringList listRows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    out.sort();
    return out;
}

} // namespace

// The transaction import: staging, the list page and Finish, on the books' database.
class TestImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Drops any Marvesta definition left in the settings before each test. Each MarvestaFixture
    // saves its own definition, and badSources removes it again to test an undefined source.
    void init() { MarvestaFixture::undefine(); }
    void windowsAtRest();
    void importsEveryKindOnce();
    void badSources_data();
    void badSources();
    void refusedSourceRows_data();
    void refusedSourceRows();
    void amountTexts_data();
    void amountTexts();
    void datesNoRangeHolds();
    void accountNumbersTrimmed();
    void accountsTheChartWouldRefuse();
    void numbersComparedInStandardForm_data();
    void numbersComparedInStandardForm();
    void finishTakesEachNumbersEntry_data();
    void finishTakesEachNumbersEntry();
    void booksFailureIsTheBooks_data();
    void booksFailureIsTheBooks();
    void finishFailureWritesNothing();
    void finishClosesTheKindToNewLines();
    void finishRechecksUnderTheLock_data();
    void finishRechecksUnderTheLock();
    void finishRefusesInexactStagedAmounts_data();
    void finishRefusesInexactStagedAmounts();
    void dateChecks_data();
    void dateChecks();
    void timeStampsKeepTheirDay_data();
    void timeStampsKeepTheirDay();
    void longAccountThroughTheChartWindow();
    void backStartsAfresh();
    void screenshots();
};

void TestImport::initTestCase()
{
    // The tool windows must be registered before createWindow can find ImportTransaksi by name.
    isolateTestEnvironment();
    registerLedgerToolWindows();
}

void TestImport::windowsAtRest()
{
    TestDb t;
    // Created without a parent and deleted by hand once its defaults are checked.
    QWidget *w = ui::createWindow("ImportTransaksi", nullptr);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Import Transaksi"));
    QCOMPARE(w->findChild<QDateEdit *>("DTDari")->displayFormat(), QString("dd-MMM-yy"));
    QCOMPARE(w->findChild<QDateEdit *>("DTSampai")->date(), Dates::today());
    QCOMPARE(w->findChild<QPushButton *>("cmdNext")->text(), QString("&Next >>"));
    // The bar's maximum is 10, the value dateChecks expects once staging is done.
    QCOMPARE(w->findChild<QProgressBar *>("ProgressBar")->maximum(), 10);
    QVERIFY(w->findChild<QLabel *>("lblProgress")->text().isEmpty());
    delete w;
    DaftarImport list;
    QCOMPARE(list.windowTitle(), QString("Daftar transaksi yang diimport"));
    auto *tabs = list.findChild<QTabWidget *>("SSTab1");
    QCOMPARE(tabs->tabText(0), QString("Daftar Transaksi"));
    QCOMPARE(tabs->tabText(1), QString("Daftar Nomor Akun Baru"));
    QCOMPARE(list.findChild<QPushButton *>("cmdBack")->text(), QString("<< &Back"));
    QCOMPARE(list.findChild<QPushButton *>("cmdCancel")->text(), QString("&Close"));
}

void TestImport::importsEveryKindOnce()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    MessageRecorder rec;
    QString found, akun;
    QStringList missing, refused;
    // Runs when DaftarImport opens modally. It reads the labels and both lists before pressing
    // Finish, because Finish changes what they hold, then returns the page's result as the
    // modal's.
    ModalInterceptor modal([&](QDialog *d) {
        auto *page = qobject_cast<DaftarImport *>(d);
        found = page->findChild<QLabel *>("lblFound")->text();
        akun = page->findChild<QLabel *>("lblAkun")->text();
        missing = listRows(page->findChild<QTreeWidget *>("ListAkun"));
        refused = listRows(page->findChild<QTreeWidget *>("ListDitolak"));
        page->cmdFinish_Click();
        return page->result();
    });
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    // Next stages 2003 and opens the list, which the interceptor finishes before the call returns.
    p.w.cmdNext_Click();

    QCOMPARE(modal.opened, QStringList{"DaftarImport"});
    // The voucher of no kind's code is among the refused ones.
    QCOMPARE(found, QString("Total= 6 item(s)"));
    // Six vouchers are found: BM, BK, KM, kk, Um and jP. XX/2003/001 is refused for its code and
    // BK/2003/050 is left out as an existing journal.
    QCOMPARE(refused, QStringList{"Voucher|XX/2003/001|Kode nomor voucher bukan BM, BK, KM, KK, UM atau JP"});
    // The line of the voucher that is a journal already is listed too.
    QCOMPARE(akun, QString("Total= 2 item(s)"));
    // Rows read voucher|account|debit|credit in whole units. BK/2003/050's line is listed though
    // that voucher is not written, and KM's 7 is its extra debit.
    QCOMPARE(missing, (QStringList{"BK/2003/050|5.1.1.000|108|0", "KM/2003/001|5.1.1.000|7|0"}));
    // One message, whose second line counts the XX voucher refused for its code.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, QString("Impor transaksi berhasil dengan baik\n1 voucher tidak diimpor karena kode "
                                      "nomornya bukan BM, BK, KM, KK, UM atau JP"));
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    QCOMPARE(p.w.result(), int(QDialog::Accepted));

    // Rows read number, date, counter-party column, total in whole units, posting flag and user.
    // The source's operator lands in the counter-party column, and every imported header is
    // unposted with no user.
    const QStringList headers{"JURNALBANKMASUK|BM/2003/001|2003-03-10|operator|101|posting=0|user=-",
                              "JURNALBANKKELUAR|BK/2003/001|2003-03-10|operator|102|posting=0|user=-",
                              "JURNALKASMASUK|KM/2003/001|2003-03-10|operator|987654321012|posting=0|user=-",
                              "JURNALKASKELUAR|kk/2003/001|2003-03-10|operator|104|posting=0|user=-",
                              "JURNALMEMORIAL|BK/2003/050|2003-02-01|-|-|posting=0|user=-",
                              "JURNALMEMORIAL|Um/2003/001|2003-03-10|operator|105|posting=0|user=-",
                              "JURNALPENYESUAIAN|jP/2003/001|2003-03-10|operator|106|posting=0|user=-"};
    QStringList got;
    for (const JournalTables &k : JournalKinds::all())
        for (const QString &row :
             queryRows(db, QStringLiteral("SELECT nomorjurnal, %1, %2, jumlah / 10000, 'posting=' || posting, "
                                          "'user=' || COALESCE(userid, '-') FROM %3 ORDER BY nomorjurnal")
                               .arg(db.dialect().dateText("tanggaljurnal"), k.counterParty, k.header)))
            got << k.header + "|" + row;
    // Sorting both sides lets the order of kinds and of numbers differ from the list above.
    got.sort();
    QStringList want = headers;
    want.sort();
    QCOMPARE(got, want);
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, nomorakun, debet / 10000, kredit / 10000 FROM DETAILKASMASUK "
                           "ORDER BY nomorjurnal, nomorakun, COALESCE(debet, -1)"),
             (QStringList{"KM/2003/001|1.1.1.000|-|7", "KM/2003/001|1.1.1.000|987654321005|-",
                          "KM/2003/001|4.1.1.000|-|987654321005", "KM/2003/001|5.1.1.000|7|-",
                          "KM/2003/900|1.1.1.000|0|5"}));
    // 4 = the two lines already under BK/2003/050 plus the two of Um/2003/001; no line from the
    // source's BK/2003/050 is added.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM DETAILJURNALMEMORIAL"), QStringList{"4"});
    // The awkward description comes back unchanged, quotes, backslash, accent, line break and tab
    // included.
    QCOMPARE(queryRows(db, "SELECT keterangan FROM JURNALKASMASUK"), QStringList{Awkward});
    // Source sides and types are spelt out: D becomes Debet, K Kredit, R Riil and N Nominal.
    QCOMPARE(queryRows(db, "SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM TABELAKUN "
                           "WHERE nomorakun IN ('5.1.1.000', '2.1.1.000') ORDER BY nomorakun"),
             (QStringList{"2.1.1.000|Utang baru|Kredit|Riil", "5.1.1.000|Beban baru|Debet|Nominal"}));
    QCOMPARE(queryRows(db, "SELECT nomorakun, standarsaldo, jenisakun FROM SALDOAWAL2003 "
                           "WHERE nomorakun IN ('5.1.1.000', '2.1.1.000') ORDER BY nomorakun"),
             (QStringList{"2.1.1.000|Kredit|Riil", "5.1.1.000|Debet|Nominal"}));

    // The imported journals post like typed ones.
    const Posting::BatchResult posted = Posting::postUpTo(db, 2003, 12);
    // Seven journals post: the six imported and the Memorial BK/2003/050 already in the books.
    QCOMPARE(int(posted.outcome), int(Posting::Outcome::Posted));
    QCOMPARE(posted.journals, 7);
}

void TestImport::badSources_data()
{
    // A fault is either a keyword handled by the test or a statement run on the source. The cause
    // is a fragment the message must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no definition") << "undefined"
                                   << "belum didefinisikan";
    // A moved source is only named in the message, so the fragment is the source's name.
    QTest::newRow("no file or database") << "missing"
                                         << "Marvesta";
    QTest::newRow("missing table") << "DROP TABLE KVNOAKUN"
                                   << "tabel KVNOAKUN tidak ada";
    QTest::newRow("missing column") << "ALTER TABLE KVVOUCHER DROP COLUMN nm_operator"
                                    << "kolom nm_operator tidak ada pada tabel KVVOUCHER";
    QTest::newRow("duplicate account") << "account"
                                       << "nomor akun ganda pada tabel KVNOAKUN: 1.1.1.000";
}

void TestImport::badSources()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    // A good run is staged first, so the snapshot holds staging rows, BM/2003/001 among them. The
    // failed run must leave them untouched.
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    const QStringList before = snapshot(db);
    QVERIFY(before.join(' ').contains("BM/2003/001"));

    // A copy of the saved definition; only the "missing" case changes and saves it.
    DataSource moved = src.source();
    if (fault == "undefined") {
        MarvestaFixture::undefine();
    } else if (fault == "missing") {
        // On PostgreSQL the definition names another database; on SQLite a file path with a suffix
        // that does not exist.
        if (moved.driver == Dialect::Postgres)
            moved.database = "tirasol_no_such_source";
        else
            moved.file += ".missing";
        moved.save();
    } else if (fault == "account") {
        // A second KVNOAKUN row of the same number, so the duplicate check fires before anything
        // is copied.
        src.account("1.1.1.000", "Kas lagi", "D", "R");
    } else {
        src.exec(fault);
    }
    MessageRecorder rec;
    ModalInterceptor modal;
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();

    // Every fault gives exactly one critical message under the same title, before any list opens.
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Invalid Data Source"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith("Source database can't be found please verify your data source\n"));
    QVERIFY2(rec.last().text.contains(cause), qPrintable(rec.last().text));
    QCOMPARE(p.status(), QString("Import transaksi failed"));
    QVERIFY(modal.opened.isEmpty());
    // The first page stays open after the failure.
    QVERIFY(p.w.isVisible());
    QCOMPARE(snapshot(db), before);
    // A missing SQLite file must not be created by the attempt to open it.
    if (fault == "missing" && moved.driver == Dialect::Sqlite)
        QVERIFY(!QFile::exists(moved.file));
    // The source's connection is closed again after the failure.
    QVERIFY(!Database::isOpen(DataSource::Marvesta));
}

// Why posting the year is refused for accounts (IMPORTAKUN's lines), or nothing: once an import
// ends, every account its journals use must be in the chart and the year's table. Posts the year.
QString postingRefusal(Database &db, int year)
{
    // Posts the year. Any outcome other than MissingAccounts gives an empty string, so an empty
    // result also hides other failures.
    if (Posting::postUpTo(db, year, 12).outcome != Posting::Outcome::MissingAccounts)
        return {};
    // The refusal lists IMPORTAKUN's journal and account pairs, ordered, joined with commas.
    return "refused: " + queryRows(db, "SELECT nomor_jurnal, nomor_akun FROM IMPORTAKUN ORDER BY 1, 2").join(", ");
}

// What the books hold of the journals: per number its date and total, its lines' count and sums.
QStringList journalSummary(Database &db)
{
    // Amounts stay raw counts of 1/10000 here, unlike the whole units in importsEveryKindOnce.
    QStringList out;
    for (const JournalTables &k : JournalKinds::all()) {
        // Headers give number, date as text, and total.
        out << queryRows(db, QStringLiteral("SELECT nomorjurnal, %1, jumlah FROM %2 ORDER BY nomorjurnal")
                                 .arg(db.dialect().dateText("tanggaljurnal"), k.header));
        // Lines give the count per number and the sums of both sides.
        out << queryRows(db, QStringLiteral("SELECT nomorjurnal, COUNT(*), SUM(debet), SUM(kredit) FROM %1 "
                                            "GROUP BY nomorjurnal ORDER BY nomorjurnal")
                                 .arg(k.lines));
    }
    return out;
}

// Each row adds one bad voucher, or one bad account, to the sample source, which is made with
// Loose columns.
void TestImport::refusedSourceRows_data()
{
    QTest::addColumn<QString>("nomor");
    // "NULL" for none.
    QTest::addColumn<QString>("tanggal");
    // Lines as account, debit, credit; "-" for no line at all. "=n" gives the voucher's total
    // (without it, the lines' debits; "=NULL" for none), "x2" makes two vouchers of it, "ket:" and
    // "op:" its description and operator. A date "blob:" is stored as a SQLite BLOB; that and a NUL
    // in a text take a SQLite source, beside PostgreSQL books too.
    QTest::addColumn<QStringList>("lines");
    // The list's row; a "*" stands for how the source's type writes the amount.
    QTest::addColumn<QString>("listed");
    // The sample's day, which lies inside the range every run stages.
    const QString d = "2003-03-10";
    // The largest qint64; two lines of it plus 1 overflow the sum though each fits.
    const QString max = "9223372036854775807";
    // A debit that is not a number refuses the voucher, naming the detail's account, side and
    // text.
    QTest::newRow("text amount") << "KM/2003/101" << d << QStringList{"1.1.1.000|abc|", "4.1.1.000||50000"}
                                 << "Voucher|KM/2003/101|Detail 1.1.1.000: jumlah debet \"abc\" bukan angka";
    QTest::newRow("thousands separators")
        << "KM/2003/102" << d << QStringList{"1.1.1.000|50000|", "4.1.1.000||1,000.00"}
        << "Voucher|KM/2003/102|Detail 4.1.1.000: jumlah kredit \"1,000.00\" memakai pemisah ribuan";
    // 1234.5 is a fraction of a 1/10000 count. The '*' lets the row match however the source's
    // column type writes the value back.
    QTest::newRow("five decimals") << "KM/2003/103" << d << QStringList{"1.1.1.000|1234.5|", "4.1.1.000||1234.5"}
                                   << "Voucher|KM/2003/103|Detail 1.1.1.000: jumlah debet \"1234.5*\" lebih dari "
                                      "empat desimal (bukan bilangan bulat per 1/10000)";
    QTest::newRow("negative") << "KM/2003/104" << d << QStringList{"1.1.1.000|-50000|", "4.1.1.000||-50000"}
                              << "Voucher|KM/2003/104|Detail 1.1.1.000: jumlah debet \"-50000\" negatif";
    // One past the largest qint64. The source may store it as a number of another form, so the
    // quoted text is left to '*'.
    QTest::newRow("beyond the range")
        << "KM/2003/105" << d << QStringList{"1.1.1.000|9223372036854775808|", "4.1.1.000||9223372036854775808"}
        << "Voucher|KM/2003/105|Detail 1.1.1.000: jumlah debet \"*\" melebihi batas nilai uang "
           "yang dapat disimpan";
    // Each line fits, but the debits, max plus 1, do not, so the reason is the voucher's and not a
    // detail's.
    QTest::newRow("totals beyond the range")
        << "KM/2003/106" << d
        << QStringList{"1.1.1.000|" + max + "|", "1.1.1.000|1|", "4.1.1.000||" + max, "4.1.1.000||1"}
        << "Voucher|KM/2003/106|Jumlah debet atau kredit melebihi batas nilai uang yang dapat disimpan";
    // 30 February is refused as an impossible date, not moved to March.
    QTest::newRow("impossible date") << "KM/2003/107"
                                     << "2003-02-30" << QStringList{"1.1.1.000|5|", "4.1.1.000||5"}
                                     << "Voucher|KM/2003/107|Tanggal \"2003-02-30\" bukan tanggal yang sah";
    QTest::newRow("unknown account") << "KM/2003/109" << d << QStringList{"9.9.99.999|5|", "4.1.1.000||5"}
                                     << "Voucher|KM/2003/109|Detail dengan akun 9.9.99.999 yang tidak ada pada "
                                        "daftar akun";
    // Debits 1000000 against credits 500000.
    QTest::newRow("unbalanced") << "KM/2003/110" << d << QStringList{"1.1.1.000|1000000|", "4.1.1.000||500000"}
                                << "Voucher|KM/2003/110|Jumlah mutasi debet dan kredit tidak sama";
    // The smaller of the two lines' reasons, though the amount's line comes first.
    QTest::newRow("unknown account beside a text amount")
        << "KM/2003/112" << d << QStringList{"zz|abc|", "9.9.99.999|5|"}
        << "Voucher|KM/2003/112|Detail dengan akun 9.9.99.999 yang tidak ada pada daftar akun";
    // "-" writes no line, leaving the header alone with its total of 0.
    QTest::newRow("header without lines")
        << "KM/2003/111" << d << QStringList{"-"} << "Voucher|KM/2003/111|Voucher tidak mempunyai detail transaksi";
    // The trailing blank makes the number equal to the sample's KM/2003/001 once trimmed. The list
    // shows the trimmed number and the reason quotes the original.
    QTest::newRow("number with blanks colliding")
        << "KM/2003/001 " << d << QStringList{"1.1.1.000|5|", "4.1.1.000||5"}
        << "Voucher|KM/2003/001|Nomor \"KM/2003/001 \" sama dengan nomor voucher lain setelah spasi di awal dan "
           "akhirnya dibuang";
    // An empty number writes no voucher, only a KVNOAKUN row with a NULL number.
    QTest::newRow("account without number")
        << "" << d << QStringList{} << "Akun||Akun \"Tanpa nomor\" tanpa nomor akun";
    // A balanced pair reused by the cases that vary anything but the lines.
    const QStringList good{"1.1.1.000|10000000|", "4.1.1.000||10000000"};
    // The total, 99900000, disagrees with the lines' 10000000.
    QTest::newRow("total unlike its lines")
        << "KM/2003/121" << d << good + QStringList{"=99900000"}
        << "Voucher|KM/2003/121|Jumlah mutasi voucher tidak sama dengan jumlah debet dan kredit detailnya";
    // "=NULL" stores a NULL total instead of the lines' debits.
    QTest::newRow("no total") << "KM/2003/122" << d << good + QStringList{"=NULL"}
                              << "Voucher|KM/2003/122|Jumlah mutasi voucher kosong";
    // A line with both sides filled is refused on its own, though the voucher balances.
    QTest::newRow("amounts on both sides of a line")
        << "KM/2003/123" << d << QStringList{"1.1.1.000|10000000|10000000", "4.1.1.000|5|5"}
        << "Voucher|KM/2003/123|Detail 1.1.1.000: jumlah debet dan kredit terisi keduanya";
    // Every line has both sides NULL, while the total is set to 10000000.
    QTest::newRow("every line empty") << "KM/2003/124" << d << QStringList{"1.1.1.000||", "4.1.1.000||", "=10000000"}
                                      << "Voucher|KM/2003/124|Semua detail transaksi kosong atau nol";
    // Zero on one or both sides counts as empty.
    QTest::newRow("every line zero") << "KM/2003/125" << d << QStringList{"1.1.1.000|0|", "4.1.1.000|0|0"}
                                     << "Voucher|KM/2003/125|Semua detail transaksi kosong atau nol";
    // "NULL" stores no date.
    QTest::newRow("no date") << "KM/2003/126"
                             << "NULL" << good << "Voucher|KM/2003/126|Tanggal voucher kosong";
    // Eight digits with no separators are not taken as a date.
    QTest::newRow("date written as a number")
        << "KM/2003/127"
        << "20030620" << good << "Voucher|KM/2003/127|Tanggal \"20030620\" bukan tanggal yang sah";
    QTest::newRow("date with trailing text")
        << "KM/2003/128"
        << "2003-06-17 garbage" << good << "Voucher|KM/2003/128|Tanggal \"2003-06-17 garbage\" bukan tanggal yang sah";
    QTest::newRow("date and time") << "KM/2003/129"
                                   << "2003-06-17T25:00" << good
                                   << "Voucher|KM/2003/129|Tanggal \"2003-06-17T25:00\" bukan tanggal yang sah";
    // 8 + 43 = 51 characters. The reason expected names 20 characters, as in the next row.
    const QString longNumber = "KM/2003/" + QString(43, 'A');
    QTest::newRow("number beyond 50 characters")
        << longNumber << d << good
        << QString("Voucher|%1|Nomor voucher \"%1\" lebih dari 20 karakter").arg(longNumber);
    // 23 characters.
    QTest::newRow("number longer than the journal window takes")
        << "KM/2003/01/LONGNUMBER24" << d << good
        << "Voucher|KM/2003/01/LONGNUMBER24|Nomor voucher \"KM/2003/01/LONGNUMBER24\" lebih dari 20 karakter";
    const QString lookAlike = "memuat karakter kontrol, karakter yang tidak terlihat, atau angka selain 0-9";
    // Each of these looks like a plain number but holds a line break, a zero-width space or a
    // non-ASCII digit. All three share one reason.
    const QList<std::pair<const char *, QString>> lookAlikes{
        {"number with a newline inside", "KM/2003/1\n41"},
        {"number with a zero-width space", QString("KM/2003/142") + QChar(0x200B)},
        {"number with an Arabic-Indic digit", QString("KM/2003/14") + QChar(0x0663)}};
    for (const auto &[name, n] : lookAlikes)
        QTest::newRow(name) << n << d << good << QString("Voucher|%1|Nomor voucher \"%1\" %2").arg(n, lookAlike);
    // Looks like the composed "é" another number may hold.
    const QString decomposed = QString("KM/2003/15e") + QChar(0x0301);
    // A letter followed by its combining accent, rather than the composed form, gets a reason of
    // its own.
    QTest::newRow("number with a letter apart from its accent")
        << decomposed << d << good
        << QString("Voucher|%1|Nomor voucher \"%1\" memuat huruf yang ditulis terpisah dari tanda aksennya "
                   "(tidak tersusun)")
               .arg(decomposed);
    // Dates with a zero year, month or day are each refused as not valid.
    for (const char *day : {"0000-00-00", "2003-00-10", "2003-01-00"})
        QTest::newRow(day) << "KM/2003/144" << day << good
                           << QString("Voucher|KM/2003/144|Tanggal \"%1\" bukan tanggal yang sah").arg(day);
    // The "blob:" prefix stores the date's bytes as a SQLite BLOB. The reason quotes it as a hex
    // literal.
    QTest::newRow("date stored as a BLOB")
        << "KM/2003/145"
        << "blob:2003-03-10" << good << "Voucher|KM/2003/145|Tanggal \"x'323030332D30332D3130'\" bukan tanggal yang sah";
    // 60 characters against a limit of 50.
    QTest::newRow("operator name beyond 50 characters")
        << "KM/2003/146" << d << good + QStringList{"op:" + QString(60, 'o')}
        << "Voucher|KM/2003/146|Nama operator voucher lebih dari 50 karakter";
    // 5000 characters against a limit of 200.
    QTest::newRow("description beyond 200 characters")
        << "KM/2003/147" << d << good + QStringList{"ket:" + QString(5000, 'k')}
        << "Voucher|KM/2003/147|Keterangan voucher lebih dari 200 karakter";
    // The NUL forces a SQLite source, as the case's own comment says.
    QTest::newRow("NUL in the description")
        << "KM/2003/148" << d << good + QStringList{"ket:a" + QString(QChar(0)) + "b"}
        << "Voucher|KM/2003/148|Keterangan voucher memuat karakter kontrol";
    // A tab in the operator name is a control character too.
    QTest::newRow("control character in the operator name")
        << "KM/2003/149" << d << good + QStringList{"op:a\tb"}
        << "Voucher|KM/2003/149|Nama operator voucher memuat karakter kontrol";
    // Only the lines written after "x2" are doubled. Here it follows the lines, so they are
    // written once and the header twice, giving two listed rows.
    QTest::newRow("two vouchers of one number")
        << "KM/2003/130" << d << good + QStringList{"x2"}
        << "Voucher|KM/2003/130|Nomor voucher \"KM/2003/130\" dipakai lebih dari satu voucher pada sumber";
    // KN is not one of the six codes, so the voucher is counted with XX instead of as refused
    // data.
    QTest::newRow("number of a journal kind's code only in other letters")
        << "KN/2003/131" << d << good << "Voucher|KN/2003/131|Kode nomor voucher bukan BM, BK, KM, KK, UM atau JP";
}

// Each refused source row is listed with its reason and counted; the rest of the source is
// imported exactly, as integers, and a second import adds nothing.
void TestImport::refusedSourceRows()
{
    QFETCH(QString, nomor);
    QFETCH(QString, tanggal);
    QFETCH(QStringList, lines);
    QFETCH(QString, listed);
    TestDb t;
    Database &db = t.db();
    // A BLOB date or a NUL needs a SQLite source, so such a case makes one even beside PostgreSQL
    // books.
    const bool sqliteOnly = tanggal.startsWith("blob:") || lines.join(QString()).contains(QChar(0));
    MarvestaFixture src(t.isPostgres() && !sqliteOnly, MarvestaFixture::Columns::Loose);
    sampleSource(src);
    sampleBooks(db);
    // Both the empty text and "NULL" bind a null string, so they store SQL NULL.
    const auto text = [](const QString &v) {
        return v.isEmpty() || v == "NULL" ? QVariant(QMetaType::fromType<QString>()) : QVariant(v);
    };
    // The text after "blob:" is bound as bytes, which SQLite stores as a BLOB.
    const QVariant date = tanggal.startsWith("blob:") ? QVariant(tanggal.mid(5).toLatin1()) : text(tanggal);
    QString ket = "salah", op = "op";
    int copies = 1;
    // The account case writes a KVNOAKUN row with a NULL number and no voucher.
    if (nomor.isEmpty()) {
        src.exec("INSERT INTO KVNOAKUN (kd_noakun, nm_akun, std_saldo, jns_akun) VALUES (NULL, 'Tanpa nomor', 'D', "
                 "'R')");
    } else {
        QString total;
        qint64 debits = 0;
        // Markers are applied in list order, so each changes only what follows it: a total,
        // description, operator or doubling.
        for (const QString &line : lines) {
            if (line.startsWith('=')) {
                total = line.mid(1);
            } else if (line.startsWith("ket:")) {
                ket = line.mid(4);
            } else if (line.startsWith("op:")) {
                op = line.mid(3);
            } else if (line == "x2") {
                copies = 2;
            } else if (line != "-") {
                const QStringList f = line.split('|');
                bool ok = false;
                // Only whole, non-negative debits that keep the sum within qint64 are added.
                // "abc", negatives and one past the largest are skipped.
                const qint64 v = f[1].toLongLong(&ok);
                if (ok && v >= 0 && debits <= std::numeric_limits<qint64>::max() - v)
                    debits += v;
                // Each line is written once per copy known so far.
                for (int c = 0; c < copies; ++c)
                    src.exec("INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) "
                             "VALUES (?, ?, ?, ?)",
                             {nomor, f[0], text(f[1]), text(f[2])});
            }
        }
        // Without a "=" line the total is the sum of the debits, e.g. 10000000 for the good pair.
        // "=NULL" leaves the text "NULL", which binds as NULL.
        if (total.isNull())
            total = QString::number(debits);
        for (int c = 0; c < copies; ++c)
            src.exec("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {nomor, date, ket, op, text(total)});
    }
    QStringList refused;
    QString found;
    MessageRecorder rec;
    ModalInterceptor modal([&](QDialog *dlg) {
        auto *page = qobject_cast<DaftarImport *>(dlg);
        found = page->findChild<QLabel *>("lblFound")->text();
        refused = listRows(page->findChild<QTreeWidget *>("ListDitolak"));
        page->cmdFinish_Click();
        return page->result();
    });
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();

    // The six good sample vouchers are still found; the refused ones are not counted.
    QCOMPARE(found, QString("Total= 6 item(s)"));
    const QString wrongCode = "Voucher|XX/2003/001|Kode nomor voucher bukan BM, BK, KM, KK, UM atau JP";
    // Removes the sample's XX row, which every case lists, so only this case's rows remain.
    QVERIFY(refused.removeOne(wrongCode));
    QCOMPARE(refused.size(), copies);
    // The expected row is escaped whole, then each escaped '*' is turned back into ".*", and the
    // pattern is anchored at both ends.
    const QRegularExpression row(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(listed).replace("\\*", ".*")));
    for (const QString &r : refused)
        QVERIFY2(row.match(r).hasMatch(), qPrintable(r));
    QCOMPARE(rec.count(), 1);
    // A KN number joins XX in the code count, making 2, and adds no line about refused data.
    const bool code = nomor.startsWith("KN");
    QString message = QString("Impor transaksi berhasil dengan baik\n%1 voucher tidak diimpor karena kode nomornya "
                              "bukan BM, BK, KM, KK, UM atau JP")
                          .arg(code ? 2 : 1);
    // Otherwise a third line counts refused vouchers, one per copy, or one refused account.
    if (!code)
        message += QString("\n%1 (lihat daftar \"Daftar Data Ditolak\")")
                       .arg(nomor.isEmpty() ? "1 akun tidak ditambahkan karena datanya tidak sah"
                                            : QString("%1 voucher tidak diimpor karena datanya tidak sah").arg(copies));
    QCOMPARE(rec.last().text, message);

    // The good vouchers, exactly; the typed line with its zero stays as it was.
    const QStringList want{"BM/2003/001|2003-03-10|1010000",
                           "BM/2003/001|2|1010000|1010000",
                           "BK/2003/001|2003-03-10|1020000",
                           "BK/2003/001|2|1020000|1020000",
                           "KM/2003/001|2003-03-10|9876543210120000",
                           "KM/2003/001|4|9876543210120000|9876543210120000",
                           "KM/2003/900|1|0|50000",
                           "kk/2003/001|2003-03-10|1040000",
                           "kk/2003/001|2|1040000|1040000",
                           "BK/2003/050|2003-02-01|-",
                           "BK/2003/050|2|1|1",
                           "Um/2003/001|2003-03-10|1050000",
                           "Um/2003/001|2|1050000|1050000",
                           "jP/2003/001|2003-03-10|1060000",
                           "jP/2003/001|2|1060000|1060000"};
    QStringList got = journalSummary(db);
    QStringList sortedWant = want;
    got.sort();
    sortedWant.sort();
    QCOMPARE(got, sortedWant);
    // The account with no number is never added.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM TABELAKUN WHERE nomorakun IS NULL OR namaakun = 'Tanpa nomor'"),
             QStringList{"0"});
    // Posting goes through, so every account the imported journals use is in the chart and the
    // year's table.
    QCOMPARE(postingRefusal(db, 2003), QString());
    // typeof is SQLite's. Every stored amount must be an integer or NULL, never a real or a text,
    // whatever the source held.
    if (!t.isPostgres()) {
        for (const JournalTables &k : JournalKinds::all()) {
            QCOMPARE(queryRows(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE typeof(debet) NOT IN ('integer', "
                                                  "'null') OR typeof(kredit) NOT IN ('integer', 'null')")
                                       .arg(k.lines)),
                     QStringList{"0"});
            QCOMPARE(queryRows(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE typeof(jumlah) NOT IN ('integer', "
                                                  "'null')")
                                       .arg(k.header)),
                     QStringList{"0"});
        }
    }

    // Again: the refused row is listed again and nothing is added.
    const QStringList before = journalSummary(db);
    // A second run over the same range, through the same stage and list as Next.
    const QString runId = stageAndList(db, QDate(2003, 1, 1));
    // The refused rows are listed again: the XX voucher plus each copy of this case's row.
    QCOMPARE(queryRows(db, TransaksiImport::refusedRows()).size(), 1 + copies);
    const TransaksiImport::Outcome again = TransaksiImport::finish(db, runId);
    // finish counts the same rows across its three tallies.
    QCOMPARE(again.wrongCode + again.refusedVouchers + again.refusedAccounts, 1 + copies);
    // Nothing is written twice.
    QCOMPARE(journalSummary(db), before);
}

void TestImport::amountTexts_data()
{
    // Each row is one text stored in both lines' amount columns of a text-amount source.
    QTest::addColumn<QString>("amount");
    // The count imported, or why the voucher is refused.
    QTest::addColumn<QString>("outcome");
    // A plain whole count is imported as that count, in 1/10000.
    QTest::newRow("digits") << "12345"
                            << "12345";
    // Zeros after the point are dropped.
    QTest::newRow("zero decimals") << "12345.0000"
                                   << "12345";
    QTest::newRow("leading zeros") << "0012345"
                                   << "12345";
    // A point with no decimals after it is taken.
    QTest::newRow("point without decimals") << "12345."
                                            << "12345";
    QTest::newRow("18 digits") << "999999999999999999"
                               << "999999999999999999";
    // The largest qint64 fits, with or without zero decimals.
    QTest::newRow("the largest count") << "9223372036854775807"
                                       << "9223372036854775807";
    QTest::newRow("the largest count with decimals") << "9223372036854775807.00"
                                                     << "9223372036854775807";
    const QString debet = "Detail 1.1.1.000: jumlah debet \"%1\" ";
    // No digit before the point, a sign, an exponent, a lone point and two points are all "not a
    // number".
    for (const char *a : {".0", ".00", "-.0", "1e+2", ".", "1.2.3", "+5"})
        QTest::newRow(a) << a << QString(debet + "bukan angka").arg(a);
    // "-0" is refused as negative, not as zero.
    QTest::newRow("negative zero") << "-0" << debet.arg("-0") + "negatif";
    // A comma where the point belongs gets the decimal-comma reason.
    for (const char *a : {"1000000,0", "12,5", "1.000,50"})
        QTest::newRow(a) << a << debet.arg(a) + "memakai koma desimal; tanda desimal harus titik";
    // A single comma followed by three digits is read as a thousands separator.
    QTest::newRow("thousands separator") << "1,000" << debet.arg("1,000") + "memakai pemisah ribuan";
    // 12.5 has only one decimal, yet the reason given is "more than four decimals": half a count
    // is no whole count of 1/10000.
    QTest::newRow("fraction of a count") << "12.5"
                                         << debet.arg("12.5") +
                                                "lebih dari empat desimal (bukan bilangan bulat per 1/10000)";
    // One past the largest count, with or without decimals, exceeds the storable range.
    QTest::newRow("one beyond the largest")
        << "9223372036854775808" << debet.arg("9223372036854775808") + "melebihi batas nilai uang yang dapat disimpan";
    QTest::newRow("one beyond the largest with decimals")
        << "9223372036854775808.0"
        << debet.arg("9223372036854775808.0") + "melebihi batas nilai uang yang dapat disimpan";
}

// A source that keeps its amounts as text: the same text gives the same outcome on both
// databases, a whole count imported as exactly that count, any other text refused with its reason.
void TestImport::amountTexts()
{
    QFETCH(QString, amount);
    QFETCH(QString, outcome);
    // Refusal reasons start with "Detail"; any other outcome is the count expected.
    const bool imported = !outcome.startsWith("Detail");
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres(), MarvestaFixture::Columns::TextAmounts);
    sampleBooks(db);
    // A refused case stores a total of "0", so the detail's amount is the only reason the voucher
    // can get.
    src.exec("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
             "VALUES ('KM/2003/201', ?, 'teks', 'op', ?)",
             {Day, imported ? amount : QString("0")});
    src.exec("INSERT INTO KVJURNAL (no_voucher, kd_noakun, jumlah_debet, jumlah_kredit) VALUES "
             "('KM/2003/201', '1.1.1.000', ?, NULL), ('KM/2003/201', '4.1.1.000', NULL, ?)",
             {amount, amount});
    const QString runId = stageAndList(db, QDate(2003, 1, 1));
    // A good text lists nothing; a bad one lists exactly one voucher row.
    QCOMPARE(queryRows(db, TransaksiImport::refusedRows()),
             imported ? QStringList{} : QStringList{"Voucher|KM/2003/201|" + outcome});
    TransaksiImport::finish(db, runId);
    if (!imported) {
        QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALKASMASUK"), QStringList{"0"});
        QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM DETAILKASMASUK WHERE nomorjurnal = 'KM/2003/201'"),
                 QStringList{"0"});
        return;
    }
    // The header's total equals the count, e.g. "12345.0000" stored as 12345.
    QCOMPARE(queryRows(db, "SELECT jumlah FROM JURNALKASMASUK WHERE nomorjurnal = 'KM/2003/201'"),
             QStringList{outcome});
    QCOMPARE(queryRows(db, "SELECT debet, kredit FROM DETAILKASMASUK WHERE nomorjurnal = 'KM/2003/201' "
                           "ORDER BY nomorakun"),
             (QStringList{outcome + "|-", "-|" + outcome}));
}

// A voucher whose date is missing or not a date at all lies in no range: every run lists it,
// the rest of the source is imported.
void TestImport::datesNoRangeHolds()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleBooks(db);
    src.voucher("KM/2003/301", Day, "baik", "op", 5);
    src.line("KM/2003/301", "1.1.1.000", 5, 0);
    src.line("KM/2003/301", "4.1.1.000", 0, 5);
    // Grows with a second expected row on SQLite only.
    QStringList want{"Voucher|KM/2003/302|Tanggal voucher kosong"};
    src.exec("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
             "VALUES ('KM/2003/302', NULL, 'tanpa tanggal', 'op', 50000)");
    // The table is rebuilt with a DATE column so SQLite keeps the number 20030620 as a number, not
    // as text.
    if (!t.isPostgres()) {
        // A column that keeps a number as a number.
        src.exec("CREATE TABLE KVVOUCHER2 (no_voucher TEXT, tanggal DATE, keterangan TEXT, nm_operator TEXT, "
                 "jumlah_mutasi BIGINT)");
        src.exec("INSERT INTO KVVOUCHER2 SELECT no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi "
                 "FROM KVVOUCHER");
        src.exec("DROP TABLE KVVOUCHER");
        src.exec("ALTER TABLE KVVOUCHER2 RENAME TO KVVOUCHER");
        src.exec("INSERT INTO KVVOUCHER VALUES ('KM/2003/303', 20030620, 'angka', 'op', 50000)");
        want << "Voucher|KM/2003/303|Tanggal \"20030620\" bukan tanggal yang sah";
    }
    // Balanced lines for both dateless vouchers; on PostgreSQL KM/2003/303 has lines but no
    // header.
    for (const char *n : {"KM/2003/302", "KM/2003/303"}) {
        src.line(n, "1.1.1.000", 5, 0);
        src.line(n, "4.1.1.000", 0, 5);
    }
    // Runs start on 1 and 2 January. Both list the same refusals, so a bad date lies in no range
    // and is never imported.
    for (int run = 0; run < 2; ++run) {
        const QString runId = stageAndList(db, QDate(2003, 1, 1 + run));
        QStringList got = queryRows(db, TransaksiImport::refusedRows());
        got.sort();
        QCOMPARE(got, want);
        const TransaksiImport::Outcome out = TransaksiImport::finish(db, runId);
        QCOMPARE(out.refusedVouchers, int(want.size()));
    }
    // The good voucher is written once, though staged twice.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal FROM JURNALKASMASUK"), QStringList{"KM/2003/301"});
    // The orphan KM/2003/900 line stays alone under its number.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, COUNT(*) FROM DETAILKASMASUK GROUP BY nomorjurnal ORDER BY 1"),
             (QStringList{"KM/2003/301|2", "KM/2003/900|1"}));
}

// Account numbers with blanks around them are taken as the chart window writes them; one the
// chart holds in another spelling is refused, and so are the vouchers that use it.
void TestImport::accountNumbersTrimmed()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleBooks(db);
    // Written with its blank by an earlier import.
    bookAccount(db, "7.7.7.777 ", "Debet");
    src.account("9.9.99.998 ", "Baru", "D", "R");
    src.account("1.1.1.000 ", "Kas", "D", "R");
    src.account("7.7.7.777", "Lama", "D", "R");
    src.account(" 6.6.6.666", "Satu", "K", "R");
    src.account("6.6.6.666\t", "Dua", "K", "R");
    src.voucher("KM/2003/401", Day, "baru", "op", 5);
    src.line("KM/2003/401", "9.9.99.998 ", 5, 0);
    src.line("KM/2003/401", "4.1.1.000", 0, 5);
    src.voucher("KM/2003/402", Day, "lama", "op", 5);
    src.line("KM/2003/402", "7.7.7.777", 5, 0);
    src.line("KM/2003/402", "4.1.1.000", 0, 5);
    // Both vouchers are dated Day, inside the run's range.
    const QString runId = stageAndList(db, QDate(2003, 1, 1));
    QStringList refused = queryRows(db, TransaksiImport::refusedRows());
    refused.sort();
    QCOMPARE(refused,
             (QStringList{"Akun| 6.6.6.666|Nomor akun \" 6.6.6.666\" sama dengan nomor akun lain setelah spasi di awal "
                          "dan akhirnya dibuang",
                          "Akun|6.6.6.666\t|Nomor akun \"6.6.6.666\t\" sama dengan nomor akun lain setelah spasi di "
                          "awal dan akhirnya dibuang",
                          "Akun|7.7.7.777|Nomor akun 7.7.7.777 sudah ada pada daftar akun dengan penulisan lain",
                          "Voucher|KM/2003/402|Detail dengan akun 7.7.7.777 yang tidak ada pada daftar akun"}));
    TransaksiImport::finish(db, runId);
    QCOMPARE(queryRows(db, "SELECT nomorakun, namaakun FROM TABELAKUN ORDER BY nomorakun"),
             (QStringList{"1.1.1.000|1.1.1.000", "4.1.1.000|4.1.1.000", "7.7.7.777 |7.7.7.777 ", "9.9.99.998|Baru"}));
    // The year's table gets the trimmed number as well.
    QCOMPARE(queryRows(db, "SELECT nomorakun FROM SALDOAWAL2003 WHERE nomorakun LIKE '9%'"), QStringList{"9.9.99.998"});
    // Only KM/2003/401 is written, with its debit on the trimmed account.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, nomorakun FROM DETAILKASMASUK WHERE nomorjurnal LIKE 'KM/2003/4%' "
                           "ORDER BY nomorakun"),
             (QStringList{"KM/2003/401|4.1.1.000", "KM/2003/401|9.9.99.998"}));
}

// A source account whose number, name, side or type the chart window would not take is refused
// with the vouchers that use it, never cut or written as it stands; an account of the chart that
// the year's table lacks is added there when an imported voucher uses it. The year then posts.
void TestImport::accountsTheChartWouldRefuse()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleBooks(db);
    // chart50 is 50 characters long: "8." plus 48 eights. long55 is that number with five more
    // digits.
    const QString chart50 = "8." + QString(48, '8');
    const QString long55 = chart50 + "12345";
    bookAccount(db, chart50, "Debet");
    // Added by an import of another year: in the chart, not in this year's table.
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo, jenisakun) "
            "VALUES ('6.1.1.000', 'Lain tahun', 'Kredit', 'Nominal')");
    // The last digit is an Arabic-Indic one, so the number looks like a plain account number.
    const QString arabic = QString("1.3.31.00") + QChar(0x0661);
    // The source spells an account of 55 characters, whose first 50 are chart50.
    src.account(long55, "Terlalu panjang", "D", "R");
    // Side "x" and an empty type are each refused on their own.
    src.account("3.3.3.331", "Sisi x", "x", QString());
    src.account("3.3.3.332", "Tanpa jenis", "K", QString());
    // An 81-character name, one past the 80 allowed.
    src.account("3.3.3.333", QString(81, 'n'), "D", "R");
    src.account(arabic, "Mirip", "D", "R");
    src.account("1.3.31.001", "Asli", "D", "R");
    const QStringList uses{long55, "3.3.3.331", "3.3.3.332", "3.3.3.333", arabic, "1.3.31.001", "6.1.1.000"};
    for (int i = 0; i < uses.size(); ++i) {
        const QString nomor = QString("KM/2003/50%1").arg(i);
        src.voucher(nomor, Day, "akun", "op", 5);
        src.line(nomor, uses[i], 5, 0);
        src.line(nomor, "4.1.1.000", 0, 5);
    }
    const QString runId = stageAndList(db, QDate(2003, 1, 1));
    QStringList refused = queryRows(db, TransaksiImport::refusedRows());
    refused.sort();
    // Refusal of a voucher whose account was refused.
    const QString unknown = "Voucher|KM/2003/50%1|Detail dengan akun %2 yang tidak ada pada daftar akun";
    // Five accounts and five vouchers. KM/2003/500's reason is the number's length, since long55
    // is never cut to match chart50.
    QStringList want{
        QString("Akun|%1|Nomor akun \"%1\" lebih dari 50 karakter").arg(long55),
        QString("Akun|%1|Nomor akun \"%1\" memuat karakter kontrol, karakter yang tidak terlihat, atau angka selain "
                "0-9")
            .arg(arabic),
        "Akun|3.3.3.331|Akun 3.3.3.331: saldo normal \"x\" bukan D (Debet) atau K (Kredit)",
        "Akun|3.3.3.332|Akun 3.3.3.332: jenis akun \"\" bukan R (Riil) atau N (Nominal)",
        "Akun|3.3.3.333|Akun 3.3.3.333: nama akun lebih dari 80 karakter",
        QString("Voucher|KM/2003/500|Detail dengan nomor akun \"%1\" lebih dari 50 karakter").arg(long55),
        unknown.arg(1).arg("3.3.3.331"),
        unknown.arg(2).arg("3.3.3.332"),
        unknown.arg(3).arg("3.3.3.333"),
        unknown.arg(4).arg(arabic)};
    want.sort();
    QCOMPARE(refused, want);
    // Both tallies are five.
    const TransaksiImport::Outcome out = TransaksiImport::finish(db, runId);
    QCOMPARE(out.refusedVouchers, 5);
    QCOMPARE(out.refusedAccounts, 5);
    QCOMPARE(queryRows(db, "SELECT nomorjurnal FROM JURNALKASMASUK ORDER BY 1"),
             (QStringList{"KM/2003/505", "KM/2003/506"}));
    // No line lands on chart50, so the long number was not cut to it.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETAILKASMASUK WHERE nomorakun = ?", {chart50}).toInt(), 0);
    QCOMPARE(queryRows(db, "SELECT nomorakun, standarsaldo, jenisakun FROM TABELAKUN WHERE nomorakun LIKE '1.3.31%' "
                           "OR nomorakun LIKE '3.%' OR nomorakun LIKE '6.%' ORDER BY 1"),
             (QStringList{"1.3.31.001|Debet|Riil", "6.1.1.000|Kredit|Nominal"}));
    QCOMPARE(queryRows(db, "SELECT nomorakun, standarsaldo, jenisakun FROM SALDOAWAL2003 WHERE nomorakun LIKE "
                           "'1.3.31%' OR nomorakun LIKE '3.%' OR nomorakun LIKE '6.%' ORDER BY 1"),
             (QStringList{"1.3.31.001|Debet|Riil", "6.1.1.000|Kredit|Nominal"}));
    // Posting 2003 goes through.
    QCOMPARE(postingRefusal(db, 2003), QString());
}

void TestImport::numbersComparedInStandardForm_data()
{
    // "J:number" a journal of the books, "A:number" an account of the chart.
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QStringList>("vouchers");
    // Source accounts, the n-th used by the voucher KM/2003/60n.
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QStringList>("refused");
    // The Kas Masuk journals and the chart's accounts 9.* after Finish.
    QTest::addColumn<QStringList>("kept");
    // Characters that NFKC maps to other forms: a ligature, a full-width letter, and the Ohm and
    // Angstrom signs.
    const QString fi(QChar(0xFB01)), wideA(QChar(0xFF21)), ohm(QChar(0x2126)), angstrom(QChar(0x212B));
    const auto voucher = [](const QString &n, const QString &why) {
        return QString("Voucher|%1|Nomor voucher \"%1\" %2").arg(n, why);
    };
    const auto account = [](const QString &n, const QString &why) {
        return QString("Akun|%1|Nomor akun \"%1\" %2").arg(n, why);
    };
    const auto same = [](const QString &other) {
        return QString("sama dengan %1 dalam bentuk baku (NFKC)").arg(other);
    };
    const auto unknown = [](int n, const QString &a) {
        return QString("Voucher|KM/2003/60%1|Detail dengan akun %2 yang tidak ada pada daftar akun").arg(n).arg(a);
    };
    const QString variant = "memuat karakter yang tidak dalam bentuk bakunya (NFKC), seperti ligatur, huruf lebar "
                            "penuh, atau tanda Ohm dan Angstrom";
    const QStringList none;
    // Of a pair that is equal under NFKC, the one already in that form is imported, and the other
    // is refused, naming it.
    QTest::newRow("ligature beside its letters")
        << none << QStringList{"KM/2003/fi1", "KM/2003/" + fi + "1"} << none
        << QStringList{voucher("KM/2003/" + fi + "1", same("nomor voucher \"KM/2003/fi1\" pada sumber"))}
        << QStringList{"KM/2003/fi1"};
    QTest::newRow("full-width letter beside the plain one")
        << none << QStringList{"KM/2003/" + wideA + "2", "KM/2003/A2"} << none
        << QStringList{voucher("KM/2003/" + wideA + "2", same("nomor voucher \"KM/2003/A2\" pada sumber"))}
        << QStringList{"KM/2003/A2"};
    // A lone variant is refused for its form alone, with nothing to resemble.
    QTest::newRow("ligature") << none << QStringList{"KM/2003/" + fi + "3"} << none
                              << QStringList{voucher("KM/2003/" + fi + "3", variant)} << none;
    QTest::newRow("Ohm sign") << none << QStringList{"KM/2003/4" + ohm} << none
                              << QStringList{voucher("KM/2003/4" + ohm, variant)} << none;
    // The Angstrom sign maps to the composed letter Å (U+00C5), so the two numbers collide.
    QTest::newRow("Angstrom sign beside the letter")
        << none << QStringList{"KM/2003/5" + angstrom, QString("KM/2003/5") + QChar(0xC5)} << none
        << QStringList{voucher("KM/2003/5" + angstrom,
                               same(QString("nomor voucher \"KM/2003/5%1\" pada sumber").arg(QChar(0xC5))))}
        << QStringList{QString("KM/2003/5") + QChar(0xC5)};
    // The books' journal number holds the ligature, so the plain source number is refused as equal
    // to it, and the books keep their spelling.
    QTest::newRow("journal of the books in a compatibility form")
        << QStringList{"J:KM/2003/" + fi + "6"} << QStringList{"KM/2003/fi6"} << none
        << QStringList{voucher("KM/2003/fi6", same("nomor jurnal \"KM/2003/" + fi + "6\" yang sudah ada"))}
        << QStringList{"KM/2003/" + fi + "6"};
    // The same collision with the roles swapped.
    QTest::newRow("compatibility form of a journal of the books")
        << QStringList{"J:KM/2003/fi7"} << QStringList{"KM/2003/" + fi + "7"} << none
        << QStringList{voucher("KM/2003/" + fi + "7", same("nomor jurnal \"KM/2003/fi7\" yang sudah ada"))}
        << QStringList{"KM/2003/fi7"};
    // KM/2003/600 uses the plain account and is imported. KM/2003/601 uses the ligature account
    // and is refused with it.
    QTest::newRow("accounts: ligature beside its letters")
        << none << none << QStringList{"9.fi", "9." + fi}
        << QStringList{account("9." + fi, same("nomor akun \"9.fi\" pada sumber")), unknown(1, "9." + fi)}
        << QStringList{"9.fi", "KM/2003/600"};
    // The chart holds 9.A, so the full-width source account and voucher KM/2003/600 are refused,
    // and the chart is left with 9.A alone.
    QTest::newRow("accounts: full-width letter of the chart's")
        << QStringList{"A:9.A"} << none << QStringList{"9." + wideA}
        << QStringList{account("9." + wideA, same("nomor akun \"9.A\" pada daftar akun")), unknown(0, "9." + wideA)}
        << QStringList{"9.A"};
    // A plain source account equal to the chart's full-width one is refused too: the chart's form
    // is kept, whatever form it is in.
    QTest::newRow("accounts: equal after mapping to one in the chart")
        << QStringList{"A:9." + wideA} << none << QStringList{"9.A"}
        << QStringList{account("9.A", same("nomor akun \"9." + wideA + "\" pada daftar akun")), unknown(0, "9.A")}
        << QStringList{"9." + wideA};
    // A lone Ohm sign is refused as a variant, and the voucher using it as an unknown account.
    QTest::newRow("accounts: Ohm sign") << none << none << QStringList{"9." + ohm}
                                        << QStringList{account("9." + ohm, variant), unknown(0, "9." + ohm)} << none;
}

// Voucher and account numbers are compared with their compatibility forms mapped (NFKC): one not
// in that form is refused, naming the number it resembles, and the books keep the one they hold.
void TestImport::numbersComparedInStandardForm()
{
    QFETCH(QStringList, books);
    QFETCH(QStringList, vouchers);
    QFETCH(QStringList, accounts);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, kept);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleBooks(db);
    // "A:" adds an account to the chart and the year's table. Anything else writes a Kas Masuk
    // header without lines under the number after the prefix.
    for (const QString &b : books) {
        if (b.startsWith("A:"))
            bookAccount(db, b.mid(2), "Debet");
        else
            db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, keterangan, posting) "
                    "VALUES (?, '2003-02-01', 'ada', 0)",
                    {b.mid(2)});
    }
    // Each added voucher is balanced at 5 units and dated Day.
    const auto add = [&](const QString &nomor, const QString &akun) {
        src.voucher(nomor, Day, "uji", "op", 5);
        src.line(nomor, akun, 5, 0);
        src.line(nomor, "4.1.1.000", 0, 5);
    };
    for (const QString &v : vouchers)
        add(v, "1.1.1.000");
    // The n-th source account is used by voucher KM/2003/60n.
    for (int i = 0; i < accounts.size(); ++i) {
        src.account(accounts[i], "Baru", "D", "R");
        add(QString("KM/2003/60%1").arg(i), accounts[i]);
    }
    QStringList listed;
    MessageRecorder rec;
    ModalInterceptor modal([&](QDialog *dlg) {
        auto *page = qobject_cast<DaftarImport *>(dlg);
        listed = listRows(page->findChild<QTreeWidget *>("ListDitolak"));
        page->cmdFinish_Click();
        return page->result();
    });
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();
    refused.sort();
    QCOMPARE(listed, refused);
    // Kas Masuk numbers and 9.* accounts are compared as one sorted list against kept.
    QStringList got = queryRows(db, "SELECT nomorjurnal FROM JURNALKASMASUK UNION ALL "
                                    "SELECT nomorakun FROM TABELAKUN WHERE nomorakun LIKE '9.%'");
    got.sort();
    kept.sort();
    QCOMPARE(got, kept);
}

void TestImport::finishTakesEachNumbersEntry_data()
{
    QTest::addColumn<bool>("typedElsewhere");
    QTest::newRow("lines left by an entry never saved") << false;
    QTest::newRow("an entry typed on another desktop") << true;
}

// Lines stored under a staged number without a header never join the imported journal: lines
// nobody is typing are removed first, and a number another desktop is typing an entry under is
// left out, its entry kept whole and the voucher named.
void TestImport::finishTakesEachNumbersEntry()
{
    QFETCH(bool, typedElsewhere);
    TestDb t;
    Database &db = t.db();
    // Two connections to one SQLite file cannot show an entry typed elsewhere, so that row runs on
    // PostgreSQL only.
    if (typedElsewhere && !t.isPostgres())
        QSKIP("one desktop per SQLite file");
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    // Finds the Kas Masuk kind by its fixed code, for the lock on its numbers.
    const JournalTables *kasMasuk = nullptr;
    for (const JournalTables &k : JournalKinds::all())
        if (k.fixedCode == "KM")
            kasMasuk = &k;
    const QString nomor = "KM/2003/001";
    std::optional<NewEntryLock> typing;
    // A second connection to the same books plays the other desktop.
    DataSource second = db.source();
    second.name = "Desktop2";
    Database &other = Database::open(second);
    if (typedElsewhere) {
        // The other desktop holds KM/2003/001 as a number it is typing an entry under.
        typing.emplace(*kasMasuk);
        QVERIFY(typing->claim(other, nomor));
    }
    // A line under the staged number with no header: 1230000 counts, 123 units.
    other.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet) VALUES (?, '1.1.1.000', 1230000)", {nomor});
    const QString otherLines = "SELECT nomorakun, debet, kredit FROM DETAILKASMASUK WHERE nomorjurnal = 'KM/2003/001'";
    // Read before the import, to show that the other desktop's entry is kept whole.
    const QStringList typed = queryRows(db, otherLines);

    MessageRecorder rec;
    ModalInterceptor modal([](QDialog *d) {
        auto *page = qobject_cast<DaftarImport *>(d);
        page->cmdFinish_Click();
        return page->result();
    });
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();

    QCOMPARE(rec.count(), 1);
    QString message = "Impor transaksi berhasil dengan baik\n1 voucher tidak diimpor karena kode nomornya bukan "
                      "BM, BK, KM, KK, UM atau JP";
    // A held number adds a line naming the voucher left out.
    if (typedElsewhere)
        message += "\n1 voucher tidak diimpor karena nomornya sedang diisi di komputer lain: " + nomor;
    QCOMPARE(rec.last().text, message);
    if (typedElsewhere) {
        // No header is written under the held number, and its line stays as typed.
        QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALKASMASUK WHERE nomorjurnal = 'KM/2003/001'"),
                 QStringList{"0"});
        QCOMPARE(queryRows(db, otherLines), typed);
        // The other desktop goes on and saves its entry under its number.
        other.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, jumlah) VALUES (?, '2003-03-11', 1230000)",
                   {nomor});
        // Releases the other desktop's claim.
        typing.reset();
        // Finish let go of the numbers it took.
        for (const JournalTables &k : JournalKinds::all())
            if (k.fixedCode == "BM")
                QVERIFY(NewEntryLock(k).claim(other, "BM/2003/001"));
    } else {
        // The stray line was removed first: four lines summing to 987654321012, where keeping it
        // would give five lines and 123 more.
        QCOMPARE(queryRows(db, "SELECT jumlah / 10000 FROM JURNALKASMASUK WHERE nomorjurnal = 'KM/2003/001'"),
                 QStringList{"987654321012"});
        QCOMPARE(queryRows(db, "SELECT COUNT(*), SUM(debet / 10000) FROM DETAILKASMASUK "
                               "WHERE nomorjurnal = 'KM/2003/001'"),
                 QStringList{"4|987654321012"});
    }
    // The other vouchers are imported all the same.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALBANKMASUK"), QStringList{"1"});
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALPENYESUAIAN"), QStringList{"1"});
    // Closes the second connection, whose name is shared by other tests.
    Database::close("Desktop2");
}

// While Finish writes a kind, no desktop takes a number of it or stores a new entry's line
// under one, so nothing can join an imported journal after Finish looked; numbers held
// before are found without taking a lock per number.
void TestImport::finishClosesTheKindToNewLines()
{
    TestDb t;
    if (!t.isPostgres())
        QSKIP("one desktop per SQLite file");
    Database &db = t.db();
    const JournalTables *kasMasuk = nullptr;
    for (const JournalTables &k : JournalKinds::all())
        if (k.fixedCode == "KM")
            kasMasuk = &k;
    DataSource second = db.source();
    second.name = "Desktop2";
    Database &other = Database::open(second);
    // A short lock timeout makes a blocked claim fail within 200 ms instead of waiting.
    other.exec("SET lock_timeout = '200ms'");
    NewEntryLock typing(*kasMasuk);
    // KM/1 is held before the import looks.
    QVERIFY(typing.claim(other, "KM/1"));
    {
        Transaction tx(db);
        // The query offers KM/0 to KM/9 as numbers to check. Only KM/1, held by the other desktop,
        // comes back, and no lock is taken per number.
        const QStringList held = NewEntryLock::closeForImport(
            db, *kasMasuk, "SELECT 'KM/' || CAST(n AS TEXT) FROM generate_series(0, 9) AS s (n)");
        QCOMPARE(held, QStringList{"KM/1"});
        NewEntryLock late(*kasMasuk);
        // While the transaction lasts, a new claim on the kind times out and throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, late.claim(other, "KM/2"));
    }
    // Once tx is out of scope the kind takes claims again.
    NewEntryLock late(*kasMasuk);
    QVERIFY(late.claim(other, "KM/2"));
    // Both claims are released before the connection closes.
    late.release();
    typing.release();
    Database::close("Desktop2");
}

void TestImport::booksFailureIsTheBooks_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("says");
    // Making the books read-only reopens a SQLite handle, so it runs only when PostgreSQL books
    // are not requested.
    if (!TestDb::postgresRequested())
        QTest::newRow("read-only books") << "read-only"
                                         << "tidak dapat ditulis";
    QTest::newRow("a refused write") << "refused"
                                     << "injected failure";
}

// A failure writing the books is told as the books' own, not as a source that cannot be found.
void TestImport::booksFailureIsTheBooks()
{
    QFETCH(QString, failure);
    QFETCH(QString, says);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    // Staged first, so the snapshot holds a good run that the failed one must leave untouched.
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    const QStringList before = snapshot(db);
    if (failure == "read-only") {
        // The books' own handle is reopened read-only through SQLite's URI options.
        QSqlDatabase h = db.handle();
        h.close();
        h.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        QVERIFY(h.open());
    } else {
        // Every insert into KVVOUCHERSUMBER in the books fails, which happens while the source is
        // being copied in.
        injectFailure(db, "INSERT", "KVVOUCHERSUMBER");
    }
    MessageRecorder rec;
    ModalInterceptor modal;
    Page1 p(QDate(2003, 1, 1), QDate(2003, 12, 31));
    p.w.cmdNext_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The message blames the books' database, not the source.
    QVERIFY2(rec.last().text.startsWith(
                 "Impor Transaksi gagal: data sumber tidak dapat disalin ke database \"Akuntansi\":\n"),
             qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.contains(says), qPrintable(rec.last().text));
    QVERIFY(!rec.last().text.contains("Source database"));
    // A read-only failure names the books' file.
    if (failure == "read-only")
        QVERIFY2(rec.last().text.contains(db.source().file), qPrintable(rec.last().text));
    QCOMPARE(p.status(), QString("Import transaksi failed"));
    QVERIFY(modal.opened.isEmpty());
    // The injected failure is removed before the books are compared with the snapshot.
    if (failure != "read-only")
        removeInjectedFailure(db, "KVVOUCHERSUMBER");
    QCOMPARE(snapshot(db), before);
}

void TestImport::finishFailureWritesNothing()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    // Staged once, then the page is loaded straight from staging, with no Next.
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    // Any insert into JURNALKASMASUK fails, partway through Finish.
    injectFailure(db, QStringLiteral("INSERT"), QStringLiteral("JURNALKASMASUK"));
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    DaftarImport page;
    page.load();
    page.show();
    page.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.startsWith("Impor Transaksi gagal:\n"), qPrintable(rec.last().text));
    QVERIFY(rec.last().text.contains("injected failure"));
    // The page stays open after the failure.
    QVERIFY(page.isVisible());
    // No kind's journal, line or account remains, though Finish had begun writing.
    QCOMPARE(snapshot(db), before);
}

void TestImport::finishRechecksUnderTheLock_data()
{
    QTest::addColumn<bool>("restage");
    QTest::addColumn<QString>("message");
    QTest::newRow("staging replaced") << true
                                      << "Impor transaksi dibatalkan: daftar impor telah berubah, ulangi dengan Back";
    QTest::newRow("number became a journal")
        << false << "Impor transaksi dibatalkan: nomor berikut sudah ada sebagai nomor jurnal:\nKM/2003/001";
}

void TestImport::finishRechecksUnderTheLock()
{
    QFETCH(bool, restage);
    QFETCH(QString, message);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    // The page shows the list as it was when loaded.
    DaftarImport page;
    page.load();
    page.show();
    // Another desktop, meanwhile.
    if (restage)
        TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    else
        db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal) VALUES ('KM/2003/001', '2003-05-05')");
    // Taken after the change, so Finish must change nothing more.
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    page.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(page.isVisible());
    QCOMPARE(snapshot(db), before);
}

void TestImport::finishRefusesInexactStagedAmounts_data()
{
    QTest::addColumn<QString>("table"); // of the staging
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // SQL literal, for the staged voucher BK/2003/001
    QTest::addColumn<QString>("named");  // what the refusal names; empty when Finish imports it
    // A real, a text, a BLOB and a real too large for qint64, each written over a staged amount.
    const QList<std::pair<const char *, const char *>> kinds{
        {"real", "12345.6789"}, {"text", "'seratus'"}, {"blob", "x'3132'"}, {"1e20", "1e20"}};
    // clang-format off
    for (const auto &[kind, literal] : kinds) {
        QTest::addRow("total, %s", kind) << "KVVOUCHER" << "jumlah_mutasi" << literal
                                         << "jumlah_mutasi pada jurnal BK/2003/001 di KVVOUCHER";
        QTest::addRow("line debit, %s", kind) << "KVJURNAL" << "jumlah_debet" << literal
                                              << "jumlah_debet pada jurnal BK/2003/001 di KVJURNAL";
    }
    // Half a count on a credit.
    QTest::newRow("line credit, real") << "KVJURNAL" << "jumlah_kredit" << "0.5"
                                       << "jumlah_kredit pada jurnal BK/2003/001 di KVJURNAL";
    // A whole count, though not the lines' sum, is imported as stored.
    QTest::newRow("total, another count") << "KVVOUCHER" << "jumlah_mutasi" << "1230000" << "";
    // clang-format on
}

// Another program may change the staging after Next: Finish copies no staged amount that is no
// whole count (the list shows it as such), names it, and writes no journal; no table changes.
void TestImport::finishRefusesInexactStagedAmounts()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, named);
    TestDb t;
    // Such values cannot be stored in PostgreSQL's staging, so only the whole-count row runs
    // there.
    if (t.isPostgres() && !named.isEmpty())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(db);
    TransaksiImport::stage(db, QDate(2003, 1, 1), QDate(2003, 12, 31));
    DaftarImport page;
    page.load();
    page.show();
    db.exec(QString("UPDATE %1 SET %2 = %3 WHERE no_voucher = 'BK/2003/001'").arg(table, column, stored) +
            (table == "KVJURNAL" ? QString(" AND kd_noakun = '1.1.1.000'") : QString()));
    // dbSnapshot takes the whole database, not only the import's tables.
    const QStringList before = dbSnapshot(db);
    MessageRecorder rec;
    page.cmdFinish_Click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().title, QString("Impor Transaksi"));
    if (named.isEmpty()) {
        QVERIFY2(rec.last().text.startsWith("Impor transaksi berhasil dengan baik"), qPrintable(rec.last().text));
        QCOMPARE(queryRows(db, "SELECT jumlah FROM JURNALBANKKELUAR WHERE nomorjurnal = 'BK/2003/001'"),
                 QStringList{stored});
        return;
    }
    // One inexact amount stops the whole import.
    QCOMPARE(rec.last().text, named + " bukan nilai uang yang tepat; tidak ada transaksi yang diimpor");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(page.isVisible());
    QCOMPARE(dbSnapshot(db), before);
}

void TestImport::dateChecks_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("staged");
    // When the range spans two years and is also reversed, the message is the one about the year.
    QTest::newRow("two years wins over a reversed range")
        << QDate(2003, 5, 1) << QDate(2002, 4, 1) << "Impor data transaksi harus pada tahun yang sama"
        << "Impor Transaksi"
        << "";
    QTest::newRow("reversed range") << QDate(2003, 5, 1) << QDate(2003, 4, 1)
                                    << "Tanggal akhir jurnal tidak boleh lebih kecil dari tanggal awl jurnal"
                                    << "Tanggal Jurnal"
                                    << "";
    // There is no SALDOAWAL2006 table, so no year-2006 import can be written.
    QTest::newRow("year without balance table")
        << QDate(2006, 1, 1) << QDate(2006, 1, 31)
        << "Tahun 2006 tidak mempunyai tabel saldo; impor transaksi tidak dapat dilakukan"
        << "Impor Transaksi"
        << "";
    // From Day to Day, the six good sample vouchers are found; the extra KM/2003/777, a day later,
    // is not.
    QTest::newRow("equal dates import that day") << Day << Day << ""
                                                 << ""
                                                 << "Total= 6 item(s)";
    // Nothing is dated the day before.
    QTest::newRow("the day before") << Day.addDays(-1) << Day.addDays(-1) << ""
                                    << ""
                                    << "Total= 0 item(s)";
}

void TestImport::dateChecks()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, staged);
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    // A header with no lines, dated one day after Day, which only the equal-dates row could take.
    src.voucher("KM/2003/777", Day.addDays(1));
    sampleBooks(db);
    const QStringList before = snapshot(db);
    MessageRecorder rec;
    QString found;
    // The list is closed without Finish.
    ModalInterceptor modal([&](QDialog *d) {
        found = d->findChild<QLabel *>("lblFound")->text();
        return int(QDialog::Rejected);
    });
    Page1 p(from, to);
    p.w.cmdNext_Click();
    if (!message.isEmpty()) {
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, message);
        QCOMPARE(rec.last().title, title);
        QVERIFY(modal.opened.isEmpty());
        QCOMPARE(snapshot(db), before);
        return;
    }
    // A good range shows no message; the list opens with its count.
    QCOMPARE(rec.count(), 0);
    QCOMPARE(found, staged);
    QCOMPARE(p.status(), QString("Preparing data for next process"));
    // The bar stands at its maximum of 10.
    QCOMPARE(p.w.findChild<QProgressBar *>("ProgressBar")->value(), 10);
    // Close writes no journal and no account.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM JURNALKASMASUK"), QStringList{"0"});
    // The chart holds only the two sample accounts.
    QCOMPARE(queryRows(db, "SELECT COUNT(*) FROM TABELAKUN"), QStringList{"2"});
}

void TestImport::timeStampsKeepTheirDay_data()
{
    QTest::addColumn<QString>("column");
    // The source session's time zone, in which the times below are written; a PostgreSQL source.
    QTest::addColumn<QString>("zone");
    // A PostgreSQL source whose reading user has a schema of its own name, first on the search path,
    // while the tables stay in public.
    QTest::addColumn<bool>("ownSchema");
    // A plain text column and a time stamp without zone need no session zone.
    QTest::newRow("text") << "TEXT"
                          << "" << false;
    QTest::newRow("time stamp") << "TIMESTAMP"
                                << "" << false;
    // West of UTC a late evening is the next day in UTC, east of it an early morning the day before.
    QTest::newRow("time stamp with time zone, west") << "TIMESTAMP WITH TIME ZONE"
                                                     << "America/Bogota" << false;
    // Jakarta is east of UTC, the opposite case to Bogota's.
    QTest::newRow("time stamp with time zone, east") << "TIMESTAMP WITH TIME ZONE"
                                                     << "Asia/Jakarta" << false;
    // The user's own schema comes first on the search path, so the import must find the tables in
    // public anyway.
    QTest::newRow("time stamp with time zone, the reader's own schema") << "TIMESTAMP WITH TIME ZONE"
                                                                        << "Asia/Jakarta" << true;
}

// A date with a time of day is booked on its own day, however close to midnight, from a text
// and from a typed time stamp alike, a zoned one on its day in the source session's zone; the
// range is the days' range.
void TestImport::timeStampsKeepTheirDay()
{
    QFETCH(QString, column);
    QFETCH(QString, zone);
    QFETCH(bool, ownSchema);
    TestDb t;
    Database &db = t.db();
    // Zoned rows run only against PostgreSQL books, which have a PostgreSQL source.
    if (!zone.isEmpty() && !t.isPostgres())
        QSKIP("a time stamp with time zone is a PostgreSQL source's");
    MarvestaFixture src(t.isPostgres());
    // Set before the table is rebuilt, so the stamps below are read in that zone.
    if (!zone.isEmpty())
        src.setSessionZone(zone);
    sampleBooks(db);
    // KVVOUCHER is rebuilt with the column type under test.
    src.exec("DROP TABLE KVVOUCHER");
    src.exec(QString("CREATE TABLE KVVOUCHER (no_voucher TEXT, tanggal %1, keterangan TEXT, nm_operator TEXT, "
                     "jumlah_mutasi BIGINT)")
                 .arg(column));
    // Creates a schema named after the current user.
    if (ownSchema)
        src.exec("CREATE SCHEMA AUTHORIZATION CURRENT_USER");
    // The first four stamps fall within 2003, from its first instant to its last microsecond. The
    // last two lie a microsecond outside it on either side and must not be imported.
    const QList<std::pair<QString, QString>> stamps{{"KM/2003/501", "2003-02-28 23:59:59.999999"},
                                                    {"KM/2003/502", "2003-12-31 23:59:59.999999"},
                                                    {"KM/2003/503", "2003-12-31 10:00:00"},
                                                    {"KM/2003/504", "2003-01-01 00:00:00"},
                                                    {"KM/2003/505", "2002-12-31 23:59:59.999999"},
                                                    {"KM/2003/506", "2004-01-01 00:00:00.000001"}};
    for (const auto &[nomor, stamp] : stamps) {
        src.exec("INSERT INTO KVVOUCHER (no_voucher, tanggal, keterangan, nm_operator, jumlah_mutasi) "
                 "VALUES (?, ?, 'jam', 'op', 50000)",
                 {nomor, stamp});
        src.line(nomor, "1.1.1.000", 5, 0);
        src.line(nomor, "4.1.1.000", 0, 5);
    }
    // Staged from 1 January, so the range is 2003's days.
    const QString runId = stageAndList(db, QDate(2003, 1, 1));
    // No stamp is refused; the two outside the year are simply not staged.
    QCOMPARE(queryRows(db, TransaksiImport::refusedRows()), QStringList{});
    TransaksiImport::finish(db, runId);
    QStringList booked;
    // Dates are read through Dates::fromSql and written back through toSql, so both dialects
    // compare as ISO days.
    QSqlQuery q = db.exec("SELECT nomorjurnal, tanggaljurnal FROM JURNALKASMASUK ORDER BY nomorjurnal");
    while (q.next())
        booked << q.value(0).toString() + "|" + Dates::toSql(Dates::fromSql(q.value(1)));
    QCOMPARE(booked, (QStringList{"KM/2003/501|2003-02-28", "KM/2003/502|2003-12-31", "KM/2003/503|2003-12-31",
                                  "KM/2003/504|2003-01-01"}));
}

// An imported account whose number is longer than the chart window's box and whose name is
// longer than its name box: shown whole, saved back unchanged, and only its own row is written.
void TestImport::longAccountThroughTheChartWindow()
{
    TestDb t;
    Database &db = t.db();
    MarvestaFixture src(t.isPostgres());
    sampleBooks(db);
    // The fixed setup starts the books in 2003.
    SetupValues setup;
    setup.tahunAwal = "2003";
    SystemSettings::setFixed(setup);
    // 12 and 13 characters, longer than the chart window's number box.
    const QString twelve = "9.6.12.00001", thirteen = "9.6.12.000012";
    // QString length 80: 77 letters and blanks, two for the emoji's surrogate pair and one for the
    // check mark.
    const QString longName = "THIRTEEN " + QString(68, 'N') + QString::fromUtf8("😀✓");
    src.account(twelve, "TWELVE", "D", "R");
    src.account(thirteen, longName, "K", "N");
    src.voucher("KM/2003/401", Day, "dua akun", "op", 5);
    src.line("KM/2003/401", twelve, 5, 0);
    src.line("KM/2003/401", thirteen, 0, 5);
    // Stage, list and finish in one step.
    TransaksiImport::finish(db, stageAndList(db, QDate(2003, 1, 1)));
    // Reads both tables' 9.6.12.* rows, so one comparison covers the chart and the year's table.
    const auto rows = [&db] {
        QStringList out;
        for (const char *table : {"TABELAKUN", "SALDOAWAL2003"})
            out << queryRows(db, QString("SELECT nomorakun, namaakun, standarsaldo, jenisakun FROM %1 "
                                         "WHERE nomorakun LIKE '9.6.12.%' ORDER BY nomorakun")
                                     .arg(table));
        return out;
    };
    const QStringList before = rows();
    QCOMPARE(before, (QStringList{twelve + "|TWELVE|Debet|Riil", thirteen + "|" + longName + "|Kredit|Nominal",
                                  twelve + "|TWELVE|Debet|Riil", thirteen + "|" + longName + "|Kredit|Nominal"}));
    int row = 0;
    // The window's row is the account's index in ChartOfAccounts::list order.
    for (const AccountEntry &a : ChartOfAccounts::list(db)) {
        if (a.nomorakun == thirteen)
            break;
        ++row;
    }
    MessageRecorder rec;
    FrmNomorAkun w;
    auto *nomor = w.findChild<QLineEdit *>("txtNomorAkun");
    auto *nama = w.findChild<QLineEdit *>("txtNamaAkun");
    w.setCurrentRow(row);
    // The long number and name are shown whole.
    QCOMPARE(nomor->text(), thirteen);
    QCOMPARE(nama->text(), longName);
    // Saving unchanged writes nothing and shows no message.
    w.cmdEdit_Click();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(rows(), before);

    // A change reaches the row shown and no other.
    w.setCurrentRow(row);
    w.cmdEdit_Click();
    // The blanks around the name are trimmed on save, in both tables.
    nama->setText(" TIGA BELAS ");
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 0);
    QCOMPARE(rows(), (QStringList{before[0], thirteen + "|TIGA BELAS|Kredit|Nominal", before[2],
                                  thirteen + "|TIGA BELAS|Kredit|Nominal"}));

    // Deleted from another desktop meanwhile: said, and nothing is written.
    w.setCurrentRow(row);
    w.cmdEdit_Click();
    nama->setText("EMPAT BELAS");
    // Another desktop deletes the account from the chart only; the year's table keeps its row.
    OtherDesktop other(db);
    other.db.exec("DELETE FROM TABELAKUN WHERE nomorakun = ?", {thirteen});
    const QStringList gone = rows();
    w.cmdSimpan_Click();
    QCOMPARE(rec.count(), 1);
    // The message names the missing account, and neither table changes.
    QVERIFY2(rec.last().text.contains(thirteen), qPrintable(rec.last().text));
    QCOMPARE(rows(), gone);
}

void TestImport::backStartsAfresh()
{
    TestDb t;
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(t.db());
    MessageRecorder rec;
    // The list answers Back at once.
    ModalInterceptor modal([](QDialog *) { return int(DaftarImport::Back); });
    Page1 p(Day, Day);
    p.w.cmdNext_Click();
    QCOMPARE(modal.opened, QStringList{"DaftarImport"});
    QVERIFY(p.w.isVisible());
    // Back resets the first page: the start date returns to today and the status is empty.
    QCOMPARE(p.w.findChild<QDateEdit *>("DTDari")->date(), Dates::today());
    QVERIFY(p.status().isEmpty());
    // No message.
    QCOMPARE(rec.count(), 0);
}

void TestImport::screenshots()
{
    TestDb t;
    MarvestaFixture src(t.isPostgres());
    sampleSource(src);
    sampleBooks(t.db());
    // Staged directly, so the list has rows to show in its screenshot.
    TransaksiImport::stage(t.db(), QDate(2003, 1, 1), QDate(2003, 12, 31));
    ImportTransaksi first;
    saveScreenshot(first, "ImportTransaksi.png");
    DaftarImport list;
    list.load();
    saveScreenshot(list, "DaftarImport.png");
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
