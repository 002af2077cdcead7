#pragma once

// Registers the six journal windows under their names.
void registerJournalWindows();
