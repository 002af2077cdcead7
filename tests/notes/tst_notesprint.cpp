/*
 * Tests the two notes print windows, which are built from the kind looked up by window name and
 * list the notes of one family. Each test starts on a fresh TestDb, writes the dates a statement
 * run would leave (or leaves them out), opens the window and drives it with clicks, keys or calls.
 * It then checks what came out through three observers: MessageRecorder for message boxes,
 * ReportRecorder for each requested report with its layout and parameters, and ModalInterceptor
 * for the modal windows opened. Tests that call registerReports send the request through the
 * report engine, so the preview shows up as a modal named by its layout, and they clear the report
 * handler again at their end.
 */
#include "app/Registry.h"
#include "notes/ui/CetakPenjelasan.h"
#include "notes/ui/NotesWindows.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportWindows.h"
#include "shell/ui/FrmMain.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/ReportRecorder.h"
#include "support/Screenshot.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include "NotePrintFixture.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace notefixture;

// The two notes print windows: list, selection, date check and the report each asks for.
class TestNotesPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        isolateTestEnvironment();
        // Zeroes the please-wait delay shared through ui::timing() for every test in this run.
        ui::timing().pleaseWaitMs = 0;
    }
    void opensFromTheMainWindow_data();
    void opensFromTheMainWindow();
    void listAndButtons_data();
    void listAndButtons();
    void asksForTheNoteLayout_data();
    void asksForTheNoteLayout();
    void titleFollowsTheLastRun();
    void emptyDateTable_data();
    void emptyDateTable();
    void nothingSelected();
    void toolTipNamesTheSelectedEntry();
    void cancelCloses();
    void databaseFailureIsReported();
    void everyShowReadsTheRowsAgain();
    void noteFailureIsReported();
    void inexactAmountIsRefusedByName_data();
    void inexactAmountIsRefusedByName();
    void screenshots_data();
    void screenshots();

private:
    // byWindow's result is dereferenced without a check, so the name must be one of the two window
    // names. The window is built but not shown; tests that need mouse events show it themselves.
    static std::unique_ptr<CetakPenjelasan> open(const QString &window)
    {
        return std::make_unique<CetakPenjelasan>(*PenjelasanKind::byWindow(window));
    }
    // Finds the list by its object name "List"; a window without one gives nullptr here.
    static QListWidget *list(QWidget &w) { return w.findChild<QListWidget *>("List"); }
    // Reads the "title" key of the report's last parameter map; a missing key gives an empty
    // string, which fails the comparisons that use it.
    static QString titleOf(const PrintedReport &r) { return r.params.last().toMap().value("title").toString(); }
    static void doubleClick(QListWidget *l, int row)
    {
        // Aims at the centre of the row's visual rectangle, so the row must be inside the viewport
        // for the clicks to land on it.
        QListWidgetItem *item = l->item(row);
        const QRect r = l->visualItemRect(item);
        // A double-click is a click and then the second press.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void pointAt(QListWidget *l, int row)
    {
        const QPoint at = l->visualItemRect(l->item(row)).center();
        // A move with no buttons held, sent straight to the viewport at the row's centre in local
        // and global coordinates; it carries no press, so the selection stays as it was.
        QMouseEvent move(QEvent::MouseMove, at, l->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(l->viewport(), &move);
    }
    static Family familyOf(const QString &window) { return PenjelasanKind::byWindow(window)->family; }
};

void TestNotesPrint::opensFromTheMainWindow_data()
{
    // Each window is reached both from a menu item and from a toolbar icon; names starting with
    // "im" are icons.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("menu Neraca") << "mnuPenjelasanNeraca"
                                 << "CetakPenjelasanNeraca";
    QTest::newRow("icon Neraca") << "imPenjelasanNeraca"
                                 << "CetakPenjelasanNeraca";
    QTest::newRow("menu Hasil Usaha") << "mnuPenjelasanHasilUsaha"
                                      << "CetakPenjelasanHasilUsaha";
    QTest::newRow("icon Hasil Usaha") << "imPenjelasanHasilUsaha"
                                      << "CetakPenjelasanHasilUsaha";
}

void TestNotesPrint::opensFromTheMainWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    // The main window can only open windows that have been registered before it runs an item.
    registerAllWindows();
    TestDb t;
    MessageRecorder rec;
    // Gives the main window an exit handler that does nothing with the code it is handed.
    FrmMain::setExitHandler([](int) {});
    FrmMain w;
    QVERIFY(w.load());
    QStringList captions;
    // Records each modal's caption and rejects it at once, so runItem or runIcon returns and the
    // test goes on.
    ModalInterceptor modal([&captions](QDialog *d) {
        captions << d->windowTitle();
        return int(QDialog::Rejected);
    });
    if (item.startsWith("im"))
        w.runIcon(item);
    else
        w.runItem(item);
    // Directly: no please-wait window before it.
    QCOMPARE(modal.opened, QStringList{window});
    QCOMPARE(captions, QStringList{PenjelasanKind::byWindow(window)->caption});
    // Opening the window must not raise any message box on the way.
    QCOMPARE(rec.count(), 0);
    w.close();
    ui::clearWindows();
}

void TestNotesPrint::listAndButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("count");
    // The counts match the entry counts of the two note families, 40 and 22.
    QTest::addColumn<QStringList>("some"); // entries 0, 10 and the last
    QTest::newRow("Neraca") << "CetakPenjelasanNeraca"
                            << "Mencetak Penjelasan Laporan Neraca" << 40
                            << QStringList{"Deposito On Call", "Surat Pengakuan Utang",
                                           "Kewajiban di luar Kewajiban Aktuaria Lain"};
    QTest::newRow("Hasil Usaha") << "CetakPenjelasanHasilUsaha"
                                 << "Mencetak Penjelasan Laporan Hasil Usaha" << 22
                                 << QStringList{"Bunga", "Gaji/Honor Karyawan, Pengurus dan Dewan ",
                                                "Pajak Penghasilan"};
}

void TestNotesPrint::listAndButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, count);
    QFETCH(QStringList, some);
    TestDb t;
    auto w = open(window);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), caption);
    auto *frame = w->findChild<QGroupBox *>("Frame3");
    QVERIFY(frame);
    QVERIFY(frame->title().isEmpty());
    QListWidget *l = list(*w);
    QCOMPARE(l->parentWidget(), frame);
    QCOMPARE(l->count(), count);
    // The list keeps the note order, because the row index is what picks the note to print.
    QVERIFY(!l->isSortingEnabled());
    QCOMPARE(l->item(0)->text(), some[0]);
    QCOMPARE(l->item(10)->text(), some[1]);
    QCOMPARE(l->item(count - 1)->text(), some[2]);
    // Entry 0 is selected on load.
    QCOMPARE(l->selectedItems().size(), 1);
    QCOMPARE(l->row(l->selectedItems().first()), 0);

    // Each triple holds the object name, the text with its & mnemonic, and the tooltip.
    const QList<std::tuple<const char *, const char *, const char *>> buttons{
        {"cmdOK", "&OK", "OK"}, {"cmdCancel", "&Cancel", "Cancel"}, {"cmdHelp", "&Help", "Help"}};
    for (const auto &[name, text, tip] : buttons) {
        auto *b = w->findChild<QPushButton *>(name);
        QVERIFY2(b, name);
        QCOMPARE(b->text(), QString(text));
        QCOMPARE(b->toolTip(), QString(tip));
        // Only OK is the default button, which is what lets Return in the list print.
        QCOMPARE(b->isDefault(), QString(name) == "cmdOK");
    }
}

void TestNotesPrint::asksForTheNoteLayout_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("viaDoubleClick");
    QTest::addColumn<QString>("layout");
    // The tags matter: a tag starting with "Enter" makes the test press Return instead of clicking
    // OK.
    QTest::newRow("OK on Saham") << "CetakPenjelasanNeraca" << 4 << false << "rptPenjelasanSaham";
    QTest::newRow("double-click Piutang Lain-lain") << "CetakPenjelasanNeraca" << 25 << true << "rptPiutangLainLain";
    QTest::newRow("OK on the first note") << "CetakPenjelasanNeraca" << 0 << false << "rptPenjelasanDepositoOnCall";
    QTest::newRow("results entry 17") << "CetakPenjelasanHasilUsaha" << 17 << false
                                      << "LapPenjelasanPenjualanAktivaOperasional";
    QTest::newRow("results double-click Bunga") << "CetakPenjelasanHasilUsaha" << 0 << true << "LapPenjelasanBunga";
    QTest::newRow("Enter presses OK") << "CetakPenjelasanHasilUsaha" << 21 << false << "LapPenjelasanPPh";
}

void TestNotesPrint::asksForTheNoteLayout()
{
    QFETCH(QString, window);
    QFETCH(int, row);
    QFETCH(bool, viaDoubleClick);
    QFETCH(QString, layout);
    TestDb t;
    // Dates for the window's own family, so the date check lets the print through.
    dates(t.db(), familyOf(window), QDate(2004, 12, 31), QDate(2003, 12, 31));
    MessageRecorder rec;
    ReportRecorder reports;
    auto w = open(window);
    w->show();
    // The window must be on screen before mouse events have item rectangles to hit.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *l = list(*w);
    if (viaDoubleClick) {
        doubleClick(l, row);
    } else {
        l->setCurrentRow(row);
        if (QString(QTest::currentDataTag()).startsWith("Enter"))
            QTest::keyClick(l, Qt::Key_Return);
        else
            w->findChild<QPushButton *>("cmdOK")->click();
    }
    QCOMPARE(rec.count(), 0);
    QCOMPARE(reports.printed.size(), 1);
    QCOMPARE(reports.printed[0].layout, layout);
    QCOMPARE(reports.printed[0].params.size(), 1);
    // Both dates go into the title as dd-MMM-yy, report date first: 2004-12-31 and 2003-12-31 give
    // "Per 31-Dec-04 dan 31-Dec-03".
    QCOMPARE(titleOf(reports.printed[0]), QString("Per 31-Dec-04 dan 31-Dec-03"));
    // Printing leaves the selected row where it was.
    QCOMPARE(l->currentRow(), row);
}

void TestNotesPrint::titleFollowsTheLastRun()
{
    TestDb t;
    dates(t.db(), Family::Neraca, QDate(2004, 12, 31), QDate(2003, 12, 31));
    ReportRecorder reports;
    auto w = open("CetakPenjelasanNeraca");
    auto *ok = w->findChild<QPushButton *>("cmdOK");
    ok->click();
    QCOMPARE(titleOf(reports.printed.last()), QString("Per 31-Dec-04 dan 31-Dec-03"));
    // A one-column run moves the report date only; the window reads the dates at every OK.
    t.db().exec("UPDATE TANGGALPENJELASAN SET tanggalkini = ?", {Sql::date(QDate(2005, 3, 31))});
    ok->click();
    // Only the report date changed: 2005-03-31 gives "31-Mar-05" while the comparison date stays
    // "31-Dec-03".
    QCOMPARE(titleOf(reports.printed.last()), QString("Per 31-Mar-05 dan 31-Dec-03"));
    // One report per click, and the window stays open between them.
    QCOMPARE(reports.printed.size(), 2);
}

void TestNotesPrint::emptyDateTable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("viaDoubleClick");
    QTest::addColumn<QString>("message");
    const QString neraca = "Penjelasan Neraca belum ada, buatkan laporan Neraca terlebih dahulu";
    const QString hasil = "Penjelasan Hasil Usaha belum ada, buatkan laporan Hasil Usaha terlebih dahulu";
    QTest::newRow("Neraca OK") << "CetakPenjelasanNeraca" << false << neraca;
    QTest::newRow("Neraca double-click") << "CetakPenjelasanNeraca" << true << neraca;
    QTest::newRow("Hasil Usaha OK") << "CetakPenjelasanHasilUsaha" << false << hasil;
    QTest::newRow("Hasil Usaha double-click") << "CetakPenjelasanHasilUsaha" << true << hasil;
}

void TestNotesPrint::emptyDateTable()
{
    QFETCH(QString, window);
    QFETCH(bool, viaDoubleClick);
    QFETCH(QString, message);
    TestDb t;
    // The notes hold rows, but no statement run has left its dates.
    const auto &note = reports::NoteReports::notes(familyOf(window)).first();
    row(t.db(), note.table, "1.1.15.001", "Deposito Bank A", "100", "50", "50");
    // The other window's dates do not count.
    dates(t.db(), familyOf(window) == Family::Neraca ? Family::HasilUsaha : Family::Neraca, QDate(2004, 12, 31),
          QDate(2003, 12, 31));
    MessageRecorder rec;
    ReportRecorder reports;
    auto w = open(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    if (viaDoubleClick)
        doubleClick(list(*w), 3);
    else
        w->findChild<QPushButton *>("cmdOK")->click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().text, message);
    // Both families show this same box title.
    QCOMPARE(rec.last().title, QString("Penjelasan Neraca"));
    QCOMPARE(rec.last().icon, ui::Icon::Information);
    QVERIFY(reports.printed.isEmpty());
    // After the message the window stays open for another try.
    QVERIFY(w->isVisible());
}

void TestNotesPrint::nothingSelected()
{
    TestDb t;
    MessageRecorder rec;
    ReportRecorder reports;
    auto w = open("CetakPenjelasanHasilUsaha");
    // No entry selected when OK is pressed.
    list(*w)->clearSelection();
    auto *ok = w->findChild<QPushButton *>("cmdOK");
    // The date check comes first, selection or not.
    ok->click();
    // Without dates, the date message comes even with nothing selected.
    QCOMPARE(rec.count(), 1);
    dates(t.db(), Family::HasilUsaha, QDate(2004, 12, 31), QDate(2003, 12, 31));
    ok->click();
    // With dates present and nothing selected, OK shows no message and asks for no report.
    QCOMPARE(rec.count(), 1);
    QVERIFY(reports.printed.isEmpty());
}

void TestNotesPrint::toolTipNamesTheSelectedEntry()
{
    TestDb t;
    auto w = open("CetakPenjelasanNeraca");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *l = list(*w);
    l->setCurrentRow(2);
    // The pointer rests on another entry; the tooltip still names the selected one.
    pointAt(l, 5);
    // Row 2 is "Sertifikat Deposito"; row 4, checked next, is "Saham", the same row that prints
    // rptPenjelasanSaham.
    QCOMPARE(l->toolTip(), QString("Sertifikat Deposito"));
    l->setCurrentRow(4);
    pointAt(l, 0);
    QCOMPARE(l->toolTip(), QString("Saham"));
}

void TestNotesPrint::cancelCloses()
{
    TestDb t;
    ReportRecorder reports;
    MessageRecorder rec;
    auto w = open("CetakPenjelasanNeraca");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Help neither closes the window nor prints; the counts at the end show it raised no message
    // either.
    w->findChild<QPushButton *>("cmdHelp")->click();
    QVERIFY(w->isVisible());
    w->findChild<QPushButton *>("cmdCancel")->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(reports.printed.isEmpty());
    QCOMPARE(rec.count(), 0);
}

void TestNotesPrint::databaseFailureIsReported()
{
    TestDb t;
    // Without the dates table, the date check's own query fails.
    t.db().exec("DROP TABLE TANGGALPENJELASAN");
    MessageRecorder rec;
    ReportRecorder reports;
    auto w = open("CetakPenjelasanNeraca");
    list(*w)->setCurrentRow(4);
    auto *ok = w->findChild<QPushButton *>("cmdOK");
    ok->click();
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The failure message quotes the selected entry's name (row 4, "Saham") and names the missing
    // table.
    QVERIFY2(rec.last().text.contains("\"Saham\""), qPrintable(rec.last().text));
    QVERIFY(rec.last().text.contains("TANGGALPENJELASAN", Qt::CaseInsensitive));
    QVERIFY(reports.printed.isEmpty());
    // The window stays usable once the table is back.
    t.db().exec("CREATE TABLE TANGGALPENJELASAN (tanggalkini " + t.db().dialect().date() + ", tanggallalu " +
                t.db().dialect().date() + ")");
    dates(t.db(), Family::Neraca, QDate(2004, 12, 31), QDate(2003, 12, 31));
    ok->click();
    QCOMPARE(reports.printed.size(), 1);
    // The retry prints and adds no message, so the earlier failure left no state behind.
    QCOMPARE(rec.count(), 1);
}

void TestNotesPrint::everyShowReadsTheRowsAgain()
{
    // Through the engine: the preview opens modally and shows the rows as they are now.
    registerReports();
    TestDb t;
    dates(t.db(), Family::Neraca, QDate(2004, 12, 31), QDate(2003, 12, 31));
    // Fills SAHAM; the preview's grouping result set holds two rows after the first OK.
    saham(t.db());
    MessageRecorder rec;
    ModalInterceptor modal;
    auto w = open("CetakPenjelasanNeraca");
    list(*w)->setCurrentRow(4);
    auto *ok = w->findChild<QPushButton *>("cmdOK");
    ok->click();
    QCOMPARE(modal.opened, QStringList{"rptPenjelasanSaham"});
    QCOMPARE(rec.count(), 0);
    auto &env = reports::ReportEngine::instance().dataEnv();
    QCOMPARE(env.resultSet("Saham_Grouping")->rowCount(), 2);
    // A new run rewrites the note; the preview's result set stayed open in between.
    t.db().exec("DELETE FROM SAHAM WHERE nomorakun = '1.1.17.003'");
    row(t.db(), "SAHAM", "1.1.17.002", "Saham PT Gama", "700", nullptr, nullptr);
    // Two rows before, one deleted and two added, leaves three rows after the second OK.
    row(t.db(), "SAHAM", "1.1.17.004", "Saham PT Delta", "50", "40", "10");
    ok->click();
    QCOMPARE(modal.opened.size(), 2);
    const auto *rows = env.resultSet("Saham_Grouping");
    // The second OK reads the table again rather than reusing the result set left by the first
    // preview.
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->rows[1][rows->column("nomorakun")].toString(), QString("1.1.17.002"));
    QCOMPARE(rec.count(), 0);
    // Clears the report handler that registerReports set up, so later tests go back to the
    // recorder path.
    ui::setReportHandler({});
}

void TestNotesPrint::noteFailureIsReported()
{
    registerReports();
    TestDb t;
    dates(t.db(), Family::Neraca, QDate(2004, 12, 31), QDate(2003, 12, 31));
    // Dates pass, but reading the Saham note (row 4) fails.
    t.db().exec("DROP TABLE SAHAM");
    MessageRecorder rec;
    ModalInterceptor modal;
    auto w = open("CetakPenjelasanNeraca");
    list(*w)->setCurrentRow(4);
    w->findChild<QPushButton *>("cmdOK")->click();
    // No preview opens for a note that cannot be read.
    QVERIFY(modal.opened.isEmpty());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY2(rec.last().text.contains("Penjelasan Saham"), qPrintable(rec.last().text));
    QVERIFY2(rec.last().text.contains("saham", Qt::CaseSensitive) || rec.last().text.contains("SAHAM"),
             qPrintable(rec.last().text)); // the driver's cause names the table
    // The window stays usable: another note prints.
    list(*w)->setCurrentRow(5);
    w->findChild<QPushButton *>("cmdOK")->click();
    QCOMPARE(modal.opened, QStringList{"rptPenjelasanObligasi"});
    // The count stays at 1: the successful print adds no message.
    QCOMPARE(rec.count(), 1);
    ui::setReportHandler({});
}

void TestNotesPrint::inexactAmountIsRefusedByName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("keepsTexts"); // the column is declared TEXT, as an older book may have it
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("Kas dan Bank, real saldo")
        << "CetakPenjelasanNeraca" << 17 << "saldo" << false << QVariant(12345.6789)
        << "Saldo akun 1.3.31.002 di KASDANBANK bukan nilai uang yang tepat; "
           "laporan \"Penjelasan Kas dan Bank\" tidak dapat ditampilkan";
    QTest::newRow("Bunga, blob saldolalu")
        << "CetakPenjelasanHasilUsaha" << 0 << "saldolalu" << false << QVariant(QByteArray("\x01\x02", 2))
        << "Saldo lalu akun 1.3.31.002 di PENJELASANBUNGA bukan nilai uang yang tepat; "
           "laporan \"Penjelasan Bunga\" tidak dapat ditampilkan";
    QTest::newRow("Kas dan Bank, text of digits in a text column")
        << "CetakPenjelasanNeraca" << 17 << "saldo" << true << QVariant(QString("1230000"))
        << "Saldo akun 1.3.31.002 di KASDANBANK bukan nilai uang yang tepat; "
           "laporan \"Penjelasan Kas dan Bank\" tidak dapat ditampilkan";
    QTest::newRow("Pajak Penghasilan, text mutasi")
        << "CetakPenjelasanHasilUsaha" << 21 << "mutasi" << false << QVariant(QString("seratus"))
        << "Mutasi akun 1.3.31.002 di PENJELASANPPH bukan nilai uang yang tepat; "
           "laporan \"Penjelasan Pajak Penghasilan\" tidak dapat ditampilkan";
}

// The print names the amount it refuses (table, column, row) before the engine reads the note,
// whose own reader could only say that some amount is inexact; the report's internal name stays unsaid.
void TestNotesPrint::inexactAmountIsRefusedByName()
{
    QFETCH(QString, window);
    QFETCH(int, position);
    QFETCH(QString, column);
    QFETCH(bool, keepsTexts);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    TestDb t;
    // The test is skipped on PostgreSQL, where the stored values of these cases cannot be set up
    // in a money column.
    if (t.isPostgres())
        QSKIP("a PostgreSQL money column holds whole counts only");
    registerReports();
    Database &db = t.db();
    dates(db, familyOf(window), QDate(2004, 12, 31), QDate(2003, 12, 31));
    // The note at the same position as the list row that the window will print.
    const auto &note = reports::NoteReports::notes(familyOf(window))[position];
    if (keepsTexts) {
        db.exec("DROP TABLE " + note.table);
        // Rebuilds the table with only the chosen column as TEXT: for "saldo", "saldo BIGINT"
        // becomes "saldo TEXT", while "saldolalu BIGINT" does not contain that text and stays.
        QString columns = "nomorakun TEXT PRIMARY KEY, namaakun TEXT, saldo BIGINT, saldolalu BIGINT, mutasi BIGINT";
        columns.replace(column + " BIGINT", column + " TEXT");
        db.exec(QString("CREATE TABLE %1 (%2)").arg(note.table, columns));
    }
    row(db, note.table, "1.3.31.001", "Tepat", "100", "50", "50");
    row(db, note.table, "1.3.31.002", "Tidak tepat", "100", "50", "50");
    row(db, note.table, "1.3.31.003", "Tepat juga", "100", "50", "50");
    db.exec(QString("UPDATE %1 SET %2 = ? WHERE nomorakun = ?").arg(note.table, column), {stored, "1.3.31.002"});
    // A text column turns every count into a text; there only NULL is exact.
    const QVariant exact = keepsTexts ? Sql::nullInt() : Sql::money(Money::fromUnits(50));
    if (keepsTexts)
        db.exec(QString("UPDATE %1 SET %2 = NULL WHERE nomorakun <> ?").arg(note.table, column), {"1.3.31.002"});
    MessageRecorder rec;
    ModalInterceptor modal;
    auto w = open(window);
    list(*w)->setCurrentRow(position);
    auto *ok = w->findChild<QPushButton *>("cmdOK");
    ok->click();
    // Refused before the engine runs: no preview opens.
    QCOMPARE(modal.opened, QStringList());
    QCOMPARE(rec.count(), 1);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(rec.last().text, message);
    // The box title is the window's caption.
    QCOMPARE(rec.last().title, PenjelasanKind::byWindow(window)->caption);
    // Once the amount is exact again, the note prints.
    db.exec(QString("UPDATE %1 SET %2 = ? WHERE nomorakun = ?").arg(note.table, column), {exact, "1.3.31.002"});
    ok->click();
    // Once the value is exact again the same window prints the note's layout, with no new message.
    QCOMPARE(modal.opened, QStringList{note.layout});
    QCOMPARE(rec.count(), 1);
    ui::setReportHandler({});
}

void TestNotesPrint::screenshots_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Neraca") << "CetakPenjelasanNeraca";
    QTest::newRow("Hasil Usaha") << "CetakPenjelasanHasilUsaha";
}

void TestNotesPrint::screenshots()
{
    QFETCH(QString, window);
    TestDb t;
    auto w = open(window);
    // Saves an image of the unshown window, built on an empty test database, under the window's
    // name.
    saveScreenshot(*w, window + ".png");
}

QTEST_MAIN(TestNotesPrint)
#include "tst_notesprint.moc"
