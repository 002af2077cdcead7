#pragma once

// Registers the six journal windows and their line dialogs under their names.
void registerJournalWindows();
