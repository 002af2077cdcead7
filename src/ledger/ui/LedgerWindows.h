#pragma once

// Registers the ledger report windows with the main window: CetakMutasi,
// CetakMutasiPerAkun, CetakNeracaSaldo and CetakNeracaLajur.
void registerLedgerWindows();
