#pragma once

#include "reports/PagePainter.h"
#include "statements/ui/StatementWindow.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// Driving a statement print window the way a user does.
namespace swx {

inline StatementWindow *open(const QString &name)
{
    auto *w = qobject_cast<StatementWindow *>(ui::createWindow(name, nullptr));
    if (!w)
        qFatal("no window %s", qPrintable(name));
    return w;
}

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

inline void setDates(QWidget *w, const QDate &berjalan, const QDate &lalu, bool two = true)
{
    child<QRadioButton>(w, two ? "optDua" : "optSatu")->click();
    child<QDateEdit>(w, "DTBerjalan")->setDate(berjalan);
    child<QDateEdit>(w, "DTLalu")->setDate(lalu);
}

// Every text of every page, in order.
inline QStringList texts(const reports::PageList &pages)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        out << pages.texts(p);
    return out;
}

// The pages export to PDF; with TIRASOL_REPORT_SNAPSHOTS naming a folder, the first page is
// saved there as report-<layout>.png for the docs.
inline void exportsAndSnapshots(const reports::PageList &pages, const QString &layout)
{
    QTemporaryDir dir;
    reports::writePdf(pages, dir.filePath(layout + ".pdf"));
    QVERIFY(QFileInfo(dir.filePath(layout + ".pdf")).size() > 1000);
    const QString snapshots = qEnvironmentVariable("TIRASOL_REPORT_SNAPSHOTS");
    if (!snapshots.isEmpty())
        QVERIFY(reports::renderPage(pages, 0, 110).save(snapshots + "/report-" + layout + ".png"));
}

} // namespace swx
