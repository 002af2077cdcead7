#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

// Shows the window and saves it as the file under TIRASOL_SCREENSHOTS when that names a
// folder; otherwise only a smoke test of painting.
inline void saveScreenshot(QWidget &w, const QString &file)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPixmap shot = w.grab();
    QVERIFY(!shot.isNull());
    const QString dir = qEnvironmentVariable("TIRASOL_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(shot.save(QDir(dir).filePath(file)));
}
