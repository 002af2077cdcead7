/*
 * Registers two factories for each journal kind: its window and its line dialog, each under the
 * kind's own name.
 */
#include "journals/ui/JournalWindows.h"

#include "journals/ui/JournalLineDialog.h"
#include "journals/ui/JournalWindow.h"
#include "ui/WindowRegistry.h"

void registerJournalWindows()
{
    for (const JournalKind &kind : JournalKind::all()) {
        // Each factory captures kind by reference, so the entries that JournalKind::all() yields
        // must outlive the registry.
        ui::registerWindow(kind.window, [&kind](QWidget *parent) { return new JournalWindow(kind, parent); });
        ui::registerWindow(kind.lineDialog, [&kind](QWidget *parent) { return new JournalLineDialog(kind, parent); });
    }
}
