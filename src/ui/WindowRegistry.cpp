/*
 * Maps window names to factories in one process-wide hash. Registering a name again replaces its
 * factory. createWindow passes the parent to the factory and returns null for an unknown name.
 */
#include "ui/WindowRegistry.h"

#include <QHash>

namespace ui {

namespace {
QHash<QString, WindowFactory> &factories()
{
    static QHash<QString, WindowFactory> f;
    return f;
}
} // namespace

void registerWindow(const QString &name, WindowFactory factory)
{
    factories().insert(name, std::move(factory));
}

bool hasWindow(const QString &name)
{
    return factories().contains(name);
}

QWidget *createWindow(const QString &name, QWidget *parent)
{
    auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)(parent);
}

QStringList registeredWindows()
{
    // QHash keeps no fixed order, so the names come back unsorted.
    return factories().keys();
}

void clearWindows()
{
    factories().clear();
}

} // namespace ui
