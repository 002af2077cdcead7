/*
 * Checks voucher printing across several paths. These are the report engine's page list for a
 * filled voucher of each kind, a line whose account is missing from the chart, the number the
 * voucher window sends when printing, the two-copy blank forms, and the preview dialog with PDF
 * output. It also checks the chooser that picks between a blank form and opening a voucher window.
 * Prepared PageList texts are flattened in page order, and helpers find each value by its position
 * after a caption. ReportRecorder and ModalInterceptor capture printed reports and modal dialogs
 * instead of showing them.
 */
#include "VoucherFixture.h"
#include "reports/PagePainter.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ReportWindows.h"
#include "shell/modMarvesta.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"
#include "vouchers/ui/VoucherChooser.h"
#include "vouchers/ui/VoucherWindow.h"
#include "vouchers/ui/VoucherWindows.h"

#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vfix;
using namespace reports;

// The printed voucher, the blank forms and the print chooser.
class TestVoucherPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { modMarvesta::resetState(); }
    void cleanup() { ui::clearWindows(); }
    void printedVoucher_data();
    void printedVoucher();
    void missingAccountPrints();
    void cetakPrintsShownNumber();
    void blankForm_data();
    void blankForm();
    void previewAndPdf_data();
    void previewAndPdf();
    void chooser();
};

namespace {

QStringList texts(const PageList &pl)
{
    // Flattens the texts of every page in page order, so positions in the result follow layout
    // order across pages.
    QStringList out;
    for (int p = 0; p < pl.pageCount(); ++p)
        out << pl.texts(p);
    return out;
}

QString after(const QStringList &t, const QString &label, int skip = 1)
{
    // Uses the label's first occurrence, and skip counts texts after it, so skip 2 takes the
    // second text that follows. A missing label returns a marker naming it, so a failed compare
    // shows which caption was absent.
    const int i = int(t.indexOf(label));
    return i < 0 ? QString("<no %1>").arg(label) : t.value(i + skip);
}

// One voucher of the kind on 5 March 2004 whose lines sum to 1,234,567.89.
void voucher(Database &db, const JournalTables &k)
{
    account(db, "1.1.11.001", "Kas");
    account(db, "4.1.1.001", "Iuran Normal Pemberi Kerja");
    account(db, "4.1.1.002", "Iuran Normal Peserta");
    // The trailing 0 leaves this voucher unposted, and the next line sets the header total to the
    // lines' sum.
    header(db, k, "X/2004/3/1", QDate(2004, 3, 5), "PT Bentarsa", "Iuran Maret", 0, "satu juta lebih");
    db.exec(QString("UPDATE %1 SET jumlah = ?").arg(k.header), {Sql::money(rp("1234567.89"))});
    // Lines are inserted out of account order so that the printed order shows the report sorts
    // them. The credits of 234,567.89 and 1,000,000 balance the 1,234,567.89 debit.
    line(db, k, "X/2004/3/1", "4.1.1.002", std::nullopt, rp("234567.89"));
    line(db, k, "X/2004/3/1", "1.1.11.001", rp("1234567.89"), std::nullopt);
    line(db, k, "X/2004/3/1", "4.1.1.001", std::nullopt, rp("1000000"));
    // This second voucher, with a single line, exists only so the test can check that it is not
    // printed.
    header(db, k, "X/2004/3/2", QDate(2004, 3, 6), "Lain", "Lain");
    line(db, k, "X/2004/3/2", "1.1.11.001", rp("5"), std::nullopt);
}

} // namespace

void TestVoucherPrint::initTestCase()
{
    isolateTestEnvironment();
}

void TestVoucherPrint::printedVoucher_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("party");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(qPrintable(kind(i).name)) << i << kind(i).counterPartyLabel;
}

void TestVoucherPrint::printedVoucher()
{
    QFETCH(int, index);
    QFETCH(QString, party);
    TestDb t;
    const VoucherKind &k = kind(index);
    voucher(t.db(), *k.tables);
    // Fixes the current date so that any print date on the page is the same on every run.
    FixedClock clock(QDate(2004, 4, 1));
    const PageList pl = ReportEngine::instance().prepare(k.report, {"X/2004/3/1"});
    QCOMPARE(pl.pageCount(), 1);
    const QStringList t_ = texts(pl);
    QCOMPARE(t_.count(k.reportTitle), 1);
    QCOMPARE(after(t_, "Tanggal", 2), QString("5 Maret 2004"));
    QCOMPARE(after(t_, "Nomor", 2), QString("X/2004/3/1"));
    // Amounts print in whole rupiah, so 1,234,567.89 rounds to 1,234,568.
    QCOMPARE(after(t_, "Sejumlah Rp/US", 2), QString("1,234,568"));
    QCOMPARE(after(t_, "Terbilang", 2), QString("satu juta lebih"));
    QCOMPARE(after(t_, "Keterangan", 2), QString("Iuran Maret"));
    // Kinds with an empty party label print no party caption and no party name at all.
    if (party.isEmpty()) {
        QVERIFY(!t_.contains("Diterima dari") && !t_.contains("Dibayar kepada"));
        QVERIFY(!t_.contains("PT Bentarsa"));
    } else {
        QCOMPARE(after(t_, party, 2), QString("PT Bentarsa"));
    }
    // Lines in account order, whole rupiah; the sums under their columns.
    const int first = int(t_.indexOf("1.1.11.001"));
    QCOMPARE(t_.mid(first, 4), QStringList({"1.1.11.001", "Kas", "1,234,568", ""}));
    QCOMPARE(t_.mid(first + 8, 4), QStringList({"4.1.1.002", "Iuran Normal Peserta", "", "234,568"}));
    // The texts after Jumlah are the debit and credit sums, both 1,234,568.
    QCOMPARE(after(t_, "Jumlah"), QString("1,234,568"));
    QCOMPARE(after(t_, "Jumlah", 2), QString("1,234,568"));
    for (const char *box : {"Disetujui Ordonatur", "Verifikasi Pembukuan", "Diterima Keuangan", "Dibuat Oleh"})
        QCOMPARE(t_.count(box), 1);
    // Only the voucher named in the parameter is printed.
    QVERIFY(!t_.contains("X/2004/3/2"));
    QVERIFY(!t_.contains("Program Pensiun Manfaat Pasti"));
}

void TestVoucherPrint::missingAccountPrints()
{
    TestDb t;
    const JournalTables &k = tables(0);
    header(t.db(), k, "KM/1", QDate(2004, 3, 5));
    line(t.db(), k, "KM/1", "9.9", rp("10"), std::nullopt); // missing from the chart
    line(t.db(), k, "KM/1", "1.1", std::nullopt, rp("10"));
    account(t.db(), "1.1", "Kas");
    const QStringList t_ = texts(ReportEngine::instance().prepare("rptVoucherKasMasuk", {"KM/1"}));
    // 9.9 never gets a chart entry, so its name prints empty while its amount 10 still counts in
    // both sums.
    QCOMPARE(t_.mid(int(t_.indexOf("9.9")), 3), QStringList({"9.9", "", "10"}));
    QCOMPARE(after(t_, "Jumlah"), QString("10"));
    QCOMPARE(after(t_, "Jumlah", 2), QString("10"));
}

void TestVoucherPrint::cetakPrintsShownNumber()
{
    TestDb t;
    voucher(t.db(), tables(1));
    ReportRecorder reports;
    MessageRecorder rec;
    VoucherWindow w(kind(1));
    w.cmdCetak_Click();
    // Cetak prints one report, the kind's voucher layout, with the voucher number as its only
    // parameter, and raises no message box.
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, QString("rptVoucherKasKeluar"));
    QCOMPARE(reports.printed[0].params, QVariantList{"X/2004/3/1"});
    QCOMPARE(rec.count(), 0);
}

void TestVoucherPrint::blankForm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("party");
    QTest::newRow("KasMasuk") << 0 << "Diterima dari";
    QTest::newRow("KasKeluar") << 1 << "Dibayar kepada";
    QTest::newRow("BankMasuk") << 2 << "Diterima dari";
    QTest::newRow("BankKeluar") << 3 << "Dibayar kepada";
    QTest::newRow("Memorial says Dibayar kepada") << 4 << "Dibayar kepada";
}

void TestVoucherPrint::blankForm()
{
    QFETCH(int, index);
    QFETCH(QString, party);
    TestDb t;
    voucher(t.db(), tables(index)); // the books do not show on a blank form
    const VoucherKind &k = kind(index);
    // The blank form is prepared without parameters.
    const PageList pl = ReportEngine::instance().prepare(k.blankForm);
    QCOMPARE(pl.pageCount(), 1);
    QCOMPARE(pl.pageSize, QSize(11906, 16838)); // A4 portrait
    const QStringList t_ = texts(pl);
    // One page holds two copies of the form, so every caption appears twice and the voucher's own
    // data never appears.
    QCOMPARE(t_.count(k.reportTitle), 2);
    QCOMPARE(t_.count(party), 2);
    QCOMPARE(t_.count("DANA PENSIUN BENTARSA"), 2);
    for (const char *caption : {"Sejumlah Rp/US", "Terbilang", "Keterangan", "Nomor Akun", "Nama Akun",
                                "Jumlah Mutasi", "Debet", "Kredit", "Jumlah", "Dibuat Oleh"})
        QCOMPARE(t_.count(caption), 2);
    QVERIFY(!t_.contains("X/2004/3/1") && !t_.contains("PT Bentarsa"));
    // The copies are cut apart at the dash-dot-dot line; both lie within the page.
    int separators = 0;
    for (const PageItem &it : pl.pages[0].items) {
        QVERIFY(it.rect.bottom() <= pl.pageSize.height() && it.rect.right() <= pl.pageSize.width());
        if (it.kind == PageItem::Line && it.lineStyle == LineStyle::DashDotDot)
            ++separators;
    }
    QCOMPARE(separators, 1);
    for (const FontSpec &f : pl.fonts)
        QCOMPARE(f.face, QString("Times New Roman"));
}

void TestVoucherPrint::previewAndPdf_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("rptVoucherKasMasuk") << "rptVoucherKasMasuk" << QVariantList{"X/2004/3/1"};
    QTest::newRow("BlankoKasMasuk") << "BlankoKasMasuk" << QVariantList{};
}

void TestVoucherPrint::previewAndPdf()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);
    TestDb t;
    voucher(t.db(), tables(0));
    registerReports();
    MessageRecorder rec;
    int pages = 0;
    // The interceptor answers the preview for the test: it records the ReportPreview's page count
    // and accepts, so the test does not block.
    ModalInterceptor modal([&](QDialog *d) {
        pages = static_cast<ReportPreview *>(d)->pages().pageCount();
        return int(QDialog::Accepted);
    });
    ui::showReport(nullptr, layout, params);
    // showReport must open exactly one modal, named after the layout, and that modal must show one
    // page.
    QCOMPARE(modal.opened, QStringList{layout});
    QCOMPARE(pages, 1);
    QCOMPARE(rec.count(), 0);
    ui::setReportHandler({});

    const PageList pl = ReportEngine::instance().prepare(layout, params);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(layout + ".pdf");
    writePdf(pl, pdf);
    // The PDF is checked only for a size above 1000 bytes. The page is also saved as a PNG, but
    // only when TIRASOL_REPORT_SNAPSHOTS names a directory.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    if (!snapshots.isEmpty())
        QVERIFY(renderPage(pl, 0, 110).save(snapshots + "/report-" + layout + ".png"));
}

void TestVoucherPrint::chooser()
{
    TestDb t;
    // Registers the voucher windows so the chooser's optIsi choice has a window to open.
    registerVoucherWindows();
    ReportRecorder reports;
    MessageRecorder rec;
    // With no callback, the interceptor only records which modals open.
    ModalInterceptor modal;
    {
        // A fresh chooser: OK prints the blank form.
        VoucherChooser c(kind(2));
        QCOMPARE(c.windowTitle(), QString("Mencetak Voucher Bank Masuk"));
        // A fresh chooser starts on optKosong, and OK then prints the kind's blank form with no
        // parameters.
        QVERIFY(get<QRadioButton>(c, "optKosong")->isChecked());
        c.cmdOK_Click();
        QCOMPARE(reports.printed.size(), 1);
        QCOMPARE(reports.printed[0].layout, QString("BlankoBankMasuk"));
        QVERIFY(reports.printed[0].params.isEmpty());
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QVERIFY(modal.opened.isEmpty());
    }
    {
        // "Pengisian Voucher" opens the window and no blank form follows.
        VoucherChooser c(kind(4));
        get<QRadioButton>(c, "optIsi")->setChecked(true);
        c.cmdOK_Click();
        QCOMPARE(modal.opened, QStringList{"VoucherMemorial"});
        // The printed count stays at the first chooser's one, so choosing optIsi printed nothing.
        QCOMPARE(reports.printed.size(), 1);
        QCOMPARE(c.result(), int(QDialog::Accepted));
    }
    QCOMPARE(rec.count(), 0);
}

QTEST_MAIN(TestVoucherPrint)
#include "tst_voucherprint.moc"
