/*
 * Tests modCariSaldo, which writes each account's balance as of a date into a period-balance table
 * such as NERACASALDO. Rows seed SALDOAWAL2004 openings and journal headers and lines with fixture
 * helpers, run PeriodeSaldo inside a Transaction after lockRun, and read the stored balance back
 * as text. Other tests compare the look-up with the replay by modPostingTransaksi::PostingLaporan,
 * check the list CariJurnalPosting writes, and cover sums past the money range and inexact stored
 * amounts. periodBalances turns a DbError into its message, so one expected list can hold either
 * balances or a refusal.
 */
#include "db/DbError.h"
#include "db/StatementTables.h"
#include "db/Transaction.h"
#include "db/Years.h"
#include "posting/modPostingTransaksi.h"
#include "statements/StatementFixture.h"
#include "statements/modCariSaldo.h"
#include "support/QueryRows.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace sfx;

// The period balance look-up.
class TestCariSaldo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void balance_data();
    void balance();
    void everyTable();
    void equalsReplay_data();
    void equalsReplay();
    void postedJournalList();
    void pastTheRange_data();
    void pastTheRange();
    void inexactAmountsRefused_data();
    void inexactAmountsRefused();
};

namespace {

// PeriodeSaldo into NERACASALDO in a run of its own: "account=balance" per row as raw counts,
// or what it said.
QStringList periodBalances(Database &db, const QDate &date)
{
    // The lock and the look-up share one transaction; a DbError skips the commit and its message
    // is returned in place of rows.
    try {
        Transaction tx(db);
        modCariSaldo::lockRun(db);
        modCariSaldo::PeriodeSaldo(db, "NERACASALDO", date);
        tx.commit();
    } catch (const DbError &e) {
        return {e.message()};
    }
    // queryRows joins the columns with "|", as in "1|5000000000000000000".
    return queryRows(db, "SELECT nomorakun, saldo FROM NERACASALDO ORDER BY nomorakun");
}

} // namespace

// One account under test, 1.1.11.001; journals as "header kind;line kind;date;posted;debet;kredit".
void TestCariSaldo::balance_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("opening");     // "" for NULL
    QTest::addColumn<bool>("inYear");         // has a row in SALDOAWAL2004
    QTest::addColumn<QStringList>("journals");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");    // "none": no row
    const QDate jun30(2004, 6, 30);
    // Builds a Kas Masuk header and line for the one account; posted defaults to 1 and an empty
    // debet or kredit stands for no value on that side.
    const auto km = [](const char *date, const char *d, const char *k, int posted = 1) {
        return QStringLiteral("Kas Masuk;Kas Masuk;%1;%2;%3;%4").arg(date).arg(posted).arg(d, k);
    };
    QTest::newRow("opening, no line") << "Debet" << "500" << true << QStringList{} << jun30 << "500";
    QTest::newRow("NULL opening, no line is 0") << "Debet" << "" << true << QStringList{} << jun30 << "0";
    // A NULL opening with a debit of 10 on a Debet account gives 10.
    QTest::newRow("NULL opening counts as 0") << "Debet" << "" << true << QStringList{km("2004-03-01", "10", "")}
                                               << jun30 << "10";
    // On a Kredit account a debit of 100 takes 500 down to 400; the next row's credit of 100 takes
    // it up to 600.
    QTest::newRow("debit on a Kredit account") << "Kredit" << "500" << true
                                                << QStringList{km("2004-03-01", "100", "")} << jun30 << "400";
    QTest::newRow("credit on a Kredit account") << "Kredit" << "500" << true
                                                 << QStringList{km("2004-03-01", "", "100")} << jun30 << "600";
    // Both ends of the year-to-date range count: 500 + 1 + 10 = 511.
    QTest::newRow("first and last day count") << "Debet" << "500" << true
                                               << QStringList{km("2004-01-01", "1", ""), km("2004-06-30", "10", "")}
                                               << jun30 << "511";
    QTest::newRow("day after the date") << "Debet" << "500" << true << QStringList{km("2004-07-01", "10", "")}
                                         << jun30 << "500";
    QTest::newRow("previous year") << "Debet" << "500" << true << QStringList{km("2003-12-31", "10", "")} << jun30
                                    << "500";
    QTest::newRow("unposted") << "Debet" << "500" << true << QStringList{km("2004-03-01", "10", "", 0)} << jun30
                               << "500";
    // The posted Memorial reuses number J/1 but does not make the unposted Kas Masuk J/1 count, so
    // the balance stays 500.
    QTest::newRow("same number, other kind posted")
        << "Debet" << "500" << true
        << QStringList{km("2004-03-01", "10", "", 0), QStringLiteral("Memorial;Memorial;2004-03-01;1;1;")} << jun30
        << "500";
    // 500 + 10 - 4 = 506.
    QTest::newRow("two lines of one journal") << "Debet" << "500" << true
                                               << QStringList{km("2004-03-01", "10", ""), km("2004-03-01", "", "4")}
                                               << jun30 << "506";
    // A line with both a debit of 10 and a credit of 7 adds nothing.
    QTest::newRow("both sides count nothing") << "Debet" << "500" << true << QStringList{km("2004-03-01", "10", "7")}
                                               << jun30 << "500";
    // A credit of 0 beside a debit of 10 does not block the line: 500 + 10 = 510.
    QTest::newRow("zero credit side") << "Debet" << "500" << true << QStringList{km("2004-03-01", "10", "0")} << jun30
                                       << "510";
    // 5 - 17.5 = -12.5, so fractions and negative balances come back exact.
    QTest::newRow("fraction, negative") << "Debet" << "5" << true << QStringList{km("2004-03-01", "", "17.5")}
                                         << jun30 << "-12.5";
    // Without a SALDOAWAL2004 row the account gets no row, even with a posted line.
    QTest::newRow("not in the year's table") << "Debet" << "500" << false << QStringList{km("2004-03-01", "10", "")}
                                              << jun30 << "none";
    // 2006 has no balance table, so PeriodeSaldo returns false and writes nothing.
    QTest::newRow("year without a table") << "Debet" << "500" << true << QStringList{km("2004-03-01", "10", "")}
                                           << QDate(2006, 6, 30) << "none";
}

void TestCariSaldo::balance()
{
    QFETCH(QString, side);
    QFETCH(QString, opening);
    QFETCH(bool, inYear);
    QFETCH(QStringList, journals);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    TestDb t;
    Database &db = t.db();
    const QString akun = QStringLiteral("1.1.11.001");
    if (inYear)
        account(db, akun, side, opening.toLatin1().constData());
    account(db, "9.9.99.999", "Debet", "1"); // another account keeps the table from being empty
    int n = 0;
    for (const QString &j : journals) {
        const QStringList f = j.split(';');
        // Journals are numbered J/1, J/2 and so on by their position in the list.
        const QString nomor = QStringLiteral("J/%1").arg(++n);
        // a line of the same number under another kind goes with the row before it
        const QString number = f[0] == QLatin1String("Memorial") ? QStringLiteral("J/%1").arg(n - 1) : nomor;
        journal(db, f[0], number, QDate::fromString(f[2], Qt::ISODate), f[3].toInt());
        if (f[0] != QLatin1String("Memorial"))
            line(db, f[1], number, akun, f[4].toLatin1().constData(), f[5].toLatin1().constData());
        else // the memorial's own line on another account; the Kas Masuk line must not count through it
            line(db, f[1], number, "9.9.99.999", f[4].toLatin1().constData(), f[5].toLatin1().constData());
    }
    Transaction tx(db);
    modCariSaldo::lockRun(db);
    const bool found = modCariSaldo::PeriodeSaldo(db, "NERACASALDO", date);
    tx.commit();
    // found is true exactly for system years, so 2004 rows expect true and the 2006 row false.
    QCOMPARE(found, Years::isSystemYear(date.year()));
    const QVariant v = db.scalar("SELECT saldo FROM NERACASALDO WHERE nomorakun = ?", {akun});
    // v is invalid when the account has no row, which the table writes as "none".
    QCOMPARE(v.isValid() ? text(Sql::toMoney(v)) : QStringLiteral("none"), expected);
}

void TestCariSaldo::everyTable()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    for (const StatementTables::PeriodBalance &p : StatementTables::periodBalances()) {
        QVERIFY(modCariSaldo::PeriodeSaldo(db, p.name, QDate(2004, 6, 30)));
        QCOMPARE(balances(db, p.name).size(), 12);
        QCOMPARE(cell(db, p.name + " WHERE nomorakun = '1.3.31.001'", "saldo"), QString("320"));
        if (p.hasNamaAkun)
            QCOMPARE(db.scalar(QStringLiteral("SELECT namaakun FROM %1 WHERE nomorakun = '1.3.31.001'").arg(p.name))
                         .toString(),
                     QString("1.3.31.001"));
    }
    // SALDOAWAL2004 is refused as a target table with std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, modCariSaldo::CariSaldo(db, "SALDOAWAL2004", QDate(2004, 6, 30)));
}

void TestCariSaldo::equalsReplay_data()
{
    QTest::addColumn<bool>("backDated");
    QTest::addColumn<QDate>("date");
    // Each date runs once on the plain books and once with back-dated journals.
    for (const QDate &d : {QDate(2004, 1, 1), QDate(2004, 6, 30), QDate(2004, 9, 15), QDate(2004, 12, 31)}) {
        QTest::newRow(qPrintable(d.toString(Qt::ISODate))) << false << d;
        QTest::newRow(qPrintable(d.toString(Qt::ISODate) + " back-dated")) << true << d;
    }
}

// The look-up and the balance replay agree for every account; the look-up does not read
// the stamps, so a journal posted after later ones counts at its own date.
void TestCariSaldo::equalsReplay()
{
    QFETCH(bool, backDated);
    QFETCH(QDate, date);
    TestDb t;
    Database &db = t.db();
    book2004(db);
    if (backDated)
        sfx::backDated(db);
    // The look-up fills NERACASALDOLALU; the replay then writes its balances to tempsaldo in
    // SALDOAWAL2004 over 1 January to date.
    QVERIFY(modCariSaldo::PeriodeSaldo(db, "NERACASALDOLALU", date));
    QVERIFY(modPostingTransaksi::PostingLaporan(db, QDate(2004, 1, 1), date));
    QStringList replay;
    QSqlQuery q = db.exec("SELECT nomorakun, tempsaldo FROM SALDOAWAL2004 ORDER BY nomorakun");
    while (q.next())
        replay << QStringLiteral("%1=%2").arg(q.value(0).toString(), text(Sql::toMoney(q.value(1))));
    QCOMPARE(balances(db, "NERACASALDOLALU"), replay);
    // At year end with back-dated journals the look-up gives 210 for 1.3.31.001.
    if (backDated && date == QDate(2004, 12, 31))
        QCOMPARE(cell(db, "NERACASALDOLALU WHERE nomorakun = '1.3.31.001'", "saldo"), QString("210"));
}

void TestCariSaldo::postedJournalList()
{
    TestDb t;
    Database &db = t.db();
    book2004(db);
    // The left-over row is absent afterwards, so CariJurnalPosting empties the list before writing
    // the journals in range.
    db.exec("INSERT INTO POSTINGJURNALLAPORAN (nomorjurnal) VALUES ('left over')");
    modCariSaldo::CariJurnalPosting(db, QDate(2004, 5, 20), QDate(2004, 12, 31));
    // The range includes its first day: the journal of 2004-05-20 is listed. Rows come out in date
    // order.
    QCOMPARE(queryRows(db, "SELECT nomorjurnal, " + db.dialect().dateText("tanggaljurnal") +
                               ", jenisjurnal FROM POSTINGJURNALLAPORAN ORDER BY tanggaljurnal"),
             QStringList({"KK/01/2004/0001|2004-05-20|Kas Keluar", "UM/01/2004/0001|2004-06-30|Memorial",
                          "KK/01/2004/0002|2004-09-15|Kas Keluar", "BM/01/2004/0001|2004-11-30|Bank Masuk"}));
}

void TestCariSaldo::pastTheRange_data()
{
    QTest::addColumn<QString>("opening");      // of account 1, Debet; account 2 is Kredit and opens at 0
    QTest::addColumn<QStringList>("journals"); // posted in this order (fx::postedOneByOne)
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("expected");
    // half is 5e14, stored as 5e18 counts per the expected rows. Two halves on one side reach 1e19
    // counts, past the signed 64-bit maximum of about 9.22e18, while each net balance is 5e18.
    const QString half = "500000000000000";
    const QString upper = "461168601842738.7904"; // twice this is one more than the largest amount
    QTest::newRow("debits past the range")
        << "0" << QStringList{"01-01 1>2 " + half, "01-02 2>1 " + half, "01-03 1>2 " + half} << QDate(2004, 6, 30)
        << QStringList{"1|5000000000000000000", "2|5000000000000000000"};
    // Twice upper is 2^63 counts, one past the int64 maximum; as a negative balance it is exactly
    // the int64 minimum, -9223372036854775808.
    QTest::newRow("the smallest balance")
        << "0" << QStringList{"01-01 2>1 " + upper, "01-02 2>1 " + upper} << QDate(2004, 6, 30)
        << QStringList{"1|-9223372036854775808", "2|-9223372036854775808"};
    // Posted after February's journal, January's takes account 1 past the range by 31 January.
    QTest::newRow("past the range at the date")
        << half << QStringList{"02-01 2>1 " + half, "01-15 1>2 " + half} << QDate(2004, 1, 31)
        << QStringList{"Saldo akun 1 per 31 January 2004 melebihi batas nilai uang; saldo tidak dapat dihitung"};
}

// Sums past what one amount holds, of journals posting accepted: each balance is exact, and
// one that no amount can hold is refused naming the account.
void TestCariSaldo::pastTheRange()
{
    QFETCH(QString, opening);
    QFETCH(QStringList, journals);
    QFETCH(QDate, date);
    QFETCH(QStringList, expected);
    TestDb t;
    Database &db = t.db();
    account(db, "1", "Debet", opening.toLatin1().constData());
    account(db, "2", "Kredit");
    postedOneByOne(db, journals);
    // periodBalances returns either the balance rows or the single refusal message.
    QCOMPARE(periodBalances(db, date), expected);
}

void TestCariSaldo::inexactAmountsRefused_data()
{
    QTest::addColumn<QString>("real"); // what holds a real number
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a line") << "kredit"
                            << "Jumlah baris akun 2 pada jurnal UM/1 bukan nilai uang yang tepat; saldo tidak dapat "
                               "dihitung";
    QTest::newRow("an opening balance")
        << "saldoawal"
        << "Saldo awal akun 2 di SALDOAWAL2004 bukan nilai uang yang tepat; saldo tidak dapat dihitung";
}

// A book written before money was exact may hold 12.75 as a real number: the look-up refuses
// it by name, as posting does, rather than add it rounded.
void TestCariSaldo::inexactAmountsRefused()
{
    QFETCH(QString, real);
    QFETCH(QString, refusal);
    TestDb t;
    // The case needs a fractional stored amount, which this column cannot hold on PostgreSQL.
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    Database &db = t.db();
    account(db, "1", "Debet");
    account(db, "2", "Kredit");
    // A balanced memorial of 5 on both accounts; one stored amount is then overwritten with a
    // fractional real.
    journal(db, "Memorial", "UM/1", QDate(2004, 1, 5), 1);
    line(db, "Memorial", "UM/1", "1", "5", "");
    line(db, "Memorial", "UM/1", "2", "", "5");
    if (real == "kredit")
        db.exec("UPDATE DETAILJURNALMEMORIAL SET kredit = 50000.5 WHERE nomorakun = '2'");
    else
        db.exec("UPDATE SALDOAWAL2004 SET saldoawal = 0.5 WHERE nomorakun = '2'");
    // The refusal names the account and, for a line, the journal, in place of any balance.
    QCOMPARE(periodBalances(db, QDate(2004, 6, 30)), QStringList{refusal});
}

// The Q_OBJECT class is declared in this .cpp, so the moc output included after this line is
// needed.
QTEST_MAIN(TestCariSaldo)
#include "tst_carisaldo.moc"
