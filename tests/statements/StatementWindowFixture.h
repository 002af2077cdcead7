#pragma once

#include "reports/PagePainter.h"
#include "statements/ui/StatementWindow.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QStringList>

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

} // namespace swx
