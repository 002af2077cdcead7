#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Lower windows open higher ones by name: the composition root registers a
// factory per window, and the asking side never includes the window it opens.
namespace ui {

using WindowFactory = std::function<QWidget *(QWidget *parent)>;

void registerWindow(const QString &name, WindowFactory factory);
bool hasWindow(const QString &name);
// A new window, or nullptr when nothing is registered under the name.
QWidget *createWindow(const QString &name, QWidget *parent);
QStringList registeredWindows();
void clearWindows();

} // namespace ui
