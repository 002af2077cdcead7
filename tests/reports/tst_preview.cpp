/*
 * Tests the report preview window and the ui::showReport path that opens it. Each test builds its
 * own TestDb or the three-page PageList from threePages. ModalInterceptor takes the place of exec
 * on dialogs and returns the code the test chooses. MessageRecorder captures message boxes and can
 * also answer them. ui::setFileDialogHandler supplies export file names, and the tests set it back
 * to empty afterwards so that later exports use the real QFileDialog.
 */
#include "Fixture.h"

#include "reports/PagePainter.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ReportWindows.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/Reports.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QtTest>

using namespace reports;

// Windows print through ui::showReport: the preview opens modally, failures in a critical box.
class TestPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before every test. The environment is isolated first, and then the reports are
        // registered so that showReport can find them by name.
        isolateTestEnvironment();
        registerReports();
    }
    void showReportOpensModalPreview();
    void failingReportShowsCriticalBoxOnly();
    void navigationAndZoom();
    void exportAndPrint();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();

private:
    static PageList threePages();
};

// Builds three pages that need no database, each holding one text item at the same rect with its
// 1-based page number in the text.
PageList TestPreview::threePages()
{
    PageList pl;
    pl.layout = "rptUji";
    pl.caption = "Uji";
    pl.pageSize = QSize(11906, 16838);
    pl.fonts << FontSpec{};
    for (int p = 0; p < 3; ++p) {
        Page page;
        PageItem it;
        it.rect = QRect(1440, 1440, 4000, 300);
        it.text = QStringLiteral("Halaman uji %1").arg(p + 1);
        page.items.push_back(it);
        pl.pages.push_back(page);
    }
    return pl;
}

void TestPreview::showReportOpensModalPreview()
{
    TestDb t;
    fixture::chart(t.db());
    MessageRecorder rec;
    QString title;
    bool maximized = false;
    int pages = 0;
    // Records the title, the maximized state and the page count of the dialog that showReport
    // opens, and returns Accepted so that the modal call returns at once. The cast assumes that
    // dialog is the preview. A PNG snapshot is saved only when the snapshot environment variable
    // names a directory.
    ModalInterceptor modal([&](QDialog *d) {
        title = d->windowTitle();
        maximized = d->windowState() & Qt::WindowMaximized;
        pages = static_cast<ReportPreview *>(d)->pages().pageCount();
        if (qEnvironmentVariableIsSet("TIRASOL_REPORT_SNAPSHOTS")) {
            d->resize(1100, 800);
            d->grab().save(qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS") + "/preview.png");
        }
        return int(QDialog::Accepted);
    });
    QWidget caller;
    ui::showReport(&caller, "TabelAkun");
    QCOMPARE(modal.opened, QStringList({"TabelAkun"}));
    QCOMPARE(title, QString("Daftar Nomor Akun Buku Besar"));
    QVERIFY(maximized);
    QCOMPARE(pages, 1);
    QCOMPARE(rec.count(), 0);

    // Passes the two parameters this report needs; the test only checks that its preview opened.
    ui::showReport(&caller, "rptRangeKelompokAkun", {"1", "9"});
    QCOMPARE(modal.opened.last(), QString("rptRangeKelompokAkun"));
}

void TestPreview::failingReportShowsCriticalBoxOnly()
{
    TestDb t;
    // Dropping the table makes this report fail. Expected: no dialog opens and exactly one
    // critical message appears, naming the caption and the table.
    t.db().exec("DROP TABLE SALDOAWAL2004");
    MessageRecorder rec;
    ModalInterceptor modal;
    ui::showReport(nullptr, "rptSaldoAwal2004");
    QCOMPARE(modal.opened, QStringList());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.lastText().contains("Saldo Awal Tahun 2004"), qPrintable(rec.lastText()));
    QVERIFY2(rec.lastText().contains("saldoawal2004", Qt::CaseInsensitive), qPrintable(rec.lastText()));
    QVERIFY2(!rec.lastText().contains("rptSaldoAwal2004"), qPrintable(rec.lastText())); // the program's own name

    // With no parameters given, a second message mentions the two parameters expected, and still
    // no preview opens.
    ui::showReport(nullptr, "rptRangeKelompokAkun"); // parameters missing
    QCOMPARE(rec.count(), 2);
    QVERIFY(rec.lastText().contains("2 parameter"));
    QCOMPARE(modal.opened, QStringList());
}

void TestPreview::navigationAndZoom()
{
    // currentPage is 0-based while the label counts from 1. Next goes to 1, PageDown reaches 2
    // (the last page), a further PageDown stays there, and Ctrl+Home returns to 0.
    ReportPreview w(threePages());
    auto *label = w.findChild<QLabel *>("lblHalaman");
    auto *next = w.findChild<QPushButton *>("cmdBerikut");
    auto *prev = w.findChild<QPushButton *>("cmdSebelum");
    auto *last = w.findChild<QPushButton *>("cmdTerakhir");
    QCOMPARE(label->text(), QString("Halaman 1 dari 3"));
    QVERIFY(!prev->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(w.currentPage(), 1);
    QTest::keyClick(&w, Qt::Key_PageDown);
    QCOMPARE(label->text(), QString("Halaman 3 dari 3"));
    QVERIFY(!next->isEnabled() && !last->isEnabled());
    QTest::keyClick(&w, Qt::Key_PageDown); // stays on the last page
    QCOMPARE(w.currentPage(), 2);
    QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.currentPage(), 0);

    auto *zoom = w.findChild<QComboBox *>("cbZoom");
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // preview's zoom handling.
    zoom->setCurrentIndex(zoom->findText("200%"));
    emit zoom->activated(zoom->currentIndex());
    QCOMPARE(w.zoom(), 2.0);
    // Whole-page zoom depends on the viewport, so the window is unmaximized, sized to 800x600 and
    // shown first. The page is then scaled down to between 0.1 and 1.
    w.setWindowState(Qt::WindowNoState);
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    zoom->setCurrentIndex(zoom->findText("Seluruh Halaman"));
    emit zoom->activated(zoom->currentIndex());
    QVERIFY(w.zoom() > 0.1 && w.zoom() < 1.0);
}

void TestPreview::exportAndPrint()
{
    QTemporaryDir dir;
    ReportPreview w(threePages());
    MessageRecorder rec;
    QString asked;
    // The handler returns a name with no extension, and the export writes uji.pdf.
    ui::setFileDialogHandler([&](const QString &caption, const QString &) {
        asked = caption;
        return dir.filePath("uji");
    });
    QVERIFY(w.exportPdf());
    QCOMPARE(asked, QString("Ekspor ke PDF"));
    QVERIFY(QFileInfo(dir.filePath("uji.pdf")).size() > 0);
    QList<int> heard; // what a long export's progress display is told
    // The progress callback gets each page once, numbered from 1.
    writePdf(threePages(), dir.filePath("hitung.pdf"), [&](int page) { heard << page; });
    QCOMPARE(heard, (QList<int>{1, 2, 3}));

    // A path in a directory that does not exist makes the export fail with exactly one critical
    // box.
    ui::setFileDialogHandler([&](const QString &, const QString &) { return dir.filePath("tidak/ada/uji.pdf"); });
    QVERIFY(!w.exportPdf());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);

    // An empty name counts as cancelled: exportPdf returns false and the message count stays at 1.
    ui::setFileDialogHandler([](const QString &, const QString &) { return QString(); });
    QVERIFY(!w.exportPdf()); // cancelled: nothing said
    QCOMPARE(rec.count(), 1);
    ui::setFileDialogHandler({});

    bool printDialog = false;
    // Rejecting the print dialog makes print return false. The check requires a QPrintDialog with
    // print-to-file turned off.
    ModalInterceptor modal([&](QDialog *d) {
        const auto *dialog = qobject_cast<QPrintDialog *>(d);
        // A file comes from the export alone.
        printDialog = dialog && !dialog->testOption(QAbstractPrintDialog::PrintToFile);
        return int(QDialog::Rejected);
    });
    QVERIFY(!w.print());
    QVERIFY(printDialog);
}

void TestPreview::exportAsksBeforeReplacing_data()
{
    // Four rows: the real file dialog or the test handler, each answered No or Yes.
    QTest::addColumn<bool>("dialog"); // the program's file dialog, or a name a test's handler gives
    QTest::addColumn<bool>("replace");
    QTest::newRow("dialog, No") << true << false;
    QTest::newRow("dialog, Yes") << true << true;
    QTest::newRow("handler, No") << false << false;
    QTest::newRow("handler, Yes") << false << true;
}

// "laporan" typed where laporan.pdf exists: the question is about laporan.pdf, the file
// that is written, and No leaves it as it was.
void TestPreview::exportAsksBeforeReplacing()
{
    QFETCH(bool, dialog);
    QFETCH(bool, replace);
    QTemporaryDir dir;
    const QString target = dir.filePath("laporan.pdf");
    const QByteArray old = "laporan lama\n";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ReportPreview w(threePages());
    MessageRecorder rec;
    QString question;
    if (dialog) {
        // Fires only after exportPdf has shown its dialog and entered its event loop. If no file
        // dialog is visible, it closes whatever modal is up so the test cannot hang.
        QTimer::singleShot(0, &w, [&] {
            QFileDialog *fd = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible())
                    fd = d;
            if (!fd) {
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            fd->setDirectory(dir.path());
            auto *name = fd->findChild<QLineEdit *>("fileNameEdit");
            QTest::keyClicks(name, "laporan");
            // Queued before Return is pressed, so it runs inside the message box's own loop,
            // records the question and clicks the chosen button.
            QTimer::singleShot(0, fd, [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                        question = box->text();
                        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                    }
            });
            QTest::keyClick(name, Qt::Key_Return);
            // After No the dialog stays open for another name; rejecting it ends the export
            // without writing.
            if (fd->isVisible()) // declined: the dialog waits for another name
                fd->reject();
        });
    } else {
        // The recorder answers the overwrite question with the queued button, and the handler
        // again gives the name without its extension.
        rec.answers << (replace ? QMessageBox::Yes : QMessageBox::No);
        ui::setFileDialogHandler([&](const QString &, const QString &) { return dir.filePath("laporan"); });
    }
    const bool written = w.exportPdf();
    ui::setFileDialogHandler({});
    // Only in the handler case is the question read from the recorder. If no question was asked,
    // question stays empty and the next check fails.
    if (!dialog && rec.count() == 1) {
        question = rec.last().text;
        QCOMPARE(rec.last().buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QVERIFY2(question.contains("laporan.pdf"), qPrintable(question));
    QCOMPARE(written, replace);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    if (replace)
        QVERIFY(now.startsWith("%PDF-"));
    else
        QCOMPARE(now, old);
    // Only laporan.pdf may remain: no file without an extension and no leftover temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"laporan.pdf"});
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
