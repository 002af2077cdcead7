/*
 * Starts the application: sets the names that QSettings reads, registers every window, and runs
 * startup before the event loop.
 */
#include "app/Registry.h"
#include "shell/ui/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tirasol"));
    QApplication::setApplicationName(QStringLiteral("Tirasol"));
    registerAllWindows();
    Startup::Main();
    return app.exec();
}
