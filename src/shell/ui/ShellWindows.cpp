#include "shell/ui/ShellWindows.h"

#include "shell/ui/SetupSistem.h"
#include "ui/WindowRegistry.h"

void registerShellWindows()
{
    ui::registerWindow(QStringLiteral("SetupSistem"), [](QWidget *parent) { return new SetupSistem(parent); });
}
