#pragma once

// Registers the posting windows with the main window: frmPosting and frmUnposting.
void registerPostingWindows();
