#include "shell/ui/ShellWindows.h"

#include "shell/ui/Calculator.h"
#include "shell/ui/FrmAbout.h"
#include "shell/ui/FrmAboutAccess.h"
#include "shell/ui/FrmNamaDb.h"
#include "shell/ui/SetupSistem.h"
#include "ui/WindowRegistry.h"

void registerShellWindows()
{
    ui::registerWindow(QStringLiteral("SetupSistem"), [](QWidget *parent) { return new SetupSistem(parent); });
    ui::registerWindow(QStringLiteral("frmAbout"), [](QWidget *parent) { return new FrmAbout(parent); });
    ui::registerWindow(QStringLiteral("frmAboutAccess"), [](QWidget *parent) { return new FrmAboutAccess(parent); });
    // Registered so it can be reached; nothing in the program opens it.
    ui::registerWindow(QStringLiteral("frmNamaDb"), [](QWidget *parent) { return new FrmNamaDb(parent); });
    // The calculator has no owner, so it can sit behind the main window; it
    // still goes when the window that asked for it goes.
    ui::registerWindow(QStringLiteral("Calculator"), [](QWidget *parent) {
        auto *calc = new Calculator;
        if (parent)
            QObject::connect(parent, &QObject::destroyed, calc, &QObject::deleteLater);
        return calc;
    });
}
