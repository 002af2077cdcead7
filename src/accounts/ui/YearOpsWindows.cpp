/*
 * Maps three window names to factories that each build their dialog under the given parent, so a
 * window can be opened by its name.
 */
#include "accounts/ui/YearOpsWindows.h"

#include "accounts/ui/KonversiSaldoAwal.h"
#include "accounts/ui/NomorAkunTidakAda.h"
#include "accounts/ui/TutupPeriode.h"
#include "ui/WindowRegistry.h"

void registerYearOpsWindows()
{
    ui::registerWindow(QStringLiteral("KonversiSaldoAwal"),
                       [](QWidget *parent) { return new KonversiSaldoAwal(parent); });
    // The name matches the object name that FrmTutupPeriode sets on itself.
    ui::registerWindow(QStringLiteral("frmTutupPeriode"), [](QWidget *parent) { return new FrmTutupPeriode(parent); });
    ui::registerWindow(QStringLiteral("NomorAkunTidakAda"),
                       [](QWidget *parent) { return new NomorAkunTidakAda(parent); });
}
