/*
 * Tests how the amount boxes of a journal line become exact Money, how a dollar amount times a
 * rate becomes rupiah, and how JournalLines writes, finds and removes lines. The data-driven tests
 * pair each `_data` function with the slot of the same name, and QFETCH reads each row's columns.
 * Every database test builds its own TestDb and seeds headers and lines through the fixture's
 * header, line and stored helpers before calling JournalLines. Money is checked by raw value or
 * through split, so no comparison goes through floating point.
 */
#include "LineFixture.h"
#include "db/DbError.h"
#include "journals/JournalLines.h"
#include "journals/LineAmounts.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace fixture;
using namespace lines;

// Exact amounts of the split boxes, dollars times rate, and the line table's writes.
class TestLineAmounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void boxValues_data();
    void boxValues();
    void dollarsTimesRate_data();
    void dollarsTimesRate();
    void storedExactly_data();
    void storedExactly();
    void insertNamesOnlyItsColumns();
    void removeKeepsPostedLines();
    void headerlessOfOneNumberOnly();
    void deleteJournal();
    void deleteJournalRollsBack();
};

// Raw values carry four decimal places: "7" with empty cents gives 70000, and "1500000" with "50"
// gives 15000005000. A one-digit cents box counts as whole cents, so "5" equals "05".
void TestLineAmounts::boxValues_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("cents");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("cents 50") << "1500000"
                              << "50" << true << Q_INT64_C(15000005000);
    QTest::newRow("cents 05") << "1500000"
                              << "05" << true << Q_INT64_C(15000000500);
    QTest::newRow("single digit counts cents") << "1500000"
                                               << "5" << true << Q_INT64_C(15000000500);
    QTest::newRow("whole") << "1500000"
                           << "00" << true << Q_INT64_C(15000000000);
    QTest::newRow("empty cents") << "7"
                                 << "" << true << Q_INT64_C(70000);
    QTest::newRow("empty whole") << ""
                                 << "50" << true << Q_INT64_C(5000);
    QTest::newRow("zero") << "0"
                          << "00" << true << Q_INT64_C(0);
    QTest::newRow("leading zeros") << "000012"
                                   << "34" << true << Q_INT64_C(123400);
    QTest::newRow("14 digits with cents") << "12345678901234"
                                          << "56" << true << Q_INT64_C(123456789012345600);
    // 922337203685477.58 is the largest amount whose raw value fits in a qint64, so one cent more
    // must be rejected rather than wrap.
    QTest::newRow("largest money") << "922337203685477"
                                   << "58" << true << Q_INT64_C(9223372036854775800);
    QTest::newRow("beyond money by a cent") << "922337203685477"
                                            << "59" << false << Q_INT64_C(0);
    QTest::newRow("15 nines") << "999999999999999"
                              << "00" << false << Q_INT64_C(0);
    // Signs and decimal points are rejected, so only bare digits are accepted.
    QTest::newRow("not digits") << "1.500"
                                << "00" << false << Q_INT64_C(0);
    QTest::newRow("minus") << "-5"
                           << "00" << false << Q_INT64_C(0);
}

void TestLineAmounts::boxValues()
{
    QFETCH(QString, whole);
    QFETCH(QString, cents);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const auto v = LineAmounts::value(whole, cents);
    QCOMPARE(v.has_value(), valid);
    // A rejected box has no raw value to compare.
    if (valid)
        QCOMPARE(v->raw(), raw);
}

void TestLineAmounts::dollarsTimesRate_data()
{
    // The fixture's shared rows come first and set up the six columns these rows follow. An empty
    // expected whole means the product must be refused.
    dollarsTimesRateRows();
    QTest::newRow("below one") << "0"
                               << "50"
                               << "1"
                               << "00"
                               << "0"
                               << "50";
    // 1370370358037.0295: rounding to fifteen significant digits would have given ,03.
    QTest::newRow("cut past 15 digits") << "1234567890123"
                                        << "45"
                                        << "1"
                                        << "11"
                                        << "1370370358037"
                                        << "02";
    // One times the largest whole amount must come back unchanged, with no loss from precision or
    // overflow.
    QTest::newRow("largest that fits") << "922337203685477"
                                       << ""
                                       << "1"
                                       << "00"
                                       << "922337203685477"
                                       << "00";
    // 100000000000 times 10000 is 1e15, past the largest Money, so rupiah returns no value.
    QTest::newRow("beyond money") << "100000000000"
                                  << "00"
                                  << "10000"
                                  << "00"
                                  << ""
                                  << "";
}

void TestLineAmounts::dollarsTimesRate()
{
    QFETCH(QString, usd);
    QFETCH(QString, senUsd);
    QFETCH(QString, kurs);
    QFETCH(QString, senKurs);
    QFETCH(QString, whole);
    QFETCH(QString, cents);
    // Both inputs are dereferenced without a check, so every row must hold boxes that value
    // accepts.
    const auto idr = LineAmounts::rupiah(*LineAmounts::value(usd, senUsd), *LineAmounts::value(kurs, senKurs));
    QCOMPARE(idr.has_value(), !whole.isEmpty());
    if (!idr)
        return;
    // split turns the product back into box strings; the cut-past row shows cents are truncated,
    // so .0295 becomes "02".
    const LineAmounts::Split s = LineAmounts::split(*idr);
    QCOMPARE(s.whole, whole);
    QCOMPARE(s.cents, cents);
}

// These amounts round-trip through the line table, including the largest Money and the smallest
// nonzero one.
void TestLineAmounts::storedExactly_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("cents");
    QTest::newRow("14 digits and cents") << "12345678901234"
                                         << "56";
    QTest::newRow("largest money") << "922337203685477"
                                   << "58";
    QTest::newRow("one cent") << "0"
                              << "01";
}

void TestLineAmounts::storedExactly()
{
    QFETCH(QString, whole);
    QFETCH(QString, cents);
    TestDb t;
    const Money m = *LineAmounts::value(whole, cents);
    // The same value fills the amount, dollar and rate columns, so each of the three columns must
    // keep all its digits.
    JournalLines::insert(t.db(), kasMasuk(), {"KM/1", "1.1", false, m, m, m});
    const auto s = stored(t.db(), kasMasuk(), "KM/1", "1.1");
    QVERIFY(s);
    QCOMPARE(s->kredit, std::optional<Money>(m));
    QCOMPARE(s->dolar, std::optional<Money>(m));
    QCOMPARE(s->kurs, std::optional<Money>(m));
}

// With the flag true the amount goes to debet, and with it false to kredit. A line with no dollar
// or rate must leave those columns empty, not zero.
void TestLineAmounts::insertNamesOnlyItsColumns()
{
    TestDb t;
    Database &db = t.db();
    for (const JournalTables &k : JournalKinds::all()) {
        // The padded number and account are then read back under their trimmed forms, so insert
        // stores them trimmed.
        JournalLines::insert(db, k, {" N/1 ", " 1.1 ", true, rp("10"), std::nullopt, std::nullopt});
        JournalLines::insert(db, k, {"N/1", "2.1", false, rp("20"), rp("2"), rp("10000")});
        const auto rupiah = stored(db, k, "N/1", "1.1");
        // The lines table name identifies which journal kind failed.
        QVERIFY2(rupiah, qPrintable(k.lines));
        QCOMPARE(rupiah->debet, std::optional<Money>(rp("10")));
        QVERIFY(!rupiah->kredit && !rupiah->dolar && !rupiah->kurs);
        const auto dollar = stored(db, k, "N/1", "2.1");
        QVERIFY(!dollar->debet);
        QCOMPARE(dollar->kredit, std::optional<Money>(rp("20")));
        QCOMPARE(dollar->dolar, std::optional<Money>(rp("2")));
        QCOMPARE(dollar->kurs, std::optional<Money>(rp("10000")));
        QVERIFY(JournalLines::hasAccount(db, k, "N/1", "1.1"));
        // hasAccount matches the journal number too, so the same account under another number is
        // not found.
        QVERIFY(!JournalLines::hasAccount(db, k, "N/2", "1.1"));
    }
}

// KM/1's header is made with the extra arguments that make its lines count as posted, while KM/2's
// header is plain.
void TestLineAmounts::removeKeepsPostedLines()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5), "A", "A", 1);
    header(db, kasMasuk(), "KM/2", QDate(2004, 1, 5));
    for (const char *n : {"KM/1", "KM/2"}) {
        line(db, kasMasuk(), n, "1.1", rp("5"), std::nullopt);
        line(db, kasMasuk(), n, "2.1", std::nullopt, rp("5"));
    }
    using R = JournalLines::LineRemoval;
    // Removing a posted line is refused and both of its lines stay in place.
    QCOMPARE(JournalLines::remove(db, kasMasuk(), "KM/1", "1.1", nullptr), R::Posted);
    QCOMPARE(JournalLines::remove(db, kasMasuk(), "KM/2", "1.1", nullptr), R::Removed);
    // A second removal of the same line reports NotThere, and a number with no header reports
    // EntryGone.
    QCOMPARE(JournalLines::remove(db, kasMasuk(), "KM/2", "1.1", nullptr), R::NotThere);
    QCOMPARE(JournalLines::remove(db, kasMasuk(), "KM/3", "1.1", nullptr), R::EntryGone);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 2);
    QVERIFY(!stored(db, kasMasuk(), "KM/2", "1.1"));
    // Only the named account's line goes; the other line of KM/2 remains.
    QVERIFY(stored(db, kasMasuk(), "KM/2", "2.1"));
}

// removeHeaderless deletes lines only for the given number, and only when that number has no
// header in the same journal kind.
void TestLineAmounts::headerlessOfOneNumberOnly()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    line(db, kasMasuk(), "KM/1", "1.1", rp("5"), std::nullopt);
    line(db, kasMasuk(), "KM/2", "1.1", rp("5"), std::nullopt);
    line(db, kasMasuk(), "KM/2", "2.1", std::nullopt, rp("5"));
    // KM/3 is also headerless but must survive because it is a different number.
    line(db, kasMasuk(), "KM/3", "1.1", rp("5"), std::nullopt); // another desktop's new journal
    // The same number in the second journal kind's tables must also be left alone.
    line(db, JournalKinds::all()[1], "KM/2", "1.1", rp("5"), std::nullopt);
    // KM/1 has a header, so none of its lines are removed.
    QCOMPARE(JournalLines::removeHeaderless(db, kasMasuk(), "KM/1"), 0);
    // The padded number is matched trimmed, so both KM/2 lines are removed.
    QCOMPARE(JournalLines::removeHeaderless(db, kasMasuk(), " KM/2 "), 2);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 1);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/3"), 1);
    QCOMPARE(count(db, "DETAILKASKELUAR", "KM/2"), 1);
}

// An unposted journal loses both its header and its lines. A posted one is refused and keeps both.
void TestLineAmounts::deleteJournal()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    header(db, kasMasuk(), "KM/2", QDate(2004, 1, 5), "A", "A", 1);
    for (const char *n : {"KM/1", "KM/2"})
        line(db, kasMasuk(), n, "1.1", rp("5"), std::nullopt);
    QCOMPARE(JournalLines::deleteJournal(db, kasMasuk(), "KM/1"), JournalLines::Deletion::Deleted);
    QCOMPARE(count(db, "JURNALKASMASUK", "KM/1"), 0);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/1"), 0);
    QCOMPARE(JournalLines::deleteJournal(db, kasMasuk(), "KM/2"), JournalLines::Deletion::Posted);
    QCOMPARE(count(db, "JURNALKASMASUK", "KM/2"), 1);
    QCOMPARE(count(db, "DETAILKASMASUK", "KM/2"), 1);
}

// Dropping the line table makes the delete throw partway through. The header count afterwards
// shows that no partial delete survives the failure.
void TestLineAmounts::deleteJournalRollsBack()
{
    TestDb t;
    Database &db = t.db();
    header(db, kasMasuk(), "KM/1", QDate(2004, 1, 5));
    db.exec("DROP TABLE DETAILKASMASUK");
    QVERIFY_THROWS_EXCEPTION(DbError, JournalLines::deleteJournal(db, kasMasuk(), "KM/1"));
    QCOMPARE(count(db, "JURNALKASMASUK", "KM/1"), 1);
}

QTEST_MAIN(TestLineAmounts)
#include "tst_lineamounts.moc"
