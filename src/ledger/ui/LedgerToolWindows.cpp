/*
 * Registers the two transaction tool windows by name with the window registry, each name paired
 * with a factory that builds its window for a parent.
 */
#include "ledger/ui/LedgerToolWindows.h"

#include "ledger/HapusTransaksi.h"
#include "ledger/ui/HapusTahun.h"
#include "ledger/ui/ImportTransaksi.h"
#include "ui/WindowRegistry.h"

void registerLedgerToolWindows()
{
    ui::registerWindow(QStringLiteral("ImportTransaksi"), [](QWidget *parent) { return new ImportTransaksi(parent); });
    ui::registerWindow(QStringLiteral("HapusTransaksi"),
                       [](QWidget *parent) { return new HapusTahun(YearDeletions::journals(), parent); });
}
