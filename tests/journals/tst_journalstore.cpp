/*
 * Tests for the journal kind table, JournalStore and JournalChecks. They cover how the six kinds
 * map to windows, tables, counter-party boxes and picker callers, and how the first unposted
 * journal is found across years. They cover reading an unposted header and its lines, exact
 * summing of debits and credits that survives intermediate overflow, inserting and updating with
 * trimming, duplicate numbers per kind, and number prefixes. checksInOrder is driven by data rows,
 * each naming the first refusal expected, with focus -1 meaning none. The database tests each
 * start from a fresh TestDb, and the fixture helpers header, line and account write rows directly.
 */
#include "JournalFixture.h"
#include "db/DbError.h"
#include "journals/JournalChecks.h"
#include "journals/JournalKind.h"
#include "journals/JournalStore.h"
#include "support/TestDb.h"

#include "db/Dates.h"

#include <QSqlQuery>
#include <QtTest>
#include <limits>

using namespace fixture;

// Registers the types with Qt's meta-type system so QTest data columns can hold them.
Q_DECLARE_METATYPE(JournalInput)
Q_DECLARE_METATYPE(JournalTotals)

// Reading and writing journal headers, and the checks before a save.
class TestJournalStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void kindsFollowTheTables();
    void firstUnpostedOverAllYears();
    void headerOfUnpostedOnly();
    void linesKeepMissingAccounts();
    void totalsAreExactSums();
    void insertTrimsAndStoresExactTotal();
    void duplicateNumberPerKind();
    void updateRewritesUnpostedOnly();
    void numberPrefix_data();
    void numberPrefix();
    void checksInOrder_data();
    void checksInOrder();
};

void TestJournalStore::kindsFollowTheTables()
{
    // JournalKind::all() uses the same order as JournalKinds::all(), so kind i points at table
    // entry i. byWindow returns a pointer into that same list, not a copy.
    const QList<JournalKind> &kinds = JournalKind::all();
    QCOMPARE(kinds.size(), 6);
    const QStringList windows{"KasMasuk",   "KasKeluar",         "BankMasuk",
                              "BankKeluar", "frmJurnalMemorial", "JurnalPenyesuaian"};
    const QStringList boxes{"txtDari", "txtKepada", "txtDari", "txtKepada", "txtDibuatOleh", "txtDibuatOleh"};
    const QList<int> callers{3, 4, 5, 6, 8, 10};
    for (int i = 0; i < 6; ++i) {
        const JournalKind &k = kinds[i];
        QCOMPARE(k.window, windows[i]);
        QCOMPARE(k.tables, &JournalKinds::all()[i]);
        QCOMPARE(k.counterPartyBox, boxes[i]);
        QCOMPARE(k.pickerCaller, callers[i]);
        QCOMPARE(JournalKind::byWindow(k.window), &k);
    }
    const JournalKind &memorial = kinds[4];
    QCOMPARE(memorial.lineDialog, QString("TransaksiJurnalMemorial"));
    QCOMPARE(memorial.listWindow, QString("DaftarJurnalMemorial"));
    QCOMPARE(memorial.report, QString("rptJurnalMemorial"));
    QCOMPARE(kinds[0].report, QString("rptJurnalKasMasuk"));
    QCOMPARE(kinds[0].dataCommand, QString("JurnalKasMasuk_Grouping"));
    QCOMPARE(kinds[5].caption, QString("Jurnal Penyesuaian"));
    QCOMPARE(kinds[5].counterPartyLabel, QString("Diterima dari"));
}

void TestJournalStore::firstUnpostedOverAllYears()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    // With no headers, the result is an empty string.
    QCOMPARE(JournalStore::firstUnposted(db, k), QString());
    // The oldest header is posted, so it is skipped.
    header(db, k, "KM/2000/12/009", QDate(2000, 12, 1), "A", "posted", 1);
    header(db, k, "KM/2004/03/001", QDate(2004, 3, 5));
    header(db, k, "KM/2001/06/002", QDate(2001, 6, 1));
    // Two headers share a date, and the lower number wins even though it was inserted later.
    // Unposted headers from 2001 come before 2004.
    header(db, k, "KM/2001/06/001", QDate(2001, 6, 1));
    // Another kind's older journal is not this kind's.
    header(db, JournalKinds::all()[1], "KK/1999/01/001", QDate(1999, 1, 1));
    QCOMPARE(JournalStore::firstUnposted(db, k), QString("KM/2001/06/001"));
}

void TestJournalStore::headerOfUnpostedOnly()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = JournalKinds::all()[4];
    header(db, k, "UM/2004/01/001", QDate(2004, 1, 5), "Budi", "Penyusutan");
    header(db, k, "UM/2004/01/002", QDate(2004, 1, 6), "Budi", "posted", 1);
    // Returns an optional header, empty for posted or unknown numbers.
    const auto h = JournalStore::unposted(db, k, "UM/2004/01/001");
    QVERIFY(h);
    QCOMPARE(h->tanggal, QDate(2004, 1, 5));
    QCOMPARE(h->counterParty, QString("Budi"));
    QCOMPARE(h->keterangan, QString("Penyusutan"));
    // The header helper stores no amount, so jumlah reads as empty.
    QVERIFY(!h->jumlah);
    QVERIFY(!JournalStore::unposted(db, k, "UM/2004/01/002"));
    QVERIFY(!JournalStore::unposted(db, k, "UM/2004/01/003"));
}

void TestJournalStore::linesKeepMissingAccounts()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    account(db, "1.1.11.001", "Kas");
    // A line whose account is missing from the chart is still returned, with an empty account
    // name.
    line(db, k, "KM/2004/01/001", "4.1.10.001", std::nullopt, rp("150")); // not in the chart
    line(db, k, "KM/2004/01/001", "1.1.11.001", rp("150"), std::nullopt);
    line(db, k, "KM/2004/01/002", "1.1.11.001", rp("9"), std::nullopt);
    // The number is passed with blanks around it and still matches, so it is trimmed before the
    // lookup.
    const QList<JournalLine> lines = JournalStore::lines(db, k, " KM/2004/01/001 ");
    QCOMPARE(lines.size(), 2);
    // Lines come back ordered by account number, not by insert order. The KM/2004/01/002 line is
    // excluded.
    QCOMPARE(lines[0].nomorakun, QString("1.1.11.001"));
    QCOMPARE(lines[0].namaakun, QString("Kas"));
    QCOMPARE(lines[0].debet, std::optional<Money>(rp("150")));
    QVERIFY(!lines[0].kredit);
    QCOMPARE(lines[1].nomorakun, QString("4.1.10.001"));
    QCOMPARE(lines[1].namaakun, QString());
    QVERIFY(!lines[1].debet);
}

void TestJournalStore::totalsAreExactSums()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = JournalKinds::all()[2];
    // With no lines, both totals are empty rather than zero.
    QCOMPARE(JournalStore::totals(db, k, "BM/1"), JournalTotals{});
    line(db, k, "BM/1", "1", rp("0.1"), std::nullopt);
    line(db, k, "BM/1", "2", rp("0.2"), std::nullopt);
    const JournalTotals debitOnly = JournalStore::totals(db, k, "BM/1");
    // 0.1 plus 0.2 gives exactly 0.3, because Money sums without floating point error.
    QCOMPARE(debitOnly.debet, std::optional<Money>(rp("0.3")));
    QVERIFY(!debitOnly.kredit);
    line(db, k, "BM/1", "3", std::nullopt, rp("0.3"));
    line(db, k, "BM/2", "3", std::nullopt, rp("5"));
    // A journal with only credits still reports an empty debit total. The BM/2 line is excluded.
    QCOMPARE(JournalStore::totals(db, k, "BM/1"), (JournalTotals{rp("0.3"), rp("0.3")}));

    // Sums that pass the range on the way, or end beyond it, as lines from elsewhere may hold.
    const Money largest = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money smallest = Money::fromRaw(std::numeric_limits<qint64>::min());
    // Debit: max + max − max = max. Credit: min + min + max + 1 = min, because min + max = −1.
    // Both sums overflow partway through but end in range, so the summing must use wider
    // arithmetic than the raw value.
    line(db, k, "BM/3", "1", largest, smallest);
    line(db, k, "BM/3", "2", largest, smallest);
    line(db, k, "BM/3", "3", Money::fromRaw(-largest.raw()), largest);
    line(db, k, "BM/3", "4", std::nullopt, Money::fromRaw(1));
    QCOMPARE(JournalStore::totals(db, k, "BM/3"), (JournalTotals{largest, smallest}));
    // A debit total no amount can hold is no total: the save is refused.
    line(db, k, "BM/3", "5", largest, std::nullopt);
    QCOMPARE(JournalStore::totals(db, k, "BM/3"), (JournalTotals{std::nullopt, smallest}));
}

void TestJournalStore::insertTrimsAndStoresExactTotal()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = kasMasuk();
    // Quotes, a semicolon and a comment marker, padded to 200 characters, must be stored verbatim.
    const QString quoted = QString("Iuran O'Neil \"Januari\"; DROP TABLE x --").leftJustified(200, 'x');
    // Leading and trailing blanks are trimmed from the number, the counter-party and the
    // description. The empty user id is stored as given.
    JournalStore::insert(
        db, k, {"  KM/2004/01/001 ", QDate(2004, 1, 5), "  PT Sumber ", "  " + quoted + "  ", rp("12345678.5")},
        QString());
    QSqlQuery q = db.exec("SELECT nomorjurnal, tanggaljurnal, diterimadari, keterangan, jumlah, userid, posting, "
                          "kurs FROM JURNALKASMASUK");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("KM/2004/01/001"));
    QCOMPARE(Dates::fromSql(q.value(1)), QDate(2004, 1, 5));
    QCOMPARE(q.value(2).toString(), QString("PT Sumber"));
    QCOMPARE(q.value(3).toString(), quoted);
    QCOMPARE(Sql::toMoney(q.value(4)), std::optional<Money>(rp("12345678.5")));
    QCOMPARE(q.value(5).toString(), QString());
    // A new header is unposted, and its rate stays NULL until a foreign currency fill.
    QCOMPARE(q.value(6).toInt(), 0);
    QVERIFY(q.value(7).isNull());
    QVERIFY(!q.next());
    // The inserted header is immediately found as the first unposted journal.
    QCOMPARE(JournalStore::firstUnposted(db, k), QString("KM/2004/01/001"));
}

void TestJournalStore::duplicateNumberPerKind()
{
    TestDb t;
    Database &db = t.db();
    const JournalHeader h{"KM/2004/01/001", QDate(2004, 1, 5), "A", "B", rp("10")};
    JournalStore::insert(db, kasMasuk(), h, QString());
    // Both the exact number and the blank-padded one fail with a duplicate key, so the number is
    // trimmed before the uniqueness check.
    for (const QString &again : {h.nomor, " " + h.nomor + " "}) {
        JournalHeader dup = h;
        dup.nomor = again;
        try {
            JournalStore::insert(db, kasMasuk(), dup, QString());
            QFAIL("a second header with the same number was stored");
        } catch (const DbError &e) {
            // On failure, the driver's own text is printed.
            QVERIFY2(e.isDuplicateKey(), qPrintable(e.driverText()));
        }
    }
    // The number belongs to one kind only.
    JournalStore::insert(db, JournalKinds::all()[1], h, QString());
    // The same number is accepted in Kas Keluar, and each table holds one row.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM JURNALKASMASUK").toInt(), 1);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM JURNALKASKELUAR").toInt(), 1);
}

void TestJournalStore::updateRewritesUnpostedOnly()
{
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = JournalKinds::all()[3];
    header(db, k, "BK/1", QDate(2004, 1, 5), "Lama", "Lama");
    header(db, k, "BK/2", QDate(2004, 1, 5), "Lama", "Lama", 1);
    // The header as loaded is passed as the old state, beside the new values.
    const JournalHeader loaded = *JournalStore::unposted(db, k, "BK/1");
    using R = Sql::RowEdit::Result;
    // The new values are trimmed, and 29 February 2004 is accepted as a leap day.
    QCOMPARE(JournalStore::update(db, k, loaded, {"BK/1", QDate(2004, 2, 29), " Baru ", " Kata 'kutip' ", rp("7.25")},
                                  "ADM"),
             R::Written);
    QSqlQuery q = db.exec("SELECT tanggaljurnal, dibayarkepada, keterangan, jumlah, userid FROM JURNALBANKKELUAR "
                          "WHERE nomorjurnal = 'BK/1'");
    QVERIFY(q.next());
    QCOMPARE(Dates::fromSql(q.value(0)), QDate(2004, 2, 29));
    QCOMPARE(q.value(1).toString(), QString("Baru"));
    QCOMPARE(q.value(2).toString(), QString("Kata 'kutip'"));
    QCOMPARE(Sql::toMoney(q.value(3)), std::optional<Money>(rp("7.25")));
    // The update stores the user id passed in.
    QCOMPARE(q.value(4).toString(), QString("ADM"));
    // Posted, or not there: found by no unposted row.
    JournalHeader posted = loaded;
    posted.nomor = "BK/2";
    // A posted header and an absent one both give Missing, and the posted row keeps its old text.
    QCOMPARE(JournalStore::update(db, k, posted, {"BK/2", QDate(2004, 3, 1), "Baru", "Baru", rp("1")}, "ADM"),
             R::Missing);
    posted.nomor = "BK/3";
    QCOMPARE(JournalStore::update(db, k, posted, {"BK/3", QDate(2004, 3, 1), "Baru", "Baru", rp("1")}, "ADM"),
             R::Missing);
    QCOMPARE(db.scalar("SELECT keterangan FROM JURNALBANKKELUAR WHERE nomorjurnal = 'BK/2'").toString(),
             QString("Lama"));
}

void TestJournalStore::numberPrefix_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");
    // The code is trimmed and followed by /yyyy/MM/. An empty code leaves a leading slash, and
    // December reads 12.
    QTest::newRow("code between blanks") << " KM " << QDate(2004, 1, 5) << "KM/2004/01/";
    QTest::newRow("empty code") << "" << QDate(2004, 1, 5) << "/2004/01/";
    QTest::newRow("december") << "UM" << QDate(2003, 12, 31) << "UM/2003/12/";
}

void TestJournalStore::numberPrefix()
{
    QFETCH(QString, code);
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    QCOMPARE(JournalStore::numberPrefix(code, day), expected);
}

void TestJournalStore::checksInOrder_data()
{
    QTest::addColumn<JournalInput>("in");
    QTest::addColumn<JournalTotals>("totals");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const JournalInput ok{"KM/2004/01/001", "5", "January", "2004", "PT Sumber", "Iuran"};
    const JournalTotals balanced{rp("100"), rp("100")};
    const QString sorvanta = "Sorvanta";
    using R = JournalRefusal;
    // Copies the passing input and applies one change, so each row differs from ok in only the
    // fields named.
    const auto with = [&](auto change) {
        JournalInput in = ok;
        change(in);
        return in;
    };
    // Focus -1 with empty texts means no refusal is expected.
    QTest::newRow("all pass") << ok << balanced << -1 << ""
                              << "";
    // Everything is empty, and the number is reported because it is checked first.
    QTest::newRow("number blank, all else empty too") << JournalInput{"   ", "", "", "", "", ""} << JournalTotals{}
                                                      << int(R::Nomor) << "Nomor jurnal tidak boleh kosong" << sorvanta;
    // The day is checked before the month.
    QTest::newRow("day empty before month") << with([](JournalInput &i) {
        i.tanggal.clear();
        i.bulan.clear();
    }) << balanced << int(R::Tanggal) << "Tanggal jurnal tidak boleh kosong"
                                            << sorvanta;
    // A month of a single blank counts as empty.
    QTest::newRow("month empty") << with([](JournalInput &i) { i.bulan = " "; }) << balanced << int(R::Bulan)
                                 << "Bulan jurnal tidak boleh kosong" << sorvanta;
    QTest::newRow("year empty") << with([](JournalInput &i) { i.tahun.clear(); }) << balanced << int(R::Tahun)
                                << "Tahun jurnal tidak boleh kosong" << sorvanta;
    // An impossible date is reported on the day field, quoting the input as typed: day, month and
    // year.
    QTest::newRow("31 February") << with([](JournalInput &i) {
        i.tanggal = "31";
        i.bulan = "February";
    }) << balanced << int(R::Tanggal)
                                 << "Tanggal jurnal tidak valid: 31 February 2004" << sorvanta;
    QTest::newRow("29 February of a leap year passes") << with([](JournalInput &i) {
        i.tanggal = "29";
        i.bulan = "February";
    }) << balanced << -1 << ""
                                                       << "";
    QTest::newRow("day beyond 31") << with([](JournalInput &i) { i.tanggal = "45"; }) << balanced << int(R::Tanggal)
                                   << "Tanggal jurnal tidak valid: 45 January 2004" << sorvanta;
    // Month names are matched as English names, so "Januari" makes the date invalid.
    QTest::newRow("month not a name") << with([](JournalInput &i) { i.bulan = "Januari"; }) << balanced
                                      << int(R::Tanggal) << "Tanggal jurnal tidak valid: 5 Januari 2004" << sorvanta;
    // Date validity is checked before the counter-party.
    QTest::newRow("date before counter-party") << with([](JournalInput &i) {
        i.tanggal = "0";
        i.counterParty.clear();
    }) << balanced << int(R::Tanggal) << "Tanggal jurnal tidak valid: 0 January 2004"
                                               << sorvanta;
    // The totals are empty too, but the text checks come before the line check.
    QTest::newRow("counter-party blank") << with([](JournalInput &i) { i.counterParty = "  "; }) << JournalTotals{}
                                         << int(R::CounterParty) << "Diterima dari tidak boleh kosong" << sorvanta;
    QTest::newRow("description blank") << with([](JournalInput &i) { i.keterangan = "\n "; }) << JournalTotals{}
                                       << int(R::Keterangan) << "Keterangan jurnal tidak boleh kosong" << sorvanta;
    QTest::newRow("no lines") << ok << JournalTotals{} << int(R::Lines) << "Detail transaksi tidak boleh kosong"
                              << sorvanta;
    // A credit total alone counts as having lines, but it is unbalanced, which uses the "Mutasi
    // Tidak Balance" title.
    QTest::newRow("credit only is a line, unbalanced")
        << ok << JournalTotals{std::nullopt, rp("5")} << int(R::Lines) << "Jumlah mutasi debet dan kredit harus sama"
        << "Mutasi Tidak Balance";
    QTest::newRow("debit beside empty credit")
        << ok << JournalTotals{rp("5"), std::nullopt} << int(R::Lines) << "Jumlah mutasi debet dan kredit harus sama"
        << "Mutasi Tidak Balance";
    QTest::newRow("a cent apart") << ok << JournalTotals{rp("100.01"), rp("100")} << int(R::Lines)
                                  << "Jumlah mutasi debet dan kredit harus sama"
                                  << "Mutasi Tidak Balance";
    // Sums that would print alike at two decimals still differ.
    QTest::newRow("below a cent apart") << ok << JournalTotals{rp("100.0001"), rp("100")} << int(R::Lines)
                                        << "Jumlah mutasi debet dan kredit harus sama"
                                        << "Mutasi Tidak Balance";
}

void TestJournalStore::checksInOrder()
{
    QFETCH(JournalInput, in);
    QFETCH(JournalTotals, totals);
    QFETCH(int, focus);
    QFETCH(QString, message);
    QFETCH(QString, title);
    // The third argument is the text used when the counter-party is blank, which the
    // "counter-party blank" row expects to see.
    const auto r = JournalChecks::firstRefusal(in, totals, "Diterima dari tidak boleh kosong");
    if (focus < 0) {
        QVERIFY2(!r, r ? qPrintable(r->message) : "");
        return;
    }
    QVERIFY(r);
    // The refusal's focus is compared as the int value of its JournalRefusal enum.
    QCOMPARE(int(r->focus), focus);
    QCOMPARE(r->message, message);
    QCOMPARE(r->title, title);
}

// The tests create no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestJournalStore)
#include "tst_journalstore.moc"
