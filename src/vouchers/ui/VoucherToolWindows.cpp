/*
 * Registers the two voucher tool windows by name; each factory builds a new widget under the
 * parent the registry passes in.
 */
#include "vouchers/ui/VoucherToolWindows.h"

#include "ledger/ui/HapusTahun.h"
#include "ui/WindowRegistry.h"
#include "vouchers/HapusVoucher.h"
#include "vouchers/ui/ImporVoucher.h"

void registerVoucherToolWindows()
{
    ui::registerWindow(QStringLiteral("ImporVoucher"), [](QWidget *parent) { return new ImporVoucher(parent); });
    // The voucher delete window is the HapusTahun window driven by the HapusVoucher descriptor.
    ui::registerWindow(QStringLiteral("HapusVoucher"),
                       [](QWidget *parent) { return new HapusTahun(HapusVoucher::descriptor(), parent); });
}
