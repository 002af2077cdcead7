/*
 * Registers, for each journal kind, a factory for its list window and one for its print dialog,
 * each under the name the kind gives.
 */
#include "journals/ui/JournalListWindows.h"

#include "journals/ui/JournalListWindow.h"
#include "journals/ui/JournalPrintDialog.h"
#include "ui/WindowRegistry.h"

void registerJournalListWindows()
{
    for (const JournalKind &kind : JournalKind::all()) {
        // The lambdas keep a reference to the kind, so each object returned by all() must outlive
        // the registry.
        ui::registerWindow(kind.listWindow, [&kind](QWidget *parent) { return new JournalListWindow(kind, parent); });
        ui::registerWindow(kind.printWindow, [&kind](QWidget *parent) { return new JournalPrintDialog(kind, parent); });
    }
}
