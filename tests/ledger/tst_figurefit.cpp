#include "ledger/LedgerFixture.h"
#include "ledger/MovementReports.h"
#include "ledger/ui/LedgerWindows.h"
#include "reports/DrawnFigures.h"
#include "reports/PagePainter.h"
#include "support/MessageRecorder.h"
#include "support/TestDb.h"
#include "ui/Reports.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace lx;

// The movement reports draw every figure whole: the range's ends in each of the ten
// layouts, and an ordinary large receipt through the window.
class TestFigureFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { ui::setReportHandler({}); }
    void movementLayouts_data();
    void movementLayouts();
    void largeReceiptThroughTheWindow();
};

void TestFigureFit::initTestCase()
{
    isolateTestEnvironment();
    registerLedgerWindows();
    MovementReports::install();
}

void TestFigureFit::movementLayouts_data()
{
    QTest::addColumn<QString>("layout");
    for (const MovementReports::Member &m : MovementReports::members()) {
        const QString name = MovementReports::layoutName(m.year, m.perAccount);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestFigureFit::movementLayouts()
{
    QFETCH(QString, layout);
    reports::ReportEngine &engine = reports::ReportEngine::instance();
    const reports::Layout &l = engine.layout(layout);
    const reports::CommandDef *cmd = engine.registry().command(l.command);
    QVERIFY(cmd);
    for (const qint64 figure : {drawn::Most, drawn::Least}) {
        const reports::PageList pl = drawn::widest(l, cmd, figure);
        const QStringList faults = drawn::faults(pl, l);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

// Rp 150,000,000,000.00 received into one account: its debit and its footer, once cut on
// their left, are drawn whole on the page the window lays out.
void TestFigureFit::largeReceiptThroughTheWindow()
{
    TestDb t;
    Database &db = t.db();
    named(db, "1.1.11.001", "Debet", "0", "Kas");
    named(db, "1.3.31.001", "Debet", "0", "Investasi");
    named(db, "4.1.11.001", "Kredit", "0", "Iuran");
    entry(db, "Kas Masuk", "KM/1", QDate(2004, 3, 1), "1.3.31.001", "4.1.11.001", "150000000000", "Penerimaan");
    Posting::postUpTo(db, 2004, 12);

    reports::PageList pl;
    int prepared = 0;
    ui::setReportHandler([](QWidget *, const QString &, const QVariantList &) {},
                         [&](const QString &layout, const QVariantList &params) {
                             pl = reports::ReportEngine::instance().prepare(layout, params);
                             ++prepared;
                             return ui::PreparedReport{layout, params, [](QWidget *) {}};
                         });
    MessageRecorder messages;
    std::unique_ptr<QWidget> w(ui::createWindow("CetakMutasiPerAkun", nullptr));
    w->show();
    w->findChild<QDateEdit *>("DTDari")->setDate(QDate(2004, 1, 1));
    w->findChild<QDateEdit *>("DTSampai")->setDate(QDate(2004, 12, 31));
    QTest::keyClicks(w->findChild<QLineEdit *>("txtNomorAkun"), "1.3.31.001");
    QTest::mouseClick(w->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    QVERIFY2(messages.count() == 0, qPrintable(messages.lastText()));
    QCOMPARE(prepared, 1);
    QCOMPARE(pl.pageCount(), 1);

    // The debit, the balance and the debit footer.
    QCOMPARE(pl.find(0, "150000000000,00").size(), 3);
    const QStringList faults = drawn::faults(pl, reports::ReportEngine::instance().layout(pl.layout));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    if (const QString dir = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS"); !dir.isEmpty()) {
        reports::renderPage(pl, 0, 200).save(dir + "/large-receipt.png");
        reports::writePdf(pl, dir + "/large-receipt.pdf");
    }
}

QTEST_MAIN(TestFigureFit)
#include "tst_figurefit.moc"
