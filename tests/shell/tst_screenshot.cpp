/*
 * Loads the main window on a test book at 900 by 640 and grabs it. It then grabs each dashboard
 * tab after the first, writing PNG files only when the environment variable is set.
 */
#include "shell/ui/FrmMain.h"
#include "support/TestDb.h"

#include <QDir>
#include <QTabWidget>
#include <QtTest>

// Renders the main window to docs/ when TIRASOL_SCREENSHOTS names a folder; a
// smoke test of painting otherwise.
class TestScreenshot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment(); }
    void mainWindow()
    {
        TestDb t;
        FrmMain w;
        // The window must load its data before anything is painted.
        QVERIFY(w.load());
        w.resize(900, 640);
        w.show();
        w.centreDashboard();
        const QPixmap shot = w.grab();
        QVERIFY(!shot.isNull());
        const QString dir = qEnvironmentVariable("TIRASOL_SCREENSHOTS");
        if (!dir.isEmpty())
            QVERIFY(shot.save(QDir(dir).filePath("main-window.png")));
        // Files are numbered from 1, so index i is saved as tab i+1; index 1 becomes
        // dashboard-tab2.png, and index 0 gets no file of its own.
        for (int i = 1; i < w.dashboard()->count(); ++i) {
            w.dashboard()->setCurrentIndex(i);
            const QPixmap tab = w.dashboard()->grab();
            if (!dir.isEmpty())
                QVERIFY(tab.save(QDir(dir).filePath(QString("dashboard-tab%1.png").arg(i + 1))));
        }
    }
};

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
