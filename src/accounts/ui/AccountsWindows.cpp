/*
 * Maps each window name to a function that builds the matching account window under a given
 * parent. The ten balance editors are not listed one by one: each entry of BalanceEditors::all()
 * is registered under its own name.
 */
#include "accounts/ui/AccountsWindows.h"

#include "accounts/BalanceEditors.h"
#include "accounts/ui/CetakKelompokAkun.h"
#include "accounts/ui/FrmCetakNomor.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/NomorAkun.h"
#include "accounts/ui/SaldoEditor.h"
#include "ui/WindowRegistry.h"

void registerAccountsWindows()
{
    ui::registerWindow(QStringLiteral("frmNomorAkun"), [](QWidget *parent) { return new FrmNomorAkun(parent); });
    ui::registerWindow(QStringLiteral("frmCetakNomor"), [](QWidget *parent) { return new FrmCetakNomor(parent); });
    // The parent is the caller that receives the chosen account.
    ui::registerWindow(QStringLiteral("NomorAkun"), [](QWidget *parent) { return new NomorAkun(parent); });
    ui::registerWindow(QStringLiteral("KelompokNomorAkun"),
                       [](QWidget *parent) { return new KelompokNomorAkun(parent); });
    ui::registerWindow(QStringLiteral("CetakKelompokAkun"),
                       [](QWidget *parent) { return new CetakKelompokAkun(parent); });
    // Each builder captures its entry by reference and passes it to the SaldoEditor it builds, so
    // one editor class serves every entry.
    for (const BalanceEditor &member : BalanceEditors::all())
        ui::registerWindow(member.name, [&member](QWidget *parent) { return new SaldoEditor(member, parent); });
}
