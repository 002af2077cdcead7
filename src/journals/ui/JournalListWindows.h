#pragma once

// Registers the six journal lists and the six journal print dialogs under their names.
void registerJournalListWindows();
