#pragma once

// Registers the transaction tools with the main window: ImportTransaksi and HapusTransaksi.
void registerLedgerToolWindows();
