/*
 * Maps the window names "DatabaseMaintenance" and "frmLoadDatabase" to factories that build each
 * window under the given parent.
 */
#include "shell/ui/MaintenanceWindows.h"

#include "shell/ui/DatabaseMaintenance.h"
#include "shell/ui/FrmLoadDatabase.h"
#include "ui/WindowRegistry.h"

void registerMaintenanceWindows()
{
    ui::registerWindow(QStringLiteral("DatabaseMaintenance"),
                       [](QWidget *parent) { return new DatabaseMaintenance(parent); });
    ui::registerWindow(QStringLiteral("frmLoadDatabase"), [](QWidget *parent) { return new FrmLoadDatabase(parent); });
}
