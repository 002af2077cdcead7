/*
 * Seeds a fresh test database with accounts, journal headers and journal lines for one journal
 * kind at a time, then prepares a journal report through ReportEngine::prepare with the parameter
 * list a print dialog hands over. The tests check the texts laid out on each page. The helpers
 * write straight to the tables named by a JournalTables entry, so each test picks its kind by
 * index into JournalKinds::all(). Most checks read the text printed right after a label, which
 * ties them to the order in which each layout emits its texts.
 */
#include "db/Database.h"
#include "db/JournalKinds.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "support/FixedClock.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace reports;

// The six journal reports: selection, order, group and grand sums, as the print dialogs call them.
class TestJournalReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void orderPerKind_data();
    void orderPerKind();
    void monthOfKasMasuk();
    void postedOnly();
    void headingOnceFootersEveryPage();
};

namespace {

Money rp(const char *amount)
{
    // Callers pass only well-formed decimal literals, so the parsed result is dereferenced without
    // a check.
    return *Money::parse(QString::fromLatin1(amount));
}

void account(Database &db, const QString &nomor, const QString &nama)
{
    // Every test account gets the same debit normal balance; only its number and name vary.
    db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, ?, 'Debet')", {nomor, nama});
}

void header(Database &db, const JournalTables &k, const QString &nomor, const QDate &date, const QString &party,
            const QString &keterangan, int posting = 0)
{
    // The table and the counter-party column come from the kind, so one helper serves all six
    // journal kinds. posting defaults to 0, an unposted journal, which the posted-only selection
    // leaves out.
    db.exec(QString("INSERT INTO %1 (nomorjurnal, tanggaljurnal, %2, keterangan, posting) VALUES (?, ?, ?, ?, ?)")
                .arg(k.header, k.counterParty),
            {nomor, Sql::date(date), party, keterangan, posting});
}

void line(Database &db, const JournalTables &k, const QString &nomor, const QString &akun, const char *debet,
          const char *kredit)
{
    // A null pointer for either side stores SQL NULL rather than a zero amount; every call here
    // sets exactly one side.
    db.exec(QString("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)").arg(k.lines),
            {nomor, akun, debet ? Sql::money(rp(debet)) : Sql::nullInt(),
             kredit ? Sql::money(rp(kredit)) : Sql::nullInt()});
}

// The values a print dialog hands over: from, to, the posted flag and the title.
QVariantList period(const QDate &from, const QDate &to, bool posted, const QString &title)
{
    // The order is fixed: from date, to date, the posted-only flag, then a map whose title the
    // report prints.
    return {from, to, posted, QVariantMap{{"title", title}}};
}

QStringList allTexts(const PageList &pl)
{
    QStringList out;
    // Pages are joined in order, so after() can follow a label across a page boundary.
    for (int p = 0; p < pl.pageCount(); ++p)
        out << pl.texts(p);
    return out;
}

// The text printed right after each occurrence of a label: the journal numbers after "Nomor:".
QStringList after(const QStringList &texts, const QString &label)
{
    QStringList out;
    // Stopping one short of the end means a label printed last yields nothing, and an empty list
    // gives an empty result.
    for (int i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == label)
            out << texts[i + 1];
    return out;
}

// A small March 2004 of Kas Masuk: two journals printed, and the ones that must not be.
void kasMasukMonth(Database &db)
{
    // Index 0 is the Kas Masuk kind, whose header table the UPDATE below names directly.
    const JournalTables &k = JournalKinds::all()[0];
    account(db, "1.1.11.001", "Kas Besar");
    account(db, "4.1.10.001", "Iuran Normal Pemberi Kerja");
    account(db, "4.1.10.002", "Iuran Normal Peserta");
    header(db, k, "KM/2004/03/002", QDate(2004, 3, 31), "PT Bentarsa Sejahtera", "Iuran peserta Maret 2004");
    line(db, k, "KM/2004/03/002", "1.1.11.001", "3750000", nullptr);
    line(db, k, "KM/2004/03/002", "4.1.10.002", nullptr, "3500000");
    // KM/2004/03/002 is inserted before 001 and dated later, so the printed order has to come from
    // the layout's sort, not from the order of insertion.
    line(db, k, "KM/2004/03/002", "9.9.99.999", nullptr, "250000"); // missing from the chart
    header(db, k, "KM/2004/03/001", QDate(2004, 3, 1), "PT Bentarsa Sejahtera",
           "Penerimaan iuran pemberi kerja Maret 2004 Kurs 1 USD= IDR 9250 ,Jumlah Transaksi USD= 1000");
    // header() leaves the rate and the USD amount unset, so only KM/2004/03/001 gets them; 002
    // shows how empty ones print.
    db.exec("UPDATE JURNALKASMASUK SET kurs = ?, jumlahus = ? WHERE nomorjurnal = ?",
            {Sql::money(rp("9250")), Sql::money(rp("1000")), "KM/2004/03/001"});
    line(db, k, "KM/2004/03/001", "1.1.11.001", "9250000.50", nullptr);
    line(db, k, "KM/2004/03/001", "4.1.10.001", nullptr, "9250000.50");
    // Each of the last four journals must drop out for its own reason: it has no lines, it is
    // posted while unposted ones are asked for, or it is dated after or before March. 29 February
    // is a valid date in 2004.
    header(db, k, "KM/2004/03/003", QDate(2004, 3, 15), "Tanpa baris", "No lines"); // no lines: not printed
    header(db, k, "KM/2004/03/004", QDate(2004, 3, 10), "Posted", "Posted", 1);
    line(db, k, "KM/2004/03/004", "1.1.11.001", "77", nullptr);
    line(db, k, "KM/2004/03/004", "4.1.10.001", nullptr, "77");
    header(db, k, "KM/2004/04/001", QDate(2004, 4, 1), "April", "April");
    line(db, k, "KM/2004/04/001", "1.1.11.001", "11", nullptr);
    header(db, k, "KM/2004/02/001", QDate(2004, 2, 29), "February", "February");
    line(db, k, "KM/2004/02/001", "1.1.11.001", "13", nullptr);
}

} // namespace

void TestJournalReports::orderPerKind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("partyLabel");
    QTest::addColumn<bool>("byDate");
    // byDate marks the two layouts that sort journals by date; the other four sort by journal
    // number.
    QTest::newRow("Kas Masuk") << 0 << "rptJurnalKasMasuk"
                               << "JURNAL PEMASUKAN KAS"
                               << "Jurnal Pemasukan Kas"
                               << "Diterima dari:" << false;
    QTest::newRow("Kas Keluar") << 1 << "rptJurnalKasKeluar"
                                << "JURNAL PENGELUARAN KAS"
                                << "Jurnal Pengeluaran Kas"
                                << "Dibayar kepada:" << false;
    QTest::newRow("Bank Masuk") << 2 << "rptJurnalBankMasuk"
                                << "JURNAL PEMASUKAN BANK"
                                << "Jurnal Pemasukan Bank"
                                << "Diterima dari:" << true;
    QTest::newRow("Bank Keluar") << 3 << "rptJurnalBankKeluar"
                                 << "JURNAL PENGELUARAN BANK"
                                 << "Jurnal Pengeluaran Bank"
                                 << "Dibayar kepada:" << false;
    QTest::newRow("Memorial") << 4 << "rptJurnalMemorial"
                              << "JURNAL MEMORIAL"
                              << "Jurnal Memorial"
                              << "Diterima dari:" << false;
    QTest::newRow("Penyesuaian") << 5 << "rptJurnalPenyesuaian"
                                 << "JURNAL PENYESUAIAN"
                                 << "Jurnal Penyesuaian"
                                 << "Diterima dari:" << true;
}

void TestJournalReports::orderPerKind()
{
    QFETCH(int, index);
    QFETCH(QString, layout);
    QFETCH(QString, heading);
    QFETCH(QString, caption);
    QFETCH(QString, partyLabel);
    QFETCH(bool, byDate);
    TestDb t;
    Database &db = t.db();
    const JournalTables &k = JournalKinds::all()[index];
    account(db, "1.1", "Kas");
    account(db, "4.1", "Iuran");
    // Numbered lower but dated later.
    header(db, k, "X/1", QDate(2004, 6, 20), "Pihak Satu", "Satu");
    line(db, k, "X/1", "1.1", "100", nullptr);
    line(db, k, "X/1", "4.1", nullptr, "100");
    header(db, k, "X/2", QDate(2004, 6, 5), "Pihak Dua", "Dua");
    line(db, k, "X/2", "1.1", "20", nullptr);
    line(db, k, "X/2", "4.1", nullptr, "20");

    const PageList pl = ReportEngine::instance().prepare(
        layout, period(QDate(2004, 6, 1), QDate(2004, 6, 30), false, "Periode: June 2004"));
    QCOMPARE(pl.caption, caption);
    QCOMPARE(pl.pageCount(), 1);
    const QStringList texts = pl.texts(0);
    QVERIFY(texts.contains(heading));
    QCOMPARE(after(texts, "Nomor:"), byDate ? QStringList({"X/2", "X/1"}) : QStringList({"X/1", "X/2"}));
    QCOMPARE(after(texts, "Tanggal:").first(), byDate ? QString("5 Juni 2004") : QString("20 Juni 2004"));
    QCOMPARE(after(texts, partyLabel),
             byDate ? QStringList({"Pihak Dua", "Pihak Satu"}) : QStringList({"Pihak Satu", "Pihak Dua"}));
    // Jumlah is followed only by the grand sum: 100 + 20 = 120.00.
    QCOMPARE(after(texts, "Jumlah"), QStringList{"120.00"});
}

void TestJournalReports::monthOfKasMasuk()
{
    TestDb t;
    // The fixed clock makes the print date 02/04/2004, which is checked below.
    FixedClock clock(QDateTime(QDate(2004, 4, 2), QTime(14, 5)));
    kasMasukMonth(t.db());
    const PageList pl = ReportEngine::instance().prepare(
        "rptJurnalKasMasuk", period(QDate(2004, 3, 1), QDate(2004, 3, 31), false, "Periode: March 2004"));
    QCOMPARE(pl.pageCount(), 1);
    const QStringList texts = pl.texts(0);
    // The first and the last day of the period are in; no lines, posted, or outside: out.
    QCOMPARE(after(texts, "Nomor:"), QStringList({"KM/2004/03/001", "KM/2004/03/002"}));
    QVERIFY(texts.contains("Periode: March 2004"));
    QVERIFY(texts.contains("02/04/2004"));
    QCOMPARE(after(texts, "Tanggal:"), QStringList({"1 Maret 2004", "31 Maret 2004"}));
    // Rate and USD amount in the Indonesian notation; empty ones leave only the comma.
    QCOMPARE(after(texts, "USD1.000,00"), QStringList{","});
    QVERIFY(texts.contains("Rp9.250,00"));
    const int second = int(texts.indexOf("KM/2004/03/002"));
    // For KM/2004/03/002, the texts five to seven after its number are its empty rate, the lone
    // comma and its empty USD amount. The offset depends on the layout's text order.
    QCOMPARE(texts.mid(second + 5, 3), QStringList({"", ",", ""}));

    // Lines in account order; the line whose account left the chart prints with an empty name.
    const int missing = int(texts.indexOf("9.9.99.999"));
    QVERIFY(missing > 0);
    QCOMPARE(texts.mid(missing, 4), QStringList({"9.9.99.999", "", "", "250,000.00"}));
    QCOMPARE(texts.mid(missing - 4, 4), QStringList({"4.1.10.002", "Iuran Normal Peserta", "", "3,500,000.00"}));

    // Per journal the sums of its lines, at the end the sums of all lines.
    QCOMPARE(after(texts, "PT Bentarsa Sejahtera"), QStringList({"9,250,000.50", "3,750,000.00"}));
    const int total = int(texts.lastIndexOf("Jumlah"));
    // Grand debit and grand credit are both 9,250,000.50 + 3,750,000.00 = 13,000,000.50.
    QCOMPARE(texts.mid(total + 1, 2), QStringList({"13,000,000.50", "13,000,000.50"}));
    QCOMPARE(texts.count("9,250,000.50"), 4); // two lines and the journal's two sums

    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    // A snapshot PNG is written only when the variable names a directory, and the save must then
    // succeed.
    if (!snapshots.isEmpty())
        QVERIFY(renderPage(pl, 0, 110).save(snapshots + "/report-rptJurnalKasMasuk.png"));
}

void TestJournalReports::postedOnly()
{
    TestDb t;
    kasMasukMonth(t.db());
    const PageList pl = ReportEngine::instance().prepare(
        "rptJurnalKasMasuk", period(QDate(2004, 3, 1), QDate(2004, 3, 31), true, "Periode: March 2004"));
    const QStringList texts = allTexts(pl);
    QCOMPARE(after(texts, "Nomor:"), QStringList{"KM/2004/03/004"});
    QCOMPARE(after(texts, "Jumlah"), QStringList{"77.00"});

    // A reversed range selects nothing: the frame of the report, no journal.
    const PageList none = ReportEngine::instance().prepare(
        "rptJurnalKasMasuk", period(QDate(2004, 3, 31), QDate(2004, 3, 1), false, "Periode: reversed"));
    QCOMPARE(none.pageCount(), 1);
    QVERIFY(after(none.texts(0), "Nomor:").isEmpty());
    QVERIFY(none.texts(0).contains("Halaman"));
}

void TestJournalReports::headingOnceFootersEveryPage()
{
    TestDb t;
    Database &db = t.db();
    // Index 3 is the Bank Keluar kind, which matches the layout prepared below.
    const JournalTables &k = JournalKinds::all()[3];
    account(db, "1.1", "Bank");
    account(db, "5.1", "Beban");
    for (int i = 1; i <= 40; ++i) {
        // Zero padding to three digits keeps text order equal to numeric order, 001 to 040.
        const QString nomor = QStringLiteral("BK/2004/05/%1").arg(i, 3, 10, QChar('0'));
        // 1 + i % 28 keeps every date inside May: i = 27 gives 28 May and i = 28 gives 1 May, so
        // dates do not follow the numbers.
        header(db, k, nomor, QDate(2004, 5, 1 + i % 28), "Pemasok", "Pembayaran");
        line(db, k, nomor, "5.1", "1000.25", nullptr);
        line(db, k, nomor, "1.1", nullptr, "1000.25");
    }
    const PageList pl = ReportEngine::instance().prepare(
        "rptJurnalBankKeluar", period(QDate(2004, 5, 1), QDate(2004, 5, 31), false, "Periode: May 2004"));
    QVERIFY(pl.pageCount() >= 3);
    QStringList numbers;
    for (int p = 0; p < pl.pageCount(); ++p) {
        const QStringList texts = pl.texts(p);
        QCOMPARE(texts.contains("JURNAL PENGELUARAN BANK"), p == 0);
        QCOMPARE(texts.contains("Periode: May 2004"), p == 0);
        QVERIFY(texts.contains("No. Akun") && texts.contains("Kredit"));
        // dari is followed by the page total on every page.
        QCOMPARE(after(texts, "dari"), QStringList{QString::number(pl.pageCount())});
        QVERIFY(texts.contains("Marvesta-II"));
        numbers << after(texts, "Nomor:");
    }
    QCOMPARE(numbers.size(), 40);
    QCOMPARE(numbers.first(), QString("BK/2004/05/001"));
    QCOMPARE(numbers.last(), QString("BK/2004/05/040"));
    const QStringList last = pl.texts(pl.pageCount() - 1);
    // 40 journals of 1000.25 each sum to 40,010.00, the grand sum on the last page.
    QCOMPARE(after(last, "Jumlah").value(0), QString("40,010.00"));
}

QTEST_MAIN(TestJournalReports)
#include "tst_journalreports.moc"
