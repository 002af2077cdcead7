/*
 * Registers four windows per voucher kind: the entry window, its line dialog, its list and its
 * print chooser. Each factory builds the widget from that kind's own specs when the registry asks
 * for it.
 */
#include "vouchers/ui/VoucherWindows.h"

#include "journals/ui/JournalLineDialog.h"
#include "journals/ui/JournalListWindow.h"
#include "ui/WindowRegistry.h"
#include "vouchers/ui/VoucherChooser.h"
#include "vouchers/ui/VoucherWindow.h"

void registerVoucherWindows()
{
    for (const VoucherKind &kind : VoucherKind::all()) {
        // Each factory captures a reference into VoucherKind::all(), so those entries must stay
        // alive for as long as the registry can call the factory.
        ui::registerWindow(kind.window, [&kind](QWidget *parent) { return new VoucherWindow(kind, parent); });
        ui::registerWindow(kind.lineDialog, [&kind](QWidget *parent) {
            return new JournalLineDialog(LineDialogSpec::of(kind.entry), parent);
        });
        ui::registerWindow(kind.listWindow,
                           [&kind](QWidget *parent) { return new JournalListWindow(kind.list, parent); });
        ui::registerWindow(kind.chooser, [&kind](QWidget *parent) { return new VoucherChooser(kind, parent); });
    }
}
