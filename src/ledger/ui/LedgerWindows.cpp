/*
 * Registers the four ledger report windows by name. CetakMutasi and CetakMutasiPerAkun share one
 * class and differ only in the bool passed. The two balance names share LedgerBalanceWindow with
 * their own descriptors.
 */
#include "ledger/ui/LedgerWindows.h"

#include "ledger/ui/CetakMutasi.h"
#include "ledger/ui/LedgerBalanceWindow.h"
#include "ui/WindowRegistry.h"

void registerLedgerWindows()
{
    ui::registerWindow(QStringLiteral("CetakMutasi"), [](QWidget *parent) { return new CetakMutasi(false, parent); });
    ui::registerWindow(QStringLiteral("CetakMutasiPerAkun"), [](QWidget *parent) { return new CetakMutasi(true, parent); });
    ui::registerWindow(QStringLiteral("CetakNeracaSaldo"), [](QWidget *parent) {
        return new LedgerBalanceWindow(LedgerBalanceWindow::neracaSaldo(), parent);
    });
    ui::registerWindow(QStringLiteral("CetakNeracaLajur"), [](QWidget *parent) {
        return new LedgerBalanceWindow(LedgerBalanceWindow::neracaLajur(), parent);
    });
}
