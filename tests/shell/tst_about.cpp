/*
 * Exercises the two About dialogs and the main window's way of opening them. FrmAbout is checked
 * for its captions, for link labels whose clicks go through the replaceable URL handler, and for a
 * credits scroll driven by an injected clock, so each scrollTick can be stepped and traced by
 * hand. FrmAboutAccess's system-information button is run against settings entries for a path and
 * a location, with the launcher swapped for a recorder so no program starts, while MessageRecorder
 * catches every message box. cleanup restores the handler, launcher, settings and window registry
 * after each test so no state carries over.
 */
#include "shell/SystemInfo.h"
#include "shell/ui/FrmAbout.h"
#include "shell/ui/FrmAboutAccess.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/ShellWindows.h"
#include "support/MessageRecorder.h"
#include "support/ModalInterceptor.h"
#include "support/TestDb.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The About windows: credits scroll, links, and the system-information look-up.
class TestAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void aboutTexts();
    void links_data();
    void links();
    void scrollStartsBelowAndSteps();
    void scrollRestartsFromBelow();
    void okStopsTheScroll();
    void sysInfo_data();
    void sysInfo();
    void aboutAccessKeys();
    void openedFromTheMainWindow();

private:
    // Holds the stub programs made by program(); it lives as long as the test object, so files
    // created in sysInfo_data still exist when sysInfo runs its rows.
    QTemporaryDir m_dir;
    QString program(const QString &name, bool executable);
};

namespace {
// Reports whether any pixel has red and green above 128 with blue below 100; the scroll tests take
// such a pixel as credits text drawn inside the box.
bool hasYellow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 128 && c.green() > 128 && c.blue() < 100)
                return true;
        }
    return false;
}
bool hasYellow(const QPixmap &pixmap)
{
    return hasYellow(pixmap.toImage());
}
} // namespace

void TestAbout::initTestCase()
{
    isolateTestEnvironment();
}

// Runs after every test function: the handler and launcher lambdas capture locals of the finished
// test, so they are replaced by empty ones before anything could call them, and settings are
// cleared so one sysInfo row never sees another row's path or location.
void TestAbout::cleanup()
{
    ui::setUrlHandler({});
    SystemInfo::setLauncher({});
    QSettings().clear();
    ui::clearWindows();
}

// Creates a stub shell script under m_dir once per name, making missing folders, but sets owner
// permissions on every call, so a later call can make the same file runnable or not; returns the
// full path.
QString TestAbout::program(const QString &name, bool executable)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
    }
    f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TestAbout::aboutTexts()
{
    FrmAbout w;
    QCOMPARE(w.windowTitle(), QString("About Sorvanta Dana Pensiun - Lumenta"));
    auto *tabs = w.findChild<QTabWidget *>();
    QVERIFY(tabs);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    QCOMPARE(captions, (QStringList{"&Tirasol", "&Credits", "&Hints", "Hi&story"}));
    QVERIFY(!w.findChild<QLabel *>("lblwarning")->text().isEmpty());
    QVERIFY(w.findChild<QWidget *>("picScroll"));
    QVERIFY(w.findChild<QPushButton *>("cmdOK")->text() == "&OK");
}

void TestAbout::links_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("tip");
    QTest::newRow("contact") << "lblContact"
                             << "mailto:tirasol@bentarsa.example"
                             << "E-mail us for product update";
    QTest::newRow("e-mail") << "lblEmail"
                            << "mailto:pembaruan@bentarsa.example"
                            << "E-mail us for product update";
    QTest::newRow("web") << "lblWeb"
                         << "https://www.bentarsa.example/tirasol"
                         << "Official web site address";
}

// The handler records each URL and returns true instead of opening it. The label only has to show
// the tail of its URL, so a label showing just an address matches a mailto: URL; one click must
// yield exactly that URL.
void TestAbout::links()
{
    QFETCH(QString, label);
    QFETCH(QString, url);
    QFETCH(QString, tip);
    QList<QUrl> opened;
    ui::setUrlHandler([&opened](const QUrl &u) {
        opened << u;
        return true;
    });
    FrmAbout w;
    auto *l = w.findChild<QLabel *>(label);
    QVERIFY(l);
    QCOMPARE(l->toolTip(), tip);
    QVERIFY(url.endsWith(l->text()));
    QTest::mouseClick(l, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(url)});
}

// Trace with the clock at 5000: the first tick moves the text top from box to box - 1; at 5015 no
// step is due, at 5016 one is (box - 2); after a 100 ms gap only one step is taken and a second
// tick at the same time does nothing (box - 3). Twenty more steps leave the top at box - 23, so
// the bottom 20 rows must hold text and nothing may show above box - 25.
void TestAbout::scrollStartsBelowAndSteps()
{
    qint64 now = 5000;
    FrmAbout w;
    w.setClock([&now] { return now; });
    w.show();
    const int box = w.boxHeight();
    QVERIFY(box > 0);
    QVERIFY(w.textHeight() > 0);
    QCOMPARE(w.textRect().top(), box);
    QCOMPARE(w.textRect().height(), w.textHeight());
    // The first step comes at once, drawing the text still just below the box.
    auto *pic = w.findChild<QWidget *>("picScroll");
    QVERIFY(w.scrollTick());
    QCOMPARE(w.textRect().top(), box - 1);
    QVERIFY(!hasYellow(pic->grab()));
    // Then one pixel per step, at more than 15 ms spacing.
    now += 15;
    QVERIFY(!w.scrollTick());
    QCOMPARE(w.textRect().top(), box - 1);
    now += 1;
    QVERIFY(w.scrollTick());
    QCOMPARE(w.textRect().top(), box - 2);
    now += 100;
    QVERIFY(w.scrollTick());
    QVERIFY(!w.scrollTick());
    QCOMPARE(w.textRect().top(), box - 3);
    // Some steps on, the top lines have entered from the bottom edge.
    for (int i = 0; i < 20; ++i) {
        now += 16;
        QVERIFY(w.scrollTick());
    }
    const QImage shown = pic->grab().toImage();
    QVERIFY(hasYellow(shown.copy(0, box - 20, shown.width(), 20)));
    QVERIFY(!hasYellow(shown.copy(0, 0, shown.width(), box - 25)));
}

// Each of box + h ticks, 16 ms apart, moves one pixel, so the top goes from box to box - (box + h)
// = -h; for box 100 and h 300 that is -300 after 400 ticks. The next tick wraps back to box with
// the height unchanged.
void TestAbout::scrollRestartsFromBelow()
{
    qint64 now = 0;
    FrmAbout w;
    w.setClock([&now] { return now; });
    w.show();
    const int box = w.boxHeight();
    const int h = w.textHeight();
    // Down to the last position where the text's bottom is still at the top edge.
    for (int i = 0; i < box + h; ++i) {
        QVERIFY(w.scrollTick());
        now += 16;
    }
    QCOMPARE(w.textRect().top(), -h);
    QVERIFY(w.scrollTick());
    QCOMPARE(w.textRect().top(), box);
    QCOMPARE(w.textRect().height(), h);
}

// Clicking OK both hides the window and stops the scroll; a tick a full second later still reports
// no step and leaves the rectangle where it was.
void TestAbout::okStopsTheScroll()
{
    qint64 now = 0;
    FrmAbout w;
    w.setClock([&now] { return now; });
    w.show();
    QVERIFY(w.scrolling());
    QTest::mouseClick(w.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.scrolling());
    now += 1000;
    const QRect at = w.textRect();
    QVERIFY(!w.scrollTick());
    QCOMPARE(w.textRect(), at);
}

// A set path entry alone decides: when it is missing, not executable, a folder or relative,
// nothing starts, even beside the usable tools location. Only without a path entry does the
// location count, as a folder whose MSINFO32.EXE must exist and be executable.
void TestAbout::sysInfo_data()
{
    QTest::addColumn<QString>("path");     // "" for no entry
    QTest::addColumn<QString>("location"); // "" for no entry
    QTest::addColumn<QString>("started");  // "" when nothing may start

    const QString runnable = program("bin/sysinfo", true);
    const QString plainFile = program("bin/notes.txt", false);
    program("tools/MSINFO32.EXE", true);
    program("bare/MSINFO32.EXE", false);
    QDir(m_dir.path()).mkpath("empty");
    const QString tools = m_dir.filePath("tools");

    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "";
    QTest::newRow("path entry") << runnable << "" << runnable;
    QTest::newRow("path entry decides alone") << runnable << m_dir.filePath("empty") << runnable;
    QTest::newRow("missing path file") << m_dir.filePath("bin/gone") << tools << "";
    QTest::newRow("path not executable") << plainFile << ""
                                         << "";
    QTest::newRow("path is a folder") << m_dir.filePath("bin") << ""
                                      << "";
    QTest::newRow("relative path") << "bin/sysinfo"
                                   << ""
                                   << "";
    QTest::newRow("location folder") << "" << tools << tools + "/MSINFO32.EXE";
    QTest::newRow("location without the program") << "" << m_dir.filePath("empty") << "";
    QTest::newRow("location program not executable") << "" << m_dir.filePath("bare") << "";
}

// Settings are written in their own block so that QSettings object is gone before the dialog reads
// them. The launcher records each path and reports success; when nothing may start, exactly one
// message appears with that text, no icon, no title and only OK.
void TestAbout::sysInfo()
{
    QFETCH(QString, path);
    QFETCH(QString, location);
    QFETCH(QString, started);
    {
        QSettings s;
        if (!path.isEmpty())
            s.setValue(SystemInfo::pathKey(), path);
        if (!location.isEmpty())
            s.setValue(SystemInfo::locationKey(), location);
    }
    QStringList launched;
    SystemInfo::setLauncher([&launched](const QString &p) {
        launched << p;
        return true;
    });
    MessageRecorder messages;
    FrmAboutAccess w;
    QTest::mouseClick(w.findChild<QPushButton *>("cmdSysInfo"), Qt::LeftButton);
    if (started.isEmpty()) {
        QVERIFY(launched.isEmpty());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QString("System Information Is Unavailable At This Time"));
        QCOMPARE(messages.last().icon, ui::Icon::None);
        QCOMPARE(messages.last().title, QString());
        QCOMPARE(messages.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    } else {
        QCOMPARE(launched, QStringList{started});
        QCOMPARE(messages.count(), 0);
    }
}

// The version label must read Version followed by digits alone. Here the launcher returns false,
// so even a runnable path entry ends in the one unavailable message; Space on the button clicks it
// as a mouse would.
void TestAbout::aboutAccessKeys()
{
    MessageRecorder messages;
    FrmAboutAccess w;
    QCOMPARE(w.windowTitle(), QString("About Access Control"));
    QCOMPARE(w.findChild<QLabel *>("lblTitle")->text(), QString("Access Control"));
    QVERIFY(QRegularExpression("^Version \\d+$").match(w.findChild<QLabel *>("lblVersion")->text()).hasMatch());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A launcher that fails to start reports the same message.
    SystemInfo::setLauncher([](const QString &) { return false; });
    QSettings().setValue(SystemInfo::pathKey(), program("bin/sysinfo", true));
    QTest::keyClick(w.findChild<QPushButton *>("cmdSysInfo"), Qt::Key_Space);
    QCOMPARE(messages.count(), 1);
    // OK is the default and the cancel button.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// registerShellWindows fills the window registry. The interceptor callback notes the dialog
// owner's object name and returns 1, so the About menu must show frmAbout modally over frmMain.
// The calculator instead opens as an ownerless top-level window, and running its icon again must
// not make a second one.
void TestAbout::openedFromTheMainWindow()
{
    registerShellWindows();
    QVERIFY(ui::hasWindow("frmAboutAccess"));
    QString owner;
    ModalInterceptor modal([&owner](QDialog *d) {
        owner = d->parentWidget() ? d->parentWidget()->objectName() : QString();
        return 1;
    });
    FrmMain w;
    w.action("mnuAbout")->trigger();
    QCOMPARE(modal.opened, QStringList{"frmAbout"});
    QCOMPARE(owner, QString("frmMain"));

    w.action("mnuCalc")->trigger();
    QPointer<QWidget> calc;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == "Calculator" && t->isVisible())
            calc = t;
    QVERIFY(calc);
    QVERIFY(!calc->parentWidget()); // no owner
    w.runIcon("imCalculator");
    int calculators = 0;
    for (QWidget *t : QApplication::topLevelWidgets())
        calculators += t->objectName() == "Calculator";
    QCOMPARE(calculators, 1);
    calc->close();
    // The QPointer clears when the calculator is destroyed, so this passes only once closing has
    // deleted it; QTRY_VERIFY keeps processing events until then.
    QTRY_VERIFY(!calc);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
