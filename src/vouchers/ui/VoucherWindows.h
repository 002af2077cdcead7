#pragma once

// Registers the five voucher windows, their line dialogs, lists and print choosers under their names.
void registerVoucherWindows();
