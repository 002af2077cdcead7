/*
 * Qt Test cases for the printed note reports of both statement families. Each case builds a fresh
 * test database, fills date and note rows through the notefixture helpers, and freezes the clock.
 * It then prepares a layout through the shared ReportEngine and checks the page texts, their
 * positions and the preview caption. Beyond single pages, the cases compare each note's layout,
 * command and table, the registry's command text, and the place of the current-result row. They
 * also check that a print reads only committed data while another connection holds an uncommitted
 * run.
 */
#include "reports/NoteReports.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "support/FixedClock.h"
#include "support/TestDb.h"

#include "NotePrintFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace notefixture;
using reports::NoteReports::Note;
using reports::NoteReports::notes;

// The 62 note layouts and commands, composed from one design, on the engine's page list.
class TestNoteReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void sahamPage();
    void variants_data();
    void variants();
    void everyNoteRendersItsOwn_data();
    void everyNoteRendersItsOwn();
    void hasilUsahaBerjalanAfterTheAccounts();
    void emptyNoteOpensWithoutError();
    void registryKeepsItsEntries();
    void printReadsTheLastCommittedRun();
    void snapshots();

private:
    static reports::ReportEngine &engine() { return reports::ReportEngine::instance(); }
    // The single data row that supplies the report title; every page is expected to show this text
    // exactly once.
    static QVariantList titled() { return {QVariantMap{{"title", "Per 31-Dec-04 dan 31-Dec-03"}}}; }
    static reports::PageList print(const QString &layout) { return engine().prepare(layout, titled()); }
    // Report date 31 Dec 2004 and comparison date 31 Dec 2003, which the pages print as the
    // headings "31 December 2004" and "31 December 2003".
    static void prepareDb(Database &db, Family f) { dates(db, f, QDate(2004, 12, 31), QDate(2003, 12, 31)); }
    static QStringList after(const QStringList &texts, const QString &text, int n)
    {
        // Gives up to n texts after the first match, or an empty list when the text is absent. For
        // example, after(texts, "Sub Jumlah", 3) yields the report-date, movement and comparison
        // totals.
        const int i = int(texts.indexOf(text));
        return i < 0 ? QStringList() : texts.mid(i + 1, n);
    }
};

void TestNoteReports::sahamPage()
{
    TestDb t;
    prepareDb(t.db(), Family::Neraca);
    saham(t.db());
    // Freezes time at 10 Jan 2005 14:05:09 so the header date and time are fixed; this layout
    // prints minutes only.
    FixedClock clock(QDateTime(QDate(2005, 1, 10), QTime(14, 5, 9)));
    const reports::PageList pl = print("rptPenjelasanSaham");
    // Worked totals: report date 1,300 + 200 = 1,500, movement 500 + (-300) = 200, comparison 800
    // + 500 = 1,300. Negative amounts print in parentheses.
    QCOMPARE(pl.pageCount(), 1);
    QCOMPARE(pl.caption, QString("Penjelasan Laporan Neraca"));
    // clang-format off
    QCOMPARE(pl.texts(0), QStringList({
        "10/01/2005", "14:05", "DANA PENSIUN BENTARSA", "Program Pensiun Manfaat Pasti", "PENJELASAN LAPORAN NERACA",
        "Per 31-Dec-04 dan 31-Dec-03", "(dalam rupiah)",                        // report header
        "SAHAM",                                                                // page header
        "Keterangan", "31 December 2004", "Mutasi", "31 December 2003",         // group header
        "Saham PT Alfa", "1,300.00", "500.00", "800.00",                        // rows in account order
        "Saham PT Beta", "200.00", "(300.00)", "500.00",
        "Sub Jumlah", "1,500.00", "200.00", "1,300.00",                         // report footer
        "Page", "1", "of", "1", "Marvesta-II"}));                               // page footer
    // clang-format on
    // The date headings sit over their amount columns: report date left of the movement.
    const auto *kini = pl.find(0, "31 December 2004").first();
    const auto *mutasi = pl.find(0, "Mutasi").first();
    const auto *lalu = pl.find(0, "31 December 2003").first();
    // Left to right, the columns run report date, movement, comparison date.
    QVERIFY(kini->rect.x() < mutasi->rect.x() && mutasi->rect.x() < lalu->rect.x());
    // An amount starts at the same x as the heading above it.
    QCOMPARE(pl.find(0, "1,300.00").first()->rect.x(), kini->rect.x());
    QVERIFY(pl.find(0, "Per 31-Dec-04 dan 31-Dec-03").first()->align == reports::Align::Center);
}

void TestNoteReports::variants_data()
{
    // Each row names a family, a list position, texts page 0 must show, texts it must not show,
    // and the expected preview caption.
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("caption");
    // Families travel as int, so the data table needs no metatype for Family.
    const int N = int(Family::Neraca), H = int(Family::HasilUsaha);
    // Position 4 shows the common pattern: minutes-only time, the rupiah note, a Page/of footer
    // and no account numbers.
    QTest::newRow("common: Saham") << N << 4 << QStringList{"14:05", "(dalam rupiah)", "Keterangan", "Page", "of"}
                                   << QStringList{"14:05:09", "Tanggal:", "No. Akun", "dari", "1.1.17.001"}
                                   << "Penjelasan Laporan Neraca";
    // Position 0 prints account numbers and names, seconds in the time and a Hal./dari footer in
    // place of the common header and footer.
    QTest::newRow("0 account numbers") << N << 0
                                       << QStringList{"No. Akun", "Nama Akun", "1.1.17.001", "1.1.17.003",
                                                      "14:05:09", "Hal.",      "dari",       "DEPOSITO ON CALL"}
                                       << QStringList{"(dalam rupiah)", "Keterangan", "14:05", "Page", "of"}
                                       << "Penjelasan Laporan Neraca";
    // Position 2 prints row amounts in Rp form with comma decimals, while Sub Jumlah keeps the
    // common format. So 1,500.00 appears, but 800.00 does not.
    QTest::newRow("2 rupiah") << N << 2 << QStringList{"Tanggal:",   "10/01/2005", "Halaman",       "dari",
                                                       "Rp1.300,00", "(Rp300,00)", "Rp800,00",      "1,500.00",
                                                       "200.00",     "1,300.00",   "(dalam rupiah)"}
                              << QStringList{"14:05", "14:05:09", "(300.00)", "800.00", "Page"}
                              << "Penjelasan Laporan Neraca";
    // Position 7 has the date line and Halaman footer yet keeps plain parenthesised amounts.
    QTest::newRow("7 date line") << N << 7 << QStringList{"Tanggal:", "Halaman", "(300.00)"}
                                 << QStringList{"14:05", "14:05:09", "(Rp300,00)"} << "Penjelasan Laporan Neraca";
    // Positions 20 and 28, and results position 5, carry the caption with the words in the other
    // order.
    QTest::newRow("20 caption") << N << 20 << QStringList{"14:05:09", "Page", "PIUTANG IURAN PENSIUN TAMBAHAN"}
                                << QStringList{"14:05"} << "Laporan Penjelasan Neraca";
    QTest::newRow("22 Hal") << N << 22 << QStringList{"Hal", "dari", "14:05:09"} << QStringList{"Page", "of"}
                            << "Penjelasan Laporan Neraca";
    QTest::newRow("23 own title") << N << 23 << QStringList{"PIUTANG INVESTASI", "Page"}
                                  << QStringList{"BUNGA KETERLAMBATAN IURAN"} << "Penjelasan Laporan Neraca";
    // The expected title holds two spaces before the dash.
    QTest::newRow("28 two blanks") << N << 28 << QStringList{"AKTIVA OPERASIONAL  - PERALATAN KOMPUTER"}
                                   << QStringList{} << "Laporan Penjelasan Neraca";
    // The results family prints its own heading, seconds in the time and the common footer and
    // amounts.
    QTest::newRow("results 0") << H << 0 << QStringList{"PENJELASAN LAPORAN HASIL USAHA",
                                                        "BUNGA",
                                                        "14:05:09",
                                                        "(dalam rupiah)",
                                                        "Keterangan",
                                                        "Page",
                                                        "of",
                                                        "(300.00)"}
                               << QStringList{"PENJELASAN LAPORAN NERACA", "14:05", "Tanggal:"}
                               << "Penjelasan Laporan Hasil Usaha";
    QTest::newRow("results 5") << H << 5 << QStringList{"BEBAN TRANSAKSI", "14:05:09"} << QStringList{}
                               << "Laporan Penjelasan Hasil Usaha";
    QTest::newRow("results 9") << H << 9 << QStringList{"BEBAN INVESTASI LAINNYA"} << QStringList{}
                               << "Penjelasan Laporan Hasil Usaha";
}

void TestNoteReports::variants()
{
    QFETCH(int, family);
    QFETCH(int, position);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, caption);
    const Family f = Family(family);
    // notes(f) is indexed by list position. The two share rows go into that note's table, so every
    // variant prints the same data.
    const Note &note = notes(f)[position];
    TestDb t;
    prepareDb(t.db(), f);
    saham(t.db(), note.table);
    FixedClock clock(QDateTime(QDate(2005, 1, 10), QTime(14, 5, 9)));
    const reports::PageList pl = print(note.layout);
    const QStringList texts = pl.texts(0);
    for (const QString &s : present)
        QVERIFY2(texts.contains(s), qPrintable(s + " missing from " + texts.join(" | ")));
    for (const QString &s : absent)
        QVERIFY2(!texts.contains(s), qPrintable(s + " printed in " + texts.join(" | ")));
    // The caption belongs to the preview, not to the page texts, so it is checked separately.
    QCOMPARE(pl.caption, caption);
    // The sums keep the common pattern in every variant.
    QCOMPARE(after(texts, "Sub Jumlah", 3), QStringList({"1,500.00", "200.00", "1,300.00"}));
}

void TestNoteReports::everyNoteRendersItsOwn_data()
{
    QTest::addColumn<int>("family");
    for (Family f : {Family::Neraca, Family::HasilUsaha})
        QTest::newRow(f == Family::Neraca ? "Neraca" : "Hasil Usaha") << int(f);
}

void TestNoteReports::everyNoteRendersItsOwn()
{
    QFETCH(int, family);
    const Family f = Family(family);
    TestDb t;
    prepareDb(t.db(), f);
    // Each note table holds one row of its own, so a layout bound to another note's command shows.
    for (const Note &n : notes(f))
        row(t.db(), n.table, "9.9.99.001", "Akun " + n.table, "100", "40", "60");
    // Each set gathers distinct layouts, commands and tables. Matching the family's note count at
    // the end shows no two notes share any of them.
    QSet<QString> layouts, commands, tables;
    for (const Note &n : notes(f)) {
        // Every note's command must exist, carry the note's child as its detail, group on the two
        // date columns and take no parameters.
        const reports::CommandDef *cmd = engine().registry().command(n.command);
        QVERIFY2(cmd, qPrintable(n.command));
        QCOMPARE(cmd->detail, n.child);
        QCOMPARE(cmd->groupBy, QStringList({"tanggalkini", "tanggallalu"}));
        QVERIFY(cmd->params.isEmpty());
        // The layout must be bound to the note's own command, not just to one that happens to
        // print.
        QCOMPARE(engine().layout(n.layout).command, n.command);

        const reports::PageList pl = print(n.layout);
        const QStringList texts = pl.texts(0);
        QVERIFY2(texts.contains(n.title), qPrintable(n.layout));
        // Each table got a row named after itself, so seeing this name proves the layout read its
        // own table.
        QVERIFY2(texts.contains("Akun " + n.table), qPrintable(n.layout + ": " + texts.join(" | ")));
        QCOMPARE(texts.count("Per 31-Dec-04 dan 31-Dec-03"), 1);
        QVERIFY(texts.contains("31 December 2004") && texts.contains("31 December 2003"));
        QVERIFY(texts.contains(reports::NoteReports::heading(f)));
        QCOMPARE(pl.caption, n.previewCaption(f));
        // Totals of the one row saldo 100, saldolalu 40, mutasi 60, printed as report date,
        // movement, comparison: 100.00, 60.00, 40.00.
        QCOMPARE(after(texts, "Sub Jumlah", 3), QStringList({"100.00", "60.00", "40.00"}));
        layouts << n.layout;
        commands << n.command;
        tables << n.table;
    }
    // 40 balance-sheet notes and 22 results notes make the 62 layouts.
    const int count = f == Family::Neraca ? 40 : 22;
    QCOMPARE(layouts.size(), count);
    QCOMPARE(commands.size(), count);
    QCOMPARE(tables.size(), count);
}

void TestNoteReports::hasilUsahaBerjalanAfterTheAccounts()
{
    TestDb t;
    prepareDb(t.db(), Family::Neraca);
    const QString table = notes(Family::Neraca)[34].table;
    // Account "6" is the current-result row. It is inserted first, but sorting by account number
    // puts it after the "2.2..." accounts.
    row(t.db(), table, "6", "Hasil Usaha Berjalan", "300", "250", nullptr);
    row(t.db(), table, "2.2.11.002", "Selisih Aktuaria B", "0", "0", nullptr);
    row(t.db(), table, "2.2.11.001", "Selisih Aktuaria A", "1000", "900", nullptr);
    const QStringList texts = print("rptPenjelasanSelisihKewajiban").texts(0);
    // A null movement prints as an empty text, while zero balances print as 0.00.
    QCOMPARE(after(texts, "31 December 2003", 12),
             QStringList({"Selisih Aktuaria A", "1,000.00", "", "900.00", "Selisih Aktuaria B", "0.00", "", "0.00",
                          "Hasil Usaha Berjalan", "300.00", "", "250.00"}));
    // Totals: 1,000 + 0 + 300 = 1,300 and 900 + 0 + 250 = 1,150. The movement total stays empty
    // because every movement is null.
    QCOMPARE(after(texts, "Sub Jumlah", 3), QStringList({"1,300.00", "", "1,150.00"}));
}

void TestNoteReports::emptyNoteOpensWithoutError()
{
    TestDb t;
    prepareDb(t.db(), Family::Neraca);
    // No rows go into this note, so the print has only the date row to work with, yet it must
    // still give one full page.
    const Note &n = notes(Family::Neraca)[26];
    QCOMPARE(n.layout, QString("rptPenjelasanAktivaOperasionalTanahdanBangunan"));
    const reports::PageList pl = print(n.layout);
    QCOMPARE(pl.pageCount(), 1);
    const QStringList texts = pl.texts(0);
    QVERIFY(texts.contains("DANA PENSIUN BENTARSA"));
    QVERIFY(texts.contains("Per 31-Dec-04 dan 31-Dec-03"));
    QVERIFY(texts.contains("AKTIVA OPERASIONAL - TANAH DAN BANGUNAN"));
    // With no rows, all three totals print as empty texts rather than zero.
    QCOMPARE(after(texts, "Sub Jumlah", 3), QStringList({"", "", ""}));
    QVERIFY(texts.contains("Marvesta-II"));
}

void TestNoteReports::registryKeepsItsEntries()
{
    const reports::Registry &r = engine().registry();
    // Counts of all registered commands and layouts, notes included.
    QCOMPARE(r.commands().size(), 119);
    QCOMPARE(r.layouts().size(), 126);
    // The command text names its date table and note, in account order, with nothing to bind.
    const reports::CommandDef *bunga = r.command("HUPenjelasanBunga_Grouping");
    // The command joins the one-row date table to the note table with no WHERE, so every note row
    // carries both dates. The result is sorted by account number.
    QCOMPARE(bunga->sql, QString("SELECT TANGGALHASILUSAHA.tanggalkini, TANGGALHASILUSAHA.tanggallalu, "
                                 "PENJELASANBUNGA.nomorakun, PENJELASANBUNGA.namaakun, PENJELASANBUNGA.saldo, "
                                 "PENJELASANBUNGA.saldolalu, PENJELASANBUNGA.mutasi FROM TANGGALHASILUSAHA, "
                                 "PENJELASANBUNGA ORDER BY PENJELASANBUNGA.nomorakun"));
    // Command names such as PenjelasanIuranNormalPe_Grouping are shorter than the detail they
    // carry, so one cannot be built from the other.
    QCOMPARE(r.command("PenjelasanIuranNormalPe_Grouping")->detail, QString("PenjelasanIuranNormalPemberiKerja"));
    // Each list position prints the note table of the same catalogue position.
    const QList<std::tuple<Family, int, const char *, const char *>> pairs{
        {Family::Neraca, 0, "DEPOSITOONCALL", "DepositoOnCall_Grouping"},
        {Family::Neraca, 18, "PENJELASANIURANNORMALPEMBERIKERJA", "PenjelasanIuranNormalPe_Grouping"},
        {Family::Neraca, 21, "PENJELASANBUNGATERLAMBATIURAN", "PenjelasanBungaTerlambatIuran_Grouping"},
        {Family::Neraca, 25, "PIUTANGLAINLAIN", "PiutangLainLain_Grouping"},
        {Family::Neraca, 39, "KEWAJIBANJANGKAPENDEK", "KewajibanJangkaPendek_Grouping"},
        {Family::HasilUsaha, 16, "PENJELASANHUBUNGAIURAN", "HUPenjelasanBungaIuran_Grouping"},
        {Family::HasilUsaha, 17, "PENJELASANLABAAKTIVAOPERASIONAL", "PenjelasanLabaAktivaOperasional_Groupin"},
        {Family::HasilUsaha, 21, "PENJELASANPPH", "HUPenjelasanPPh_Grouping"}};
    // Each tuple ties a list position to its table and command, and that command's sorting names
    // the same table.
    for (const auto &[f, position, table, command] : pairs) {
        QCOMPARE(notes(f)[position].table, QString(table));
        QCOMPARE(notes(f)[position].command, QString(command));
        QVERIFY(r.command(command)->sql.endsWith(QString(" ORDER BY %1.nomorakun").arg(table)));
    }
    // Balance-sheet commands read TANGGALPENJELASAN, while results commands read
    // TANGGALHASILUSAHA.
    QVERIFY(r.command("DepositoOnCall_Grouping")->sql.contains("FROM TANGGALPENJELASAN, DEPOSITOONCALL"));
}

void TestNoteReports::printReadsTheLastCommittedRun()
{
    TestDb t;
    dates(t.db(), Family::Neraca, QDate(2004, 12, 31), QDate(2003, 12, 31));
    saham(t.db());
    // Another desktop's run has rewritten the dates and the note but not committed yet.
    {
        // A second connection with the same settings plays the other desktop. Its name is removed
        // only after it closes, at the end of the test.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(t.db().handle(), "otherDesktop");
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        // The transaction keeps the new dates and the emptied note uncommitted while the print
        // runs.
        QVERIFY(other.transaction());
        QSqlQuery q(other);
        QVERIFY(q.exec("DELETE FROM TANGGALPENJELASAN"));
        QVERIFY(q.exec("INSERT INTO TANGGALPENJELASAN (tanggalkini, tanggallalu) VALUES ('2005-06-30', '2004-12-31')"));
        QVERIFY(q.exec("DELETE FROM SAHAM"));
        // The other run stays open until after the print: a print that waited for it
        // could only fail, so getting the committed rows shows it read at once.
        const QStringList texts = print("rptPenjelasanSaham").texts(0);
        // The committed report date and share row still print, and the uncommitted date does not.
        QVERIFY(texts.contains("31 December 2004"));
        QVERIFY(texts.contains("Saham PT Alfa"));
        QVERIFY(!texts.contains("30 June 2005"));
        QVERIFY(other.rollback());
        // The query must be released before the connection closes, and the connection closed
        // before removeDatabase; otherwise Qt reports the connection as still in use.
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("otherDesktop");
}

void TestNoteReports::snapshots()
{
    // Pictures of three notes for the documentation, when a folder is named.
    TestDb t;
    prepareDb(t.db(), Family::Neraca);
    // The results family has its own date table, so it gets the same dates separately.
    dates(t.db(), Family::HasilUsaha, QDate(2004, 12, 31), QDate(2003, 12, 31));
    row(t.db(), notes(Family::Neraca)[0].table, "1.1.15.001", "Deposito On Call Bank Mandiri", "250000000", "175000000",
        "75000000");
    row(t.db(), notes(Family::Neraca)[0].table, "1.1.16.001", "Deposito On Call Bank BNI", nullptr, "50000000",
        nullptr);
    row(t.db(), notes(Family::Neraca)[2].table, "1.1.13.001", "Sertifikat Deposito Bank BRI", "300000000", "450000000",
        "-150000000");
    // A half-cent balance and null cells show how fractions and empty amounts print.
    row(t.db(), notes(Family::Neraca)[2].table, "1.1.13.002", "Sertifikat Deposito Bank BTN", "125000000.50", nullptr,
        nullptr);
    row(t.db(), notes(Family::HasilUsaha)[0].table, "3.1.11.001", "Bunga Deposito Berjangka", "42500000", "38250000",
        "4250000");
    // Movement -2,249,999.75 = 12,750,000.25 - 15,000,000.
    row(t.db(), notes(Family::HasilUsaha)[0].table, "3.1.13.001", "Bunga Sertifikat Deposito", "12750000.25",
        "15000000", "-2249999.75");
    FixedClock clock(QDateTime(QDate(2005, 1, 10), QTime(9, 30, 15)));
    // Without the variable set, the pages are still rendered and checked, but no file is written.
    const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    for (const char *layout :
         {"rptPenjelasanDepositoOnCall", "rptPenjelasanSertifikatDeposito", "LapPenjelasanBunga"}) {
        const reports::PageList pl = print(layout);
        QCOMPARE(pl.pageCount(), 1);
        const QImage img = reports::renderPage(pl, 0, 110);
        QVERIFY(!img.isNull());
        if (!dir.isEmpty())
            QVERIFY(img.save(dir + "/report-" + layout + ".png"));
    }
}

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include
// supplies the meta-object for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestNoteReports)
#include "tst_notereports.moc"
