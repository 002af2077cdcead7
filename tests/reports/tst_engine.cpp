/*
 * Drives the ReportEngine singleton and checks what its layouts produce. It checks the registry's
 * counts, grouping of result rows, row order and paging, growing fields, parameter binding, error
 * messages, and PDF output read back with pdftotext. Most tests open a TestDb, fill it through the
 * fixture helpers, call prepare(), and pick PageItems out by kind and by exact position in
 * twentieths of a point. Commands and layouts added through the registry persist for later slots.
 * failures() relies on rptUjiJurnal, which groupedLayoutSums registers earlier in slot order.
 */
#include "Fixture.h"
#include "PdfText.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "reports/PagePainter.h"
#include "reports/BoxedText.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "reports/Renderer.h"
#include "reports/ReportFonts.h"
#include "support/FixedClock.h"
#include "support/TestDb.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace reports;

// The registry, the commands' runs and grouping, and the page list the layouts make.
class TestEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test slot.
    void initTestCase() { isolateTestEnvironment(); }
    void registryHoldsEveryCommandAndLayout();
    void chartInAccountOrderOverPages();
    void secondShowSeesNewRows();
    void balanceLists_data();
    void balanceLists();
    void emptyListStillPrintsHeadersAndFooters();
    void groupRowsInOrderOfFirstOccurrence();
    void groupedLayoutSums();
    void growingTextPushesSectionDown();
    void accountsPrintWhole_data();
    void accountsPrintWhole();
    void everyAccountFieldPrintsWhole();
    void rangeOfGroupsIsInclusiveBetween();
    void titleOnlyWhereLayoutPrintsOne();
    void failures_data();
    void failures();
    void pdfHoldsHeadingAndTotals();

private:
    // Every slot shares this one instance, so anything registered here outlives the test that
    // added it.
    static ReportEngine &engine() { return ReportEngine::instance(); }
    static void addLayout(const QString &name, const QString &command, const QByteArray &json)
    {
        engine().registry().addLayout({name, command, json});
        // The layout is reloaded after the addition so that layout() and prepare() can find the
        // new name.
        engine().reloadLayouts();
    }
    // Texts of every page, in page order, for checks that do not care where a text falls.
    static QStringList allTexts(const PageList &pl)
    {
        QStringList out;
        for (int p = 0; p < pl.pageCount(); ++p)
            out << pl.texts(p);
        return out;
    }
};

void TestEngine::registryHoldsEveryCommandAndLayout()
{
    const Registry &r = engine().registry();
    QCOMPARE(r.commands().size(), 119); // with the one-column statements in place of report files
    QCOMPARE(r.layouts().size(), 126);
    int grouped = 0, withParams = 0;
    for (const CommandDef &c : r.commands()) {
        grouped += c.isGrouped();
        withParams += !c.params.isEmpty();
    }
    QCOMPARE(grouped, 84);
    QCOMPARE(withParams, 19);
    // detail holds the grouped command's name with its grouping suffix dropped, whether that
    // suffix is spelled _Grouping or _Groupin.
    const CommandDef *cut = r.command("DataEnv.PenjelasanLabaAktivaOperasional_Groupin");
    QVERIFY(cut);
    QCOMPARE(cut->detail, QString("PenjelasanLabaAktivaOperasional"));
    QCOMPARE(r.command("JurnalKasMasuk_Grouping")->detail, QString("JurnalKasMasuk"));
    QCOMPARE(r.command("RangeKelompokAkun")->params.size(), 2);
    QCOMPARE(r.command("RangeKelompokAkun")->params[0].length, 20);

    // A layout with an empty command is unbound. Every bound layout must name a registered
    // command.
    int unbound = 0;
    for (const LayoutEntry &l : r.layouts()) {
        if (l.command.isEmpty())
            ++unbound;
        else
            QVERIFY2(r.command(l.command), qPrintable(l.name));
        // Every layout file that is present must load.
        if (!l.source.isEmpty())
            QCOMPARE(engine().layout(l.name).name, l.name);
    }
    QCOMPARE(unbound, 8); // three, and the five blank voucher forms, which need no data
    // Each of these layouts must come from a layout file, not a bare registry entry.
    for (const char *name : {"rptBuktiBankKeluar", "rptAuditKasMasuk", "rptNeracaSaldoKelompok", "rptSaldoAkhir2005",
                             "rptPerubahanAktivaBulanan", "rptPenjelasanIuranNormal"})
        QVERIFY2(!r.layout(name)->source.isEmpty(), name);
    QVERIFY(!engine().layout("rptBuktiBankKeluar").maximized);
    QCOMPARE(engine().layout("rptSaldoAkhir2000").caption, QString("Saldo Akhir 2000"));
    QCOMPARE(engine().layout("rptSaldoAwal2005").caption, QString("Saldo Awal tahun 2005"));
}

void TestEngine::chartInAccountOrderOverPages()
{
    TestDb t;
    fixture::chart(t.db());
    for (int i = 0; i < 150; ++i)
        fixture::account(t.db(), "TABELAKUN", QStringLiteral("3.1.%1.001").arg(i, 3, 10, QChar('0')),
                         QStringLiteral("Akun Uji %1").arg(i));
    const PageList pl = engine().prepare("TabelAkun");
    QCOMPARE(pl.caption, QString("Daftar Nomor Akun Buku Besar"));
    QVERIFY(pl.maximized);
    // The five chart accounts plus 150 test accounts need three pages.
    QCOMPARE(pl.pageCount(), 3);

    // "%p dari %P": the final count is known on page 1 already.
    for (int p = 0; p < pl.pageCount(); ++p) {
        QStringList numbers;
        for (const PageItem &it : pl.pages[size_t(p)].items)
            if (it.has(PageItem::PageNumber) || it.has(PageItem::PageCount))
                numbers << it.text;
        QCOMPARE(numbers, QStringList({QString::number(p + 1), "3"}));
        QVERIFY(pl.texts(p).contains("Halaman"));
    }
    // Character order of the number; every account once; no row cut by a page end.
    QStringList accounts;
    const int bodyBottom = pl.pageSize.height() - 500 - 773;
    for (int p = 0; p < pl.pageCount(); ++p)
        for (const PageItem &it : pl.pages[size_t(p)].items) {
            if (it.kind == PageItem::Box && it.rect.width() == 8640)
                QVERIFY(it.rect.bottom() < bodyBottom);
            // Texts starting at this x are the account-number column.
            if (it.kind == PageItem::Text && it.rect.x() == 1440 + 787)
                accounts << it.text;
        }
    // Five chart accounts plus 150 test accounts give 155 rows, each printed once.
    QCOMPARE(accounts.size(), 155);
    QCOMPARE(accounts.mid(0, 3), QStringList({"1.1.11.000", "1.1.2.000", "2.1.1.001"}));
    QCOMPARE(accounts.last(), QString("5.1.1.001"));
    QVERIFY(pl.texts(0).contains("DAFTAR NOMOR AKUN BUKU BESAR"));
    QVERIFY(!pl.texts(1).contains("DAFTAR NOMOR AKUN BUKU BESAR")); // report header once
    QVERIFY(pl.texts(1).contains("NAMA AKUN"));                      // page header on every page
}

void TestEngine::secondShowSeesNewRows()
{
    TestDb t;
    fixture::chart(t.db());
    QVERIFY(!allTexts(engine().prepare("TabelAkun")).contains("Akun Baru"));
    // The command stays open after the first show, yet the second prepare must still see inserted
    // and updated rows.
    QVERIFY(engine().dataEnv().isOpen("DataEnv.TabelAkun"));
    fixture::account(t.db(), "TABELAKUN", "1.1.3.000", "Akun Baru");
    t.db().exec("UPDATE TABELAKUN SET namaakun = ? WHERE nomorakun = ?", {"Kas Kecil", "1.1.11.000"});
    const QStringList texts = allTexts(engine().prepare("TabelAkun"));
    QVERIFY(texts.contains("Akun Baru"));
    QVERIFY(texts.contains("Kas Kecil"));
    QVERIFY(!texts.contains("Kas dan Bank"));
}

// All four rows use the same balances, and only number formats and headings differ. Totals show an
// Indonesian form without grouping ("3250000,10") or the US form ("3,250,000.10"). Debit rows
// round to whole units, so 2000000.50 prints 2,000,001 and -250000.40 prints (250,000).
void TestEngine::balanceLists_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");   // debit amounts in account order
    QTest::addColumn<QStringList>("totals"); // debit, credit
    QTest::newRow("closing 2000: Indonesian totals") << "rptSaldoAkhir2000" << "SALDOAKHIR2000"
                                                      << QStringList{"1,500,000", "2,000,001", "", "(250,000)", "0"}
                                                      << QStringList{"3250000,10", "3250000,00"};
    QTest::newRow("opening 2001: five columns") << "rptSaldoAwal2001" << "SALDOAWAL2001"
                                                << QStringList{"1,500,000", "2,000,001", "", "(250,000)", "0"}
                                                << QStringList{"3250000,10", "3250000,00"};
    QTest::newRow("opening 2003: US totals") << "rptSaldoAwal2003" << "SALDOAWAL2003"
                                             << QStringList{"1,500,000", "2,000,001", "", "(250,000)", "0"}
                                             << QStringList{"3,250,000.10", "3,250,000.00"};
    QTest::newRow("closing 2003: Indonesian rows") << "rptSaldoAkhir2003" << "SALDOAKHIR2003"
                                                   << QStringList{"1.500.000", "2.000.001", "", "(250.000)", "0"}
                                                   << QStringList{"3,250,000.10", "3,250,000.00"};
}

void TestEngine::balanceLists()
{
    QFETCH(QString, layout);
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, totals);
    TestDb t;
    fixture::balances(t.db(), table);
    const PageList pl = engine().prepare(layout);
    QCOMPARE(pl.pageCount(), 1);
    const Layout &l = engine().layout(layout);
    // Column positions are relative to the layout's left margin. Sum cells are told apart from
    // detail cells by their width of 1590.
    const int debitX = l.left + 6048, sumX = l.left + 6192, creditSumX = l.left + 7992;
    QStringList debits, sums;
    for (const PageItem &it : pl.pages[0].items) {
        if (it.kind != PageItem::Text)
            continue;
        if (it.rect.x() == debitX)
            debits << it.text;
        if ((it.rect.x() == sumX || it.rect.x() == creditSumX) && it.rect.width() == 1590)
            sums << it.text;
    }
    QCOMPARE(debits, rows);
    QCOMPARE(sums, totals);
    QVERIFY(pl.texts(0).contains("Total Saldo"));
    // The heading comes from the table name, for example "SALDOAWAL2003" gives "SALDO AWAL TAHUN
    // 2003".
    QVERIFY(pl.texts(0).contains(table.startsWith("SALDOAWAL") ? "SALDO AWAL TAHUN " + table.right(4)
                                                             : "SALDO AKHIR TAHUN " + table.right(4)));
}

void TestEngine::emptyListStillPrintsHeadersAndFooters()
{
    TestDb t;
    const PageList pl = engine().prepare("rptSaldoAwal2003");
    QCOMPARE(pl.pageCount(), 1);
    const QStringList texts = pl.texts(0);
    for (const char *s : {"DANA PENSIUN BENTARSA", "SALDO AWAL TAHUN 2003", "NAMA AKUN", "Total Saldo", "Page",
                          "Marvesta-II"})
        QVERIFY2(texts.contains(s), s);
    // With no rows, exactly one text sits in the debit-sum column, and it is empty: a sum over
    // nothing prints blank, not 0.
    int sums = 0;
    for (const PageItem &it : pl.pages[0].items)
        if (it.kind == PageItem::Text && it.rect.x() == 700 + 6192) {
            QCOMPARE(it.text, QString());
            ++sums;
        }
    QCOMPARE(sums, 1);
}

void TestEngine::groupRowsInOrderOfFirstOccurrence()
{
    ResultSet rs;
    rs.columns = {"nomor", "tanggal", "akun"};
    const QVariant null;
    rs.rows = {{"B", "2003-01-02", "1"}, {"A", "2003-01-01", "2"}, {"B", "2003-01-02", "3"},
               {"B", "2003-01-03", "4"}, {null, null, "5"},         {"", "", "6"},
               {null, null, "7"}};
    // The key names are matched without regard to case, since "NOMOR" finds the column "nomor".
    const std::vector<Group> g = groupRows(rs, {"NOMOR", "tanggal"});
    // Tracing the rows: B/01-02 takes rows 0 and 2, A takes 1, and B/01-03 takes 3 (same number
    // but a new date). NULL takes 4 and 6, and "" takes 5. That gives five groups, in order of
    // first appearance.
    QCOMPARE(g.size(), size_t(5));
    QCOMPARE(g[0].key, QVariantList({"B", "2003-01-02"}));
    QCOMPARE(g[0].rows, std::vector<int>({0, 2}));
    QCOMPARE(g[1].rows, std::vector<int>({1}));
    QCOMPARE(g[2].rows, std::vector<int>({3}));
    QCOMPARE(g[3].rows, std::vector<int>({4, 6})); // NULL groups apart from the empty text
    QCOMPARE(g[4].rows, std::vector<int>({5}));
    // A grouping column missing from the result is an error, not an empty grouping.
    QVERIFY_THROWS_EXCEPTION(ReportError, groupRows(rs, {"nomorjurnal"}));
}

void TestEngine::groupedLayoutSums()
{
    TestDb t;
    Database &db = t.db();
    auto journal = [&](const char *nomor, const char *date, const char *ket, int posted) {
        db.exec("INSERT INTO JURNALKASMASUK (nomorjurnal, tanggaljurnal, diterimadari, keterangan, posting) "
                "VALUES (?, ?, ?, ?, ?)",
                {nomor, date, "Peserta", ket, posted});
    };
    auto line = [&](const char *nomor, const char *akun, const char *debet, const char *kredit) {
        db.exec("INSERT INTO DETAILKASMASUK (nomorjurnal, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)",
                {nomor, akun, Sql::money(fixture::amount(debet)), Sql::money(fixture::amount(kredit))});
    };
    // The journals are dated out of number order. Journal 003 is posted, and the February one
    // falls outside the range.
    journal("KM/2003/01/001", "2003-01-10", "Bunga deposito", 0);
    journal("KM/2003/01/002", "2003-01-01", "Iuran Januari", 0);
    journal("KM/2003/01/003", "2003-01-31", "Sudah diposting", 1);
    journal("KM/2003/02/001", "2003-02-01", "Bulan berikut", 0);
    line("KM/2003/01/002", "1.1.11.000", "100", nullptr);
    line("KM/2003/01/001", "1.1.2.000", "250.50", nullptr);
    line("KM/2003/01/002", "4.1.1.001", nullptr, "100");
    line("KM/2003/01/001", "5.1.1.001", nullptr, "250.50");
    line("KM/2003/01/003", "1.1.11.000", "7", nullptr);
    line("KM/2003/02/001", "1.1.11.000", "9", nullptr);

    CommandDef c;
    c.name = "UjiJurnal_Grouping";
    c.detail = "UjiJurnal";
    c.groupBy = {"nomorjurnal", "keterangan"};
    // These are bound in order to the three placeholders: start date, end date, posting flag.
    c.params = {{ParamType::DateTime, 0}, {ParamType::DateTime, 0}, {ParamType::Boolean, 0}};
    c.sql = "SELECT J.nomorjurnal, J.keterangan, D.nomorakun, D.debet, D.kredit FROM JURNALKASMASUK J "
            "INNER JOIN DETAILKASMASUK D ON J.nomorjurnal = D.nomorjurnal WHERE J.tanggaljurnal >= ? AND "
            "J.tanggaljurnal <= ? AND J.posting = ? ORDER BY D.nomorakun, J.nomorjurnal";
    engine().registry().addCommand(c);
    addLayout("rptUjiJurnal", c.name, R"json({
      "caption": "Uji", "width": 9000, "font": {"face": "Arial", "size": 8.25},
      "groupHeader": {"height": 200, "controls": [{"field": "nomorjurnal", "x": 0, "y": 0, "w": 2000, "h": 195},
                                                  {"field": "keterangan", "member": "UjiJurnal_Grouping", "x": 2000, "y": 0, "w": 3000, "h": 195}]},
      "detail": {"height": 200, "controls": [{"field": "nomorakun", "x": 100, "y": 0, "w": 1500, "h": 195},
                                             {"field": "debet", "member": "UjiJurnal", "x": 5000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"},
                                             {"field": "kredit", "x": 7000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"}]},
      "groupFooter": {"height": 200, "controls": [{"label": "Jumlah", "x": 100, "y": 0, "w": 1500, "h": 195},
                                                  {"sum": "debet", "member": "UjiJurnal", "x": 5000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"},
                                                  {"sum": "kredit", "member": "UjiJurnal", "x": 7000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"}]},
      "reportFooter": {"height": 200, "controls": [{"label": "Total", "x": 100, "y": 0, "w": 1500, "h": 195},
                                                   {"sum": "debet", "member": "UjiJurnal", "x": 5000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"},
                                                   {"sum": "kredit", "member": "UjiJurnal", "x": 7000, "y": 0, "w": 1500, "h": 195, "format": "#,##0.00;(#,##0.00)"}]}
    })json");
    // Plain QDate values are accepted for date-time parameters. false selects the three unposted
    // January lines' journals: 002 with 100/100 and 001 with 250.50/250.50, totalling 350.50 each
    // side.
    const PageList pl = engine().prepare("rptUjiJurnal", {QDate(2003, 1, 1), QDate(2003, 1, 31), false});
    const QStringList expected{
        "KM/2003/01/002", "Iuran Januari",  "1.1.11.000", "100.00", "",       "4.1.1.001", "",       "100.00",
        "Jumlah",         "100.00",         "100.00",     "KM/2003/01/001", "Bunga deposito", "1.1.2.000", "250.50", "",
        "5.1.1.001",      "",               "250.50",     "Jumlah",         "250.50", "250.50",    "Total",  "350.50",
        "350.50"};
    QCOMPARE(pl.texts(0), expected);

    // The boolean picks the posted journal; a date-time bound upper limit includes its day.
    const PageList posted = engine().prepare("rptUjiJurnal", {QDateTime(QDate(2003, 1, 1), QTime(0, 0)),
                                                              QDateTime(QDate(2003, 1, 31), QTime(0, 0)), true});
    QCOMPARE(posted.texts(0).first(), QString("KM/2003/01/003"));
    QCOMPARE(posted.texts(0).last(), QString("")); // no credit at all: an empty sum
}

void TestEngine::growingTextPushesSectionDown()
{
    TestDb t;
    // This name cannot fit one 200-high line in a 1500-wide box, so its field must grow.
    fixture::account(t.db(), "TABELAKUN", "1.1.1.001",
                     "Deposito berjangka pada bank pemerintah berjangka lebih dari tiga bulan");
    fixture::account(t.db(), "TABELAKUN", "1.1.1.002", "Kas");
    addLayout("rptUjiTumbuh", "TabelAkun", R"json({
      "width": 6000, "margins": {"left": 1000, "right": 1000, "top": 1000, "bottom": 1000},
      "font": {"face": "Tahoma", "size": 8.25},
      "detail": {"height": 300, "controls": [
        {"box": "none", "x": 0, "y": 0, "w": 6000, "h": 300},
        {"line": "solid", "x": 1500, "y": 0, "w": 0, "h": 300},
        {"field": "nomorakun", "x": 50, "y": 50, "w": 1400, "h": 200},
        {"field": "namaakun", "x": 1550, "y": 50, "w": 1500, "h": 200, "grow": true},
        {"line": "solid", "x": 0, "y": 280, "w": 6000, "h": 0}]}
    })json");
    const PageList pl = engine().prepare("rptUjiTumbuh");
    const auto &items = pl.pages[0].items;
    // There are five items per row (frame, column rule, number, name, bottom rule), so two rows
    // give 10. items[3] is the first row's name and items[8] the second's.
    QCOMPARE(items.size(), size_t(10));
    const PageItem &name = items[3];
    QVERIFY2(name.rect.height() >= 3 * 200, qPrintable(QString::number(name.rect.height())));
    const int growth = name.rect.height() - 200;
    QCOMPARE(items[0].rect.height(), 300 + growth); // the frame stretches
    QCOMPARE(items[1].rect.height(), 300 + growth); // so does the column rule
    // The 1000 is the top margin. Everything below the grown field shifts by the same growth.
    QCOMPARE(items[4].rect.y(), 1000 + 280 + growth); // the rule below moves down
    QCOMPARE(items[5].rect.y(), 1000 + 300 + growth); // the next row starts below the grown one
    QCOMPARE(items[8].rect.height(), 200);            // a short name does not grow
}

namespace {

// The chart's longest number and name: one that a cut would make another account's.
const QString LongNumber = "9.6.50." + QString(39, '0') + "0001";
const QString LongName = "Titipan PenyelesaianSelisihKursTransaksiValutaAsingAntarKantorCabangDanPusat0001";

// The ledger's movements for one short and one long account, laid out in its shared form.
PageList movements()
{
    QFile f(":/reports/layouts/MutasiBukuBesar.template.json");
    if (!f.open(QIODevice::ReadOnly))
        qFatal("movements layout missing");
    const Layout layout = Layout::fromJson(f.readAll(), "rptUjiMutasi", "UjiMutasi_Grouping");
    CommandDef cmd;
    cmd.name = "UjiMutasi_Grouping";
    cmd.detail = "UjiMutasi";
    cmd.groupBy = {"nomorakun", "namaakun", "saldoawal"};
    static ResultSet rs;
    // Reset on each call so rows from an earlier call do not pile up.
    rs = ResultSet();
    rs.columns = {"nomorakun",  "namaakun", "saldoawal", "tanggal", "nomorjurnal",
                  "keterangan", "debet",    "kredit",    "saldo"};
    for (const auto &[nomor, nama] :
         {std::pair{QString("1.1.11.000"), QString("Kas dan Bank")}, {LongNumber, LongName}})
        for (int i = 0; i < 2; ++i)
            rs.rows.push_back({nomor, nama, QVariant(qint64(10000)), "2004-01-02", "BKK/2004/1/0001", "Uji",
                               QVariant(qint64(20000)), QVariant(qint64(0)), QVariant(qint64(30000))});
    rs.groups = groupRows(rs, cmd.groupBy);
    return layOut(layout, &rs, &cmd, RenderContext{"Periode", QDateTime(QDate(2005, 2, 3), QTime(9, 15))});
}

// Returns the single item on page 0 with this text, or null when there are none or several. A text
// printed twice therefore fails the caller's check.
const PageItem *only(const PageList &pl, const QString &text)
{
    const QList<const PageItem *> found = pl.find(0, text);
    return found.size() == 1 ? found.front() : nullptr;
}

} // namespace

void TestEngine::accountsPrintWhole_data()
{
    QTest::addColumn<QString>("layout");
    // The empty layout name selects movements() in place of a registered layout.
    QTest::newRow("Mutasi Per Nomor Akun") << "";
    QTest::newRow("TabelAkun") << "TabelAkun";
    QTest::newRow("rptSaldoAwal2003") << "rptSaldoAwal2003";
}

// A 50-character number and an 80-character name are on the page whole: their boxes
// hold every line, pushing down what lies below, and the PDF shows every character.
// Short ones print as ever.
void TestEngine::accountsPrintWhole()
{
    QFETCH(QString, layout);
    TestDb t;
    fixture::chart(t.db());
    fixture::balances(t.db(), "SALDOAWAL2003");
    fixture::account(t.db(), "TABELAKUN", LongNumber, LongName);
    fixture::account(t.db(), "SALDOAWAL2003", LongNumber, LongName, "0", nullptr);
    const PageList pl = layout.isEmpty() ? movements() : engine().prepare(layout);
    QCOMPARE(pl.pageCount(), 1);
    QTemporaryDir dir;
    // When this variable names a directory, the PDF and a PNG render are kept there. Otherwise
    // they go to a temporary directory.
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    const QString pdf = (snapshots.isEmpty() ? dir.path() : snapshots) + "/whole-" + QTest::currentDataTag() + ".pdf";
    writePdf(pl, pdf);
    if (!snapshots.isEmpty())
        QVERIFY(renderPage(pl, 0, 110).save(QString(pdf).replace(".pdf", ".png")));
    const QStringList words = pdftext::words(pdf).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");

    for (const QString &text : {LongNumber, LongName}) {
        const PageItem *it = only(pl, text);
        QVERIFY2(it, qPrintable(text));
        // The text is laid out again in its own box, with its font, alignment and wrap flags, to
        // prove that every line fits and that it needed more than one.
        const BoxedText laid =
            BoxedText::layOut(ReportFonts::font(pl.fonts[it->font]), QRectF(it->rect), it->align,
                              it->has(PageItem::Wrap), it->text, Qt::LeftToRight, it->has(PageItem::BreakWords));
        QVERIFY2(!laid.clipped && laid.lines > 1, qPrintable(text));
        for (const PageItem &other : pl.pages[0].items)
            if (&other != it && other.kind == PageItem::Text && !other.text.isEmpty())
                QVERIFY2(!other.rect.intersects(it->rect), qPrintable(other.text + " over " + text));
        // The words the PDF shows inside the box, in reading order, are the whole text.
        QString shown;
        // Rects are in twentieths of a point. Dividing by 20 gives the points that pdftotext -bbox
        // reports, and a word counts when its centre lies inside the box.
        const QRectF box(QRectF(it->rect).topLeft() / 20, QRectF(it->rect).size() / 20);
        for (const QString &w : words) {
            const QStringList f = w.split(' ');
            if (box.contains(
                    QRectF(QPointF(f[1].toDouble(), f[2].toDouble()), QPointF(f[3].toDouble(), f[4].toDouble()))
                        .center()))
                shown += f.mid(5).join(' ');
        }
        // Words are joined without separators, so spaces are dropped from the expected text too.
        QCOMPARE(shown, QString(text).remove(' '));
    }
    for (const QString &text : {QString("1.1.11.000"), QString("Kas dan Bank")}) {
        const PageItem *it = only(pl, text);
        QVERIFY2(it, qPrintable(text));
        // Short account texts keep only the Wrap flag, with no word breaking, and their designed
        // height of 195.
        QCOMPARE(int(it->flags), int(PageItem::Wrap));
        QCOMPARE(it->rect.height(), 195);
    }
}

// Every field of a layout that prints a number or name the books hold (an account's, a journal's,
// a voucher's, a group's) prints it whole: a cut one could name another.
void TestEngine::everyAccountFieldPrintsWhole()
{
    const QStringList accounts{"nomorakun",   "namaakun",     "akundari",    "akunsampai",
                               "nomorjurnal", "nomorvoucher", "kelompokakun"};
    int fields = 0;
    // Walks every JSON layout under :/reports. Each top-level value is treated as a section, and
    // any value without "controls" contributes nothing.
    for (QDirIterator files(":/reports", {"*.json"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile f(files.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(f.readAll()).object();
        for (const QJsonValue &section : layout)
            for (const QJsonValue &control : section.toObject().value("controls").toArray()) {
                const QJsonObject c = control.toObject();
                if (!accounts.contains(c.value("field").toString().toLower()))
                    continue;
                ++fields;
                QVERIFY2(c.value("whole").toBool(), qPrintable(f.fileName() + ": " + c.value("field").toString()));
            }
    }
    // The lower bound proves the walk found the layouts rather than passing on an empty scan.
    QVERIFY(fields >= 74);
}

void TestEngine::rangeOfGroupsIsInclusiveBetween()
{
    TestDb t;
    // Group codes are inserted out of order so that the report's sorting is what gets tested.
    for (const char *k : {"3", "1", "1.1", "2", "4", "2.1"})
        t.db().exec("INSERT INTO KELOMPOKAKUN (kelompokakun, keterangan, akundari, akunsampai, standarsaldo, "
                    "jenisakun) VALUES (?, ?, ?, ?, ?, ?)",
                    {k, QStringLiteral("Kelompok %1").arg(k), "1.1.1.000", "1.1.9.999", "Debet", "Riil"});
    QStringList codes;
    const PageList pl = engine().prepare("rptRangeKelompokAkun", {"1.1", "3"});
    for (const PageItem &it : pl.pages[0].items)
        if (it.kind == PageItem::Text && it.rect.x() == 1000 + 36 + 72)
            codes << it.text;
    // Both ends of the range "1.1" to "3" are included, compared as text, so "1" and "4" fall
    // outside.
    QCOMPARE(codes, QStringList({"1.1", "2", "2.1", "3"}));
    QVERIFY(pl.texts(0).contains("Tanggal:"));

    codes.clear();
    const PageList all = engine().prepare("KelompokAkun");
    for (const PageItem &it : all.pages[0].items)
        if (it.kind == PageItem::Text && it.rect.x() == 1000 + 72)
            codes << it.text;
    QCOMPARE(codes, QStringList({"1", "1.1", "2", "2.1", "3", "4"}));
}

void TestEngine::titleOnlyWhereLayoutPrintsOne()
{
    TestDb t;
    // The title cell is picked out by its fixed width and vertical position.
    auto titleTexts = [](const PageList &pl) {
        QStringList out;
        for (const PageItem &it : pl.pages[0].items)
            if (it.kind == PageItem::Text && it.rect.width() == 4030 && it.rect.y() == 300 + 240 + 690)
                out << it.text;
        return out;
    };
    QCOMPARE(titleTexts(engine().prepare("rptNeracaSaldoKelompok")), QStringList({""})); // never set: nothing
    QVariantMap options{{"title", "Per 31 Desember 2003"}};
    // The options map is passed as the single parameter value, and its "title" entry fills the
    // title cell.
    QCOMPARE(titleTexts(engine().prepare("rptNeracaSaldoKelompok", {options})), QStringList({"Per 31 Desember 2003"}));
    QVERIFY(!engine().layout("TabelAkun").printsTitle());
    // TabelAkun has no title cell, so a supplied title never appears.
    QVERIFY(!allTexts(engine().prepare("TabelAkun", {options})).contains("Per 31 Desember 2003"));
}

void TestEngine::failures_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("message");
    // Each row gives a layout, the values passed, and a text the error must contain, ignoring
    // case.
    QTest::newRow("missing table") << "rptSaldoAkhir2004" << QVariantList() << "saldoakhir2004";
    QTest::newRow("too few values") << "rptRangeKelompokAkun" << QVariantList{"1"} << "2 parameter";
    QTest::newRow("command not yet supplied") << "rptUjiBelumAda" << QVariantList() << "belum tersedia";
    QTest::newRow("unknown layout") << "rptTidakAda" << QVariantList() << "tidak terdaftar";
    // rptUjiJurnal exists only because groupedLayoutSums registered it earlier in this run.
    QTest::newRow("bad date value") << "rptUjiJurnal" << QVariantList{"kemarin", QDate(2003, 1, 1), true}
                                    << "bukan tanggal";
}

void TestEngine::failures()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, values);
    QFETCH(QString, message);
    TestDb t;
    // Every row drops this table from its own TestDb. Only the "missing table" row's layout reads
    // it.
    t.db().exec("DROP TABLE SALDOAKHIR2004");
    if (layout == "rptUjiBelumAda") {
        // A registered command whose SQL is not supplied (the real ones get supplied in turn).
        CommandDef c;
        c.name = "UjiBelumAda";
        engine().registry().addCommand(c);
        addLayout(layout, c.name, R"json({"caption": "Uji", "width": 9000})json");
    }
    QString text;
    // If prepare() throws neither error type, text stays empty and the containment check fails,
    // since every expected message is non-empty.
    try {
        engine().prepare(layout, values);
    } catch (const DbError &e) {
        text = e.driverText();
    } catch (const ReportError &e) {
        text = e.message();
    }
    QVERIFY2(text.contains(message, Qt::CaseInsensitive), qPrintable(text));
}

void TestEngine::pdfHoldsHeadingAndTotals()
{
    TestDb t;
    // The clock is pinned so the printed date can be checked as 03/02/2004.
    FixedClock clock(QDateTime(QDate(2004, 2, 3), QTime(9, 15)));
    fixture::chart(t.db());
    fixture::balances(t.db(), "SALDOAWAL2003");
    QTemporaryDir dir;
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    const QString out = snapshots.isEmpty() ? dir.path() : snapshots;
    for (const char *name : {"TabelAkun", "rptSaldoAwal2003"}) {
        const PageList pl = engine().prepare(name);
        writePdf(pl, out + "/" + name + ".pdf");
        if (!snapshots.isEmpty())
            QVERIFY(renderPage(pl, 0, 110).save(out + "/" + name + ".png"));
    }
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!tool.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");
    QProcess p;
    // -layout keeps columns apart with spaces, so "1 of 1" is matched with \s+ between its words.
    p.start(tool, {"-layout", out + "/rptSaldoAwal2003.pdf", "-"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *s : {"DANA PENSIUN BENTARSA", "SALDO AWAL TAHUN 2003", "Total Saldo", "3,250,000.10",
                          "3,250,000.00", "(250,000)", "03/02/2004", "Page"})
        QVERIFY2(text.contains(s), s);
    QVERIFY(QRegularExpression("1\\s+of\\s+1").match(text).hasMatch());
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
