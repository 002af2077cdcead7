#pragma once

// Registers CetakNeraca and CetakAktivaBersih (and the later statement windows) by name.
void registerStatementWindows();
