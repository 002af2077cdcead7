#pragma once

// Registers the voucher tools with the main window: ImporVoucher and HapusVoucher.
void registerVoucherToolWindows();
